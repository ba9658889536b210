// The fill drags: the Paint Bucket's result with the gradient direction it
// was dragged in, and the Fill Transform tool's handle drags with their
// exclusive-or feedback.

#include "stage/PaintTool.h"

#include "editing/CurrentStyles.h"
#include "editing/FillEdits.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/FillStyle.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "stage/DrawView.h"
#include "stage/FeedbackCurves.h"
#include "stage/StageInput.h"

namespace {

constexpr COLORREF FillEditColor = RGB(255, 0, 60);
constexpr COLORREF GradientLineColor = RGB(200, 50, 60);
constexpr int MarkHalf = 3;

// Both shapes span MarkHalf to each side of the point: a square mark at (100, 50) starts at (97,
// 47) and is 6 wide and 6 high.
void Mark(QPainter& dc, const CPointD& p, bool round)
{
    const QPoint c = WholePoint(p);
    if (round)
        dc.drawEllipse(c, MarkHalf, MarkHalf);
    else
        dc.drawRect(c.x() - MarkHalf, c.y() - MarkHalf, 2 * MarkHalf, 2 * MarkHalf);
}

// The corners must come in order round the box, since drawPolygon joins them as given and closes
// the figure; any other order would cross its sides.
QPolygon Box(const CPointD (&corners)[4])
{
    return QPolygon({WholePoint(corners[0]), WholePoint(corners[1]), WholePoint(corners[2]), WholePoint(corners[3])});
}

} // namespace

// Runs when a Paint Bucket press or drag ends. The fill style goes onto the selection first, then
// the dragged direction onto the geometry. After a press without a move, start and end are the
// same point. The result says whether anything changed, which decides if the undo step is kept.
bool CPaintTool::ApplyGradientDrag()
{
    CDrawView& v = m_view;
    CTimelineModel* timeline = GetCurrentTimeline();
    CSelEntry* head = timeline ? timeline->ResolveSelection().GetHead() : nullptr;
    CDisplayItem* item = head ? head->m_displayItem : nullptr;
    if (!item) {
        ClearSelection();
        return false;
    }
    // The geometry and the fill type it was drawn with are taken before the
    // current fill replaces the fill.
    const CFillTarget target = ResolveFillTarget(*item);
    bool changed = ApplyFillStyleToSelection();
    // The call stands left of `||` so that it runs even when the style has already changed
    // something.
    if (target.shape)
        changed = ApplyBucketGeometry(target, *item, v.Gesture().m_dragStartX, v.Gesture().m_dragStartY,
                                      v.Gesture().m_dragX, v.Gesture().m_dragY) || changed;
    InvalidateEditedShape(target.shape);
    // Only now, because ApplyFillStyleToSelection above works on the selection.
    ClearSelection();
    ClearFillTarget();
    return changed;
}

// Drawn in exclusive-or, so a second call with the same handles and gesture points erases the
// first. Whatever changes those values must call this before and after, as TrackFillEditDrag does.
void CPaintTool::DrawFillEditFeedback()
{
    CDrawView& v = m_view;
    if (!m_fillTarget)
        return;
    v.SetPreviewPen(FillEditColor, Qt::SolidLine);
    v.BeginPreview();
    QPainter& dc = v.PreviewDC();
    dc.setBrush(Qt::NoBrush);
    const CFillHandles& h = m_fillHandles;
    switch (h.GetType()) {
    case CFillStyle::LinearGradient:
        dc.drawLine(WholePoint(h.Slot(0)), WholePoint(h.Slot(2)));
        for (int i : {0, 2, 1})
            Mark(dc, h.Slot(i), true);
        break;
    case CFillStyle::RadialGradient:
        // Eight curve pieces share their end points: the first uses slots 5, 6 and 7, the next 7,
        // 8 and 9, and the last 19, 20 and 21. The square marks below sit where every second piece
        // starts.
        for (int i = 5; i < 21; i += 2)
            DrawQuadratic(dc, h.Slot(i), h.Slot(i + 1), h.Slot(i + 2));
        Mark(dc, h.Slot(0), true);
        for (int i : {5, 9, 13, 17})
            Mark(dc, h.Slot(i), false);
        break;
    case CFillStyle::Bitmap:
        // While the box is dragged only its outline is shown. Its corners are worked out from the
        // gesture's start and current points on each call, so the erasing call gets the same
        // outline as long as those points have not changed.
        if (v.Gesture().m_dragState == DragBitmapBox) {
            m_fillHandles.TrackBox(m_handleType, v.Gesture().m_dragStartX, v.Gesture().m_dragStartY, v.Gesture().m_dragX, v.Gesture().m_dragY);
            const CPointD corners[4] = {h.DraggedCorner(0), h.DraggedCorner(1), h.DraggedCorner(2),
                                        h.DraggedCorner(3)};
            dc.drawPolygon(Box(corners));
            break;
        }
        {
            const CPointD corners[4] = {h.Slot(1), h.Slot(2), h.Slot(3), h.Slot(4)};
            dc.drawPolygon(Box(corners));
        }
        Mark(dc, h.Slot(0), true);
        for (int i = 1; i <= 8; ++i)
            Mark(dc, h.Slot(i), false);
        break;
    default:
        break;
    }
    v.EndPreview();
}

void CPaintTool::TrackFillEditDrag(int x, int y)
{
    CDrawView& v = m_view;
    DrawFillEditFeedback();
    v.Gesture().m_dragX = x;
    v.Gesture().m_dragY = y;
    // The box needs no tracking here, because DrawFillEditFeedback derives it from the points just
    // stored.
    if (v.Gesture().m_dragState != DragBitmapBox)
        if (const CDisplayItem* item = FillTargetItem())
            m_fillHandles.TrackHandle(m_hitIndex, x, y, *item);
    DrawFillEditFeedback();
}

bool CPaintTool::DragFillHandle()
{
    CDrawView& v = m_view;
    const CDisplayItem* item = FillTargetItem();
    if (!item)
        return false;
    // Resolved before Commit edits the fill, so the shape to invalidate is the one the handles
    // were showing.
    const CFillTarget target = ResolveFillTarget(*item);
    const bool changed = m_fillHandles.Commit(m_hitIndex, v.Gesture().m_dragState == DragBitmapBox, *item);
    InvalidateEditedShape(target.shape);
    return changed;
}

// A filled circle marks the start and an open square the current end. EndGradientDrag calls this
// once more to erase the line, so it must draw the same thing for the same gesture points.
void CPaintTool::DrawGradientLineFeedback()
{
    CDrawView& v = m_view;
    const CStageGesture& g = v.Gesture();
    v.SetPreviewPen(GradientLineColor, Qt::SolidLine);
    v.BeginPreview();
    CSurfaceDC& dc = v.PreviewDC();
    dc.drawLine(g.m_dragStartX, g.m_dragStartY, g.m_dragX, g.m_dragY);
    dc.setBrush(QColor(255, 150, 60));
    dc.drawEllipse(QPoint(g.m_dragStartX, g.m_dragStartY), 3, 3);
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(g.m_dragX - 3, g.m_dragY - 3, 6, 6);
    v.EndPreview();
}

void CPaintTool::TrackGradientLine(int x, int y)
{
    m_view.MoveFeedback(x, y, [this] { DrawGradientLineFeedback(); });
}
