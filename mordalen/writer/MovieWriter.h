#pragma once

// Turns a movie description into the bytes of an SWF file: the header, the
// dictionary's definitions with their export names and init actions, then the
// scenes one after another on the main timeline.

#include "mordalen/MovieDesc.h"
#include "platform/Export.h"

#include <cstdint>
#include <vector>

class CSwfBuffer;
class CTextWriter;
class CWriteProgress;

class CTimelineWriter;

class KESTRAVA_EXPORT CMovieWriter
{
public:
    CMovieWriter(const CMovieDesc& description, CWriteProgress& progress, CTextWriter& texts);

    // The whole file. Throws CSwfWriteError for a description that cannot
    // become a valid file and CWriteStopped when the work is stopped.
    std::vector<uint8_t> Write();

    // The version written: SWF 6 or 7, the nearest to the header's.
    static int FileVersion(const CMovieHeaderDesc& header);

private:
    void WriteDefinitions(CSwfBuffer& out);
    void WriteSprite(CSwfBuffer& out, int characterId, const CSpriteDesc& sprite);
    void WriteExports(CSwfBuffer& out);
    void WriteInitActions(CSwfBuffer& out, CTimelineWriter& timeline);
    // Throws unless the used character comes before its user and, when kind
    // is not -1, is of that kind.
    void CheckDefinedBefore(int usedId, int userId, int kind = -1) const;
    // Finds in one walk what the writing needs of the whole dictionary and
    // the scenes (a movie of many shapes walked once a question costs a
    // fetch a record each time) and sets the progress's units, one per
    // character and per frame; answers the file's estimated size.
    size_t Survey();

    const CMovieDesc& m_description;
    const CMovieHeaderDesc& m_header;
    CWriteProgress& m_progress;
    CTextWriter& m_texts;
    // Found by Survey: characters with an export name and sprites with init
    // actions, in dictionary order, and each scene's frame count.
    std::vector<int> m_exported;
    std::vector<int> m_initSprites;
    std::vector<int> m_sceneFrames;
};
