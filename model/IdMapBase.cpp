#include "model/IdMapBase.h"

#include "model/ElementInst.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <strings.h>

namespace {

// A version this program can read: any of the first sub-version, or of the
// second up to its own version.
bool IsReadableVersion(int subVersion, int version)
{
    return subVersion == 0 || (subVersion == 1 && version <= CIdMapBase::ArchiveVersion);
}

} // namespace

bool IsAcceptedArchiveHeader(const char magic[3], int type, int subVersion, int version)
{
    // The older format numbered its types from 3.
    int base;
    if (::strncasecmp(magic, "KVC", 3) == 0)
        base = 0;
    else if (::strncasecmp(magic, "AWC", 3) == 0)
        base = 3;
    else
        return false;
    if (type == base)
        return true;
    return type == base + 1 && IsReadableVersion(subVersion, version);
}

CIdMapBase::CIdMapBase(CMovieModel* movie) : m_movie(movie)
{
}

CIdMapBase::~CIdMapBase() = default;

int CIdMapBase::ExportToFile(const char*, int, int)
{
    return 0;
}

int CIdMapBase::ImportFromFile(const char*, int*, int*)
{
    return 0;
}

void CIdMapBase::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.Write("KVC", 3);
        ar << uint8_t(ArchiveType) << uint8_t(ArchiveSubVersion) << uint8_t(ArchiveVersion)
           << uint16_t(ArchiveDataVersion) << int32_t(0) << int32_t(0);
        return;
    }
    char magic[3];
    uint8_t type, subVersion, version;
    uint16_t dataVersion;
    uint8_t reserved[8];
    ar.ReadExact(magic, sizeof magic);
    ar >> type >> subVersion >> version >> dataVersion;
    ar.ReadExact(reserved, sizeof reserved);
    if (!IsAcceptedArchiveHeader(magic, type, subVersion, version))
        throw CArchiveException(CArchiveException::badIndex, ar.GetFile()->GetFilePath());
    m_dataVersion = dataVersion;
}

CIdMapBase::IdMap* CIdMapBase::GetMap(int elementKind)
{
    switch (elementKind) {
    case CElementRef::Shape: return &m_shapes;
    case CElementRef::Group: return &m_groups;
    case CElementRef::Button: return &m_buttons;
    case CElementRef::MovieClip: return &m_movieClips;
    case CElementRef::Sound: return &m_sounds;
    case CElementRef::Bitmap: return &m_bitmaps;
    case CElementRef::Text: return &m_texts;
    case CElementRef::Graphic: return &m_graphics;
    default: return nullptr;
    }
}
