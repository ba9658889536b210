#pragma once

// Projectors: the player program (kestrava-player) with a payload appended to
// its own file: the movie and the player's page and run-time files. Layout
// after the program's bytes: entries, each a UI32 name length, the name (a
// relative path with "/" separators), a UI64 data length and the data; then
// the 16-byte trailer: the magic "KVPROJ01" and the UI64 offset of the first
// entry. All integers little-endian. The projector's player program reads
// the payload with nothing but the C++ library.

#include "platform/Export.h"

#include <cstdint>
#include <string>
#include <vector>

struct CProjectorEntry
{
    std::string name;
    std::vector<uint8_t> data;
};

// The entry that holds the movie.
constexpr const char* PROJECTOR_MOVIE_ENTRY = "movie.swf";
// The player program's name in the program folder. Besides starting each
// projector, it plays an SWF file named as its only argument.
constexpr const char* PLAYER_PROGRAM_NAME = "kestrava-player";

// Copies the player program at playerPath to exePath and appends the movie at
// swfPath and every file under playerFolder (as "Player/..."), then makes the
// result executable. 1 on success; 0 with the reason in error when a file
// cannot be read or written (nothing is left at exePath then).
KESTRAVA_EXPORT int WriteProjectorFile(const std::string& swfPath, const std::string& exePath, const std::string& playerPath,
                                       const std::string& playerFolder, std::string& error);

// The payload of a projector file; false with the reason in error when the
// file has none or it is damaged. Names that are absolute or climb out of
// their folder ("..") count as damage.
KESTRAVA_EXPORT bool ReadProjectorPayload(const std::string& path, std::vector<CProjectorEntry>& entries, std::string& error);
