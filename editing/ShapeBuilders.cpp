/*
 * Builds vector shapes from a box and stores them in the current movie. A builder starts from
 * NewShapeInBox, which sets bounds, styles and fill geometry, then adds a part through
 * AddShapePart and gives it edges; the oval reads its edges back from the envelope ellipse set up
 * there. The adders pass the current styles to a builder and hand the result to StoreShape, which
 * gives ownership to the movie.
 */
#include "editing/ShapeBuilders.h"

#include "model/document/CurrentMovie.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/FillStyle.h"
#include "model/movie/MovieModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

std::unique_ptr<CShapeModel> NewShapeInBox(const CShapeBox& box, int lineStyleId, int fillStyleId)
{
    auto shape = std::make_unique<CShapeModel>();
    shape->m_id = -1;
    shape->m_left = box.left;
    shape->m_top = box.top;
    shape->m_right = box.right;
    shape->m_bottom = box.bottom;
    shape->m_fillStyleId = fillStyleId;
    shape->m_lineStyleId = lineStyleId;
    CFillGeometry& g = shape->m_fillGeometry;
    shape->m_reservedPoint = CPointD(box.cx, box.cy);
    g.centre = CPointD(box.cx, box.cy);
    double dx = 0, dy = 0;
    int width, height;
    const CFillStyle* fill = fillStyleId ? FindFillStyle(fillStyleId) : nullptr;
    if (fill && fill->m_type == CFillStyle::Bitmap && TiledBitmapSize(*fill, &width, &height)) {
        // For a tiled fill dx and dy turn the box size into the size of one tile: with left 0,
        // right 100 and a tile 32 wide, dx is -68, the fill box's right side lands on 32 and its
        // centre on 16. For other fills both stay 0 and the fill box is the shape's box.
        dx = width - (box.right - box.left);
        dy = height - (box.bottom - box.top);
        g.centre = CPointD((box.left + box.right + dx) / 2, (box.top + box.bottom + dy) / 2);
    }
    g.second = CPointD(box.right, box.cy);
    g.third = CPointD(box.cx, box.top);
    const double xs[4] = {box.left, box.right + dx, box.right + dx, box.left};
    const double ys[4] = {box.top, box.top, box.bottom + dy, box.bottom + dy};
    std::copy(xs, xs + 4, g.boxX);
    std::copy(ys, ys + 4, g.boxY);
    CPointD envelope[16];
    // When the centre is not midway, the nearer corner sets the radius: x0 0, x1 100 and cx 30
    // give rx 30, so the ellipse stays between the corners.
    const double rx = std::min(std::fabs(box.x0 - box.cx), std::fabs(box.x1 - box.cx));
    const double ry = std::min(std::fabs(box.y0 - box.cy), std::fabs(box.y1 - box.cy));
    ComputeEllipseControlPoints(box.cx, box.cy, rx, ry, envelope);
    for (int i = 0; i < 16; ++i) {
        g.ellipseX[i] = envelope[i].x;
        g.ellipseY[i] = envelope[i].y;
    }
    return shape;
}

CShapePart* AddShapePart(CShapeModel& shape, const CPointD& start, bool filled, int fillSlot)
{
    auto* part = shape.AddPart(std::make_unique<CShapePart>());
    part->m_start = start;
    part->m_filled = filled ? 1 : 0;
    part->m_reserved[1] = fillSlot;
    return part;
}

int StoreShape(std::unique_ptr<CShapeModel> shape)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return -1;
    return movie->AddShape(std::move(shape));
}

CShapeBox CentredShapeBox(double w, double h)
{
    // A negative size swaps the corners but not the bounds: w -40 gives x0 20 and x1 -20, with
    // left -20 and right 20.
    const double x0 = -w / 2, y0 = -h / 2, x1 = w / 2, y1 = h / 2;
    return {x0, y0, x1, y1, 0, 0, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

std::unique_ptr<CShapeModel> BuildLineShape(const CShapeBox& box, int lineStyleId)
{
    std::unique_ptr<CShapeModel> shape = NewShapeInBox(box, lineStyleId, 0);
    // A line's second reference point is its start, in place of the middle of the right side that
    // NewShapeInBox set.
    shape->m_fillGeometry.second = CPointD(box.x0, box.y0);
    AddShapePart(*shape, CPointD(box.x0, box.y0), false, 0)
        ->AddEdge(CShapeEdge::NewLine(box.x0, box.y0, box.x1, box.y1));
    return shape;
}

std::unique_ptr<CShapeModel> BuildRectangleShape(const CShapeBox& box, int lineStyleId, int fillStyleId)
{
    std::unique_ptr<CShapeModel> shape = NewShapeInBox(box, lineStyleId, fillStyleId);
    CShapePart* part = AddShapePart(*shape, CPointD(box.x0, box.y0), true, fillStyleId);
    const CPointD corners[5] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}, {box.x0, box.y0}};
    for (int i = 0; i < 4; ++i)
        part->AddEdge(CShapeEdge::NewLine(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y));
    return shape;
}

std::unique_ptr<CShapeModel> BuildOvalShape(const CShapeBox& box, int lineStyleId, int fillStyleId)
{
    std::unique_ptr<CShapeModel> shape = NewShapeInBox(box, lineStyleId, fillStyleId);
    const CFillGeometry& g = shape->m_fillGeometry;
    CShapePart* part = AddShapePart(*shape, CPointD(g.ellipseX[0], g.ellipseY[0]), true, fillStyleId);
    for (int i = 1; i < 16; i += 2) {
        // Odd points are controls and even ones anchors. The last arc, i 15, ends at 16 % 16 = 0,
        // the part's start, which closes the oval.
        const int end = (i + 1) % 16;
        part->AddEdge(CShapeEdge::NewCurve(g.ellipseX[i], g.ellipseY[i], g.ellipseX[end], g.ellipseY[end]));
    }
    return shape;
}

// The style ids come in the order fill, line, the reverse of the other builders; both are int, so
// a swapped call still compiles.
std::unique_ptr<CShapeModel> BuildPathShape(const CShapeBox& box, int fillStyleId, int lineStyleId, int count,
                                            const CPointD* points, bool filled)
{
    std::unique_ptr<CShapeModel> shape = NewShapeInBox(box, lineStyleId, filled ? fillStyleId : 0);
    if (count <= 0)
        return shape;
    CShapePart* part = AddShapePart(*shape, points[0], filled, 0);
    int i = 1;
    // Pairs after the start need an odd count. With 4 points the edge from 0 to 1 is straight and
    // the pair (2, 3) follows; with 5 the pairs are (1, 2) and (3, 4). A single point gives a part
    // without edges.
    if (count % 2 == 0) {
        part->AddEdge(CShapeEdge::NewLine(points[0].x, points[0].y, points[1].x, points[1].y));
        i = 2;
    }
    for (; i + 1 < count; i += 2) {
        const CPointD& from = points[i - 1];
        const CPointD& control = points[i];
        const CPointD& anchor = points[i + 1];
        if (control.x == anchor.x && control.y == anchor.y)
            part->AddEdge(CShapeEdge::NewLine(from.x, from.y, anchor.x, anchor.y));
        else
            part->AddEdge(CShapeEdge::NewCurve(control.x, control.y, anchor.x, anchor.y));
    }
    return shape;
}

int AddLineShape(const CShapeBox& box)
{
    return StoreShape(BuildLineShape(box, GetCurrentLineStyleId()));
}

int AddRectangleShape(const CShapeBox& box)
{
    return StoreShape(BuildRectangleShape(box, GetCurrentLineStyleId(), GetCurrentFillStyleId()));
}

int AddOvalShape(const CShapeBox& box)
{
    return StoreShape(BuildOvalShape(box, GetCurrentLineStyleId(), GetCurrentFillStyleId()));
}

int AddPathShape(const CShapeBox& box, int count, const CPointD* points, bool filled)
{
    return StoreShape(BuildPathShape(box, GetCurrentFillStyleId(), GetCurrentLineStyleId(), count, points, filled));
}

int AddBitmapShape(int bitmapId)
{
    // A bitmap without a picture measures 0 by 0.
    const CBitmapItem* bitmap = FindBitmap(bitmapId);
    if (!bitmap)
        return -1;
    return AddRectangleShape(CentredShapeBox(bitmap->GetWidth(), bitmap->GetHeight()));
}
