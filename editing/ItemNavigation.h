#pragma once

// Navigation to a place in the current movie named by ids.

// Makes the timeline current, a scene alone on the edit path or a symbol
// after the path's scene (0 and no change when the current movie has no
// such timeline, or it lies inside a group that no free timeline id could
// split), then the layer (else the timeline's first) and the frame
// (else the layer's first), and selects the element when that frame holds
// it. Non-zero when the timeline was found.
int GoToItemRef(int timelineKind, int timelineId, int layerId, int frameNumber, int elementId);

// From the Movie Explorer: opens the timeline with the id (a scene alone on
// the edit path, a symbol after its scene), makes the layer current (the
// first for a timeline), puts the playhead on the frame (1 for a timeline or
// a layer) and, for an element, selects it. False, with nothing changed
// but the selection, when what they name is missing or lies inside a group
// that no free timeline id could split for the element it opens through.
// NavigateToTimeline is true when another timeline was being edited before.
bool NavigateToTimeline(int timelineId);
bool NavigateToLayer(int timelineId, int layerId);
bool NavigateToFrame(int timelineId, int layerId, int frameNumber);
bool NavigateToElement(int timelineId, int layerId, int frameNumber, int elementId);
