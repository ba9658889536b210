#pragma once

// Drags that start on the rulers or on the stage's edges: the movie size
// (the stage's corner, right edge and bottom edge) and the ruler guides,
// with their exclusive-or lines on the view's window surface; and the marks
// that follow the mouse in both rulers.

#include <QImage>

class CDrawView;

class CRulerDrag
{
public:
    explicit CRulerDrag(CDrawView& view) : m_view(view) {}
    CRulerDrag(const CRulerDrag&) = delete;
    CRulerDrag& operator=(const CRulerDrag&) = delete;

    // The mark under a client point (0 none, 1 corner, 2 right edge, 3
    // bottom edge, 4 vertical guide, 5 horizontal guide); sets the cursor,
    // and, while the left button is down (a press), the drag and the
    // grabbed guide.
    int HitRulerMarks(int x, int y);
    // A move while a drag is set: starts the drag (kinds times ten) or
    // moves its feedback.
    void TrackRulerDrag(int x, int y);
    // The release: a new movie size or the guide moved, added or removed.
    void EndRulerDrag(int x, int y);
    void DrawRulerDragFeedback();
    void TrackRulerDragFeedback(int x, int y);
    // Marks the mouse position in both rulers.
    void DrawRulerMarks(int x, int y);
    // The picture was copied over the marks: there is nothing to put back.
    void ForgetMarks() { m_marksSaved = false; }

    // The drag's kind: a mark grabbed by a press, ten times it once the
    // drag runs, 0 without a drag.
    int GetKind() const { return m_drag; }
    void SetKind(int kind) { m_drag = kind; }
    bool IsDragging() const { return m_drag != 0; }
    // The guide the drag moves, (0, 0) for a new one, in units.
    int GetGuideX() const { return m_guideX; }
    int GetGuideY() const { return m_guideY; }
    // Where the drag's feedback lines are, client pixels.
    int GetPointX() const { return m_pointX; }
    int GetPointY() const { return m_pointY; }

private:
    CDrawView& m_view;
    int m_drag = 0;
    int m_guideX = 0, m_guideY = 0;
    int m_pointX = 0, m_pointY = 0;
    // The mouse marks and the ruler pixels under them.
    int m_markX = -1, m_markY = -1;
    QImage m_markColumn, m_markRow;
    bool m_marksSaved = false;
    int m_cursor = 0;
};
