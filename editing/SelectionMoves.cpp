// Moving the selected elements and writing handle drags back into them.

#include "editing/ChangedFrames.h"
#include "editing/SelectionCommands.h"
#include "editing/SelectionTargets.h"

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

namespace {

double ItemZoom(const CDisplayItem& item)
{
    return item.m_view.zoom > 0 ? item.m_view.zoom : 1.0;
}

// The matrix and translation that take an element's padded box (the frame
// the stage drew) onto four dragged corners (top-left, top-right,
// bottom-right, bottom-left, timeline units): the linear part from two
// edges, the translation from corner 0. A plain scale stays a scale;
// anything else is written as a full matrix.
struct CBoxFit
{
    uint8_t matrixOn = 0;
    double scaleX = 1, scaleY = 1, a = 1, b = 0, c = 0, d = 1, translateX = 0, translateY = 0;

    void ApplyTo(CElementInst& element) const
    {
        element.m_matrixOn = matrixOn;
        element.m_scaleX = scaleX;
        element.m_scaleY = scaleY;
        element.m_a = a;
        element.m_b = b;
        element.m_c = c;
        element.m_d = d;
        element.m_translateX = translateX;
        element.m_translateY = translateY;
    }
};

// False for a box without area or corners that collapse it.
bool FitBoxMatrix(const CDisplayItem& item, const double xs[4], const double ys[4], CBoxFit* fit)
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
    fit->translateX = xs[0] - (l00 * left + l01 * top);
    fit->translateY = ys[0] - (l10 * left + l11 * top);
    // The element maps x' = a·sx·x − c·sy·y, y' = b·sx·x + d·sy·y.
    if (std::fabs(l10) < 1e-9 && std::fabs(l01) < 1e-9) {
        fit->matrixOn = 0;
        fit->scaleX = l00;
        fit->scaleY = l11;
        return true;
    }
    fit->matrixOn = 1;
    fit->a = l00;
    fit->b = l10;
    fit->c = -l01;
    fit->d = l11;
    return true;
}

bool MovedEnough(const CSelEntry& entry)
{
    for (int i = 0; i < 5; ++i)
        if (std::fabs(entry.m_dragX[i]) >= 2 || std::fabs(entry.m_dragY[i]) >= 2)
            return true;
    return false;
}

} // namespace

CElementInst* AddElementCopy(CFrameModel& record, const CElementInst& source)
{
    CElementInst* copy = record.AddElement(source.Clone());
    CMovieModel* movie = GetCurrentMovie();
    CElementRef* ref = copy->GetRefs().GetHead();
    if (movie && ref && ref->m_kind == CElementRef::Shape)
        if (const CShapeModel* shape = movie->FindShape(ref->m_id))
            ref->m_id = movie->AddShape(shape->Clone());
    return copy;
}

void MoveSelection(double dx, double dy)
{
    MoveSelection(dx, dy, QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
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
        CElementInst* element = copy ? AddElementCopy(*moved.record, *moved.element) : moved.element;
        const double zoom = ItemZoom(*moved.item);
        element->m_translateX = moved.element->m_translateX + dx / zoom;
        element->m_translateY = moved.element->m_translateY + dy / zoom;
        element->InvalidateDisplayItem();
        frames.emplace_back(moved.layer, moved.record->m_number);
    }
    // Only the moved elements' displays are built again: the stage then
    // repaints just where they were and are.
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
    KeepChangedFrames({{moved.layer, moved.record->m_number}});
}

bool CommitSelectionPointEdits(int handleKind)
{
    (void)handleKind; // the corners say everything the fit needs
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    // Every dragged entry resolves and fits, or nothing changes.
    std::vector<std::pair<CSelectionTarget, CBoxFit>> fits;
    for (const CSelectionTarget& target : ResolveSelectionTargets(*timeline, timeline->GetSelection().GetHead())) {
        if (!MovedEnough(*target.entry))
            continue;
        if (!target.IsResolved())
            return false;
        const CDisplayItem& item = *target.item;
        const double zoom = ItemZoom(item);
        double xs[4], ys[4];
        for (int i = 0; i < 4; ++i) {
            xs[i] = item.m_modelHandleX[i] + target.entry->m_dragX[i] / zoom;
            ys[i] = item.m_modelHandleY[i] + target.entry->m_dragY[i] / zoom;
        }
        CBoxFit fit;
        if (!FitBoxMatrix(item, xs, ys, &fit))
            return false;
        fits.emplace_back(target, fit);
    }
    std::vector<std::pair<CLayerModel*, int>> frames;
    for (const auto& [moved, fit] : fits) {
        fit.ApplyTo(*moved.element);
        moved.element->InvalidateDisplayItem();
        frames.emplace_back(moved.layer, moved.record->m_number);
    }
    // A drag on an in-between frame would otherwise be lost to the next
    // tween rebuild.
    KeepChangedFrames(frames);
    return !fits.empty();
}
