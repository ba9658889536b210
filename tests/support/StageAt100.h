#pragma once

// The stage as the end-to-end tests drive it: at 100 %, movie pixel (0, 0)
// 10 pixels inside the drawing area, so that movie pixels are client pixels
// shifted by a known amount.

#include "model/document/CurrentMovie.h"
#include "stage/DrawView.h"

#include <QPoint>
#include <QTest>

// Waits until the stage has fitted itself and is wider than minWidth, then
// sets the view; false when it never did or no movie is current.
inline bool PlaceStageAt100(CDrawView* stage, int minWidth)
{
    if (!QTest::qWaitFor([&] { return stage->PaintState().m_fitted && stage->width() > minWidth; }, 10000))
        return false;
    double sx, sy, ox, oy, zoom;
    int ruler;
    if (!GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler))
        return false;
    SetCurrentViewport(sx, sy, sx - 10, sy - 10, 1.0, ruler);
    // The fit drew the stage already: the new view is drawn whole, as the
    // program's own callers of SetCurrentViewport ask.
    stage->PaintState().m_rebuildDisplay = true;
    stage->PaintState().m_backgroundMode = 3;
    stage->Redraw();
    return true;
}

// Client pixels of a movie pixel, through the current viewport.
inline QPoint StageClient(double mx, double my)
{
    double sx, sy, ox, oy, zoom;
    int ruler;
    GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler);
    return QPoint(int((sx + mx - ox) * zoom) + ruler, int((sy + my - oy) * zoom) + ruler);
}
