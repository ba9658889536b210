#pragma once

// The mapping between timeline kinds (scene, group, button, movie clip,
// graphic) and the kinds of what an element shows.

// 1 gives 2, 16 gives 3, 17 gives 4, 256 gives 8; anything else 0.
int TimelineKindToElementKind(int timelineKind);
// 2 gives 1, 3 gives 16, 4 gives 17, 8 gives 256; anything else 0xFFFF,
// which no timeline has.
int ElementKindToTimelineKind(int elementKind);
