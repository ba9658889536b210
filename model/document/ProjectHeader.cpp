/*
 * Writes and checks the header in front of a movie body, so that the body is read only once its
 * version is accepted. ReadProjectHeader takes the raw fields from ReadFileHeader, settles the
 * magic and lets CheckProjectVersion judge the version. Writer and reader must keep the same field
 * order and sizes.
 */
#include "model/document/ProjectHeader.h"

#include "model/document/ModelStrings.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"

#include <strings.h>

ProjectVersionCheck CheckProjectVersion(const ProjectVersion& v)
{
    const ProjectVersion& current = CurrentProjectVersion;
    // With 1.1.29 current, 1.0.40 and 1.1.11 are too old, 1.1.12 to 1.1.29 are accepted, and
    // 1.1.30 and 1.2.0 are too new.
    if (v.major < current.major || (v.major == current.major && v.minor < current.minor) ||
        (v.major == current.major && v.minor == current.minor && v.build <= 11))
        return ProjectVersionCheck::TooOld;
    if (v.major > current.major || (v.major == current.major && v.minor > current.minor) ||
        (v.major == current.major && v.minor == current.minor && v.build > current.build))
        return ProjectVersionCheck::TooNew;
    return ProjectVersionCheck::Accepted;
}

void WriteFileHeader(CArchive& ar, const char magic[3])
{
    ar.Write(magic, 3);
    // The casts fix the sizes on disk: with the magic, 3 + 3 + 2 + 4 + 4 makes 16 bytes.
    ar << uint8_t(CurrentProjectVersion.major) << uint8_t(CurrentProjectVersion.minor)
       << uint8_t(CurrentProjectVersion.build) << uint16_t(ProjectDataVersion) << int32_t(0) << int32_t(0);
}

FileHeader ReadFileHeader(CArchive& ar)
{
    FileHeader header;
    uint8_t reserved[8];
    ar.ReadExact(header.magic, sizeof header.magic);
    ar >> header.major >> header.minor >> header.build >> header.dataVersion;
    ar.ReadExact(reserved, sizeof reserved);
    return header;
}

bool IsMagic(const char magic[3], const char* expected)
{
    // The length limit is needed because the magic has no terminating zero.
    return ::strncasecmp(magic, expected, 3) == 0;
}

void WriteProjectHeader(CArchive& ar)
{
    WriteFileHeader(ar, "KVP");
}

int ReadProjectHeader(CArchive& ar)
{
    const FileHeader header = ReadFileHeader(ar);
    // Kept apart from the header because the major may be shifted: a ZQP file with major byte 4 is
    // checked as version 1.
    ProjectVersion version{header.major, header.minor, header.build};
    // The older magic counted its major version from 3.
    if (IsMagic(header.magic, "ZQP"))
        version.major = uint16_t(header.major - 3);
    else if (!IsMagic(header.magic, "KVP"))
        throw CArchiveException(CArchiveException::badIndex);

    switch (CheckProjectVersion(version)) {
    case ProjectVersionCheck::Accepted:
        return header.dataVersion;
    case ProjectVersionCheck::TooOld:
        ShowStringMessage(MB_ICONERROR, IDS_FILE_TOO_OLD, version.major, version.minor, version.build);
        break;
    case ProjectVersionCheck::TooNew:
        ShowStringMessage(MB_ICONERROR, IDS_FILE_TOO_NEW, version.major, version.minor, version.build);
        break;
    }
    throw CArchiveException(CArchiveException::badSchema);
}
