#pragma once

// Navigation to a place in the current movie named by ids.

// Makes the timeline current (0 and no change when the current movie has no
// such timeline), then the layer (else the timeline's first) and the frame
// (else the layer's first), and selects the element when that frame holds
// it. Non-zero when the timeline was found.
int GoToItemRef(int timelineKind, int timelineId, int layerId, int frameNumber, int elementId);
