#include "timeline/TimeLineView.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"

#include <QPainter>

namespace {

constexpr int kRowHeight = 20;
constexpr int kCellWidth = 8;

} // namespace

CTimeLineView::CTimeLineView(QWidget* parent) : CView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    for (UINT id : {ID_MOVIE_INSERT_FRAME, ID_MOVIE_REMOVE_FRAMES, ID_MOVIE_INSERT_KEYFRAME,
                    ID_MOVIE_INSERT_BLANK_KEYFRAME, ID_MOVIE_CLEAR_KEYFRAME, ID_MOVIE_CONVERT_TO_KEYFRAME,
                    ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME, ID_MOVIE_CREATE_MOTION_TWEEN, ID_MOVIE_REMOVE_MOTION_TWEEN})
        OnCommand(id, [this, id] { m_receivedCommands.push_back(id); });
}

void CTimeLineView::Refresh()
{
    ++m_refreshCount;
    repaint();
}

void CTimeLineView::paintEvent(QPaintEvent*)
{
    // One row of frame cells per layer, the playhead column marked.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    const int playhead = timeline->GetCurrentFrame();
    painter.fillRect(QRect((playhead - 1) * kCellWidth, 0, kCellWidth, height()), QColor(0xFF, 0xCC, 0xCC));
    int y = 0;
    for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext(), y += kRowHeight)
        painter.drawLine(0, y + kRowHeight - 1, width(), y + kRowHeight - 1);
}

CLayerView::CLayerView(QWidget* parent) : CView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    for (UINT id : {ID_MOVIE_INSERT_LAYER, ID_LAYER_INSERT_FOLDER})
        OnCommand(id, [this, id] { m_receivedCommands.push_back(id); });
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
    int y = 0;
    for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext(), y += kRowHeight)
        painter.drawText(QRect(4, y, width() - 8, kRowHeight), Qt::AlignVCenter, layer->m_name.ToQString());
}
