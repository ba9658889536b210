#pragma once

// Reads a component file into a movie: every object gets a new id of the
// movie, every reference is rewritten, and texts and symbols get library
// elements. The file is read whole into a scratch set first, so that a file
// that cannot be read adds nothing.

#include "model/movie/IdMapBase.h"

#include <memory>

class CArchiveImporter : public CIdMapBase
{
public:
    explicit CArchiveImporter(CMovieModel* movie);
    ~CArchiveImporter() override;

    // Reads the header, the root and the ten lists, then adds the objects to
    // the movie; a read error throws before anything was added.
    void Serialize(CArchive& ar) override;
    // The new id of an imported item of that element kind; 0 for an item the
    // file did not hold and for any other kind.
    int MapId(int kind, int oldId);
    // Points the imported objects at each other's new ids and gives their
    // elements new element ids.
    void RemapReferences();
    void CreateLibraryElements();
    // 1 with the root item's kind and new id stored through the pointers
    // that are set; 0 after telling the user why not.
    int ImportFromFile(const char* path, int* kind, int* id) override;

private:
    struct Scratch;
    struct Imported;

    void ReadScratch(CArchive& ar);
    // False, after a message and with nothing added, when the movie has too
    // few ids left for the objects read.
    bool AddScratch();

    std::unique_ptr<Scratch> m_scratch;
    std::unique_ptr<Imported> m_imported;
};
