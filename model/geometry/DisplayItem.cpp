/*
 * Computes an item's selection handles and moves its geometry between stage pixels and client
 * pixels. SaveModel fixes the model copies, and ToView then derives the view copies from them, or
 * shifts the existing ones when only a whole-pixel scroll happened. Hit tests, bounds and
 * coordinate conversions work from the view state this leaves behind, so ToView has to follow
 * SaveModel before view positions are read.
 */
#include "model/geometry/DisplayItem.h"

#include "model/geometry/PlaneGeometry.h"
#include "model/movie/ElementInst.h"

#include <algorithm>
#include <atomic>
#include <cmath>

void CDisplayItem::ComputeHandles()
{
    // Half the outline allowance plus a small margin goes on each side: an allowance of 4 pads by
    // 2.1.
    const double pad = m_outlineAllowance * 0.5 + 0.1;
    const double left = m_boundsTopLeft.x - pad;
    const double top = m_boundsTopLeft.y - pad;
    const double right = m_boundsBottomRight.x + pad;
    const double bottom = m_boundsBottomRight.y + pad;
    m_paddedWidth = left - right;
    m_paddedHeight = top - bottom;
    const double xs[4] = {left, right, right, left};
    const double ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        double x = xs[i] * m_scaleX, y = ys[i] * m_scaleY;
        // The element's matrix maps x' = a·x − c·y, y' = b·x + d·y.
        if (m_matrixOn)
            TransformPoint(&x, &y, m_a, m_c, m_b, m_d);
        m_handleX[i] = x;
        m_handleY[i] = y;
    }
    // Handles 4 to 7 are edge midpoints, 4 lying between corners 0 and 1 and 7 between corners 3
    // and 0. They are taken after the matrix, so they stay on the edges of a turned or skewed box.
    for (int i = 0; i < 4; ++i) {
        m_handleX[4 + i] = (m_handleX[i] + m_handleX[(i + 1) % 4]) / 2;
        m_handleY[4 + i] = (m_handleY[i] + m_handleY[(i + 1) % 4]) / 2;
    }
    for (int i = 0; i < 8; ++i) {
        m_handleX[i] += m_translateX;
        m_handleY[i] += m_translateY;
        m_modelHandleX[i] = m_handleX[i];
        m_modelHandleY[i] = m_handleY[i];
    }
}

void CDisplayItem::SaveModel(const CViewTransform& view)
{
    std::copy(m_handleX, m_handleX + 8, m_modelHandleX);
    std::copy(m_handleY, m_handleY + 8, m_modelHandleY);
    m_modelPivotX = m_pivotX;
    m_modelPivotY = m_pivotY;
    for (CPathContour* c = m_contours.GetHead(); c; c = c->GetNext()) {
        c->SaveModel();
        c->m_item = this;
    }
    m_view = view;
    m_view.margin = 0;
    // Forces the next ToView to map everything afresh, since the view copies no longer match the
    // new model.
    m_inView = false;
}

uint64_t CDisplayItem::NextSerial()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}

void CDisplayItem::ToView(const CViewTransform& view)
{
    // Rebuilding every region costs most of a stage repaint: a scroll moves
    // them instead.
    int dx = 0, dy = 0;
    if (IsAt(view))
        return;
    if (m_inView && WholePixelShift(m_view, view, &dx, &dy) && CanShiftView(dx, dy)) {
        ShiftView(view, dx, dy);
        return;
    }
    const CViewMapping mapping(view);
    for (int i = 0; i < 8; ++i) {
        m_handleX[i] = mapping.X(m_modelHandleX[i]);
        m_handleY[i] = mapping.Y(m_modelHandleY[i]);
    }
    m_pivotX = mapping.X(m_modelPivotX);
    m_pivotY = mapping.Y(m_modelPivotY);
    // Starting at infinity lets the first point replace it; the result decides whether a later
    // scroll may shift.
    m_viewLeast = CPointD(INFINITY, INFINITY);
    for (CPathContour* c = m_contours.GetHead(); c; c = c->GetNext())
        m_viewLeast = LeastOf(m_viewLeast, c->ToView(mapping));
    for (int i = 0; i < 8; ++i)
        m_viewLeast = LeastOf(m_viewLeast, CPointD(m_handleX[i], m_handleY[i]));
    // One region per outline group, on its first contour, built when first
    // asked for: a zoom draws only the items it shows.
    for (CPathContour* c = m_contours.GetHead(); c;) {
        // Neighbouring contours with the same non-zero group form one outline group, while a
        // contour of group 0 stands alone.
        CPathContour* groupEnd = c->GetNext();
        if (c->m_group != 0)
            while (groupEnd && groupEnd->m_group == c->m_group)
                groupEnd = groupEnd->GetNext();
        if (!c->IsText())
            c->MarkRegionStale();
        c = groupEnd;
    }
    m_view = view;
    m_inView = true;
    PlaceTextBoxes();
}

void CDisplayItem::PlaceTextBoxes()
{
    if (m_kind != CElementRef::Text)
        return;
    for (CPathContour* c = m_contours.GetHead(); c; c = c->GetNext())
        for (int i = 0; i < 4; ++i) {
            c->m_textBoxX[i] = m_handleX[i];
            c->m_textBoxY[i] = m_handleY[i];
        }
}

bool CDisplayItem::CanShiftView(int dx, int dy) const
{
    // Truncation goes toward zero, so -0.5 and 0.5 both become 0 although they lie one pixel
    // apart. The least coordinates must therefore be non-negative both before and after the shift.
    const CPointD& least = m_viewLeast;
    return least.x >= 0 && least.y >= 0 && least.x + dx >= 0 && least.y + dy >= 0;
}

void CDisplayItem::ShiftView(const CViewTransform& view, int dx, int dy)
{
    for (int i = 0; i < 8; ++i) {
        m_handleX[i] += dx;
        m_handleY[i] += dy;
    }
    m_pivotX += dx;
    m_pivotY += dy;
    m_viewLeast.x += dx;
    m_viewLeast.y += dy;
    TranslateContours(m_contours.GetHead(), dx, dy);
    // A stale region is built at the view it is next read at.
    for (CPathContour* c = m_contours.GetHead(); c; c = c->GetNext())
        if (c->m_regionValid)
            c->m_region.Translate(dx, dy);
    m_view = view;
    PlaceTextBoxes();
}

void CDisplayItem::ScreenToLocal(double* x, double* y) const
{
    double lx = (*x - m_view.margin) / m_view.zoom + m_view.originX - m_translateX;
    double ly = (*y - m_view.margin) / m_view.zoom + m_view.originY - m_translateY;
    // The plus sign follows from the matrix form x' = a·x − c·y, y' = b·x + d·y. For a quarter
    // turn (a = d = 0, b = c = 1) the determinant is 1, and (0, 2) goes back to (2, 0).
    const double det = m_a * m_d + m_b * m_c;
    if (m_matrixOn && det != 0) {
        // Kept apart because the next line still needs the old lx.
        const double mx = (m_d * lx + m_c * ly) / det;
        ly = (m_a * ly - m_b * lx) / det;
        lx = mx;
    }
    *x = m_scaleX != 0 ? lx / m_scaleX : 0;
    *y = m_scaleY != 0 ? ly / m_scaleY : 0;
}

void CDisplayItem::LocalToScreen(double* x, double* y) const
{
    double sx = *x * m_scaleX, sy = *y * m_scaleY;
    if (m_matrixOn)
        TransformPoint(&sx, &sy, m_a, m_c, m_b, m_d);
    *x = m_view.ToViewX(sx + m_translateX);
    *y = m_view.ToViewY(sy + m_translateY);
}

TransformHit CDisplayItem::PtInBounds(double x, double y) const
{
    return HitTestTransformHandles(m_handleX, m_handleY, x, y);
}

CPointD CDisplayItem::ViewOrigin() const
{
    return CPointD(m_view.ToViewX(m_translateX), m_view.ToViewY(m_translateY));
}

// A turned or mirrored box can have any corner as its extreme, so all four are compared on each
// axis.
void CDisplayItem::GetBounds(double* left, double* top, double* right, double* bottom) const
{
    *left = *std::min_element(m_handleX, m_handleX + 4);
    *right = *std::max_element(m_handleX, m_handleX + 4);
    *top = *std::min_element(m_handleY, m_handleY + 4);
    *bottom = *std::max_element(m_handleY, m_handleY + 4);
}
