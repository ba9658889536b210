#pragma once

// Frames whose elements a command changed in place.
//
// The plain frames after a keyframe hold copies of its elements, and every
// road that reads a plain frame (the stage, Insert Keyframe, Convert to
// Keyframe, Copy Frames, the export) takes those copies. So every command
// that changes an element where it stands (its matrix, colour, name, script,
// symbol, effect, order) says so here, and the copies follow.

#include <utility>
#include <vector>

class CElementInst;
class CLayerModel;

// Each (layer, frame number) once becomes a keyframe whose span, and the span
// before it, are built again: a change made on an in-between frame is not
// overwritten by the next tween rebuild, and the plain frames after a changed
// keyframe show it as it is now. Inside an edit scope the spans are built
// when the scope closes, once per layer; any frame at all is a change of the
// scope's action. Outside one they are built at once.
void KeepChangedFrames(const std::vector<std::pair<CLayerModel*, int>>& frames);
// The same for the frame of an element of the current timeline.
void KeepChangedElement(const CElementInst& element);
