#pragma once

// Copy, cut, paste and move of timeline frames through the workspace's frames
// clipboard (and its move clipboard for dragged frames), with every library
// item the copied frames show. The caller repaints and records the undo step.

#include "model/movie/TimelineLayout.h"

#include <vector>

// Copies the blocks' records of the layers they show (folders and rows
// without a layer take no part), one layer clip per block in row order. The
// slot is replaced only by a complete copy that holds a layer. Whether it was.
bool CopyFrames(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, bool forMove);

// Whether frames of the blocks moved by the offsets land whole: each block
// on a layer's or a folder's row lands on a row of the same kind, and none
// starts before frame 1.
bool CanMoveFramesTo(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, int rowOffset,
                     int frameOffset);

// Pastes the clipboard's layer clips over the blocks moved by the offsets,
// one clip per block on a layer's row, in row order (a folder's row is
// skipped, as the copy skipped it); the clips beyond the blocks go on the
// shown layers below the last block's row, at its frames, and on new layers
// at the end where the rows run out. Each range is replaced by its clip as
// WriteLayerClip says; with firstIsKey each clip's first record counts as a
// keyframe. The clipboard is not changed and can be pasted again. Refused,
// with nothing changed, when the blocks cannot land whole
// (CanMoveFramesTo). Whether any layer was pasted.
bool PasteFrames(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, bool firstIsKey,
                 bool fromMove, int rowOffset, int frameOffset);

// Copies the blocks, then leaves each range in place as an empty keyframe
// followed by in-between frames; the frame after it shows what it showed.
// Whether any layer was cut.
bool CutFrames(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks);

// Dragged frames: copies the blocks into the move clipboard, empties the
// source keyframes (frame 1 stays a keyframe; the frames after a block show
// what they showed) and pastes the copy at the blocks moved by the offsets.
// Refused, with nothing changed, when they cannot land whole. Whether any
// layer was pasted: only then did the movie change.
bool MoveFrames(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, int rowOffset,
                int frameOffset);
