#include "stage/SceneDrawing.h"

#include "model/geometry/ContourDrawing.h"
#include "model/geometry/FillRegion.h"
#include "model/geometry/PathCache.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/PathSegment.h"
#include "model/geometry/Truncation.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "stage/RegionPrefetch.h"
#include "stage/fills/RegionFill.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

bool IsVisible(const CFillRegion& r)
{
    return (r.m_layerFlags & CLayerModel::Visible) != 0;
}

// The mask and the layer below it in the chain are both locked.
bool LockedTogether(const CFillRegion& parent, const CFillRegion& below)
{
    return !parent.IsLayerEditable() && !below.IsLayerEditable();
}

// The group of the contour ends at the last contour that carries its
// outline group id (a contour of group 0 stands alone).
const CPathContour* GroupEnd(const CPathContour* contour, const CPathContour* stop)
{
    const CPathContour* c = contour;
    while (contour->m_group != 0 && c != stop && c->GetNext() && c->GetNext()->m_group == contour->m_group)
        c = c->GetNext();
    return c;
}

// The contours a drawing passes over: sounds, kind 4, and those of layers
// not shown as edited or of guides locked away.
bool PassedOver(const CPathContour* c)
{
    const CFillRegion* owner = c->m_fillRegion;
    return c->m_kind == CPathContour::SoundItem || c->m_kind == 4 || !owner || !owner->m_editing
        || (owner->m_layerType == CLayerModel::Guide && !owner->IsLayerEditable());
}

// Whether the contour's fill is drawn from its region.
bool FillsByRegion(const CPathContour& c)
{
    const int type = c.m_fill.m_type;
    return c.IsFilled() && type >= CFillStyle::Solid && type <= CFillStyle::Bitmap;
}

// Calls f(layer, group) on the item groups of the layer tree in the order
// they are drawn: the layers below a mask before it, and of a mask that
// masks only those. Of the timeline's own layers (shownOnly) a hidden masked
// layer is passed over as a hidden layer is; a symbol's layers show whatever
// their eye column says.
template <class F>
void ForEachDrawnGroup(const CFillRegion& region, F& f, bool shownOnly)
{
    for (auto child = region.m_children.rbegin(); child != region.m_children.rend(); ++child)
        if (!shownOnly || IsVisible(**child))
            ForEachDrawnGroup(**child, f, false);
    // While masking is in effect the mask's own contours are not painted.
    if (!region.m_children.empty() && !region.m_editing)
        return;
    for (auto group = region.m_groups.rbegin(); group != region.m_groups.rend(); ++group) {
        if ((*group)->children.empty()) {
            f(region, **group);
            continue;
        }
        for (auto child = (*group)->children.rbegin(); child != (*group)->children.rend(); ++child)
            ForEachDrawnGroup(**child, f, false);
    }
}

template <class F>
void ForEachDrawnGroup(const CFillRegionList& regions, F f)
{
    for (auto it = regions.rbegin(); it != regions.rend(); ++it) {
        const CFillRegion& region = **it;
        if (IsVisible(region)) {
            ForEachDrawnGroup(region, f, true);
        } else if (!region.m_children.empty() && region.IsLayerEditable()) {
            // A hidden but unlocked mask shows its visible layers unmasked.
            for (auto child = region.m_children.rbegin(); child != region.m_children.rend(); ++child)
                if (IsVisible(**child))
                    ForEachDrawnGroup(**child, f, false);
        }
    }
}

// The outline groups whose regions a zoom left stale, or will once their
// items are placed, in drawing order. A mask's own are left out: its clip
// reads them while the layers below are drawn.
std::vector<CRegionPrefetch::Group> StaleGroups(const CTimelineModel& timeline)
{
    std::vector<CRegionPrefetch::Group> groups;
    const auto stale = [&timeline](const CPathContour& c) {
        return c.m_regionStale || (c.m_item && !timeline.IsDisplayItemPlaced(*c.m_item));
    };
    ForEachDrawnGroup(timeline.GetRegions(), [&](const CFillRegion& layer, const CRegionGroup& group) {
        if (!layer.m_children.empty())
            return;
        for (const CPathContour* c = group.first; c;) {
            const CPathContour* last = GroupEnd(c, nullptr);
            if (!PassedOver(c) && !c->IsText() && !c->m_segments.IsEmpty() && FillsByRegion(*c) && stale(*c))
                groups.push_back({c, last});
            if (last == group.last)
                break;
            c = last->GetNext();
        }
    });
    return groups;
}

} // namespace

bool GroupMeetsCanvas(const CPathContour* first, const CPathContour* last, QSize canvas, double zoom)
{
    // Most groups start on the canvas: their extent need not be measured.
    const CPointD& start = first->m_segments.GetHead()->m_view.start;
    if (start.x >= 0 && start.y >= 0 && start.x < canvas.width() && start.y < canvas.height())
        return true;
    return ContourExtent(first, last, zoom).intersects(QRect(QPoint(0, 0), canvas));
}

void BuildStageDisplay(CTimelineModel& timeline, int frame, const CStageViewport& viewport)
{
    timeline.UpdateDisplayLists(frame);
    timeline.TakeDisplayToView(viewport.ToViewTransform());
    timeline.BuildRegions();
    timeline.SetCurrentFrame(frame);
}

void MoveStageDisplay(CTimelineModel& timeline, const CStageViewport& viewport)
{
    // The items are left where they stand: only those a drawing or a reader
    // needs are taken to the view, the drawing's on two threads.
    const CViewTransform view = viewport.ToViewTransform();
    if (timeline.DeferDisplayMove(view))
        return;
    timeline.TakeDisplayToView(view);
    timeline.MakeRegionClips();
}

QRect ContourExtent(const CPathContour* first, const CPathContour* last, double zoom)
{
    double left = 0, top = 0, right = 0, bottom = 0, pen = 0;
    bool found = false;
    auto join = [&](const CPointD& p) {
        left = found ? std::min(left, p.x) : p.x;
        top = found ? std::min(top, p.y) : p.y;
        right = found ? std::max(right, p.x) : p.x;
        bottom = found ? std::max(bottom, p.y) : p.y;
        found = true;
    };
    QRect regions;
    for (const CPathContour* c = first; c; c = c->GetNext()) {
        // The outline runs through these (a curve inside its cubic's hull).
        for (const CPathSegment* s = c->m_segments.GetHead(); s; s = s->GetNext()) {
            join(s->m_view.start);
            join(s->m_view.end);
            if (!s->IsStraight()) {
                join(s->m_view.cubic1);
                join(s->m_view.cubic2);
            }
        }
        if (c->m_textBox)
            for (int i = 0; i < 4; ++i)
                join(CPointD(c->m_textBoxX[i], c->m_textBoxY[i]));
        if (c->m_regionValid)
            regions |= c->m_region.BoundingRect();
        if (c->IsStroked())
            pen = std::max(pen, c->m_line.m_width * zoom / 2);
        if (c == last)
            break;
    }
    if (!found)
        return regions;
    const double grow = pen + 2;
    const QRect points(QPoint(int(std::floor(left - grow)), int(std::floor(top - grow))),
                       QPoint(int(std::ceil(right + grow)), int(std::ceil(bottom + grow))));
    return points | regions;
}

void CSceneDrawer::SetArea(const QRect& area, std::unordered_set<const CPathContour*> contours)
{
    m_area = area;
    m_areaRegion = CScanRegion::FromRect(area);
    m_areaContours = std::move(contours);
}

void CSceneDrawer::Draw(const CTimelineModel& timeline, const CStageViewport& viewport)
{
    m_painterAntialiased = m_dc.testRenderHint(QPainter::Antialiasing);
    const CFillRegionList& regions = timeline.GetRegions();
    // A drawing of the whole canvas after a zoom places most items and
    // builds most regions anew.
    m_prefetch.reset();
    if (!m_area)
        m_prefetch.emplace(timeline, StaleGroups(timeline), QSize(m_canvas.width, m_canvas.height), m_zoom);
    ForEachDrawnGroup(regions, [this](const CFillRegion&, const CRegionGroup& group) { DrawLayerItems(group); });
    if (m_prefetch)
        m_prefetch->Join();
    if (timeline.m_kind != CTimelineModel::Scene) {
        const int x = FloorToInt(viewport.ToPixelsX(timeline.m_registrationX));
        const int y = FloorToInt(viewport.ToPixelsY(timeline.m_registrationY));
        m_dc.save();
        m_dc.setRenderHint(QPainter::Antialiasing, false);
        m_dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        m_dc.setPen(QColor(0xFF, 0x7F, 0x00));
        m_dc.drawLine(x - 5, y, x + 5, y);
        m_dc.drawLine(x, y - 5, x, y + 5);
        m_dc.restore();
    }
    SetOutlineHint(false);
}

void CSceneDrawer::SetOutlineHint(bool outlines)
{
    // Outlines are anti-aliased, the rest is drawn with the painter's own
    // hint: switched only between the two, not for every outline.
    if (outlines == m_outlineHint)
        return;
    m_outlineHint = outlines;
    m_dc.setRenderHint(QPainter::Antialiasing, outlines || m_painterAntialiased);
}

bool CSceneDrawer::FindMaskClip(const CFillRegion& region, bool* masked)
{
    *masked = false;
    const CFillRegion* below = &region;
    for (const CFillRegion* parent = region.m_parent; parent; below = parent, parent = parent->m_parent) {
        const bool masking = !parent->m_editing || LockedTogether(*parent, *below);
        if (!*masked) {
            if (!IsVisible(*parent) || parent->m_clipState == CFillRegion::ClipNotComputed || !masking)
                continue;
            if (parent->m_clipState == CFillRegion::ClipNone)
                return false;
            *masked = true;
            m_maskClip = parent->m_region;
            BuildRegionPath(*parent, true);
            continue;
        }
        if (!masking)
            continue;
        if (parent->m_clipState == CFillRegion::ClipNone)
            return false;
        if (parent->m_clipState == CFillRegion::ClipMade) {
            m_maskClip = CScanRegion::Intersect(m_maskClip, parent->m_region);
            BuildRegionPath(*parent, false);
        }
    }
    return true;
}

void CSceneDrawer::DrawLayerItems(const CRegionGroup& group)
{
    for (const CPathContour* c = group.first; c;) {
        const CPathContour* last = c;
        bool masked = false;
        if (!PassedOver(c) && FindMaskClip(*c->m_fillRegion, &masked)) {
            const CScanRegion* clip = masked ? &m_maskClip : nullptr;
            // A text run stays within its item: one that misses the area
            // is passed over, as it may stand where a scroll left it.
            if (c->IsText()) {
                SetOutlineHint(false);
                if (m_area && !m_areaContours.count(c)) {
                    last = c;
                } else {
                    Place(c);
                    last = DrawContourRun(m_dc, c, group.last, clip);
                }
            } else {
                last = DrawDisplayItem(c, clip);
            }
        }
        if (last == group.last)
            break;
        c = last->GetNext();
    }
}

const CPathContour* CSceneDrawer::DrawDisplayItem(const CPathContour* contour, const CScanRegion* clip)
{
    if (!contour)
        return nullptr;
    const CPathContour* last = GroupEnd(contour, nullptr);
    if (contour->m_segments.IsEmpty())
        return last;
    if (m_area && !m_areaContours.count(contour))
        return last;
    Place(contour);
    // The group's region lies on its first contour; a zoom left it to be
    // built here, where a group wholly off the canvas needs none.
    const CScanRegion* shape = nullptr;
    if (m_prefetch && m_prefetch->Holds(contour))
        shape = m_prefetch->Region(contour);
    else if (FillsByRegion(*contour)
             && (!contour->m_regionStale
                 || GroupMeetsCanvas(contour, last, QSize(m_canvas.width, m_canvas.height), m_zoom)))
        shape = contour->GetRegion();
    if (shape) {
        // Fills are exact to the pixel: they stop at the area.
        const CScanRegion inArea = m_area ? CScanRegion::Intersect(m_areaRegion, *shape) : CScanRegion();
        const CScanRegion& region = m_area ? inArea : *shape;
        if (clip) {
            const CScanRegion inside = CScanRegion::Intersect(*clip, region);
            if (!inside.IsEmpty())
                Fill(*contour, inside);
        } else if (!region.IsEmpty()) {
            Fill(*contour, region);
        }
    }
    if (m_outlines)
        Stroke(*contour, last, clip != nullptr);
    return last;
}

void CSceneDrawer::Place(const CPathContour* contour)
{
    // An area's items were placed when its contours were chosen.
    if (m_prefetch)
        m_prefetch->Place(contour);
}

void CSceneDrawer::Fill(const CPathContour& c, const CScanRegion& region)
{
    const CContourPoints& v = c.m_view;
    const CColorXform* xforms = c.GetColorXforms();
    const int count = int(c.m_ramp.size());
    switch (c.m_fill.m_type) {
    case CFillStyle::Solid:
        FillRegionSolid(m_canvas, region, c.m_fill.m_color, xforms);
        break;
    case CFillStyle::LinearGradient: {
        const CPointD start(2 * v.fillCentre.x - v.secondPoint.x, 2 * v.fillCentre.y - v.secondPoint.y);
        FillRegionLinearGradient(m_canvas, region, v.box[0].x, v.box[0].y, v.box[3].x, v.box[3].y, start.x, start.y,
                                 v.secondPoint.x, v.secondPoint.y, count, c.m_ramp.data(), xforms);
        break;
    }
    case CFillStyle::RadialGradient:
        FillRegionRadialGradient(m_canvas, region, (v.ellipse[0].x + v.ellipse[8].x) / 2,
                                 (v.ellipse[0].y + v.ellipse[8].y) / 2, v.axisFar.x, v.axisFar.y, v.axisNear.x,
                                 v.axisNear.y, count, c.m_ramp.data(), xforms);
        break;
    case CFillStyle::Bitmap: {
        const double xs[4] = {v.box[0].x, v.box[1].x, v.box[2].x, v.box[3].x};
        const double ys[4] = {v.box[0].y, v.box[1].y, v.box[2].y, v.box[3].y};
        FillRegionBitmap(m_canvas, region, v.fillCentre.x, v.fillCentre.y, xs, ys, c.m_fill.m_bitmapId, xforms);
        break;
    }
    default:
        break;
    }
}

void CSceneDrawer::Stroke(const CPathContour& first, const CPathContour* last, bool clipped)
{
    SetOutlineHint(true);
    if (clipped) {
        m_dc.save();
        QPainterPath clipPath;
        for (const PathCacheNode* node = GetPathCache(); node; node = node->next.get())
            clipPath = clipPath.isEmpty() ? node->path : clipPath.united(node->path);
        m_dc.setClipPath(clipPath);
    }
    bool havePen = false;
    int color = 0;
    double width = 0;
    for (const CPathContour* c = &first;; c = c->GetNext()) {
        if (c->IsStroked() && c->m_lineStyleId != 0 && c->m_line.m_width != 0) {
            color = c->m_line.m_color;
            width = c->m_line.IsHairline() ? 1.0 : c->m_line.m_width * m_zoom;
            havePen = true;
        } else if (c->IsFilled() && c->m_fill.m_type == CFillStyle::Solid) {
            color = c->m_fill.m_color;
            width = 0.05; // a hairline that smooths the fill's edge
            havePen = true;
        }
        if (havePen && !c->m_segments.IsEmpty()) {
            int red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
            int alpha = std::min(int(uint32_t(color) >> 24), 100);
            if (const CColorXform* xforms = c->GetColorXforms())
                xforms->Apply(red, green, blue, alpha);
            // Each contour along its own segments, each figure once.
            m_path.clear();
            c->AddOutline(m_path, c->IsFilled());
            m_dc.strokePath(m_path, PenFor(qRgba(red, green, blue, alpha * 255 / 100), width));
        }
        if (c == last || !c->GetNext())
            break;
    }
    if (clipped)
        m_dc.restore();
}

const QPen& CSceneDrawer::PenFor(QRgb color, double width)
{
    // The same pen object again spares the engine setting up its stroker.
    if (!m_penSet || color != m_penColor || width != m_penWidth) {
        m_pen = QPen(QColor::fromRgba(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        m_penColor = color;
        m_penWidth = width;
        m_penSet = true;
    }
    return m_pen;
}
