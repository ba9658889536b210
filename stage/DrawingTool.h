#pragma once

// The drawing tools on the stage: line, rectangle, oval, polygon and star,
// pencil, pen and the text box. A press starts the shape (or places the
// pen's next point, or the star's second radius), a drag shows it as
// exclusive-or feedback on the view's window surface and the release
// commits it as one undo step; the text box opens an editor. The tool owns
// the drag's points and the shape settings the workspace gives it.

#include "stage/StageTool.h"
#include "stage/tools/PenPath.h"
#include "stage/tools/PenPointBuffer.h"

#include <QRect>

class CElementInst;
class CSurfaceDC;

class CDrawingTool final : public CStageTool
{
public:
    using CStageTool::CStageTool;

    void Press(const CToolPoint& point) override;
    void Drag(const CToolPoint& point) override;
    int HoverCursor(const CToolPoint& point) override;
    bool Release(const CToolPoint& point) override;
    void Cancel() override;
    void Shift(bool held) override;

    // The workspace's shape settings, read when no drag runs.
    void SetShapeSettings(int cornerRadius, int polygonSides, int starPoints);

    void BeginDrawingDrag(int x, int y);
    void EndDrawingDrag();
    // The drawing drag ends and what it drew is finished, as one step.
    void EndDrawing();
    // A right click ends the pen's path.
    void FinishPenPath();
    void DrawShapeFeedback();
    void TrackShapeDrag(int x, int y);
    void CommitShapeDrag();
    void BeginTextBoxDrag(int x, int y);
    void EndTextBoxDrag();
    // The pen's whole figure drawn again over a stage painted anew.
    void RedrawPenPath();
    // The pen's button came up: the segment is placed, the next one starts.
    void ReleasePenSegment(int x, int y);
    // Shift pressed or released during a drawing drag: the constrained
    // sub-kind and back.
    void ApplyShift(bool held);

    // The pencil's, the pen's, the polygon's and the star's points.
    CPenPointBuffer& GetPenPoints() { return m_penPoints; }

private:
    // A running drag's feedback is erased and the drag stops.
    void EraseDragFeedback();
    // What the feedback of the current state covers (client pixels).
    QRect FeedbackBounds() const;
    // The pen's figure from anchor `from` up to `to` (the rubber point's
    // slot for the segment in progress); the pulled handle's line when
    // asked.
    void DrawPenFigure(CSurfaceDC& dc, int from, int to, bool handleLines) const;
    // The pen's placed segments from anchor `from` up to `to`, drawn once:
    // they stay on the surface while the mouse moves.
    void DrawPlacedPenSegments(int from, int to);
    // Where the pen's figure in progress starts: the finished segments
    // stay on the surface while the mouse moves.
    int PenFeedbackStart() const;
    // The drawing drag ends as a finished shape: the undo step, then the
    // Transform tool unless kept.
    void CompleteDrawing();

    // The star's first release point.
    int m_starPointX = 0, m_starPointY = 0;
    CPenPointBuffer m_penPoints;
    CPenPath m_penPath{m_penPoints};
    int m_cornerRadius = 12;
    int m_polygonSides = 6;
    int m_starPoints = 5;
    // The element the last drawing drag placed, null when it drew nothing.
    CElementInst* m_drawnElement = nullptr;
};
