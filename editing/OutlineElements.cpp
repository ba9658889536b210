/*
 * Turns the outline of a text glyph into a filled shape in the library and places an instance of
 * it on a frame. AddOutlineElement works on a copy of the glyph's points, centres them on their
 * bounding box and hands them to AddOutlineShape. That one finds or adds the styles in the current
 * movie, or in the workspace's defaults when there is none, then stores what BuildOutlineShape
 * makes of the points. Fill sides are settled last, once every contour has all its edges, because
 * they depend on how whole contours overlap.
 */
#include "editing/OutlineElements.h"

#include "editing/ElementAdders.h"
#include "editing/LibraryItemCommands.h"
#include "editing/ShapeBuilders.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/geometry/ScanRegion.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/MovieModel.h"
#include "model/text/TextGlyph.h"

#include <QPainterPath>

#include <algorithm>
#include <vector>

namespace {

// Parts are compared as regions at this many pixels per unit, so that the
// thin strokes and small dots of a glyph still cover whole pixels.
constexpr double kHoleTestScale = 1000.0;

// The outline's own edge flags: a straight edge is "level" when it keeps
// its y; curves are never level.
CShapeEdge* OutlineLine(const CPointD& from, const CPointD& to)
{
    // The test is exact: from (0, 5) to (10, 5) both flags are 0, while any difference in y,
    // however small, sets both to 1.
    CShapeEdge* edge = CShapeEdge::NewLine(from.x, from.y, to.x, to.y);
    const bool level = to.y == from.y;
    edge->m_axisAligned = level ? 0 : 1;
    edge->m_vertical = level ? 0 : 1;
    return edge;
}

// Takes no start point, unlike OutlineLine: the curve sets out from wherever the part's previous
// edge ended, so edges must be added in drawing order.
CShapeEdge* OutlineCurve(const CPointD& control, const CPointD& end)
{
    CShapeEdge* edge = CShapeEdge::NewCurve(control.x, control.y, end.x, end.y);
    edge->m_axisAligned = 1;
    edge->m_vertical = 0;
    return edge;
}

CScanRegion PartRegion(const CShapePart& part)
{
    // The scale applies only to this throwaway path, so the part's own coordinates stay as they
    // are. A stroke 0.02 units wide is compared as 20 pixels.
    const auto scaled = [](const CPointD& p) { return QPointF(p.x * kHoleTestScale, p.y * kHoleTestScale); };
    QPainterPath path(scaled(part.m_start));
    for (const CShapeEdge* edge = part.GetEdges().GetHead(); edge; edge = edge->GetNext()) {
        if (edge->IsStraight())
            path.lineTo(scaled(edge->m_anchor));
        else
            path.quadTo(scaled(edge->m_control), scaled(edge->m_anchor));
    }
    return CScanRegion::FromPath(path);
}

// Parts are taken in pairs, the first of each pair against the second: the
// side of each that the fill lies on depends on which one holds the other.
void AssignFillSlots(CShapeModel& shape, int fillStyleId)
{
    enum { First = 0, Second = 1 };
    CShapePart* previous = nullptr;
    CScanRegion previousRegion;
    int number = 0;
    for (CShapePart* part = shape.GetParts().GetHead(); part; part = part->GetNext()) {
        CScanRegion region = PartRegion(*part);
        // Parts count from 1, so odd ones wait here for their partner: 1 is tested against 2, and
        // 3 against 4.
        if (++number % 2 == 1) {
            previous = part;
            previousRegion = std::move(region);
            continue;
        }
        const CScanRegion both = CScanRegion::Union({&previousRegion, &region});
        // A union equal to one region means that region covers the other. With a square 0..10 and
        // another 3..7 inside it, the outer takes the fill in Second and the inner in First,
        // whichever comes first. Equal regions take this first branch; parts that only overlap or
        // lie apart both take Second.
        if (both == previousRegion) {
            previous->m_reserved[Second] = fillStyleId;
            part->m_reserved[First] = fillStyleId;
        } else if (both == region) {
            previous->m_reserved[First] = fillStyleId;
            part->m_reserved[Second] = fillStyleId;
        } else {
            previous->m_reserved[Second] = fillStyleId;
            part->m_reserved[Second] = fillStyleId;
        }
    }
    // An odd count leaves the last part without a partner; previous still points at it, and it is
    // filled as an outer contour.
    if (number % 2 == 1)
        previous->m_reserved[Second] = fillStyleId;
}

} // namespace

std::unique_ptr<CShapeModel> BuildOutlineShape(const CShapeBox& box, int lineStyleId, int fillStyleId, int count,
                                               const CPointD* points, const uint8_t* kinds)
{
    std::unique_ptr<CShapeModel> shape = NewShapeInBox(box, lineStyleId, fillStyleId);
    shape->m_oneGroup = 1;
    if (count <= 0)
        return shape;
    // The first point opens the first part whatever its kind says, which is why the loop starts at
    // 1.
    CShapePart* part = AddShapePart(*shape, points[0], true, 0);
    CPointD pen = points[0];
    for (int i = 1; i < count; ++i) {
        const CPointD& p = points[i];
        // The whole kind value is matched, not single flags, so a combination not listed is
        // skipped and the pen stays put.
        switch (kinds[i]) {
        case kGlyphPointMove:
            part = AddShapePart(*shape, p, true, 0);
            pen = p;
            break;
        case kGlyphPointLine:
        case kGlyphPointLine | kGlyphPointClose:
            part->AddEdge(OutlineLine(pen, p));
            pen = p;
            break;
        case kGlyphPointBezier:
            // A control at the very end has no end point: nothing to draw.
            if (i + 1 < count) {
                // One curve uses two points: with the control at 1, point 2 is the end, its kind
                // is not read, and the loop goes on at 3.
                part->AddEdge(OutlineCurve(p, points[i + 1]));
                pen = points[++i];
            }
            break;
        case kGlyphPointBezier | kGlyphPointClose:
            // A closing control ends on itself and takes the point after it,
            // unless that one starts the next contour.
            part->AddEdge(OutlineCurve(p, p));
            pen = p;
            if (i + 1 < count && kinds[i + 1] != kGlyphPointMove)
                ++i;
            break;
        default:
            break;
        }
    }
    AssignFillSlots(*shape, fillStyleId);
    return shape;
}

int AddOutlineShape(const CShapeBox& box, int count, const CPointD* points, const uint8_t* kinds, COLORREF color)
{
    constexpr int kOpaque = 100;
    CMovieModel* movie = GetCurrentMovie();
    CWorkspace& workspace = GetWorkspace();
    CFillStyleTable& fills = movie ? movie->GetFillStyles() : workspace.GetDefaultFillStyles();
    CLineStyleTable& lines = movie ? movie->GetLineStyles() : workspace.GetDefaultLineStyles();
    const int rgb = int(color & 0xFFFFFF);
    // The style ids must exist before the shape is built, since its parts store the fill id.
    const int fillStyleId = fills.FindOrAdd(CFillStyle::Solid, rgb, kOpaque, 0, nullptr, 0);
    const int lineStyleId = lines.FindOrAdd(0.0f, rgb, kOpaque);
    return StoreShape(BuildOutlineShape(box, lineStyleId, fillStyleId, count, points, kinds));
}

CElementInst* AddOutlineElement(const CTextGlyph& glyph, const CElementInst& model, double offsetX, double offsetY,
                                CFrameModel& frame)
{
    // The shorter array sets the count, so neither points nor kinds are read past their end.
    const size_t count = std::min(glyph.m_quadPoints.size(), glyph.m_quadKinds.size());
    if (glyph.IsParagraphBreak() || glyph.IsSpace() || count == 0)
        return nullptr;
    // A copy: the text keeps its glyph as it is, for its other instances
    // and for undo.
    std::vector<CPointD> points(glyph.m_quadPoints.begin(), glyph.m_quadPoints.begin() + count);
    // Halving comes before the bounds are taken, so box and centre fit the reduced glyph: x from
    // 10 to 30 becomes 5 to 15, giving width 10 and centre 10.
    if (glyph.m_charPosition != CTextGlyph::Normal)
        for (CPointD& p : points)
            p = CPointD(p.x / 2, p.y / 2);
    const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                  [](const CPointD& a, const CPointD& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                  [](const CPointD& a, const CPointD& b) { return a.y < b.y; });
    // The min and max results are iterators into points, so centre and box must be worked out
    // before the loop below shifts those same points.
    const double cx = (minX->x + maxX->x) / 2, cy = (minY->y + maxY->y) / 2;
    const CShapeBox box = CentredShapeBox(maxX->x - minX->x, maxY->y - minY->y);
    for (CPointD& p : points)
        p = CPointD(p.x - cx, p.y - cy);
    const int shapeId = AddOutlineShape(box, int(count), points.data(), glyph.m_quadKinds.data(), glyph.m_color);
    const CElementInst* entry = AddShapeGraphicSymbol(shapeId);
    if (!entry)
        return nullptr;
    const CPointD origin = glyph.GetOutlineOrigin();
    // The centre taken off the points is put back here, so the glyph lands where it stood in the
    // text. The offset is added after the mapping and is therefore not transformed by the model.
    double x = origin.x + cx, y = origin.y + cy;
    model.MapVector(&x, &y);
    std::unique_ptr<CElementInst> made =
        NewLibraryItemInstanceLike(entry->m_elementId, x + offsetX, y + offsetY, model);
    // The frame takes ownership; the caller gets a plain pointer, or null when no instance was
    // made.
    return made ? frame.AddElement(std::move(made)) : nullptr;
}
