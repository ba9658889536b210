/*
 * Draws a splitter's bars flat, limits where they can be dragged, and hides or restores one pane
 * at a time. createHandle gives QSplitter the custom bar, which decides on each mouse move whether
 * the base class gets to drag. Hiding stores the sizes and the pane's index and showing uses both,
 * so the calls work as a pair, with index -1 meaning that no pane is hidden.
 */
#include "panels/SplitterWndEx.h"

#include "panels/PanelDrawing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>

namespace {

constexpr COLORREF kBarFace = 0xF0F0F0;
constexpr COLORREF kBarBorder = 0xC0C0C0;

class CSplitterBar : public QSplitterHandle
{
public:
    CSplitterBar(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent)
    {
        // Without tracking, moves arrive only while a button is held, and the cursor could not
        // change on hover.
        setMouseTracking(true);
        unsetCursor();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ColorRefToQColor(kBarFace));
        if (width() > 2 && height() > 2)
            Draw3dRect(painter, rect().adjusted(1, 1, -1, -1), kBarBorder, kBarBorder);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Outside the range the bar neither shows the split cursor nor moves.
        const int x = splitter()->mapFromGlobal(event->globalPosition().toPoint()).x();
        if (x < CSplitterWndEx::kTrackMinX || x > CSplitterWndEx::kTrackMaxX)
        {
            unsetCursor();
            event->ignore();
            return;
        }
        setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
        QSplitterHandle::mouseMoveEvent(event);
    }
};

} // namespace

CSplitterWndEx::CSplitterWndEx(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
    setChildrenCollapsible(false);
}

QSplitterHandle* CSplitterWndEx::createHandle()
{
    return new CSplitterBar(orientation(), this);
}

BOOL CSplitterWndEx::HideColumn(int column)
{
    // One hidden pane at a time, and never the last visible one: either
    // would leave a pane that no ShowColumn brings back.
    if (m_hiddenColumn != -1 || column < 0 || column >= count())
        return FALSE;
    // isVisibleTo(this) ignores whether the splitter itself is on screen yet, so the count also
    // holds before the window is shown.
    int visible = 0;
    for (int i = 0; i < count(); ++i)
        visible += widget(i)->isVisibleTo(this) ? 1 : 0;
    if (visible < 2 || !widget(column)->isVisibleTo(this))
        return FALSE;

    // The sizes are taken before hide(), which gives the pane's space to the others.
    m_savedSizes = sizes();
    QWidget* hidden = widget(column);
    // Focus moves first, while the pane is still visible. With two panes, hiding 1 activates 0.
    if (GetActivePane() == hidden)
        SetActivePane(widget(column + 1 < count() ? column + 1 : 0));
    m_hiddenColumn = column;
    hidden->hide();
    refresh();
    return TRUE;
}

void CSplitterWndEx::ShowColumn(BOOL relayout)
{
    if (m_hiddenColumn == -1)
        return;
    QWidget* shown = widget(m_hiddenColumn);
    m_hiddenColumn = -1;
    shown->show();
    setSizes(m_savedSizes);
    if (relayout)
        refresh();
}

QWidget* CSplitterWndEx::GetActivePane() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; focus && i < count(); ++i)
        if (widget(i) == focus || widget(i)->isAncestorOf(focus))
            return widget(i);
    return m_activePane;
}

void CSplitterWndEx::SetActivePane(QWidget* pane)
{
    m_activePane = pane;
    if (pane)
        pane->setFocus();
}
