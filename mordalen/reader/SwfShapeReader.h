#pragma once

// DefineShape, DefineShape2, DefineShape3 and DefineShape4 into a shape
// record: style arrays appended as they come (later arrays after earlier
// ones), every style selection as a full triple of 1-based indexes, and the
// outline as absolute points in twips.

#include "mordalen/ShapeDesc.h"
#include "mordalen/reader/SwfReadContext.h"
#include "mordalen/reader/SwfStream.h"

#include <memory>

// tag: the tag's data after the shape id; shapeVersion 1 to 4.
std::unique_ptr<CShapeDesc> ReadShape(CSwfStream& tag, int shapeVersion, const CSwfReadContext& context);

// A font's glyph (a SHAPE without style arrays): its outline only, as a
// glyph's one fill is implied.
std::vector<CPathPointDesc> ReadGlyphOutline(CSwfStream& glyph, const CSwfReadContext& context);
