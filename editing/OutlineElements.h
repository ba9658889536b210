#pragma once

// Glyphs of a broken-apart text as filled shapes: the shape of a glyph's
// quadratic outline, and the graphic symbol that shows it where the glyph
// showed. Nothing here records an undo step or repaints: the stage does.

#include "model/geometry/PointD.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>

class CElementInst;
class CFrameModel;
class CShapeModel;
class CTextGlyph;
struct CShapeBox;

// One filled part per contour of the outline (point kinds as CTextGlyph
// keeps them: a move starts a contour, lines, and quadratic controls whose
// end is the next point). The fill goes into the slots the parts' nesting
// asks for: a part inside the part before it is a hole.
std::unique_ptr<CShapeModel> BuildOutlineShape(const CShapeBox& box, int lineStyleId, int fillStyleId, int count,
                                               const CPointD* points, const uint8_t* kinds);
// The outline shape filled in the opaque colour, with a hairline of it,
// stored in the current movie: its id, -1 without a movie.
int AddOutlineShape(const CShapeBox& box, int count, const CPointD* points, const uint8_t* kinds, COLORREF color);
// The glyph as a new graphic symbol placed on the frame with the template's
// scales and matrix, where the glyph shows in the template's text; (offsetX,
// offsetY) is the template's translation. The caller rebuilds the frame's
// span. Null for a paragraph break, a space, a glyph without outline, or
// when nothing could be placed. The glyph is left unchanged.
CElementInst* AddOutlineElement(const CTextGlyph& glyph, const CElementInst& model, double offsetX, double offsetY,
                                CFrameModel& frame);
