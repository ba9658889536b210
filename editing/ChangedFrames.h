#pragma once

// Frames whose elements a command changed in place.

#include <utility>
#include <vector>

class CLayerModel;

// Each (layer, frame number) once becomes a keyframe with its layer's tweens
// rebuilt, so that a change made on an in-between frame is not overwritten by
// the next tween rebuild; the layer's display list goes with the rebuild.
// Any frame at all is a change of the open edit scope's action.
void KeepChangedFrames(const std::vector<std::pair<CLayerModel*, int>>& frames);
