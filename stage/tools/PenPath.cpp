/*
 * Builds a pen path in a shared point buffer from mouse events. Begin comes first, then Press,
 * Move and Release for each segment, and m_dragState decides what an event does. Between clicks
 * the uncounted slot at the count holds the point that follows the mouse; Release counts one more
 * point and fills the next such slot. FinishPenPath trims a curve still being dragged, but only
 * End changes the state to idle.
 */
#include "stage/tools/PenPath.h"

#include <cstdlib>

void CPenPath::Begin(int x, int y)
{
    m_points.SetCount(0);
    m_points.SetPoint(0, x, y);
    m_points.SetFlag(0, CPenPointBuffer::StraightFlag);
    m_points.SetPoint(1, x, y);
    m_points.SetCount(1);
    m_dragStartX = x;
    m_dragStartY = y;
    m_dragState = PenBetweenClicks;
}

bool CPenPath::Press(int x, int y)
{
    // With a count of n, a dragged press puts the handle in slot n and the anchor in n + 1, and
    // Release then writes the moving point to n + 2.
    if (m_dragState != PenBetweenClicks || !m_points.HasRoomFor(SlotsPerPress))
        return false;
    m_dragStartX = x;
    m_dragStartY = y;
    m_dragState = PenPressed;
    return true;
}

void CPenPath::Move(int x, int y)
{
    const int count = m_points.GetCount();
    if (m_dragState == PenPressed && std::abs(x - m_dragStartX) > 1 && std::abs(y - m_dragStartY) > 1) {
        // The last anchor now leads into a curve: its handle, then the
        // anchor being placed at the press point.
        m_points.SetFlag(count - 1, CPenPointBuffer::HandleFlag);
        m_points.SetFlag(count, CPenPointBuffer::HandleFlag);
        m_points.SetPoint(count, x, y);
        m_points.SetCount(count + 1);
        m_points.SetPoint(count + 1, m_dragStartX, m_dragStartY);
        m_points.SetFlag(count + 1, CPenPointBuffer::StraightFlag);
        m_dragState = PenDraggingHandle;
    } else if (m_dragState == PenPressed || m_dragState == PenBetweenClicks) {
        m_points.SetPoint(count, x, y);
    } else if (m_dragState == PenDraggingHandle) {
        // The handle was counted when the drag began, so it is the last counted point; its anchor
        // waits uncounted in the slot after it.
        m_points.SetPoint(count - 1, x, y);
    }
}

void CPenPath::Release(int x, int y)
{
    const int count = m_points.GetCount();
    if (m_dragState == PenPressed) {
        m_points.SetPoint(count, x, y);
        m_points.SetFlag(count, CPenPointBuffer::StraightFlag);
        m_dragStartX = x;
        m_dragStartY = y;
    } else if (m_dragState == PenDraggingHandle) {
        m_points.SetFlag(count, CPenPointBuffer::StraightFlag);
    } else {
        return;
    }
    m_points.SetCount(count + 1);
    m_points.SetPoint(count + 1, x, y);
    m_dragState = PenBetweenClicks;
}

void CPenPath::FinishPenPath()
{
    const int count = m_points.GetCount();
    // During a curve drag the last counted point is the handle. Anchor, anchor, handle drops from
    // a count of 3 to 2; a single anchor with its handle drops to 0, since no segment is left.
    if (count >= 1 && m_points.GetFlag(count - 1) != CPenPointBuffer::StraightFlag) {
        m_points.SetFlag(count - 1, CPenPointBuffer::StraightFlag);
        m_points.SetFlag(count, CPenPointBuffer::StraightFlag);
        if (count >= 2 && m_points.GetFlag(count - 2) != CPenPointBuffer::StraightFlag)
            m_points.SetCount(count == 2 ? 0 : count - 1);
    }
    m_points.SetFlag(m_points.GetCount(), CPenPointBuffer::StraightFlag);
}
