// Feedback of the selection drags, drawn exclusive-or on the window surface
// so that drawing a figure again removes it, and the selection frames drawn
// after each repaint.

#include "stage/DrawView.h"

#include "stage/SelectionTool.h"

#include "editing/SelectionTargets.h"
#include "editing/ToolCommands.h"
#include "editing/TransformHandles.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/TransformBox.h"
#include "model/movie/ElementInst.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "stage/StageViewport.h"

#include <QGuiApplication>

#include <cmath>
#include <vector>

namespace {

// Exclusive-or on the white stage turns this into green (0, 255, 0), and the frame color below
// into (0, 255, 195).
constexpr COLORREF MoveOutlineColor = RGB(255, 0, 255);
constexpr COLORREF TransformFrameColor = RGB(255, 0, 60);
// Exclusive-or with white inverts what lies below: black on the white
// stage. A black pen would leave every pixel as it was.
constexpr COLORREF RubberBandColor = RGB(255, 255, 255);

// An item counts as text by its kind or by its first contour; an item without contours is judged
// by its kind alone.
bool IsTextItem(const CDisplayItem& item)
{
    const CPathContour* contour = item.GetFirstContour();
    return item.m_kind == CElementRef::Text || (contour && contour->IsText());
}

} // namespace

// The part of the widget between the rulers at the left and top and the scroll bars at the right
// and bottom. With a width of 800, rulers of 20 and scroll bars of 16 it starts at 20 and is 764
// wide.
QRect CDrawView::StageClipRect() const
{
    return QRect(m_rulerWidth, m_rulerWidth, width() - m_rulerWidth - ScrollBarThickness,
                 height() - m_rulerWidth - ScrollBarThickness);
}

// Opens the painter on the surface with the pen last given to SetPreviewPen, so that call has to
// come first. If a preview is already open this does nothing and the painter keeps its pen. The
// surface is brought to size before the painter opens, as its image must not be replaced under a
// running painter.
void CDrawView::BeginPreview()
{
    if (m_previewDC)
        return;
    ResizeSurface();
    m_previewDC = std::make_unique<CSurfaceDC>(m_surface.Image());
    BeginPreview(*m_previewDC, m_previewColor, m_previewStyle);
}

// Closes the painter before the surface is shown, so that the drawing is finished. The whole stage
// area is marked as changed, whatever the size of the figure. Previews don't nest: the first call
// closes it.
void CDrawView::EndPreview()
{
    if (!m_previewDC)
        return;
    m_previewDC.reset();
    m_feedbackDirty = StageClipRect();
    ShowFeedback();
}

// Starts the band with both corners at the press. The first drawing here is the one the next
// tracking step erases, so the position must be set before it. A press during a running drag is
// ignored; it would move the start corner and the figure on screen could no longer be erased.
void CSelectionTool::BeginRubberBand(int x, int y)
{
    CDrawView& v = m_view;
    if (v.Gesture().m_dragging)
        return;
    v.Gesture().m_dragStartX = v.Gesture().m_dragX = x;
    v.Gesture().m_dragStartY = v.Gesture().m_dragY = y;
    v.Gesture().m_dragging = true;
    if (v.isVisible())
        v.grabMouse();
    DrawRubberBand();
}

// Lets go of the mouse only if this view holds it, so a grab by another widget is left alone.
void CDrawView::ReleaseMouseGrab()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

void CSelectionTool::DrawRubberBand()
{
    CDrawView& v = m_view;
    v.SetPreviewPen(RubberBandColor, Qt::DotLine);
    v.BeginPreview();
    // The drag may go up or left of its start, so the corners are put in order before drawing.
    v.PreviewDC().drawRect(QRect(QPoint(v.Gesture().m_dragStartX, v.Gesture().m_dragStartY), QPoint(v.Gesture().m_dragX, v.Gesture().m_dragY)).normalized());
    v.EndPreview();
}

void CSelectionTool::TrackRubberBand(int x, int y)
{
    m_view.MoveFeedback(x, y, [this] { DrawRubberBand(); });
}

// Draws each selected item's box, shifted by the whole way from the drag's start, since the items
// themselves stay in place until the drag ends. Calling it again erases the boxes, provided the
// selection, the primary mark and the drag position haven't changed in between.
void CSelectionTool::DrawDragOutlines()
{
    CDrawView& v = m_view;
    int count = 0;
    for (const CSelEntry* entry = v.Gesture().m_selection; entry; entry = entry->GetNext())
        ++count;
    v.SetPreviewPen(MoveOutlineColor, Qt::SolidLine);
    v.BeginPreview();
    const double dx = v.Gesture().m_dragX - v.Gesture().m_dragStartX, dy = v.Gesture().m_dragY - v.Gesture().m_dragStartY;
    for (const CSelEntry* entry = v.Gesture().m_selection; entry; entry = entry->GetNext()) {
        if (!entry->m_displayItem)
            continue;
        // A highlighted entry is drawn in the item's own teal pen.
        const bool highlighted = count >= 2 && entry->m_primary;
        entry->m_displayItem->DrawBoundingBox(v.PreviewDC(), dx, dy, highlighted);
    }
    v.EndPreview();
}

// Circles the place the primary entry's pivot would move to. The item keeps its old pivot during
// the drag, so the offset is always added to the same point.
void CSelectionTool::DrawPivotFeedback()
{
    CDrawView& v = m_view;
    if (!m_primaryEntry || !m_primaryEntry->m_displayItem)
        return;
    const CDisplayItem& item = *m_primaryEntry->m_displayItem;
    v.SetPreviewPen(MoveOutlineColor, Qt::SolidLine);
    v.BeginPreview();
    const int x = int(item.m_pivotX) + v.Gesture().m_dragX - v.Gesture().m_dragStartX;
    const int y = int(item.m_pivotY) + v.Gesture().m_dragY - v.Gesture().m_dragStartY;
    v.PreviewDC().drawEllipse(QPoint(x, y), 4, 4);
    v.EndPreview();
}

void CSelectionTool::TrackPivotFeedback(int x, int y)
{
    m_view.MoveFeedback(x, y, [this] { DrawPivotFeedback(); });
}

// Works out where the handle drag takes each selected item's box and leaves the corners in the
// entry's m_dragX and m_dragY. These arrays are what the feedback draws and what is there when the
// drag is committed; the items aren't moved.
void CSelectionTool::ComputeDraggedBoxes(bool proportional)
{
    const CDrawView& v = m_view;
    const int dragX = v.Gesture().m_dragX, dragY = v.Gesture().m_dragY;
    const double dx = dragX - v.Gesture().m_dragStartX, dy = dragY - v.Gesture().m_dragStartY;
    // The handle codes are tested as half-open ranges, so the rotate handles must stay numbered
    // directly before the skew handles, and the corner handles below directly before the edge
    // handles.
    const bool rotate = m_handleType >= FirstRotateHandle && m_handleType < FirstSkewHandle;
    CSelEntry* primary = nullptr;
    for (CSelEntry* e = v.Gesture().m_selection; e && !primary; e = e->GetNext())
        primary = e->m_primary ? e : nullptr;
    // A selection without a primary mark gets one on its first entry, as a rotation needs one item
    // to take its angle from.
    if (!primary && v.Gesture().m_selection) {
        primary = v.Gesture().m_selection;
        primary->m_primary = true;
    }
    // A rotation is measured once, on the primary item, and this call also fills that item's box.
    // The loop below therefore skips it and turns the others by the same angle, each around its
    // own pivot. If the primary has no item the angle stays 0.
    double angle = 0;
    if (rotate && primary && primary->m_displayItem)
        primary->m_displayItem->DragHandle(m_handleType, dx, dy, dragX, dragY, primary->m_dragX, primary->m_dragY,
                                          &angle);
    for (CSelEntry* entry = v.Gesture().m_selection; entry; entry = entry->GetNext()) {
        const CDisplayItem* item = entry->m_displayItem;
        if (!item || (rotate && entry == primary))
            continue;
        if (rotate) {
            RotateBoxAroundPivot(item->m_handleX, item->m_handleY, item->m_pivotX, item->m_pivotY,
                                 item->m_translateX, item->m_translateY, item->m_view.originX, item->m_view.originY,
                                 item->m_view.zoom, item->m_view.margin, entry->m_dragX, entry->m_dragY, angle);
            continue;
        }
        // When not rotating, each item follows the same mouse offset by itself, and the angle
        // returned isn't used.
        double unused;
        item->DragHandle(m_handleType, dx, dy, dragX, dragY, entry->m_dragX, entry->m_dragY, &unused);
        // Only corner handles scale in proportion. This runs after DragHandle on the same arrays,
        // and on a copy of the mouse position, so nothing it does to x and y reaches the gesture
        // or the next item.
        if (proportional && m_handleType >= FirstCornerHandle && m_handleType < FirstEdgeHandle) {
            double x = dragX, y = dragY;
            item->TrackScaleHandle(m_handleType, entry->m_dragX, entry->m_dragY, &x, &y);
        }
    }
}

// With draw the boxes are computed from the mouse and Shift before they are drawn; without it
// those of the last call are drawn as they stand, which erases them. Computing them for an erase
// would go wrong if Shift had been pressed or released in between: other lines would be drawn and
// the old ones would stay.
void CSelectionTool::DrawTransformFeedback(bool draw)
{
    CDrawView& v = m_view;
    if (draw)
        ComputeDraggedBoxes(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    v.SetPreviewPen(TransformFrameColor, Qt::SolidLine);
    v.BeginPreview();
    for (const CSelEntry* entry = v.Gesture().m_selection; entry; entry = entry->GetNext())
        if (entry->m_displayItem)
            entry->m_displayItem->DrawTransformFrame(m_handleType, v.PreviewDC(), entry->m_dragX, entry->m_dragY);
    v.EndPreview();
}

// The old frames go first, from the stored boxes, and only then does the position change and the
// boxes are computed anew.
void CSelectionTool::TrackTransformFeedback(int x, int y)
{
    CDrawView& v = m_view;
    DrawTransformFeedback(false);
    v.Gesture().m_dragX = x;
    v.Gesture().m_dragY = y;
    DrawTransformFeedback(true);
}

void CSelectionTool::DrawSelectionFrames(bool active)
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    CDrawView& v = m_view;
    const int toolType = v.Gesture().m_toolType;
    // Painting reads the selection and changes nothing: the items are looked
    // up here rather than resolved into the entries, and with the Reshape
    // tool texts are only left out of the drawing (the tool drops them from
    // the selection when it becomes the tool).
    std::vector<std::pair<const CSelEntry*, const CDisplayItem*>> shown;
    const CSelEntry* primary = nullptr;
    // Only items that are shown can become primary here. If the marked entry has no item, or is a
    // text under the Reshape tool, the first shown one stands in for it below, without being
    // marked.
    for (const CSelectionTarget& t : ResolveSelectionTargets(*timeline, timeline->GetSelection().GetHead())) {
        if (!t.item || (toolType == ToolReshape && IsTextItem(*t.item)))
            continue;
        shown.emplace_back(t.entry, t.item);
        if (t.entry->m_primary)
            primary = t.entry;
    }
    if (shown.empty())
        return;
    if (!primary)
        primary = shown.front().first;
    const int mode = toolType == ToolTransform ? CDisplayItem::BoxWithHandles
                     : toolType == ToolReshape ? CDisplayItem::PathPoints
                                               : 0;
    // The surface gets its size before anything is drawn on it. The handles' common bounds, cut to
    // the stage area, then limit how much of it has to be overlaid.
    v.ResizeSurface();
    QRect bounds;
    for (const auto& [entry, item] : shown)
        bounds |= item->HandlesBounds(mode);
    const QRect clip = v.StageClipRect();
    CSurfaceDC dc(v.GetWindowSurface().Overlay(bounds & clip));
    dc.setClipRect(clip);
    // Last to first, so that the first entry lies on top.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        it->second->DrawHandles(dc, mode, it->first == primary, active);
}

