#pragma once

// A real stage view over a movie document driven by the mouse: clicks,
// double clicks and drags sent to the view, and tools picked as the tools
// pane picks them. Client (22, 22) is stage (100, 100), one pixel a unit.

#include "StageViewFixture.h"

#include "editing/CommandLayer.h"
#include "editing/ToolCommands.h"

#include <QApplication>
#include <QMouseEvent>

class StageMouseFixture : public StageViewFixture
{
protected:
    void SetUp() override
    {
        StageViewFixture::SetUp();
        SetCurrentViewport(0, 0, 100, 100, 1.0, 22);
    }
    void Rebuild()
    {
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
    }
    void Send(QEvent::Type type, QPoint p)
    {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, p, m_view->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    }
    void Click(QPoint p)
    {
        Send(QEvent::MouseMove, p);
        Send(QEvent::MouseButtonPress, p);
        Send(QEvent::MouseButtonRelease, p);
    }
    void DoubleClick(QPoint p)
    {
        Click(p);
        Send(QEvent::MouseButtonDblClick, p);
        Send(QEvent::MouseButtonRelease, p);
    }
    void DragTo(QPoint from, QPoint to)
    {
        Send(QEvent::MouseButtonPress, from);
        Send(QEvent::MouseMove, from);
        for (int i = 1; i <= 6; ++i)
            Send(QEvent::MouseMove, from + (to - from) * i / 6);
        Send(QEvent::MouseButtonRelease, to);
    }
    void UseTool(int type)
    {
        SelectTool(type, 0, false, true);
        m_view->ReadCurrentTool();
    }
};
