// What an element draws: the contours of everything it shows, placed by its
// transform and coloured by its colour effect, and the display item built
// from them.

#include "model/movie/ElementInst.h"

#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/JoinedBounds.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ShapeModel.h"
#include "model/text/TextField.h"

#include <algorithm>
#include <map>

namespace {

// Gives every distinct non-zero group of the contours a fresh number, so
// that groups of different references never share one.
void RenumberGroups(CPathContour* first, int* counter)
{
    // The map lives for one call while the counter runs on across calls, which keeps the numbers
    // of different references apart. With the counter at 3, groups 5, 5, 0, 2 become 4, 4, 0, 5;
    // zero stays zero.
    std::map<int, int> fresh;
    for (CPathContour* c = first; c; c = c->GetNext()) {
        if (c->m_group == 0)
            continue;
        auto [it, added] = fresh.try_emplace(c->m_group, 0);
        if (added)
            it->second = ++*counter;
        c->m_group = it->second;
    }
}

} // namespace

// The element's own transforms on the contours of one reference: scales,
// matrix, translation, and strokes widened as the transform widens them.
void CElementInst::PlaceContours(CPathContour* first) const
{
    // Each contour gets a colour transform object of its own, not one shared along the chain.
    if (m_colorEffectOn)
        for (CPathContour* c = first; c; c = c->GetNext())
            c->PushColorXform(new CColorXform(m_color));
    // The order counts: scale, then matrix, then translation, so that the offset itself is neither
    // scaled nor turned. A point at x 10 with scale 2 and offset 5 goes to 20 and then 25; moving
    // it first would give 30.
    if (m_scaleX != 1.0 || m_scaleY != 1.0)
        ScaleContours(first, m_scaleX, m_scaleY);
    if (m_matrixOn)
        RotateContours(first, m_a, m_c, m_b, m_d);
    if (m_translateX != 0 || m_translateY != 0)
        TranslateContours(first, m_translateX, m_translateY);
    // Widths follow the stored numbers whether or not the matrix is on; a
    // hairline keeps its width at every scale.
    if (const double k = GetStrokeFactor(); k != 1.0)
        for (CPathContour* c = first; c; c = c->GetNext())
            if (!c->m_line.IsHairline())
                c->m_line.m_width = float(c->m_line.m_width * k);
}

// Appends the contours of all references to the list and returns the first one added, or null if
// there was none. Along the way it refills the element's region groups, bounds and corners, so
// those are current only after this has run.
CPathContour* CElementInst::BuildContours(CModelList<CPathContour>& contours, int* allowance)
{
    m_regionGroups.clear();
    *allowance = 0;
    JoinedBounds bounds;
    int groupCounter = 0;
    CPathContour* firstOfAll = nullptr;
    for (const CElementRef* ref = m_refs.GetHead(); ref; ref = ref->GetNext()) {
        CModelList<CPathContour> added;
        int refAllowance = 0;
        double l = 0, t = 0, r = 0, b = 0;
        bool hasBounds = false;
        auto group = std::make_unique<CRegionGroup>();
        if (ref->m_kind == CElementRef::Shape) {
            CShapeModel* shape = FindShape(ref->m_id);
            if (!shape)
                continue;
            shape->BuildContours(added, &refAllowance);
            if (CPathContour* first = added.GetHead()) {
                // Only the first contour decides whether the shape is grouped; if it is, all
                // contours of the shape share one new number.
                if (first->m_group != 0) {
                    ++groupCounter;
                    for (CPathContour* c = first; c; c = c->GetNext())
                        c->m_group = groupCounter;
                }
                first->m_ownerShape = shape;
            }
            l = shape->m_left, t = shape->m_top, r = shape->m_right, b = shape->m_bottom;
            hasBounds = true;
        } else if (ref->m_kind == CElementRef::Sound || ref->m_kind == CElementRef::Bitmap) {
            // A placeholder the stage draws as the item's box, never moved.
            auto* placeholder = contours.Append(new CPathContour);
            // The placeholder goes straight into the result, past the joining of bounds,
            // PlaceContours and the region groups, so a sound or bitmap adds nothing to any of
            // them.
            placeholder->m_kind = ref->m_kind;
            placeholder->m_id = ref->m_id;
            if (!firstOfAll)
                firstOfAll = placeholder;
            continue;
        } else if (CElementRef::IsSymbolKind(ref->m_kind)) {
            // A missing symbol, or one already being built further out (a
            // reference cycle), collects nothing.
            hasBounds = BuildSymbolContours(ref->m_kind, ref->m_id, added, &l, &t, &r, &b, &refAllowance,
                                            &group->children)
                != nullptr;
            RenumberGroups(added.GetHead(), &groupCounter);
        } else if (ref->m_kind == CElementRef::Text) {
            const CTextField* text = FindText(ref->m_id);
            if (!text)
                continue;
            text->BuildContours(added);
            l = text->m_left, t = text->m_top, r = text->m_right, b = text->m_bottom;
            hasBounds = true;
        } else {
            continue;
        }
        // The offset is the same for every reference and is taken off again below, so the stored
        // bounds stay relative to the element's position: a left edge of 10 with an offset of 5
        // joins as 15 and is stored as 10. The allowance is that of the last reference for which
        // Join returned true.
        if (hasBounds && bounds.Join(l + m_translateX, t + m_translateY, r + m_translateX, b + m_translateY))
            *allowance = refAllowance;
        // This test comes after the join, so a reference without contours can still widen the
        // bounds.
        if (added.IsEmpty())
            continue;
        // Placing must happen while the contours are still in their own list: PlaceContours runs
        // to the end of the chain. The group notes both ends before the append, because afterwards
        // the chain runs on into the next reference and only the last pointer tells where this one
        // stops.
        PlaceContours(added.GetHead());
        group->first = added.GetHead();
        group->last = added.GetTail();
        m_regionGroups.push_back(std::move(group));
        if (!firstOfAll)
            firstOfAll = added.GetHead();
        contours.AppendList(added);
    }
    if (bounds.set) {
        m_boundsTopLeft = CPointD(bounds.left - m_translateX, bounds.top - m_translateY);
        m_boundsBottomRight = CPointD(bounds.right - m_translateX, bounds.bottom - m_translateY);
    } else {
        m_boundsTopLeft = m_boundsBottomRight = CPointD();
    }
    // The corners run from top left to top right, bottom right and bottom left. They leave out the
    // translation, which code that measures a symbol adds itself.
    const double xs[4] = {m_boundsTopLeft.x, m_boundsBottomRight.x, m_boundsBottomRight.x, m_boundsTopLeft.x};
    const double ys[4] = {m_boundsTopLeft.y, m_boundsTopLeft.y, m_boundsBottomRight.y, m_boundsBottomRight.y};
    for (int i = 0; i < 4; ++i) {
        m_cornerX[i] = xs[i], m_cornerY[i] = ys[i];
        MapVector(&m_cornerX[i], &m_cornerY[i]);
    }
    return firstOfAll;
}

// Builds the item in a fixed order: contours first, since that call also sets the bounds and
// corners copied further down, then the transform and box, then the handles, and the change to
// view coordinates last.
std::shared_ptr<CDisplayItem> CElementInst::CreateDisplayItem(const CViewTransform& view)
{
    auto item = std::make_shared<CDisplayItem>();
    item->m_elementId = m_elementId;
    item->m_layerId = m_layerId;
    item->m_frame = m_frameNumber;
    // One reference that isn't a shape is enough to mark the item as mixed, which turns off its
    // path points for drawing and hit testing.
    for (const CElementRef* ref = m_refs.GetHead(); ref; ref = ref->GetNext())
        if (ref->m_kind != CElementRef::Shape)
            item->m_mixed = 1;
    BuildContours(item->m_contours, &item->m_outlineAllowance);
    for (CPathContour* c = item->m_contours.GetHead(); c; c = c->GetNext()) {
        const int type = c->m_fill.m_type;
        if (type == CFillStyle::RadialGradient) {
            double ex[16], ey[16], bx[4], by[4];
            for (int i = 0; i < 16; ++i)
                ex[i] = c->m_view.ellipse[i].x, ey[i] = c->m_view.ellipse[i].y;
            for (int i = 0; i < 4; ++i)
                bx[i] = c->m_view.box[i].x, by[i] = c->m_view.box[i].y;
            FindEllipseAxes(bx, by, ex, ey, &c->m_view.axisFar.x, &c->m_view.axisFar.y, &c->m_view.axisNear.x,
                            &c->m_view.axisNear.y);
        }
        if (type == CFillStyle::LinearGradient || type == CFillStyle::RadialGradient)
            c->BuildColorRamp();
        if (!c->IsText())
            c->MakeCubicControls();
    }
    item->m_kind = GetKind();
    item->m_matrixOn = m_matrixOn;
    item->m_scaleX = m_scaleX;
    item->m_scaleY = m_scaleY;
    item->m_a = m_a;
    item->m_b = m_b;
    item->m_c = m_c;
    item->m_d = m_d;
    item->m_translateX = m_translateX;
    item->m_translateY = m_translateY;
    item->m_registrationX = m_registrationX;
    item->m_registrationY = m_registrationY;
    item->m_boundsTopLeft = m_boundsTopLeft;
    item->m_boundsBottomRight = m_boundsBottomRight;
    item->m_transformPointX = m_transformPointX;
    item->m_transformPointY = m_transformPointY;
    const CPointD pivot = MapPoint(m_transformPointX, m_transformPointY);
    item->m_pivotX = pivot.x;
    item->m_pivotY = pivot.y;
    m_outlineAllowance = item->m_outlineAllowance;
    // A turn or a mirroring can bring any corner to any side, so the upright box is searched for
    // among all four.
    item->m_boxLeft = *std::min_element(m_cornerX, m_cornerX + 4);
    item->m_boxRight = *std::max_element(m_cornerX, m_cornerX + 4);
    item->m_boxTop = *std::min_element(m_cornerY, m_cornerY + 4);
    item->m_boxBottom = *std::max_element(m_cornerY, m_cornerY + 4);
    item->ComputeHandles();
    item->SaveModel(view);
    item->ToView(view);
    return item;
}
