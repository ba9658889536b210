#pragma once

// Where the command table's rows are offered, for Command::offered.

#include "CommandBench.h"

// Where the program's own click makes the element's layer current.
inline bool OnlyOwnLayer(Place, bool own)
{
    return own;
}
inline bool AtKeyframeOwnLayer(Place place, bool own)
{
    return own && place == Place::Keyframe;
}
inline bool AtTweenedFrameOwnLayer(Place place, bool own)
{
    return own && place == Place::TweenedFrame;
}
