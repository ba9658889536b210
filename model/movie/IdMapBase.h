#pragma once

// What the component exporter, the component importer and the paste merger
// share: one ordered id map per kind of library object, the root item and
// the 16-byte header of a component file.

#include "platform/String.h"

#include <array>
#include <cstdint>
#include <map>

class CArchive;
class CMovieModel;

// Magic, type, sub-version and version of a component file this program
// reads: "KVC" type 0, or type 1 from a version up to ours; the older "AWC"
// type 3, or type 4 likewise. Magics compare without regard to case.
bool IsAcceptedArchiveHeader(const char magic[3], int type, int subVersion, int version);

class CIdMapBase
{
public:
    using IdMap = std::map<int32_t, int32_t>;

    // The element kinds of the symbol lists of a component file, in the
    // order they are stored: graphics, groups, buttons, movie clips.
    static constexpr std::array<int, 4> ArchivedSymbolKinds = {8, 2, 3, 4};

    explicit CIdMapBase(CMovieModel* movie);
    virtual ~CIdMapBase() = 0;
    CIdMapBase(const CIdMapBase&) = delete;
    CIdMapBase& operator=(const CIdMapBase&) = delete;

    virtual int ExportToFile(const char* path, int kind, int id);
    virtual int ImportFromFile(const char* path, int* kind, int* id);
    // Writes or reads and checks the header; a rejected header throws
    // CArchiveException(badIndex).
    virtual void Serialize(CArchive& ar);

    // The map of an element kind (1..8); null for any other kind.
    IdMap* GetMap(int elementKind);
    int GetDataVersion() const { return m_dataVersion; }

    IdMap m_groups;
    IdMap m_buttons;
    IdMap m_movieClips;
    IdMap m_graphics;
    IdMap m_shapes;
    IdMap m_texts;
    IdMap m_bitmaps;
    IdMap m_sounds;
    IdMap m_fillStyles;
    IdMap m_lineStyles;
    int m_rootKind = 0;
    int m_rootId = 0;
    CString m_rootName;

protected:
    CMovieModel* m_movie;
    int m_dataVersion = -1;
};
