#include "timeline/TimeLineView.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"

#include <QPainter>

#include <algorithm>

namespace {

const QColor kRulerColor(234, 234, 234);
const QColor kPlayheadColor(0xFF, 0xCC, 0xCC);
const QColor kSelectedCellColor(0x31, 0x6A, 0xC5);

} // namespace

CTimelineLayout* RebuildCurrentLayout()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    timeline->GetLayout().Rebuild(timeline);
    return &timeline->GetLayout();
}

CTimeLineView::CTimeLineView(QWidget* parent) : CView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    AddFrameCommands();
}

void CTimeLineView::Refresh()
{
    ++m_refreshCount;
    repaint();
}

bool CTimeLineView::HitTestCell(int x, int y, int* row, int* frame) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    if (!layout || x < 0 || y < RulerBand)
        return false;
    const int hitRow = (y - RulerBand) / RowHeight + layout->m_firstVisibleRow;
    if (hitRow > layout->m_rowCount)
        return false;
    *row = hitRow;
    *frame = x / std::max(1, layout->m_cellWidth) + layout->m_firstVisibleFrame;
    return true;
}

QRect CTimeLineView::CellRect(int row, int frame) const
{
    const CTimelineLayout* layout = GetTimelineLayout();
    if (!layout)
        return {};
    const int cellWidth = layout->m_cellWidth;
    return QRect((frame - layout->m_firstVisibleFrame) * cellWidth,
                 RulerBand + (row - layout->m_firstVisibleRow) * RowHeight, cellWidth, RowHeight);
}

void CTimeLineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    CTimelineLayout& layout = timeline->GetLayout();
    layout.Rebuild(timeline);
    painter.fillRect(QRect(0, 0, width(), RulerBand), kRulerColor);
    const int playhead = timeline->GetCurrentFrame();
    painter.fillRect(QRect(CellRect(1, playhead).left(), 0, layout.m_cellWidth, height()), kPlayheadColor);

    // Only the visible cells are looked at: the grid's cost follows its
    // size, not the length of the layers.
    const int firstFrame = layout.m_firstVisibleFrame;
    const int lastFrame = firstFrame + width() / std::max(1, layout.m_cellWidth);
    int row = 1;
    for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext(), ++row) {
        if (row < layout.m_firstVisibleRow)
            continue;
        const QRect first = CellRect(row, firstFrame);
        if (first.top() > height())
            break;
        painter.setPen(Qt::lightGray);
        painter.drawLine(0, first.bottom(), width(), first.bottom());
        CFrameModel* record = layer->GetFrame(firstFrame);
        for (int frame = firstFrame; frame <= lastFrame; ++frame) {
            const QRect cell = CellRect(row, frame);
            const bool selected = layout.IsFrameSelected(row, frame);
            if (selected)
                painter.fillRect(cell, kSelectedCellColor);
            if (record && record->IsKeyFrame()) {
                painter.setPen(selected ? Qt::white : Qt::black);
                painter.setBrush(record->IsEmpty() ? Qt::NoBrush : painter.pen().color());
                painter.drawEllipse(cell.center(), 2, 2);
                painter.setBrush(Qt::NoBrush);
            }
            if (record)
                record = record->GetNext();
        }
    }
    if (m_dragMode != 0) {
        // The rectangle being dragged, or where the dragged frames would go.
        const CCellRect& r = layout.m_selectionRect;
        const int shift = m_dragMode == 2 ? m_dragTargetFrame - m_dragOriginFrame : 0;
        const int topRow = m_dragMode == 2 ? m_dragTargetRow : std::min(r.anchorRow, r.endRow);
        const int rows = std::abs(r.endRow - r.anchorRow);
        const QRect outline = CellRect(topRow, std::min(r.anchorFrame, r.endFrame) + shift)
                                  .united(CellRect(topRow + rows, std::max(r.anchorFrame, r.endFrame) + shift));
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(outline.adjusted(0, 0, -1, -1));
    }
}

CLayerView::CLayerView(QWidget* parent) : CView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    for (UINT id : {ID_MOVIE_INSERT_LAYER, ID_LAYER_INSERT_FOLDER})
        OnCommand(id, [this, id] { m_receivedCommands.push_back(id); });
    OnCommand(ID_LAYER_DELETE, [this] { OnDeleteLayer(); });
    OnCommand(ID_LAYER_CUT, [this] { OnCutLayer(); });
    // Both need a layer to be left behind, and a folder is deleted by its
    // own command.
    auto canRemove = [](CCmdUI& ui) {
        const CTimelineModel* timeline = GetCurrentTimeline();
        const CLayerModel* layer = GetCurrentLayer();
        ui.Enable(timeline && timeline->GetLayers().GetCount() >= 2 && !(layer && layer->IsFolder()));
    };
    OnUpdateCommand(ID_LAYER_DELETE, canRemove);
    OnUpdateCommand(ID_LAYER_CUT, canRemove);
}

void CLayerView::Refresh()
{
    ++m_refreshCount;
    repaint();
}

void CLayerView::paintEvent(QPaintEvent*)
{
    // The layer names, top layer first.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    int y = CTimeLineView::RulerBand;
    for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer && y < height();
         layer = layer->GetNext(), y += CTimeLineView::RowHeight)
        painter.drawText(QRect(4, y, width() - 8, CTimeLineView::RowHeight), Qt::AlignVCenter,
                         layer->m_name.ToQString());
}
