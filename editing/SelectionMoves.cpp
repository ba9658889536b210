// Moving the selected elements and writing handle drags back into them.

#include "editing/ChangedFrames.h"
#include "editing/SelectionCommands.h"
#include "editing/SelectionTargets.h"

#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"

#include <QGuiApplication>

#include <cmath>

namespace {

double ItemZoom(const CDisplayItem& item)
{
    return item.m_view.zoom > 0 ? item.m_view.zoom : 1.0;
}

// A copy of the element on its record, with a shape of its own when it shows
// one, so that editing the copy leaves the original's shape alone.
CElementInst* AddCopy(CFrameModel& record, const CElementInst& source)
{
    CElementInst* copy = record.AddElement(source.Clone());
    CMovieModel* movie = GetCurrentMovie();
    CElementRef* ref = copy->GetRefs().GetHead();
    if (movie && ref && ref->m_kind == CElementRef::Shape)
        if (const CShapeModel* shape = movie->FindShape(ref->m_id))
            ref->m_id = movie->AddShape(shape->Clone());
    return copy;
}

bool MovedEnough(const CSelEntry& entry)
{
    for (int i = 0; i < 5; ++i)
        if (std::fabs(entry.m_dragX[i]) >= 2 || std::fabs(entry.m_dragY[i]) >= 2)
            return true;
    return false;
}

} // namespace

void MoveSelection(double dx, double dy)
{
    MoveSelection(dx, dy, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
}

void MoveSelection(double dx, double dy, bool copy)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    std::vector<std::pair<CLayerModel*, int>> frames;
    for (const CSelectionTarget& moved : ResolveSelectionTargets(*timeline, timeline->GetSelection().GetHead())) {
        if (!moved.IsResolved())
            continue;
        CElementInst* element = copy ? AddCopy(*moved.record, *moved.element) : moved.element;
        const double zoom = ItemZoom(*moved.item);
        element->m_translateX = moved.element->m_translateX + dx / zoom;
        element->m_translateY = moved.element->m_translateY + dy / zoom;
        element->InvalidateDisplayItem();
        frames.emplace_back(moved.layer, moved.record->m_number);
    }
    KeepChangedFrames(frames);
}

void MoveSelectionPivot(const CSelEntry* entry, double dx, double dy)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline || !entry)
        return;
    const CSelectionTarget moved = ResolveSelectionTargets(*timeline, entry).front();
    if (!moved.IsResolved())
        return;
    moved.element->m_transformPointX += dx;
    moved.element->m_transformPointY += dy;
    moved.element->InvalidateDisplayItem();
}

bool CommitSelectionPointEdits(int handleKind)
{
    (void)handleKind; // the corners say everything the decomposition needs
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    // Every dragged entry resolves, or nothing changes.
    std::vector<CSelectionTarget> targets;
    for (const CSelectionTarget& target : ResolveSelectionTargets(*timeline, timeline->GetSelection().GetHead())) {
        if (!MovedEnough(*target.entry))
            continue;
        if (!target.IsResolved())
            return false;
        targets.push_back(target);
    }
    std::vector<std::pair<CLayerModel*, int>> frames;
    for (const CSelectionTarget& moved : targets) {
        const CDisplayItem& item = *moved.item;
        CElementInst& element = *moved.element;
        const double zoom = ItemZoom(item);
        // The dragged corners relative to the registration point, y upwards.
        double xs[5], ys[5];
        for (int i = 0; i < 4; ++i) {
            xs[i] = moved.entry->m_dragX[i] / zoom + item.m_modelHandleX[i] - element.m_translateX;
            ys[i] = -(moved.entry->m_dragY[i] / zoom + item.m_modelHandleY[i] - element.m_translateY);
        }
        xs[4] = moved.entry->m_dragX[4] / zoom;
        ys[4] = -moved.entry->m_dragY[4] / zoom;
        // The decomposition moves the registration point by the origin's
        // offset in its own (upward) y.
        double upY = -element.m_translateY;
        ComputeBoxMatrix(xs, ys, -item.m_paddedWidth, -item.m_paddedHeight, &element.m_matrixOn,
                         &element.m_translateX, &upY, &element.m_scaleX, &element.m_scaleY, &element.m_a,
                         &element.m_b, &element.m_c, &element.m_d);
        element.m_translateY = -upY;
        element.InvalidateDisplayItem();
        frames.emplace_back(moved.layer, moved.record->m_number);
    }
    // A drag on an in-between frame would otherwise be lost to the next
    // tween rebuild.
    KeepChangedFrames(frames);
    return !targets.empty();
}
