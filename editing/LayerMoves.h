#pragma once

// Moving layers in the stacking order, as the layer list's drag does. A
// guide or mask layer travels with the layers it leads, a folder with what
// it holds; a moved layer takes the kind and the folder its new neighbour
// gives it. Moves that would split a guide or mask group are refused.

#include <vector>

class CLayerModel;
class CTimelineModel;

// Moves the layer (with what travels with it) above or below the target.
// False, with nothing changed, when either is missing, they are the same
// layer, the target travels with the moved layer, or the move is refused.
bool MoveLayer(CTimelineModel& timeline, CLayerModel* moved, CLayerModel* target, bool dropAbove);

// The layer list's drop: the layers (ids in row order, top first) move to
// the target. A layer that travels with another dropped layer is not moved
// on its own; when the target is itself dropped, the layers above it go
// above and those below it below. Whether the timeline changed.
bool DropLayers(CTimelineModel& timeline, const std::vector<int>& layerIds, int targetId, bool dropAbove);

// Whether that drop would change the timeline, found without touching it:
// the drop runs on a copy of the layers' order and structure, frames left
// out (a guided layer released from its guide would rebuild its frames).
bool CanDropLayers(const CTimelineModel& timeline, const std::vector<int>& layerIds, int targetId, bool dropAbove);
