/*
 * Paints and scrolls the timeline's frame grid and keeps its scroll bars in step. The grid, ruler
 * and numbers sit in a cached image; a paint event copies the damaged part, draws selection,
 * playhead and status band over the copy and puts that on screen. Scrolling changes the first
 * visible frame or row in the layout shared with the layer list, then either shifts the cached
 * pixels and repaints what the shift cannot keep, or marks the cache dirty for a whole repaint.
 * The scrolling code sets the layout's frame area from the widget size before it measures cells.
 */
#include "timeline/TimeLineView.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "timeline/FrameLabelEdit.h"
#include "timeline/TimelinePaint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

using namespace TimelineColors;

constexpr int kLabelEditWidth = 86;
// One pixel wider than the right strip; the vertical bar also stops this far above the bottom.
constexpr int kCornerBox = 18;

// Inverting draws keep what lies below readable, as the grid shows through.
void Invert(QPainter& painter, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    painter.save();
    // The operation reads only the destination, so the black brush just says which pixels flip.
    // Two inversions of the same pixel cancel out.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(rect, Qt::black);
    painter.restore();
}

} // namespace

void StopStagePlayback()
{
    if (CStageViewBase* stage = GetCurrentStageView())
        stage->StopPlayback();
}

CTimeLineView::CTimeLineView(QWidget* parent)
    : CView(parent), m_labelEdit(new CFrameLabelEdit(this)), m_hBar(new QScrollBar(Qt::Horizontal, this)),
      m_vBar(new QScrollBar(Qt::Vertical, this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to cover the whole damaged rectangle
    // with opaque pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The cursor tells where a press drags the selected frames.
    setMouseTracking(true);
    m_hBar->setObjectName(QStringLiteral("1002"));
    m_vBar->setObjectName(QStringLiteral("1001"));
    m_labelEdit->setObjectName(QStringLiteral("1000"));
    // actionTriggered comes after the slider position has moved but before the value follows, so
    // the slots can still put another position in its place.
    connect(m_hBar, &QAbstractSlider::actionTriggered, this, &CTimeLineView::OnHorizontalBar);
    connect(m_vBar, &QAbstractSlider::actionTriggered, this, &CTimeLineView::OnVerticalBar);
    AddFrameCommands();
}

CTimeLineView::~CTimeLineView() = default;

CTimelineLayout* CTimeLineView::PrepareLayout()
{
    CTimelineLayout* layout = LayoutWithArea();
    // The area is set before the rebuild, so the rebuild runs with the widget's current size.
    if (layout)
        layout->Rebuild(GetCurrentTimeline());
    return layout;
}

CTimelineLayout* CTimeLineView::LayoutWithArea()
{
    CTimelineLayout* layout = GetTimelineLayout();
    // A view of 617 by 216 gives an area of 600 by 200, the rest being the scroll bar strips.
    if (layout)
        layout->SetFrameArea(0, 0, width() - RightStrip, height() - BottomStrip);
    return layout;
}

void CTimeLineView::Refresh()
{
    // The flag has to be set first: repaint runs paintEvent before it returns, and that would
    // otherwise show the old picture.
    m_pictureDirty = true;
    repaint();
}

void CTimeLineView::PaintCurrentCell()
{
    const CTimelineLayout* layout = GetTimelineLayout();
    const CLayerModel* layer = GetCurrentLayer();
    // The keyframe whose script the Actions pane writes, past the layer's
    // end too.
    const CFrameModel* keyframe = GetActiveKeyFrameOrLast();
    // A dirty picture is left alone, since the next paint event rebuilds it whole with this cell
    // in it.
    if (!layout || !layer || !keyframe || m_pictureDirty)
        return;
    int top = 0, bottom = 0;
    if (!layout->IsRowShown(layer->m_row) || !layout->GetRowSpan(layer->m_row, &top, &bottom))
        return;
    // The cell with its lines; what the grid paints there, and only there.
    const int x = layout->FrameX(keyframe->m_number);
    // Both corner points lie inside a QRect, so a cell at x 48 and 12 wide gives columns 47 to 60.
    const QRect cell = QRect(QPoint(x - 1, top - 1), QPoint(x + layout->m_cellWidth, bottom + 1)).intersected(rect());
    if (cell.isEmpty())
        return;
    PaintPicture(cell);
    update(cell);
}

bool CTimeLineView::IsPlaying() const
{
    const CStageViewBase* stage = GetCurrentStageView();
    return stage && stage->PaintState().m_playing;
}

QRect CTimeLineView::PlayLineStrip(int frame) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    const int cw = layout->m_cellWidth;
    // Must give the same four columns that DrawPlayLine inverts, or old lines stay on screen. A
    // cell at 48 and 12 wide has x 53 and a strip from 51 to 54. The layout has to exist.
    const int x = layout->FrameX(frame) - 1 + cw / 2;
    return QRect(x - 2, 0, 4, height());
}

void CTimeLineView::ScrollToCurrentFrame()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    CTimelineLayout& layout = timeline->GetLayout();
    // With an area of 600, cells of 12 and first visible frame 1, the frames 1 to 50 are in view
    // and 51 is the first that scrolls. The lower bound of 1 on the cell width avoids a division
    // by zero.
    const int current = timeline->GetCurrentFrame();
    // Past the right edge, or left of the first visible frame after a loop
    // went back to the start.
    if (current < layout.m_firstVisibleFrame
        || current >= layout.GetFrameArea().width / std::max(1, layout.m_cellWidth) + layout.m_firstVisibleFrame) {
        // The frame becomes the leftmost cell, so playback can run across the whole width before
        // the next scroll.
        layout.m_firstVisibleFrame = current;
        UpdateHScrollBar();
        return Refresh();
    }
    // The short way needs a valid picture, a play line on screen whose place is known, and running
    // playback. Otherwise the selection or the full playhead may have to appear or go.
    if (m_pictureDirty || !m_playLineFrame || !IsPlaying())
        return Refresh();
    // The grid stands still: the play line moves and the status band counts.
    update(PlayLineStrip(m_playLineFrame));
    // m_playLineFrame changes only in paintEvent, so when several steps pass before a paint it
    // still names the line on screen.
    update(PlayLineStrip(current));
    update(QRect(0, height() - BottomStrip, width(), BottomStrip));
}

QRect CTimeLineView::CellRect(int row, int frame) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    int top = 0, bottom = 0;
    if (!layout)
        return {};
    layout->GetRowSpan(row, &top, &bottom);
    // The row span includes its bottom pixel, hence the plus one: 23 to 41 is 19 high.
    return QRect(layout->FrameX(frame), top, layout->m_cellWidth, bottom - top + 1);
}

void CTimeLineView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    const int cx = width(), cy = height();
    m_pictureDirty = true;
    // Comes before UpdateScrollBars, which reads thumb positions from the layout.
    if (CTimelineLayout* layout = GetTimelineLayout())
        layout->SetFrameArea(0, 0, cx - RightStrip, cy - BottomStrip);
    m_labelEdit->setGeometry(0, cy - BottomStrip, kLabelEditWidth, BottomStrip);
    // The bar starts where the status band ends; a view too narrow for both gets a bar of width 0
    // rather than a negative one.
    m_hBar->setGeometry(TimelinePaint::StatusRight, cy - BottomStrip, std::max(0, cx - TimelinePaint::StatusRight - RightStrip),
                        BottomStrip);
    // Runs from under the ruler to the corner box: a height of 216 leaves 216 - 23 - 18 = 175.
    m_vBar->setGeometry(cx - RightStrip, RulerBand, RightStrip, std::max(0, cy - RulerBand - kCornerBox));
    UpdateScrollBars();
}

void CTimeLineView::UpdateScrollBars()
{
    UpdateHScrollBar();
    UpdateVScrollBar();
}

void CTimeLineView::UpdateHScrollBar()
{
    const CTimelineLayout* layout = GetTimelineLayout();
    if (!layout)
        return;
    // While the flag is up the bar slots return at once, so setting a bar from the layout cannot
    // scroll the grid again.
    m_settingBars = true;
    // The range goes in before the value, because setValue clamps to the range in force.
    m_hBar->setRange(0, layout->m_frameRange);
    m_hBar->setPageStep(20);
    m_hBar->setValue(layout->HorizontalThumb(0, layout->m_frameRange));
    m_settingBars = false;
}

void CTimeLineView::UpdateVScrollBar()
{
    const CTimelineLayout* layout = GetTimelineLayout();
    if (!layout)
        return;
    const std::vector<int>& shown = layout->GetShownRows();
    m_settingBars = true;
    // The bar counts positions in the list of shown rows, not row numbers, so hidden rows take no
    // room on it.
    m_vBar->setRange(0, std::max(0, static_cast<int>(shown.size()) - 1));
    m_vBar->setPageStep(2);
    // The list has to be sorted for this search. With rows 0, 1, 4, 5 shown, first visible row 4
    // gives position 2, and so does a hidden row 2 or 3.
    m_vBar->setValue(static_cast<int>(std::lower_bound(shown.begin(), shown.end(), layout->m_firstVisibleRow) -
                                      shown.begin()));
    m_settingBars = false;
}

void CTimeLineView::ScrollFrames(int delta)
{
    CTimelineLayout* layout = LayoutWithArea();
    if (!layout)
        return;
    const int before = layout->m_firstVisibleFrame;
    // Frames count from 1, so scrolling left stops there and the move may be shorter than delta.
    layout->m_firstVisibleFrame = std::max(1, layout->m_firstVisibleFrame + delta);
    // Going right past the range makes the range longer, as far as the
    // user scrolls.
    if (layout->m_frameRange < layout->m_firstVisibleFrame + layout->GetVisibleCells() - 1)
        layout->m_frameRange += CTimelineLayout::FrameRangeStep;
    // Runs after the range may have grown, as it sets both range and thumb. With 50 visible cells
    // and first frame 60 the last cell is 109, so a range of 100 grows by one step.
    UpdateHScrollBar();
    // When the picture could be shifted it is already up to date and an ordinary paint shows it;
    // Refresh would discard it and paint everything anew.
    if (ScrollPicture(*layout, before))
        update();
    else
        Refresh();
}

// Returns an x in the view, the furthest right that a changed label or tween span ends on the rows
// from the first visible one down. ScrollPicture paints from the left edge up to it.
int CTimeLineView::EdgeReach(const CTimelineLayout& layout, int firstFrame, int lastFrame) const
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    const CMovieModel* movie = GetCurrentMovie();
    int reach = 0;
    if (!timeline || !movie)
        return reach;
    const int cw = layout.m_cellWidth;
    // The end of the tween span that holds the frame, whose line starts
    // where the span meets the first cell.
    const auto spanEnd = [&layout, cw](const CFrameModel* f, int n) {
        // Keyframes and frames without a tween start no cut span, and a missing frame means the
        // layer ended earlier.
        if (!f || f->IsKeyFrame() || f->m_tweenState == 0)
            return 0;
        // Frame and number advance together: in a tween over frames 2 to 9, starting at 5 ends
        // with n at 9.
        while (f->GetNext() && !f->GetNext()->IsKeyFrame() && f->GetNext()->m_tweenState != 0)
            f = f->GetNext(), ++n;
        return layout.FrameX(n) + cw + 1;
    };
    const int lines = layout.GetVisibleRowLines();
    int line = 0;
    for (int row : layout.GetShownRows()) {
        if (row < layout.m_firstVisibleRow)
            continue;
        if (line++ > lines)
            break;
        const CLayerModel* layer = timeline->FindLayer(layout.GetRowLayerId(row));
        const CFrameModel* f = layer ? layer->GetFrame(firstFrame) : nullptr;
        reach = std::max(reach, spanEnd(f, firstFrame));
        int n = firstFrame;
        for (; f && n <= lastFrame; f = f->GetNext(), ++n)
            if (movie->m_showFrameLabels && !f->GetLabel().IsEmpty())
                reach = std::max(reach, layout.FrameX(n) + cw + TimelinePaint::LabelWidth(*f, cw) + 1);
        // The walk has left f and n one past lastFrame, which is the first visible frame of the
        // edge further right. Scrolling from 10 to 13 thus measures the spans at 10 and at 13, and
        // the labels of 10 to 12.
        reach = std::max(reach, spanEnd(f, n));
    }
    return reach;
}

bool CTimeLineView::ScrollPicture(const CTimelineLayout& layout, int firstFrameBefore)
{
    // A dirty picture, or one made for another size or pixel ratio, has no pixels worth keeping.
    if (m_pictureDirty || m_picture.size() != size() * devicePixelRatioF())
        return false;
    const int cw = layout.m_cellWidth;
    const int frames = layout.m_firstVisibleFrame - firstFrameBefore;
    const int shift = std::abs(frames) * cw;
    const int w = layout.GetFrameArea().left + layout.GetFrameArea().width;
    // Near the grid's edges what is painted depends on where the edges are
    // (spans cut at the first and last cells, the ruler's last numbers), so
    // a band along each edge, old and new, is painted again.
    const int leftBand = std::max(3 * cw, 32) + 2;
    // Cells of 12 give a left band of 38 and a right band of 50.
    const int rightBand = std::max(3 * cw, 48) + 2;
    // Happens when a scroll to the left is stopped at frame 1; the picture is already right.
    if (frames == 0)
        return true;
    // When the shift and both bands fill the width, nothing would be kept. Three cells of 12 need
    // 36 + 38 + 50 = 124, well under a width of 600.
    if (shift + leftBand + rightBand >= w)
        return false;
    {
        // The block ends this painter before PaintPicture opens another on the same image, as Qt
        // allows one active painter to a device.
        QPainter painter(&m_picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Source and target overlap, so the kept part is copied out first. The copy counts in
        // device pixels, hence the ratio, while drawImage counts in logical ones. Going right by
        // 36 in a width of 600 moves columns 36 to 599 to 0.
        const QImage kept = m_picture.copy(QRectF(QPointF(frames > 0 ? shift : 0, 0) * devicePixelRatioF(),
                                                  QSizeF(w - shift, height()) * devicePixelRatioF())
                                               .toRect());
        painter.drawImage(QPoint(frames > 0 ? 0 : shift, 0), kept);
    }
    // What the left edge cut, or stopped cutting, reaches into the kept part.
    const int reach = EdgeReach(layout, std::min(firstFrameBefore, layout.m_firstVisibleFrame),
                                std::max(firstFrameBefore, layout.m_firstVisibleFrame) - 1);
    QRegion area;
    if (frames > 0) {
        area += QRect(0, 0, std::max(leftBand, reach), height());
        // Covers the columns left free by the shift and the old right band, which has moved left
        // with the picture: 600 - 36 - 50 starts it at 514.
        area += QRect(QPoint(w - shift - rightBand, 0), QPoint(width() - 1, height() - 1));
    } else {
        // Going left, the free columns are at the left and the old left band lies just after them,
        // so 36 + 38 = 74 columns are painted at least.
        area += QRect(0, 0, std::max(shift + leftBand, reach), height());
        area += QRect(QPoint(w - rightBand, 0), QPoint(width() - 1, height() - 1));
    }
    PaintPicture(area);
    return true;
}

void CTimeLineView::ScrollRowsBy(int delta)
{
    CTimelineLayout* layout = PrepareLayout();
    if (!layout)
        return;
    // The rows are laid out after the scroll and before the bar, the layer list and the grid read
    // them.
    layout->ScrollRows(delta);
    layout->LayoutRows();
    UpdateVScrollBar();
    // The layer list shows the same rows from the same layout. Unlike a scroll by frames, this one
    // reuses no pixels.
    RedrawLayers();
    Refresh();
}

void CTimeLineView::OnHorizontalBar(int action)
{
    CTimelineLayout* layout = LayoutWithArea();
    if (!layout || m_settingBars)
        return;
    // A page is half the visible cells, 25 of 50, and not the page step given to the bar.
    const int half = std::max(1, layout->GetVisibleCells() / 2);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: ScrollFrames(-1); break;
    case QAbstractSlider::SliderSingleStepAdd: ScrollFrames(1); break;
    case QAbstractSlider::SliderPageStepSub: ScrollFrames(-half); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollFrames(half); break;
    case QAbstractSlider::SliderMove:
        // A dragged thumb stays where the user holds it, so this case returns before the position
        // is set from the frame.
        layout->m_firstVisibleFrame = layout->FrameFromThumb(m_hBar->sliderPosition(), m_hBar->minimum(), m_hBar->maximum());
        Refresh();
        return;
    default: return;
    }
    // The step's own thumb position gives way to the one of the new frame.
    m_hBar->setSliderPosition(layout->HorizontalThumb(m_hBar->minimum(), m_hBar->maximum()));
}

void CTimeLineView::OnVerticalBar(int action)
{
    CTimelineLayout* layout = PrepareLayout();
    if (!layout || m_settingBars)
        return;
    // An area 200 high has 177 under the ruler, which is 9 rows of 19 and a page of 4.
    const int half = std::max(1, (layout->GetFrameArea().height - RulerBand) / RowHeight / 2);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: ScrollRowsBy(-1); break;
    case QAbstractSlider::SliderSingleStepAdd: ScrollRowsBy(1); break;
    case QAbstractSlider::SliderPageStepSub: ScrollRowsBy(-half); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollRowsBy(half); break;
    case QAbstractSlider::SliderMove: {
        const std::vector<int>& shown = layout->GetShownRows();
        // std::clamp needs its upper bound not below the lower one, which an empty list would
        // break.
        if (shown.empty())
            return;
        // The slider position is an index: with rows 0, 1, 4, 5 shown, position 2 is row 4.
        layout->m_firstVisibleRow = shown[static_cast<size_t>(std::clamp(m_vBar->sliderPosition(), 0,
                                                                         static_cast<int>(shown.size()) - 1))];
        layout->LayoutRows();
        RedrawLayers();
        Refresh();
        return;
    }
    default: return;
    }
    // ScrollRowsBy has set the value from the layout. Qt takes the slider position as the value
    // once this slot returns, so the position has to agree with it.
    m_vBar->setSliderPosition(m_vBar->value());
}

void CTimeLineView::RebuildPicture()
{
    m_pictureDirty = false;
    const qreal ratio = devicePixelRatioF();
    if (m_picture.size() != size() * ratio || m_picture.devicePixelRatio() != ratio) {
        m_picture = QImage(size() * ratio, QImage::Format_RGB32);
        // With the ratio on the image, painting code works in logical coordinates at any screen
        // scale.
        m_picture.setDevicePixelRatio(ratio);
    }
    PaintPicture(rect());
}

void CTimeLineView::PaintPicture(const QRegion& area)
{
    QPainter painter(&m_picture);
    // The drawing calls below always draw the whole grid and the clip decides what changes, so a
    // partial paint matches a full one.
    painter.setClipRegion(area);
    for (const QRect& r : area)
        painter.fillRect(r, Background);
    CTimelineModel* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    // Without a timeline or a movie the area keeps its plain background.
    if (!timeline || !movie)
        return;
    // The dereference relies on the check above, as the layout is null only without a timeline.
    const CTimelineLayout& layout = *PrepareLayout();
    painter.setFont(TimelinePaint::TimelineFont());
    TimelinePaint::DrawFrameGrid(painter, layout, *timeline, *movie);
    TimelinePaint::DrawRuler(painter, layout);
    // Goes last because DrawRuler fills the band the numbers stand in.
    TimelinePaint::DrawRulerNumbers(painter, layout, *timeline);
}

void CTimeLineView::paintEvent(QPaintEvent* event)
{
    // The size test also catches a move to a screen with another pixel ratio.
    if (m_pictureDirty || m_picture.size() != size() * devicePixelRatioF())
        RebuildPicture();
    // Feedback goes over a copy of the part to paint, so the cached picture
    // stays clean.
    const QRect area = event->rect();
    const qreal ratio = m_picture.devicePixelRatio();
    QImage frame = m_picture.copy(QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toRect());
    frame.setDevicePixelRatio(ratio);
    {
        QPainter overlay(&frame);
        // The copy starts at the damaged rectangle's corner; the shift lets the overlays draw in
        // view coordinates.
        overlay.translate(-area.topLeft());
        DrawOverlays(overlay);
    }
    QPainter painter(this);
    painter.drawImage(area.topLeft(), frame);
    // ScrollToCurrentFrame repaints this frame's strip to remove the line; 0 makes it refresh
    // whole instead.
    m_playLineFrame = IsPlaying() && GetCurrentTimeline() ? GetCurrentTimeline()->GetCurrentFrame() : 0;
    UpdateLabelEdit();
}

void CTimeLineView::UpdateLabelEdit()
{
    m_labelEdit->SetKeyFrame(GetCurrentTimeline() ? GetActiveKeyFrame() : nullptr);
}

void CTimeLineView::DrawOverlays(QPainter& painter) const
{
    DrawCorner(painter);
    CTimelineModel* timeline = GetCurrentTimeline();
    CMovieModel* movie = GetCurrentMovie();
    if (!timeline || !movie)
        return;
    TimelinePaint::DrawStatusBand(painter, rect(), timeline->GetCurrentFrame(), movie->m_frameRate);
    const CTimelineLayout& layout = timeline->GetLayout();
    // Set after the status band, which lies outside this rectangle. It keeps highlights and
    // playhead off the scroll bar strips.
    painter.setClipRect(QRect(0, 0, layout.GetFrameArea().width, height() - BottomStrip));
    switch (m_dragMode) {
    case 1:
        DrawDragFeedback(painter);
        break;
    case 3:
        TimelinePaint::DrawPlayhead(painter, layout, *timeline);
        break;
    default:
        // During playback the thin play line stands for the playhead.
        if (IsPlaying()) {
            DrawPlayLine(painter);
            break;
        }
        if (layout.GetFrameSelection().empty())
            DrawSelectedCell(painter);
        else
            DrawSelectionBlocks(painter);
        TimelinePaint::DrawPlayhead(painter, layout, *timeline);
        // Moving frames keeps the selection and playhead in view, and the outline joins them once
        // the frames have moved.
        if (m_dragMode == 2 && m_framesMoved)
            DrawFrameDragOutline(painter);
    }
    painter.setClipping(false);
}

QRect CTimeLineView::ClipToRows(const QRect& rect) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    const CAreaRect& a = layout->GetFrameArea();
    // Takes the ruler off the top: an area of 600 by 200 leaves 600 by 177 from y 23.
    return rect.intersected(QRect(a.left, a.top + RulerBand, a.width, a.height - RulerBand));
}

void CTimeLineView::DrawSelectionBlocks(QPainter& painter) const
{
    // A block dragged leftwards has its first frame after its last, so the two are put in order
    // here.
    for (const CFrameBlock& block : GetTimelineLayout()->GetFrameSelection())
        DrawBlockHighlight(painter, block.row, std::min(block.firstFrame, block.lastFrame),
                           std::max(block.firstFrame, block.lastFrame));
}

void CTimeLineView::DrawBlockHighlight(QPainter& painter, int row, int first, int last) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    const CLayerModel* layer = FindLayer(layout->GetRowLayerId(row));
    int top = 0, bottom = 0;
    if (!layer || !layout->IsRowShown(row) || !layout->GetRowSpan(row, &top, &bottom))
        return;
    // Within the layer's frames the cells show through inverted; beyond
    // them the cells are the selection colour with their lines.
    const int split = std::min(last, layer->GetFrameCount());
    // In a layer of 10 frames a block from 8 to 14 splits at 10: 8 to 10 are inverted and 11 to 14
    // filled. A block from 12 to 14 has nothing to invert.
    if (split >= first)
        Invert(painter, ClipToRows(QRect(QPoint(layout->FrameX(first), top), QPoint(layout->FrameX(split + 1) - 1, bottom))));
    const int beyond = std::max(first, split + 1);
    if (beyond > last)
        return;
    const QRect filled = ClipToRows(QRect(QPoint(layout->FrameX(beyond), top), QPoint(layout->FrameX(last + 1) - 1, bottom)));
    if (filled.isEmpty())
        return;
    painter.fillRect(filled, Selection);
    painter.setPen(GridLine);
    // Starts one cell in, since the line before the first filled cell lies outside the fill.
    for (int f = beyond + 1; f <= last; ++f) {
        const int x = layout->FrameX(f) - 1;
        if (x >= filled.left() && x <= filled.right())
            painter.drawLine(x, filled.top(), x, filled.bottom());
    }
}

void CTimeLineView::DrawSelectedCell(QPainter& painter) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    const CLayerModel* layer = GetCurrentLayer();
    const int frame = layout->m_selectedFrame;
    // Frame numbers start at 1, so a smaller one means no cell is selected.
    if (frame < 1 || !layer || !layout->IsRowShown(layout->m_currentRow))
        return;
    const QRect cell = ClipToRows(CellRect(layout->m_currentRow, frame));
    if (frame <= layer->GetFrameCount())
        Invert(painter, cell);
    else if (!cell.isEmpty())
        painter.fillRect(cell, Selection);
}

void CTimeLineView::DrawPlayLine(QPainter& painter) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    const CTimelineModel* timeline = GetCurrentTimeline();
    const CAreaRect& a = layout->GetFrameArea();
    const int cw = layout->m_cellWidth;
    const int x = cw * (timeline->GetCurrentFrame() - layout->m_firstVisibleFrame) + a.left - 1;
    if (x < a.left - 1 || x > a.left + a.width)
        return;
    // For frame 4 with first frame 1, cells of 12 and the area at 0, x is 35 and columns 39 to 42
    // flip. PlayLineStrip has to follow a change here.
    Invert(painter, QRect(QPoint(x + cw / 2 - 2, a.top + 3), QPoint(x + cw / 2 + 1, a.top + a.height)));
}

void CTimeLineView::DrawDragFeedback(QPainter& painter) const
{
    DrawPlayLine(painter);
    int left = 0, right = 0, top = 0, bottom = 0;
    GetTimelineLayout()->GetSelectionRect(&left, &right, &top, &bottom);
    // Where the rectangle crosses the play line the two inversions cancel, so the line still
    // stands out.
    Invert(painter, ClipToRows(QRect(QPoint(left, top), QPoint(right, bottom))));
}

void CTimeLineView::DrawFrameDragOutline(QPainter& painter) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    const CCellRect& r = layout->m_selectionRect;
    const int shift = m_dragTargetFrame - m_dragOriginFrame;
    int top = 0, bottom = 0, lastTop = 0, lastBottom = 0;
    layout->GetRowSpan(m_dragTargetRow, &top, &bottom);
    layout->GetRowSpan(m_dragTargetRow + std::abs(r.endRow - r.anchorRow), &lastTop, &lastBottom);
    // The outline keeps the selection's size: frames 5 to 8 grabbed at 6 and held over 10 move by
    // 4, to 9 to 12. Its top is the target row, and its bottom lies as many rows lower as the
    // selection spans.
    const QRect outline(QPoint(layout->FrameX(std::min(r.anchorFrame, r.endFrame) + shift), top),
                        QPoint(layout->FrameX(std::max(r.anchorFrame, r.endFrame) + shift + 1) - 1, lastBottom));
    painter.save();
    // Replaces the clip DrawOverlays has set; the restore below brings it back.
    painter.setClipRect(ClipToRows(rect()));
    painter.setBrush(Qt::NoBrush);
    for (int inset = 0; inset < 3; ++inset) {
        // A rectangle drawn with a one pixel pen reaches a pixel past its width and height, hence
        // the extra 1 at the right and bottom.
        const QRect ring = outline.adjusted(inset, inset, -inset - 1, -inset - 1);
        painter.setPen(Triangle);
        painter.drawRect(ring);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.drawRect(ring);
    }
    painter.restore();
}

void CTimeLineView::DrawCorner(QPainter& painter) const
{
    const int cx = width(), cy = height();
    painter.fillRect(QRect(cx - RightStrip, 0, RightStrip, RulerBand), BandGrey);
    painter.fillRect(QRect(cx - kCornerBox, cy - kCornerBox, kCornerBox, kCornerBox), Background);
    painter.setPen(FrameLine);
    // Continues the line that DrawRuler draws at the same height.
    painter.drawLine(cx - kCornerBox, 22, cx, 22);
    // The corner button's mark: a small list of lines.
    const QColor marks[] = {QColor(64, 111, 205), QColor(50, 86, 159), QColor(18, 32, 58)};
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(marks[i], i == 1 ? 2 : 1));
        const int y = 6 + 5 * i;
        painter.drawLine(cx - 13, y, cx - 3, y);
    }
}
