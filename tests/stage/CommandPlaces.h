#pragma once

// Where the command table's rows are offered, for Command::offered.

#include "CommandBench.h"

// Why a row runs with the element's layer current only.
constexpr const char* CellClick = "a click on the layer's cell in the frame grid makes it current";

inline bool OnlyOwnLayer(Place, bool own)
{
    return own;
}
inline bool AtKeyframe(Place place, bool)
{
    return place == Place::Keyframe;
}
inline bool AtTweenedFrame(Place place, bool)
{
    return place == Place::TweenedFrame;
}
inline bool AtKeyframeOwnLayer(Place place, bool own)
{
    return own && place == Place::Keyframe;
}
