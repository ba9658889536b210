#pragma once

// The stage's tool families as the view hosts them (see StageTool.h).

#include "stage/StageTool.h"

#include <memory>

// Transform (and no tool) and Reshape: selecting, the rubber band, moving,
// the handles, the pivot and the path points.
std::unique_ptr<CStageTool> MakeSelectionTool(CDrawView& view);
// Zoom In and Zoom Out (a click zooms about its point) and the Hand (a drag
// pans).
std::unique_ptr<CStageTool> MakeZoomHandTool(CDrawView& view);
