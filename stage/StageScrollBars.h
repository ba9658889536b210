#pragma once

// The stage's two scroll bars, along its right and bottom edges beside the
// rulers: their range and position follow the viewport, and their actions
// and the mouse wheel become scroll steps of the viewport's origin.

#include "stage/StageViewport.h"

#include <QRegion>
#include <QSize>

#include <functional>

class CCustomScrollBar;
class QScrollBar;
class QWidget;

class CStageScrollBars
{
public:
    // A bar's action as a scroll message: the axis, the scroll code and the
    // thumb's position.
    using ScrollHandler = std::function<void(bool horizontal, int code, int position)>;
    // The stage cursor a bar asks the view to show (the arrow over it).
    using CursorHandler = std::function<void(int cursorId)>;

    // Makes the bars on the view the first time, then places them for the
    // view's size and ruler width.
    void Layout(QWidget& view, int rulerWidth, const ScrollHandler& scroll, const CursorHandler& cursor);
    // Range, page and position from the viewport; an unknown one (no
    // timeline) shows zoom 1 and the middle.
    void Update(const CStageViewport& viewport, bool known, QSize client);
    // Whether the axis's bar can move at all.
    bool CanScroll(bool horizontal) const;
    // One scroll message on the axis: the viewport's origin and the bar
    // move; false when neither moved.
    bool Scroll(bool horizontal, int code, int position, CStageViewport& viewport, QSize client);
    // The wheel's batch of line steps (page steps when the system scrolls
    // by pages) on the axis, toward the top or left for a positive delta.
    void Wheel(bool horizontal, int delta, CStageViewport& viewport, QSize client);
    // The view less the shown bars, which repaint themselves.
    QRegion Uncovered(const QRect& view) const;

private:
    QScrollBar* Bar(bool horizontal) const;
    void OnAction(bool horizontal, int action, const ScrollHandler& scroll);

    CCustomScrollBar* m_horizontal = nullptr;
    CCustomScrollBar* m_vertical = nullptr;
};
