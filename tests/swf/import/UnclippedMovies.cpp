/*
 * Builds small SWF movies and pairs each with the answer a player should give for its frames. A
 * movie is described as a list of frames, each a list of changes to the display list; WriteFrames
 * turns these into tags, and UnclippedMovie puts the tags on the main timeline or inside a sprite.
 * A frame list and its row of booleans in UnclippedMovies must keep the same length.
 */
#include "UnclippedMovies.h"

#include "../../mordalen/reader/SwfTestFile.h"

#include "mordalen/SwfTagCodes.h"

#include <functional>

namespace {

constexpr uint16_t kMaskShape = 1;
constexpr uint16_t kBlueShape = 2;
constexpr uint16_t kClip = 3;

enum class Change
{
    PlaceMask,
    PlaceSquare,
    RemoveMask,
};
// The changes of one frame after another.
using Frames = std::vector<std::vector<Change>>;

void WriteFrames(const Frames& frames, const std::function<void(int, const CSwfBuffer&)>& tag)
{
    for (const auto& frame : frames) {
        for (const Change change : frame) {
            switch (change) {
            case Change::PlaceMask: tag(kTagPlaceObject2, PlaceMask(kMaskShape, 1, 0, 0, 2)); break;
            case Change::PlaceSquare: tag(kTagPlaceObject2, PlaceCharacter(kBlueShape, 2, 0, 0)); break;
            case Change::RemoveMask: tag(kTagRemoveObject2, RemoveDepth(1)); break;
            }
        }
        // A frame without changes still needs its ShowFrame: the display list then carries over as
        // it is.
        tag(kTagShowFrame, CSwfBuffer());
    }
}

std::vector<uint8_t> UnclippedMovie(const Frames& frames, bool inClip)
{
    CSwfTestFile file(6);
    file.SetFrameCount(static_cast<uint16_t>(frames.size()));
    // Sizes are in twips, 20 to a pixel, so 1000 is a square of 50 pixels.
    file.AddTag(kTagDefineShape3, SquareShape(kMaskShape, 1000, 255, 0, 0, 255));
    file.AddTag(kTagDefineShape3, SquareShape(kBlueShape, 4000, 0, 0, 255, 255));
    if (!inClip) {
        WriteFrames(frames, [&](int code, const CSwfBuffer& body) { file.AddTag(code, body); });
        return file.Build();
    }
    CSwfBuffer tags;
    WriteFrames(frames, [&](int code, const CSwfBuffer& body) { tags.WriteTag(code, body); });
    // The zero word is the End tag that closes the sprite's own tag list.
    tags.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(kClip, static_cast<uint16_t>(frames.size()), tags));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(kClip, 1, 0, 0));
    // The main timeline gets as many frames as the sprite, so both advance together.
    for (size_t i = 0; i < frames.size(); ++i)
        file.AddShowFrame();
    return file.Build();
}

} // namespace

std::vector<CUnclippedMovie> UnclippedMovies()
{
    using enum Change;
    const Frames removed = {{PlaceMask, PlaceSquare}, {RemoveMask}, {}};
    const Frames back = {{PlaceMask, PlaceSquare}, {RemoveMask}, {PlaceMask}};
    const Frames late = {{PlaceSquare}, {PlaceMask}};
    return {
        {"a mask removed for good", UnclippedMovie(removed, false), {false, true, true}},
        {"a mask removed and placed again", UnclippedMovie(back, false), {false, true, false}},
        {"a mask placed after what it clips", UnclippedMovie(late, false), {true, false}},
        {"a mask removed and placed again in a clip", UnclippedMovie(back, true), {false, true, false}, kClip},
    };
}
