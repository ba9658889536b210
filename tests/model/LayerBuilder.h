#pragma once

// Layers written as patterns, one letter per record: K a keyframe with
// elements, E an empty keyframe, '.' a plain frame with copies, '_' an
// empty plain frame; a timeline's layer order written as text.

#include "model/movie/LayerModel.h"

#include <string>

class CTimelineModel;

// Gives the layer (which holds one keyframe) the pattern's records, with
// `perKeyframe` new elements on each K.
void BuildLayer(CLayerModel& layer, const std::string& pattern, int perKeyframe = 1);
std::string Pattern(const CLayerModel& layer);
// Places a new element showing a shape on the record; returns it.
CElementInst* PlaceShape(CFrameModel& record, int shapeId);
// Each layer top first: its name, "/folder@depth" inside a folder,
// ">leader" for a guided or masked layer, "~" when a collapsed folder
// hides it.
std::string LayerOrder(const CTimelineModel& timeline);
