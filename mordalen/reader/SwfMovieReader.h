#pragma once

// Reads a whole SWF file (versions 1 to 10, FWS or CWS) into a movie
// description: the header, the dictionary in definition order and the main
// timeline as the one scene. Tags the description has no place for are
// skipped.

#include "mordalen/MovieDesc.h"
#include "platform/Export.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>

class CProgressWork;

// The results of ReadMovieFile.
enum SwfReadResult : int
{
    kSwfReadOk = 1,
    kSwfReadCancelled = 0,
    kSwfReadFailed = -1,
    kSwfReadNotSwf = -2,
};

// Checks the signature and version at the start of a file (its first eight
// bytes, or fewer when the file is shorter): kSwfReadOk when the rest can be
// read, kSwfReadNotSwf when it is no SWF movie, kSwfReadFailed for an SWF
// form this reader does not handle or a cut-off header.
SwfReadResult CheckSwfHeader(const uint8_t* data, size_t size);

// Reads SWF bytes; on kSwfReadOk, description holds the new description.
// With a work, progress moves through a quarter of what is left of its range
// and a stop request ends the read with kSwfReadCancelled.
KESTRAVA_EXPORT SwfReadResult ReadMovieBytes(const uint8_t* data, size_t size, CProgressWork* work,
                                             std::unique_ptr<CMovieDesc>& description,
                                             std::pmr::memory_resource* pointStorage = nullptr);
