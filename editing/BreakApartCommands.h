#pragma once

// Taking a group or a text apart into the elements it is made of, placed
// where they showed. The callers delete what was taken apart, repaint and
// record the undo step.

#include <vector>

class CElementInst;
class CFrameModel;
class CTimelineModel;

// The timeline of a group whose first layer has a frame (the one that holds
// the group's elements); null for anything else.
const CTimelineModel* FindGroupTimeline(const CElementInst& group);
// Copies of the group's elements go into the frame in their stacking order,
// each with a shape of its own and carrying the group's transform and colour
// effect; their ids are appended to ids. False without a group timeline.
bool PlaceGroupContent(const CElementInst& group, CFrameModel& frame, std::vector<int>* ids);
