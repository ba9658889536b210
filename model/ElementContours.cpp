// What an element draws: the contours of the shapes and symbols it shows,
// placed at its position, and the display item built from them.

#include "model/ElementInst.h"

#include "model/CurrentMovie.h"
#include "model/DisplayItem.h"
#include "model/JoinedBounds.h"
#include "model/MovieModel.h"
#include "model/PlaneGeometry.h"
#include "model/ShapeModel.h"
#include "model/TimelineKinds.h"
#include "model/TimelineModel.h"

#include <map>

namespace {

// Gives every distinct non-zero group of the contours a fresh number, so
// that groups of different references never share one.
void RenumberGroups(CPathContour* first, int* counter)
{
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

CPathContour* CElementInst::BuildContours(CModelList<CPathContour>& contours, int* allowance)
{
    m_regionGroups.clear();
    *allowance = 0;
    JoinedBounds bounds;
    int groupCounter = 0;
    CPathContour* firstOfAll = nullptr;
    const CMovieModel* movie = GetCurrentMovie();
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
            auto* placeholder = contours.Append(new CPathContour);
            placeholder->m_kind = ref->m_kind;
            placeholder->m_id = ref->m_id;
            if (!firstOfAll)
                firstOfAll = placeholder;
            continue;
        } else {
            const int timelineKind = ElementKindToTimelineKind(ref->m_kind);
            CTimelineModel* symbol = movie ? movie->FindTimeline(timelineKind, ref->m_id) : nullptr;
            if (!symbol)
                continue;
            hasBounds = symbol->CollectContours(added, &l, &t, &r, &b, &refAllowance, &group->children) != nullptr;
            RenumberGroups(added.GetHead(), &groupCounter);
        }
        if (hasBounds && bounds.Join(l + m_translateX, t + m_translateY, r + m_translateX, b + m_translateY))
            *allowance = refAllowance;
        if (added.IsEmpty())
            continue;
        if (m_translateX != 0 || m_translateY != 0)
            TranslateContours(added.GetHead(), m_translateX, m_translateY);
        group->first = added.GetHead();
        group->last = added.GetTail();
        m_regionGroups.push_back(std::move(group));
        if (!firstOfAll)
            firstOfAll = added.GetHead();
        contours.AppendList(added);
    }
    m_boundsTopLeft = CPointD(bounds.left - m_translateX, bounds.top - m_translateY);
    m_boundsBottomRight = CPointD(bounds.right - m_translateX, bounds.bottom - m_translateY);
    if (!bounds.set)
        m_boundsTopLeft = m_boundsBottomRight = CPointD();
    return firstOfAll;
}

std::shared_ptr<CDisplayItem> CElementInst::CreateDisplayItem(const CViewTransform& view)
{
    auto item = std::make_shared<CDisplayItem>();
    item->m_elementId = m_elementId;
    item->m_layerId = m_layerId;
    item->m_frame = m_frameNumber;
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
    if (const CElementRef* first = m_refs.GetHead())
        item->m_kind = first->m_kind;
    item->m_scaleX = item->m_scaleY = 1.0;
    item->m_a = item->m_d = 1.0;
    item->m_translateX = m_translateX;
    item->m_translateY = m_translateY;
    item->m_boundsTopLeft = m_boundsTopLeft;
    item->m_boundsBottomRight = m_boundsBottomRight;
    item->m_boxLeft = m_boundsTopLeft.x;
    item->m_boxTop = m_boundsTopLeft.y;
    item->m_boxRight = m_boundsBottomRight.x;
    item->m_boxBottom = m_boundsBottomRight.y;
    item->m_pivotX = m_translateX;
    item->m_pivotY = m_translateY;
    item->ComputeHandles();
    item->SaveModel(view);
    item->ToView(view);
    return item;
}
