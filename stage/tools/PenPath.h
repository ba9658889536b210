#pragma once

// The Pen tool's path in progress over the stage's point buffer: clicks
// place straight anchors, a press dragged more than a pixel each way pulls a
// tangent handle for a curve. Points are client pixels, snapped by the
// caller. Every step checks the buffer's room before it writes: a press
// that could not finish its segment is refused.

#include "stage/tools/PenPointBuffer.h"

enum PenDragState { PenIdle = 0, PenDraggingHandle = 70, PenBetweenClicks = 71, PenPressed = 72 };

class CPenPath
{
public:
    explicit CPenPath(CPenPointBuffer& points) : m_points(points) {}

    // The first anchor, where the drawing drag starts.
    void Begin(int x, int y);
    // A press between clicks; false (ignored) when the buffer has no room
    // for the segment it may start.
    bool Press(int x, int y);
    // The mouse moved: the rubber point follows it, or the press becomes a
    // curve whose handle follows it.
    void Move(int x, int y);
    // The button came up: the segment's anchor is placed.
    void Release(int x, int y);
    // A right click ends the path: a curve whose anchor was not placed yet
    // is dropped.
    void FinishPenPath();
    // The path ends: the state goes back to idle.
    void End() { m_dragState = PenIdle; }

    int GetDragState() const { return m_dragState; }
    int GetDragStartX() const { return m_dragStartX; }
    int GetDragStartY() const { return m_dragStartY; }

    // A press may add a handle and its anchor and needs the rubber slot after
    // them.
    static constexpr int SlotsPerPress = 3;

private:
    CPenPointBuffer& m_points;
    int m_dragState = PenIdle;
    int m_dragStartX = 0;
    int m_dragStartY = 0;
};
