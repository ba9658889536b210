#pragma once

// An exported SWF file read tag by tag, and what each of its frames shows:
// the display list in depth order, each entry as its character's content
// and its place's matrix, colour transform, ratio, name and, for a mask,
// how many of the places it clips. Character ids and depths are left out
// (a mask's clip depth among them): a definition or an element added
// anywhere in the movie renumbers them without changing what a frame shows,
// so ids inside definitions (a sprite's places, a text's fonts) are named by
// the content they refer to.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SwfTag
{
    int code = 0;
    // The tag's header and body, and the body alone.
    std::string_view bytes;
    std::string_view body;
};

// The tags after an uncompressed file's header.
std::vector<SwfTag> ReadSwfTags(const std::vector<uint8_t>& swf);
// The tag's code and its first bytes, for a failure's message.
std::string DescribeSwfTag(const SwfTag& tag);
// What frames 1 to last show, one text per frame.
std::vector<std::string> ShownSwfFrames(const std::vector<uint8_t>& swf, int last);
