/*
 * Holds the common base for reading and writing component files: the header check and the choice
 * of id map by element kind. Loading accepts a header before it records the data version, so
 * m_dataVersion keeps its earlier value, -1 at first, when the header is rejected.
 */
#include "model/movie/IdMapBase.h"

#include "model/movie/ElementInst.h"
#include "model/document/ProjectHeader.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"

namespace {

// A version this program can read: any of the first sub-version, or of the
// second up to its own version.
bool IsReadableVersion(int subVersion, int version)
{
    return subVersion == 0 || (subVersion == 1 && version <= static_cast<int>(CurrentProjectVersion.build));
}

} // namespace

bool IsAcceptedArchiveHeader(const char magic[3], int type, int subVersion, int version)
{
    // The older format numbered its types from 3.
    int base;
    if (IsMagic(magic, "KVC"))
        base = 0;
    else if (IsMagic(magic, "AWC"))
        base = 3;
    else
        return false;
    // The base type passes whatever its version; only the next type is checked further. "AWC" with
    // type 4 has base 3 and so needs a readable version, while "KVC" with type 3 is refused.
    if (type == base)
        return true;
    return type == base + 1 && IsReadableVersion(subVersion, version);
}

CIdMapBase::CIdMapBase(CMovieModel* movie) : m_movie(movie)
{
}

// The destructor is pure virtual but still needs this body, because destroying a derived object
// calls it.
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
        WriteFileHeader(ar, "KVC");
        return;
    }
    const FileHeader header = ReadFileHeader(ar);
    if (!IsAcceptedArchiveHeader(header.magic, header.major, header.minor, header.build))
        throw CArchiveException(CArchiveException::badIndex, ar.GetFile()->GetFilePath());
    m_dataVersion = header.dataVersion;
}

CIdMapBase::IdMap* CIdMapBase::GetMap(int elementKind)
{
    // The fill and line style maps have no element kind and are reached through their members.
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
