#pragma once

// The real application with a new movie, its stage driven by mouse and key
// events as the user gives them.

#include "../app/AppFixture.h"

#include "editing/CommandLayer.h"
#include "frame/UntitledFrame.h"
#include "model/document/CurrentMovie.h"
#include "resources/AppCommands.h"
#include "stage/DrawView.h"
#include "support/StageAt100.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

class StageDriver : public AppFixture
{
protected:
    // A new movie in a maximised frame, its top-left corner 10 pixels inside
    // the drawing area at 100 %, the stage focused.
    CUntitledFrame* OpenStage()
    {
        m_frame->resize(1400, 1000);
        m_frame->show();
        m_app->OnNewProject();
        return ShowActiveStage();
    }
    // The active movie's frame maximised, its stage placed and focused as
    // OpenStage places it.
    CUntitledFrame* ShowActiveStage()
    {
        CUntitledFrame* movieFrame = GetActiveMovieFrame();
        if (!movieFrame)
            return nullptr;
        movieFrame->showMaximized();
        m_stage = movieFrame->GetStage();
        if (!PlaceStageAt100(m_stage, 300))
            return nullptr;
        m_stage->activateWindow();
        m_stage->setFocus();
        if (!QTest::qWaitFor([&] { return m_stage->hasFocus(); }, 5000))
            return nullptr;
        return movieFrame;
    }
    // Client pixels of a movie pixel, through the stage's viewport.
    QPoint Client(double mx, double my) const { return StageClient(mx, my); }
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, p, m_stage->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_stage, &event);
    }
    void Press(double x, double y) { Mouse(QEvent::MouseButtonPress, Client(x, y), Qt::LeftButton); }
    void Release(double x, double y) { Mouse(QEvent::MouseButtonRelease, Client(x, y), Qt::LeftButton); }
    void Move(double x, double y) { Mouse(QEvent::MouseMove, Client(x, y), Qt::NoButton); }
    void Drag(double x0, double y0, double x1, double y1)
    {
        Press(x0, y0);
        for (int i = 1; i <= 10; ++i)
            Move(x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10);
        Release(x1, y1);
    }
    void Click(double x, double y)
    {
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }
    // The key as the user types it, on the stage that has the focus.
    void Key(char key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
    }

    CDrawView* m_stage = nullptr;
};
