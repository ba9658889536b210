/*
 * Builds closed outlines from corner points and wraps them in filled parts and shapes. Larger
 * builders rest on smaller ones: the ring is a box shape whose single part gets a second outline.
 */
#include "ShapeBuilder.h"

namespace {

void AddOutline(CShapePart& part, const std::vector<CPointD>& points)
{
    // Wrapping the index closes the outline: with four points, i = 4 joins points[3] to points[0].
    for (size_t i = 1; i <= points.size(); ++i) {
        const CPointD& from = points[i - 1];
        const CPointD& to = points[i % points.size()];
        part.AddEdge(CShapeEdge::NewLine(from.x, from.y, to.x, to.y));
    }
}

std::vector<CPointD> Box(double l, double t, double r, double b)
{
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}

} // namespace

std::unique_ptr<CShapePart> MakePolygonPart(const std::vector<CPointD>& points)
{
    auto part = std::make_unique<CShapePart>();
    // The list must not be empty, since front() needs a first point.
    part->m_start = points.front();
    part->m_filled = 1;
    AddOutline(*part, points);
    return part;
}

std::unique_ptr<CShapeModel> MakeRectShape(double l, double t, double r, double b, int fillStyleId)
{
    auto shape = std::make_unique<CShapeModel>();
    shape->m_fillStyleId = fillStyleId;
    shape->AddPart(MakePolygonPart(Box(l, t, r, b)));
    return shape;
}

std::unique_ptr<CShapeModel> MakeRingShape(double outer, double inner, int fillStyleId)
{
    std::unique_ptr<CShapeModel> shape = MakeRectShape(-outer, -outer, outer, outer, fillStyleId);
    CShapePart* part = shape->GetParts().GetHead();
    // Without this move-to the inner edges would follow straight on from the outer outline's
    // closing edge.
    part->AddEdge(CShapeEdge::NewMoveTo(-inner, -inner));
    AddOutline(*part, Box(-inner, -inner, inner, inner));
    return shape;
}
