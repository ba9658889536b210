#pragma once

// The stage's tool families as the view hosts them (see StageTool.h).

#include "stage/StageTool.h"

#include <memory>

// The drawing tools: line, rectangle, oval, polygon and star, pencil, pen
// and the text box.
std::unique_ptr<CStageTool> MakeDrawingTool(CDrawView& view);
// Ink Bottle, Paint Bucket (with its gradient drag), Fill Transform and the
// Eyedropper.
std::unique_ptr<CStageTool> MakePaintTool(CDrawView& view);
