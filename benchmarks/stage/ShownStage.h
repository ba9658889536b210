#pragma once

// A 1280 x 800 stage view on screen over the current movie, painted: the
// first paint fits the view, the second draws the stage.

#include "stage/DrawView.h"

#include <QApplication>
#include <QWindow>

#include <memory>

inline std::unique_ptr<CDrawView> ShowStageForBenchmark()
{
    auto view = std::make_unique<CDrawView>();
    view->resize(1280, 800);
    view->show();
    while (!view->windowHandle() || !view->windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    view->Redraw();
    view->Redraw();
    return view;
}
