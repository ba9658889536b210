#include "mordalen/Mordalen.h"
#include "mordalen/projector/ProjectorFile.h"
#include "platform/Paths.h"

#include <string>

namespace {

thread_local std::string t_lastProjectorError;

} // namespace

int MakeProjectorFile(const char* swfPath, const char* exePath)
{
    t_lastProjectorError.clear();
    return WriteProjectorFile(swfPath, exePath, MakeAppPath(PLAYER_PROGRAM_NAME).GetString(),
                              MakeAppPath("Player").GetString(), t_lastProjectorError);
}

const char* GetLastProjectorError()
{
    return t_lastProjectorError.c_str();
}
