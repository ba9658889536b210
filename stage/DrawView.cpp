#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"

#include <QPainter>

CDrawView::CDrawView(QWidget* parent) : CView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(0, 0);
    OnCommand(ID_MOVIE_CONVERT_TO_SYMBOL, [this] { m_receivedCommands.push_back(ID_MOVIE_CONVERT_TO_SYMBOL); });
}

void CDrawView::Redraw()
{
    m_needsRepaint = true;
    ++m_redrawCount;
    repaint();
}

bool CDrawView::EndTextEditing()
{
    return false;
}

void CDrawView::StopPlayback()
{
    if (m_timerId)
        killTimer(m_timerId);
    m_timerId = 0;
    m_playing = false;
}

int CDrawView::StartPlayTimer(int periodMs)
{
    if (m_timerId)
        killTimer(m_timerId);
    m_playPeriod = periodMs;
    m_timerId = startTimer(periodMs);
    return m_timerId;
}

void CDrawView::ZoomAt(int, int, double zoom)
{
    // The placeholder keeps the view origin; the real view zooms about the point.
    double scrollX = 0, scrollY = 0, originX = 0, originY = 0, oldZoom = 1;
    int rulerWidth = 0;
    if (GetCurrentViewport(&scrollX, &scrollY, &originX, &originY, &oldZoom, &rulerWidth))
        SetCurrentViewport(scrollX, scrollY, originX, originY, zoom, rulerWidth);
}

void CDrawView::paintEvent(QPaintEvent*)
{
    // The pasteboard with the stage rectangle at the current zoom; the
    // real painting pipeline replaces this.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    if (CMovieModel* movie = GetCurrentMovie()) {
        const QRect stage(m_rulerWidth + 8, m_rulerWidth + 8, movie->m_stageWidth, movie->m_stageHeight);
        painter.fillRect(stage, QColor::fromRgb(movie->m_backgroundColor & 0xFF, (movie->m_backgroundColor >> 8) & 0xFF,
                                                (movie->m_backgroundColor >> 16) & 0xFF));
    }
    m_needsRepaint = false;
    m_rebuildDisplay = false;
    m_backgroundMode = 0;
}
