#pragma once

// The 16-byte header of a project file: magic, version bytes, the data
// version of the movie body that follows, and reserved bytes.

#include <cstdint>

class CArchive;

struct ProjectVersion
{
    unsigned major;
    unsigned minor;
    unsigned build;
};

enum class ProjectVersionCheck
{
    Accepted,
    TooOld,
    TooNew,
};

// Which of this program's versions can read a file written by version v.
ProjectVersionCheck CheckProjectVersion(const ProjectVersion& v);

// The 16 bytes that project and component files start with.
struct FileHeader
{
    char magic[3];
    uint8_t major;
    uint8_t minor;
    uint8_t build;
    uint16_t dataVersion;
};

// Writes the magic, this program's version, data version 9 and eight zero
// bytes.
void WriteFileHeader(CArchive& ar, const char magic[3]);
FileHeader ReadFileHeader(CArchive& ar);
// Magics compare without regard to case.
bool IsMagic(const char magic[3], const char* expected);

// Writes "KVP", 1.1.29, data version 9 and eight zero bytes.
void WriteProjectHeader(CArchive& ar);

// Reads and checks the header and answers the data version of the body.
// Throws CArchiveException: badIndex for a foreign magic (no message), or
// badSchema after telling the user that the file is too old or too new.
int ReadProjectHeader(CArchive& ar);

constexpr ProjectVersion CurrentProjectVersion{1, 1, 29};
constexpr int ProjectDataVersion = 9;
