#include "model/ProjectHeader.h"

#include "model/ModelStrings.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"

#include <strings.h>

namespace {

bool MagicIs(const char magic[3], const char* expected)
{
    return ::strncasecmp(magic, expected, 3) == 0;
}

} // namespace

ProjectVersionCheck CheckProjectVersion(const ProjectVersion& v)
{
    const ProjectVersion& current = CurrentProjectVersion;
    if (v.major < current.major || (v.major == current.major && v.minor < current.minor) ||
        (v.major == current.major && v.minor == current.minor && v.build <= 11))
        return ProjectVersionCheck::TooOld;
    if (v.major > current.major || (v.major == current.major && v.minor > current.minor) ||
        (v.major == current.major && v.minor == current.minor && v.build > current.build))
        return ProjectVersionCheck::TooNew;
    return ProjectVersionCheck::Accepted;
}

void WriteProjectHeader(CArchive& ar)
{
    ar.Write("KVP", 3);
    ar << uint8_t(CurrentProjectVersion.major) << uint8_t(CurrentProjectVersion.minor)
       << uint8_t(CurrentProjectVersion.build) << uint16_t(ProjectDataVersion) << int32_t(0) << int32_t(0);
}

int ReadProjectHeader(CArchive& ar)
{
    char magic[3];
    uint8_t major, minor, build;
    uint16_t dataVersion;
    uint8_t reserved[8];
    ar.ReadExact(magic, sizeof magic);
    ar >> major >> minor >> build >> dataVersion;
    ar.ReadExact(reserved, sizeof reserved);

    ProjectVersion version{major, minor, build};
    // The older magic counted its major version from 3.
    if (MagicIs(magic, "ZQP"))
        version.major = uint16_t(major - 3);
    else if (!MagicIs(magic, "KVP"))
        throw CArchiveException(CArchiveException::badIndex);

    switch (CheckProjectVersion(version)) {
    case ProjectVersionCheck::Accepted:
        return dataVersion;
    case ProjectVersionCheck::TooOld:
        ShowStringMessage(MB_ICONERROR, IDS_FILE_TOO_OLD, version.major, version.minor, version.build);
        break;
    case ProjectVersionCheck::TooNew:
        ShowStringMessage(MB_ICONERROR, IDS_FILE_TOO_NEW, version.major, version.minor, version.build);
        break;
    }
    throw CArchiveException(CArchiveException::badSchema);
}
