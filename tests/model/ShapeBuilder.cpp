#include "ShapeBuilder.h"

namespace {

void AddOutline(CShapePart& part, const std::vector<CPointD>& points)
{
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

CShapePart* MakePolygonPart(const std::vector<CPointD>& points)
{
    auto* part = new CShapePart;
    part->m_start = points.front();
    part->m_filled = 1;
    AddOutline(*part, points);
    return part;
}

CShapeModel* MakeRectShape(double l, double t, double r, double b, int fillStyleId)
{
    auto* shape = new CShapeModel;
    shape->m_fillStyleId = fillStyleId;
    shape->AddPart(MakePolygonPart(Box(l, t, r, b)));
    return shape;
}

CShapeModel* MakeRingShape(double outer, double inner, int fillStyleId)
{
    CShapeModel* shape = MakeRectShape(-outer, -outer, outer, outer, fillStyleId);
    CShapePart* part = shape->GetParts().GetHead();
    part->AddEdge(CShapeEdge::NewMoveTo(-inner, -inner));
    AddOutline(*part, Box(-inner, -inner, inner, inner));
    return shape;
}
