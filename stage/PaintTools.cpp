// The tools that change colours rather than geometry: the Ink Bottle and
// the Paint Bucket, the Fill Transform tool's target and handles, and the
// Eyedropper.

#include "stage/PaintTool.h"

#include "editing/CommandLayer.h"
#include "editing/CurrentStyles.h"
#include "editing/EditScope.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/SelEntry.h"
#include "stage/DrawView.h"
#include "stage/FeedbackCurves.h"
#include "stage/StageInput.h"
#include "stage/tools/DrawingCommit.h"
#include "veltharn/UndoCaptionIds.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

constexpr COLORREF FillHandleColor = RGB(0, 128, 255);
// Half the side of a square handle and the radius of a round one: 4 makes squares 8 wide.
// FillHandlesBounds derives its margin from it, so the two grow together.
constexpr int HandleHalf = 4;

// The tools-pane button of a drawing tool's sub-kind.
int DrawingToolButton(int subKind)
{
    // Several sub-kinds share a button: the oval and the circle both give 1092. A sub-kind without
    // a case gives 1090.
    switch (subKind) {
    case DrawRectangle:
    case DrawRoundRectangle:
    case DrawPolygon:
    case DrawStar:
        return ShapeToolButton;
    case DrawPencil:
        return 1091;
    case DrawPen:
        return 1094;
    case DrawOval:
    case DrawCircle:
        return 1092;
    case DrawTextBox:
        return 1095;
    default:
        return 1090;
    }
}

void Square(QPainter& dc, const CPointD& p)
{
    const QPoint c = WholePoint(p);
    dc.drawRect(c.x() - HandleHalf, c.y() - HandleHalf, 2 * HandleHalf, 2 * HandleHalf);
}

void Circle(QPainter& dc, const CPointD& p)
{
    dc.drawEllipse(WholePoint(p), HandleHalf, HandleHalf);
}

// Where the handles of the fill type are drawn: round their points (see
// CFillHandles) and the curves and lines between them, which keep inside.
QRect FillHandlesBounds(const CFillHandles& h)
{
    // The last slot DrawFillHandles reads for the type, and the two have to agree. A radial
    // gradient's last curve starts at slot 19 and reads 19, 20 and 21, hence 21.
    const int last = h.GetType() == CFillStyle::LinearGradient ? 2
                   : h.GetType() == CFillStyle::RadialGradient ? 21
                   : h.GetType() == CFillStyle::Bitmap         ? 8
                                                               : -1;
    // Each point joins as a 1 by 1 rectangle, because Qt leaves a null rectangle out of a union.
    QRect points;
    for (int i = 0; i <= last; ++i)
        points |= QRect(WholePoint(h.Slot(i)), QSize(1, 1));
    // A handle and its pen.
    constexpr int Reach = HandleHalf + 2;
    // Reach is 4 + 2 = 6, so a single point at x = 100 gives a rectangle from 94 to 106.
    return points.adjusted(-Reach, -Reach, Reach, Reach);
}

} // namespace

void CPaintTool::ApplyInkBottle(int x, int y)
{
    int part = 0;
    // The line style goes to the selection, so the selecting hit has to come first, and only a hit
    // on an outline goes on to the edit.
    if (!SelectAtPoint(x, y, &part, nullptr, false, false, true, false) || part != CDisplayItem::HitOutline)
        return;
    CEditScope scope(UNDO_CAPTION_LINE);
    if (ApplyLineStyleToSelection())
        scope.Changed();
}

bool CPaintTool::ApplyPaintBucket(int x, int y)
{
    int part = 0;
    const CSelEntry* head = SelectAtPoint(x, y, &part, nullptr, false, true, false, false);
    // Applies no colour itself: the result tells the caller whether the point hit a fill and
    // whether the entry is of the shape kind.
    return head && part == CDisplayItem::HitFill
        && (head->m_kindBit & CFrameModel::KindMaskOf(CElementRef::Shape)) != 0;
}

void CPaintTool::PickFillForTransform(int x, int y)
{
    // The old target goes first, so a click that hits no fill leaves the tool without one.
    ClearFillTarget();
    int part = 0;
    CSelEntry* head = SelectAtPoint(x, y, &part, nullptr, false, true, false, false);
    // Build comes last in the condition because it needs the item. The target is set only when
    // Build succeeds, so a target set here has handles built from it.
    if (head && part == CDisplayItem::HitFill && head->m_displayItem && m_fillHandles.Build(*head->m_displayItem))
        m_fillTarget = head->m_displayItem;
    // The selection served only to find the fill; from here on the target lives in m_fillTarget,
    // whether or not anything was hit.
    ClearSelection();
}

int CPaintTool::HitFillHandle(int x, int y)
{
    // A miss is stored too, as -1, so an earlier hit does not linger.
    m_hitIndex = m_fillTarget ? m_fillHandles.HitHandle(x, y) : -1;
    return m_hitIndex;
}

bool CPaintTool::HitBitmapFillBox(int x, int y)
{
    CDrawView& v = m_view;
    TransformHit hit;
    // On a miss, unlike in HitFillHandle, the stored hit and handle type stay as they were.
    if (!m_fillTarget || !m_fillHandles.HitBox(x, y, &hit))
        return false;
    m_hitIndex = hit.handle;
    m_handleType = hit.handle;
    v.Gesture().m_cursorId = hit.cursor;
    return true;
}

int CPaintTool::FillHandleCursor(int x, int y) const
{
    if (!m_fillTarget)
        return 0;
    // Asks the same questions as the two hit methods but stores nothing, so hovering leaves
    // m_hitIndex alone. Handle 0 gives CursorFillHandle for any fill type; handle 2 does so only
    // off bitmaps, and on a bitmap HitBox chooses the cursor.
    const int handle = m_fillHandles.HitHandle(x, y);
    // A bitmap's box handles show what they do; its centre moves the fill.
    if (handle == 0 || (handle > 0 && !m_fillHandles.IsBitmap()))
        return CursorFillHandle;
    TransformHit hit;
    return m_fillHandles.HitBox(x, y, &hit) ? hit.cursor : 0;
}

CDisplayItem* CPaintTool::FillTargetItem() const
{
    // The pointer serves only as a sign that there is a target. It may come from an earlier
    // display, so it must not be dereferenced here; the ids kept in m_fillHandles do the finding.
    if (!m_fillTarget)
        return nullptr;
    return FindDisplayItemById(m_fillHandles.m_layerId, m_fillHandles.m_frame, m_fillHandles.m_elementId);
}

void CPaintTool::BuildFillHandles()
{
    if (!m_fillTarget)
        return;
    // The display was built anew: the target is found again by its ids.
    m_fillTarget = FillTargetItem();
    // If the item is gone or its fill no longer gives handles, the target is dropped, and later
    // calls return at once.
    if (!m_fillTarget || !m_fillHandles.Build(*m_fillTarget))
        ClearFillTarget();
}

void CPaintTool::DrawFillHandles()
{
    CDrawView& v = m_view;
    if (!m_fillTarget || v.Gesture().m_toolType != ToolFillTransform)
        return;
    v.ResizeSurface();
    // The overlay covers only this rectangle, so whatever the switch below draws has to lie within
    // FillHandlesBounds.
    CSurfaceDC dc(v.GetWindowSurface().Overlay(FillHandlesBounds(m_fillHandles) & v.StageClipRect()));
    dc.setClipRect(v.StageClipRect());
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's scale.
    dc.setPen(QPen(QColor(GetRValue(FillHandleColor), GetGValue(FillHandleColor), GetBValue(FillHandleColor)), 0));
    dc.setBrush(Qt::white);
    const CFillHandles& h = m_fillHandles;
    switch (h.GetType()) {
    case CFillStyle::LinearGradient:
        // The line is drawn before the handles, so that their white insides cover it.
        dc.drawLine(WholePoint(h.Slot(0)), WholePoint(h.Slot(2)));
        Circle(dc, h.Slot(1));
        Square(dc, h.Slot(0));
        Square(dc, h.Slot(2));
        break;
    case CFillStyle::RadialGradient:
        // Eight curves, with i = 5, 7, up to 19, each ending in the slot where the next begins:
        // 5-6-7, then 7-8-9, up to 19-20-21.
        for (int i = 5; i < 21; i += 2)
            DrawQuadratic(dc, h.Slot(i), h.Slot(i + 1), h.Slot(i + 2));
        Circle(dc, h.Slot(0));
        // The squares sit where every second curve starts.
        for (int i : {5, 9, 13, 17})
            Square(dc, h.Slot(i));
        break;
    case CFillStyle::Bitmap:
        dc.drawPolygon(QPolygon({WholePoint(h.Slot(1)), WholePoint(h.Slot(2)), WholePoint(h.Slot(3)),
                                 WholePoint(h.Slot(4))}));
        Circle(dc, h.Slot(0));
        for (int i = 1; i <= 8; ++i)
            Square(dc, h.Slot(i));
        break;
    default:
        break;
    }
}

void CPaintTool::PickColorUnderCursor(int x, int y)
{
    CDrawView& v = m_view;
    // A cancelled pick leaves the fill alone but still gives back the tool and the mouse below.
    if (v.Gesture().m_dragState != DragColorPickCancelled) {
        bool picked = false;
        QRgb pixel = 0;
        // The point has to lie in both the view and its surface, whose sizes may differ, before a
        // surface pixel is read.
        if (v.rect().contains(x, y) && v.GetWindowSurface().Rect().contains(x, y)) {
            // Over the stage the screen shows its surface.
            pixel = v.GetWindowSurface().PixelAt(QPoint(x, y));
            picked = true;
        } else if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
            // Another window: the screen's pixel, where the system grants it.
            const QPoint at = QCursor::pos() - screen->geometry().topLeft();
            // The cursor position is global while the grab counts from the screen's own corner: on
            // a screen starting at x = 1920, a cursor at 2000 reads column 80.
            const QImage shot = screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
            // A refused grab gives a null image; nothing is picked then and the current fill
            // stays.
            if (!shot.isNull()) {
                pixel = shot.pixel(0, 0);
                picked = true;
            }
        }
        if (picked) {
            // The colour becomes the current fill; with a selection it is
            // also applied, as one step when that changed a shape.
            CEditScope scope(UNDO_CAPTION_FILL);
            // Only the pixel's red, green and blue are used; the opacity stays that of the current
            // fill.
            if (GetWorkspace().SetCurrentFill(CFillStyle::Solid, RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)),
                                              GetCurrentFillAlpha(), 0, nullptr, nullptr, 0, false))
                scope.Changed(EditRefresh::Display | EditRefresh::Stage);
            // Refreshed whether or not a shape changed, since the current fill is new either way.
            scope.Refresh(EditRefresh::Mixer);
        }
    }
    ReturnToPreviousTool();
    v.ReleaseMouseGrab();
}

void CPaintTool::ReturnToPreviousTool()
{
    CDrawView& v = m_view;
    // The sub-kind counts only for a drawing tool; any other return type presses the transform
    // button.
    v.PressToolButton(m_returnToolType == ToolDrawing ? DrawingToolButton(m_returnToolSubKind) : TransformToolButton);
}
