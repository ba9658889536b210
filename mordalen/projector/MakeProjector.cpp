#include "mordalen/Mordalen.h"
#include "mordalen/projector/ProjectorFile.h"
#include "platform/Paths.h"

int MakeProjectorFile(const char* swfPath, const char* exePath)
{
    std::string error;
    return WriteProjectorFile(swfPath, exePath, MakeAppPath("kestrava-player").GetString(),
                              MakeAppPath("Player").GetString(), error);
}
