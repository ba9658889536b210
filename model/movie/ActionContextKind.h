#pragma once

#include <cstdint>

// What the user chose last in a timeline, which decides whose script the
// Actions pane edits. A timeline keeps it in its record, by these values.
enum class ActionContextKind : int32_t
{
    // Nothing chosen yet: a movie window became active or a timeline was
    // opened. The Actions pane reads it as Stage.
    Unset = 0,
    // A row of the layer list: the keyframe at the playhead.
    LayerList = 1,
    // A cell of the frame grid: the keyframe at the playhead.
    FrameGrid = 2,
    // The stage: the selected instance, else the keyframe at the playhead.
    Stage = 3,
};
