// Shapes as path contours, and the fitting of bitmap fills to shapes.

#include "model/geometry/ShapeModel.h"

#include "model/movie/BitmapItem.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/JoinedBounds.h"
#include "model/movie/MovieModel.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

// GetBitmapSize is asked only for a negative id, so with zero or a positive one *width and *height
// stay unset. Callers may read them only after a true result and fall back on the shape's bounds
// otherwise.
bool TiledBitmapSize(const CFillStyle& fill, int* width, int* height)
{
    return fill.m_bitmapId < 0 && GetBitmapSize(fill.m_bitmapId, width, height);
}

// Copies into the contour the styles that PartFill and PartLine find, then the view points a
// gradient needs. Without a current movie the tables are null, so only styles embedded in the part
// are found. A bitmap fill gets no box here: its size can depend on bounds BuildContours has not
// finished, so PlaceBitmapBox does that later.
void CShapeModel::ResolveStyles(const CShapePart& part, CPathContour& contour) const
{
    const CMovieModel* movie = GetCurrentMovie();
    if (const CFillStyle* fill = PartFill(part, movie ? &movie->GetFillStyles() : nullptr)) {
        contour.m_fill.CopyFrom(*fill);
        // PartFill returns the address of the part's own m_fill for an embedded style, so another
        // address means a table style. Its id matters when the part holds 0 and inherits: with
        // shape style 7 the contour gets 7, not 0.
        if (fill != &part.m_fill)
            contour.m_fillStyleId = fill->m_id;
    } else {
        contour.m_fill.m_type = CFillStyle::None;
        contour.m_fill.m_color = 0x64000000;
    }
    if (const CLineStyle* line = PartLine(part, movie ? &movie->GetLineStyles() : nullptr)) {
        line->CopyTo(contour.m_line);
        if (line != &part.m_line)
            contour.m_lineStyleId = line->m_id;
    } else {
        contour.m_line.m_width = 1.0f;
        contour.m_line.m_color = 0;
    }

    const int type = contour.m_fill.m_type;
    if (type != CFillStyle::LinearGradient && type != CFillStyle::RadialGradient)
        return;
    // Parts without a transform of their own share the shape's geometry, so one gradient can run
    // across them.
    const CFillGeometry& g = part.m_ownFillTransform ? part.m_fillGeometry : m_fillGeometry;
    CContourPoints& v = contour.m_view;
    v.fillCentre = g.centre;
    v.secondPoint = g.second;
    for (int i = 0; i < 4; ++i)
        v.box[i] = g.Place(g.boxX[i], g.boxY[i]);
    if (type != CFillStyle::RadialGradient)
        return;
    v.thirdPoint = g.third;
    for (int i = 0; i < 16; ++i)
        v.ellipse[i] = g.Place(g.ellipseX[i], g.ellipseY[i]);
}

// Corners are scaled around the origin, then put through the matrix, and moved to the centre last,
// so neither step shifts the centre. For a tiled 64 by 32 bitmap with the shape's centre at (100,
// 50), scale 2 by 1 and the matrix off, the first corner goes from (-32, -16) to (-64, -16) and
// lands at (36, 34).
void CShapeModel::PlaceBitmapBox(const CShapePart& part, CPathContour& contour) const
{
    CPointD centre;
    double boxX[4], boxY[4];
    if (part.m_ownFillTransform) {
        centre = part.m_fillGeometry.centre;
        std::copy(part.m_fillGeometry.boxX, part.m_fillGeometry.boxX + 4, boxX);
        std::copy(part.m_fillGeometry.boxY, part.m_fillGeometry.boxY + 4, boxY);
    } else {
        centre = m_fillGeometry.centre;
        double w, h;
        GetBitmapBoxSize(contour.m_fill, &w, &h);
        const double x[4] = {-w / 2, w / 2, w / 2, -w / 2};
        const double y[4] = {-h / 2, -h / 2, h / 2, h / 2};
        std::copy(x, x + 4, boxX);
        std::copy(y, y + 4, boxY);
    }
    for (int i = 0; i < 4; ++i) {
        double x = boxX[i], y = boxY[i];
        if (m_bitmapScaleX != 1.0)
            x *= m_bitmapScaleX;
        if (m_bitmapScaleY != 1.0)
            y *= m_bitmapScaleY;
        // The bitmap matrix maps x' = a·x − c·y, y' = b·x + d·y.
        if (m_bitmapMatrixOn)
            TransformPoint(&x, &y, m_bitmapA, m_bitmapC, m_bitmapB, m_bitmapD);
        contour.m_view.box[i] = CPointD(centre.x + x, centre.y + y);
    }
    contour.m_view.fillCentre = centre;
}

// Needs current bounds in m_left to m_bottom: a fill that is not tiled, or whose bitmap size
// cannot be had, is stretched over them.
void CShapeModel::GetBitmapBoxSize(const CFillStyle& fill, double* width, double* height) const
{
    int w, h;
    if (TiledBitmapSize(fill, &w, &h)) {
        *width = w;
        *height = h;
    } else {
        *width = m_right - m_left;
        *height = m_bottom - m_top;
    }
}

// Appends one contour per part and returns the first one added, or null for a shape without parts;
// the list may already hold others. Bitmap fills wait in bitmapFills until the loop has joined the
// points of all parts, because a fitted box needs the final bounds.
CPathContour* CShapeModel::BuildContours(CModelList<CPathContour>& contours, int* allowance)
{
    // A part whose edges came or went since the last flattening without the
    // change being marked would have points of other edges.
    if (!m_flattened || m_parts.FindIf([](const CShapePart& p) {
            return p.m_edgePoints.size() != static_cast<size_t>(p.GetEdgeCount());
        }))
        FlattenEdges();
    *allowance = 0;
    JoinedBounds bounds;
    CPathContour* first = nullptr;
    std::vector<std::pair<const CShapePart*, CPathContour*>> bitmapFills;
    for (CShapePart* part = m_parts.GetHead(); part; part = part->GetNext()) {
        auto* contour = new CPathContour;
        contour->m_kind = CPathContour::ShapePart;
        contour->m_view.point = part->m_start;
        contour->m_reserved[0] = part->m_reserved[0];
        contour->m_reserved[1] = part->m_reserved[1];
        contour->m_filled = part->m_filled;
        contour->m_stroked = part->m_stroked;
        contour->m_lineStyleId = part->m_lineStyleId;
        contour->m_fillStyleId = part->m_fillStyleId;
        contour->m_group = m_oneGroup;
        ResolveStyles(*part, *contour);
        if (contour->m_fill.m_type == CFillStyle::Bitmap)
            bitmapFills.emplace_back(part, contour);

        CPointD current = part->m_start;
        const std::vector<CPointD>* points = part->m_edgePoints.data();
        for (CShapeEdge* edge = part->GetEdges().GetHead(); edge; edge = edge->GetNext(), ++points) {
            // A move-to has a slot in m_edgePoints too, and the loop header steps past it even on
            // continue, so later edges still meet their own points.
            if (edge->IsMoveTo()) {
                current = edge->m_anchor;
                continue;
            }
            auto* segment = contour->m_segments.Append(new CPathSegment);
            segment->m_straight = edge->m_straight;
            segment->m_axisAligned = edge->m_axisAligned;
            segment->m_vertical = edge->m_vertical;
            segment->m_view.control = edge->m_control;
            segment->m_view.start = current;
            segment->m_view.end = edge->m_anchor;
            segment->m_view.points = *points;
            // These point back at the model's own objects, so they hold only while the shape keeps
            // this part and edge.
            segment->m_edge = edge;
            segment->m_part = part;
            segment->m_shape = this;
            current = edge->m_anchor;
            // The part of the last point for which Join returns true sets the allowance. A width
            // of 0.25 rounds to 0 and is raised to 1; 2.5 gives 3.
            for (const CPointD& p : *points)
                if (bounds.Join(p))
                    *allowance = std::max(1, int(std::lround(contour->m_line.m_width)));
        }
        contours.Append(contour);
        if (!first)
            first = contour;
    }
    // Only flattened points were joined, not control points: a curve from (0, 0) by (50, 100) to
    // (100, 0) reaches down to about 50, not 100. Line width is left out and reported through
    // allowance.
    m_left = bounds.left;
    m_top = bounds.top;
    m_right = bounds.right;
    m_bottom = bounds.bottom;
    // Fitted bitmaps cover the bounds just found.
    for (const auto& [part, contour] : bitmapFills)
        PlaceBitmapBox(*part, *contour);
    return first;
}

// Relies on the bounds already being current. For a shape of 100 by 60 and a tiled bitmap of 120
// by 50, dx is 20 and dy -10: the centre becomes (10, -5) and the box runs from -50 to 70 and from
// -30 to 20, the bitmap's size. Without a tiled bitmap both are 0 and the box is the shape's size.
void CShapeModel::FitBitmapFill()
{
    const CFillStyle* fill = FindFillStyle(m_fillStyleId);
    if (!fill || fill->m_type != CFillStyle::Bitmap)
        return;
    const double w = m_right - m_left;
    const double h = m_bottom - m_top;
    double dx = 0, dy = 0;
    int width, height;
    if (TiledBitmapSize(*fill, &width, &height)) {
        dx = width - w;
        dy = height - h;
    }
    CFillGeometry& g = m_fillGeometry;
    g.centre = CPointD(dx / 2, dy / 2);
    const double x[4] = {-w / 2, w / 2 + dx, w / 2 + dx, -w / 2};
    const double y[4] = {-h / 2, -h / 2, h / 2 + dy, h / 2 + dy};
    std::copy(x, x + 4, g.boxX);
    std::copy(y, y + 4, g.boxY);
    // PlaceBitmapBox would apply an earlier scale or matrix on top of the new fit, so both go back
    // to identity.
    m_bitmapMatrixOn = 0;
    m_bitmapA = m_bitmapD = 1.0;
    m_bitmapB = m_bitmapC = 0.0;
    m_bitmapScaleX = m_bitmapScaleY = 1.0;
}

// The movie owns the new shape; the caller gets a plain pointer to it, or null without an item.
CShapeModel* CreateShapeFromBitmap(const CBitmapItem* item, CMovieModel& movie)
{
    if (!item)
        return nullptr;
    auto owned = std::make_unique<CShapeModel>();
    CShapeModel* shape = owned.get();
    movie.AddShape(std::move(owned));
    shape->m_fillStyleId = movie.GetFillStyles().AddBitmap(item->m_id);
    const int w = item->GetWidth(), h = item->GetHeight();
    // The odd pixel of an odd size goes to the right or bottom half, so that
    // the shape covers the whole picture.
    const int left = -(w / 2), top = -(h / 2);
    // Counting from left and top keeps the size exact: a width of 5 gives -2 to 3, a width of 4
    // gives -2 to 2.
    const int right = left + w, bottom = top + h;
    shape->m_left = left;
    shape->m_top = top;
    shape->m_right = right;
    shape->m_bottom = bottom;
    CFillGeometry& g = shape->m_fillGeometry;
    const double boxX[4] = {double(left), double(right), double(right), double(left)};
    const double boxY[4] = {double(top), double(top), double(bottom), double(bottom)};
    std::copy(boxX, boxX + 4, g.boxX);
    std::copy(boxY, boxY + 4, g.boxY);
    g.second.x = right;
    g.third.y = top;
    auto* part = shape->AddPart(std::make_unique<CShapePart>());
    part->m_start = CPointD(left, top);
    part->m_filled = 1;
    part->m_stroked = 1;
    const CPointD corners[5] = {{double(left), double(top)},
                                {double(right), double(top)},
                                {double(right), double(bottom)},
                                {double(left), double(bottom)},
                                {double(left), double(top)}};
    // Each line stores only its end, so the outline relies on m_start being the first corner, and
    // the repeated fifth corner closes it.
    for (int i = 0; i < 4; ++i)
        part->AddEdge(CShapeEdge::NewLine(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y));
    return shape;
}
