#pragma once

// What a finished drawing drag becomes: the stage's gesture (client
// pixels) converted into stage units and handed to the element adders. The
// Shift-constrained figures are computed here once for the feedback and the
// commit alike.

class CElementInst;
class CPenPointBuffer;
struct CStageViewport;

// Drawing-tool sub-kinds; 9, 11, 12, 13 and 14 are the Shift variants of
// 8, 2, 1 and 6.
enum DrawingSubKind {
    DrawLine = 1,
    DrawRectangle = 2,
    DrawRoundRectangle = 3,
    DrawPolygon = 4,
    DrawStar = 5,
    DrawPencil = 6,
    DrawPen = 7,
    DrawOval = 8,
    DrawCircle = 9,
    DrawTextBox = 10,
    DrawSquare = 11,
    DrawConstrainedLine = 12,
    DrawHorizontalRun = 13,
    DrawVerticalRun = 14,
};

struct CClientPoint
{
    int x = 0;
    int y = 0;
};

// The end of a Shift-held line from the press point: horizontal up to 15
// degrees, vertical from 75, else the 45-degree point at the larger of the
// two distances. The angle comes from the current point, the end takes the
// snapped point's coordinate on a horizontal or vertical line.
CClientPoint ConstrainLineEnd(CClientPoint press, CClientPoint current, CClientPoint snapped);
// The far corner of a Shift-held square from the press point, of side the
// larger distance, towards the current point's quadrant.
CClientPoint SquareCorner(CClientPoint press, CClientPoint current);

struct CDrawingGesture
{
    int subKind = 0;
    CClientPoint press;
    CClientPoint current;
    // The current point snapped to the grid (the current point itself with
    // snapping off); the constrained line ends on it.
    CClientPoint snapped;
    // The pencil's, the pen's, the polygon's and the star's points.
    CPenPointBuffer* points = nullptr;
    int cornerRadius = 0;
    int drawingMode = 0;
    // The viewport of the view that got the drag; null takes the current
    // timeline's.
    const CStageViewport* viewport = nullptr;
};

// The element the gesture draws into the current keyframe, or null when it
// draws nothing (no movement, too few points, the text box). The pencil's
// and the pen's points are rewritten in place (fitted, expanded).
CElementInst* CommitShapeDrag(const CDrawingGesture& gesture);
