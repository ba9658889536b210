#pragma once

// An exported SWF file read tag by tag, and what each of its frames shows:
// the display list in depth order, each entry as its character's content
// and its place's matrix, colour transform, ratio, name and, for a mask,
// how many of the places it clips. Character ids and depths are left out
// (a mask's clip depth among them): a definition or an element added
// anywhere in the movie renumbers them without changing what a frame shows,
// so ids inside definitions (a sprite's places, a text's fonts) are named by
// the content they refer to. And whether each frame clips as the stage
// masks.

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

class CMovieModel;

// A mask at one frame as the stage shows it: how many objects its masked
// layers show, and whether the mask itself draws nothing (no element, or
// only groups and clips with nothing drawn in them), where nothing it masks
// shows.
struct StageMask
{
    int maskedObjects = 0;
    bool empty = false;
};

// The masks of the movie's scenes at each frame of the exported main
// timeline (the scenes one after another), lowest first: a mask layer counts
// at the frames that it or a layer it masks reaches. An element counts as
// one object (a graphic that the export places as its several shapes does
// not: build such expectations by hand).
std::vector<std::vector<StageMask>> StageMasks(const CMovieModel& movie);

// Where an exported movie's main timeline clips otherwise than the stage
// masks (masks[frame - 1], lowest first): each frame must show one clipping
// object per mask, in order, that clips no other clipping object and
// exactly the objects its masked layers show, and that is a shape of no
// outline where the mask shows nothing (players take an empty sprite for no
// mask at all). One line per fault, naming the frame; empty when every
// frame agrees.
std::vector<std::string> SwfMaskFaults(const std::vector<uint8_t>& swf,
                                       const std::vector<std::vector<StageMask>>& masks);
