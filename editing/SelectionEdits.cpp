#include "editing/SelectionEdits.h"

#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"

#include <QGuiApplication>

#include <cmath>
#include <set>

namespace {

// The element of the entry on its layer's record at the playhead.
struct PlayheadElement
{
    CLayerModel* layer = nullptr;
    CFrameModel* record = nullptr;
    CElementInst* element = nullptr;
};

PlayheadElement FindAtPlayhead(CTimelineModel& timeline, const CDisplayItem& item)
{
    PlayheadElement found;
    found.layer = timeline.FindLayer(item.m_layerId);
    found.record = found.layer ? found.layer->GetFrame(timeline.GetCurrentFrame()) : nullptr;
    found.element = found.record ? found.record->FindElement(item.m_elementId) : nullptr;
    return found;
}

// A copy of the element in the same record; a shape gets a shape of its own.
CElementInst* CopyElement(CMovieModel& movie, CFrameModel& record, const CElementInst& element)
{
    CElementInst* copy = element.Clone();
    CElementRef* ref = const_cast<CElementRef*>(copy->GetFirstRef());
    if (ref && ref->m_kind == CElementRef::Shape)
        if (const CShapeModel* shape = movie.FindShape(ref->m_id))
            ref->m_id = movie.AddShape(shape->Clone());
    return record.AddElement(copy);
}

// The element's matrix and translation that take its padded box (the frame
// the stage drew) onto the corners (stage pixels, top-left, top-right,
// bottom-right, bottom-left): the linear part from two edges, the
// translation from corner 0. A plain scale stays a scale; anything else is
// written as a full matrix. False for a box without area.
bool FitBoxMatrix(const CDisplayItem& item, const double xs[4], const double ys[4], CElementInst* element)
{
    const double width = -item.m_paddedWidth, height = -item.m_paddedHeight;
    if (width <= 0 || height <= 0)
        return false;
    const double pad = item.m_outlineAllowance * 0.5 + 0.1;
    const double left = item.m_boundsTopLeft.x - pad, top = item.m_boundsTopLeft.y - pad;
    // Columns: where the box's x and y unit vectors go.
    const double l00 = (xs[1] - xs[0]) / width, l10 = (ys[1] - ys[0]) / width;
    const double l01 = (xs[3] - xs[0]) / height, l11 = (ys[3] - ys[0]) / height;
    if (!std::isfinite(l00 + l10 + l01 + l11) || std::fabs(l00 * l11 - l01 * l10) < 1e-9)
        return false;
    element->m_translateX = xs[0] - (l00 * left + l01 * top);
    element->m_translateY = ys[0] - (l10 * left + l11 * top);
    // The element maps x' = a·sx·x − c·sy·y, y' = b·sx·x + d·sy·y.
    if (std::fabs(l10) < 1e-9 && std::fabs(l01) < 1e-9) {
        element->m_matrixOn = 0;
        element->m_scaleX = l00;
        element->m_scaleY = l11;
        element->m_a = element->m_d = 1;
        element->m_b = element->m_c = 0;
        return true;
    }
    element->m_matrixOn = 1;
    element->m_scaleX = element->m_scaleY = 1;
    element->m_a = l00;
    element->m_b = l10;
    element->m_c = -l01;
    element->m_d = l11;
    return true;
}

} // namespace

void KeepChangedFrames(const std::vector<std::pair<CLayerModel*, int>>& frames)
{
    std::set<std::pair<CLayerModel*, int>> done;
    for (const auto& frame : frames)
        if (done.insert(frame).second)
            frame.first->ConvertToKeyFrame(frame.second);
}

void MoveSelection(double dx, double dy)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!movie || !timeline)
        return;
    const bool copy = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    std::vector<std::pair<CLayerModel*, int>> changed;
    for (CSelEntry* entry = timeline->ResolveSelection().GetHead(); entry; entry = entry->GetNext()) {
        const CDisplayItem* item = entry->m_displayItem;
        if (!item)
            continue;
        PlayheadElement target = FindAtPlayhead(*timeline, *item);
        if (!target.element)
            continue;
        CElementInst* moved = copy ? CopyElement(*movie, *target.record, *target.element) : target.element;
        const double zoom = item->m_view.zoom != 0 ? item->m_view.zoom : 1.0;
        moved->m_translateX += dx / zoom;
        moved->m_translateY += dy / zoom;
        moved->InvalidateDisplayItem();
        changed.emplace_back(target.layer, target.record->m_number);
    }
    KeepChangedFrames(changed);
    InvalidateCurrentTimeline();
}

void MoveSelectionPivot(const CSelEntry* entry, double dx, double dy)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline || !entry || !entry->m_displayItem)
        return;
    PlayheadElement target = FindAtPlayhead(*timeline, *entry->m_displayItem);
    if (!target.element)
        return;
    target.element->m_transformPointX += dx;
    target.element->m_transformPointY += dy;
    target.element->InvalidateDisplayItem();
    InvalidateCurrentTimeline();
}

// Every handle kind ends in the same fit of the dragged box: the kind only
// told the stage which points to move.
void CommitSelectionPointEdits(int /*handleKind*/)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    std::vector<std::pair<CLayerModel*, int>> changed;
    for (CSelEntry* entry = timeline->ResolveSelection().GetHead(); entry; entry = entry->GetNext()) {
        const CDisplayItem* item = entry->m_displayItem;
        if (!item)
            continue;
        bool moved = false;
        for (int i = 0; i < 5; ++i)
            moved = moved || std::fabs(entry->m_dragX[i]) >= 2 || std::fabs(entry->m_dragY[i]) >= 2;
        PlayheadElement target = FindAtPlayhead(*timeline, *item);
        if (!moved || !target.element)
            continue;
        const double zoom = item->m_view.zoom != 0 ? item->m_view.zoom : 1.0;
        double xs[4], ys[4];
        for (int i = 0; i < 4; ++i) {
            xs[i] = item->m_modelHandleX[i] + entry->m_dragX[i] / zoom;
            ys[i] = item->m_modelHandleY[i] + entry->m_dragY[i] / zoom;
        }
        CElementInst& element = *target.element;
        if (!FitBoxMatrix(*item, xs, ys, &element))
            continue;
        element.InvalidateDisplayItem();
        changed.emplace_back(target.layer, target.record->m_number);
    }
    KeepChangedFrames(changed);
    InvalidateCurrentTimeline();
}
