#pragma once

// The stage's drag states and the cursor ids its input handlers set. A
// press state becomes its drag state on the first move.

class CDisplayItem;
class CSelEntry;

// An element a press found, by where it stands.
struct CPressedElement
{
    bool set = false;
    int layerId = 0;
    int frame = 0;
    int elementId = 0;
    bool IsSet() const { return set; }
    static CPressedElement Of(const CDisplayItem* item);
};

enum DragState {
    DragIdle = 0,
    DragGrab = 1,
    DragHandleGrab = 2,
    DragRubberBand = 3,
    DragPathGrab = 4,
    DragFillPress = 5,
    DragPivotGrab = 6,
    DragFillHandleGrab = 8,
    DragZoomClick = 9,
    DragMoving = 10,
    DragTransforming = 20,
    DragTextBoxResize = 24,
    DragPathPointMoving = 40,
    DragGradient = 50,
    DragGradientCancelled = 51,
    DragPivot = 60,
    DragFillHandleMoving = 80,
    DragFillCancelled = 81,
    DragBitmapBoxGrab = 88,
    DragZoomCancelled = 91,
    DragHandPress = 101,
    DragPanning = 110,
    DragBitmapBox = 880,
    DragColorPick = 1001,
    DragColorPickCancelled = 1002,
    DragTextSelection = 8001,
};

// The text tool's box is at least this wide and high (client pixels).
constexpr int MinTextBoxSize = 20;

// Hit codes of the selection handle test.
enum SelectionHit { HitInside = 1, HitHandle = 2, HitPath = 4, HitPivotPoint = 6 };

enum StageCursorId {
    CursorArrow = 292,
    CursorTextBoxResize = 293,
    CursorPivot = 303,
    CursorMovable = 353,
    CursorHand = 361,
    CursorInkOver = 363,
    CursorBucketOver = 364,
    CursorInk = 369,
    CursorBucket = 370,
    CursorFillOver = 371,
    CursorFill = 372,
    CursorFillHandle = 373,
    CursorScrollArrow = 377,
};

// The gesture in progress, shared by the view's dispatch and the tool in
// use: the press and current points (client pixels), the drag state, the
// tool it goes to, what the press grabbed and the cursor to show.
struct CStageGesture
{
    int m_dragStartX = 0, m_dragStartY = 0;
    int m_dragX = 0, m_dragY = 0;
    // Whether the current point left the press: a drag that did not
    // changes nothing.
    bool Moved() const { return m_dragX != m_dragStartX || m_dragY != m_dragStartY; }
    // A DragState.
    int m_dragState = DragIdle;
    bool m_dragging = false;
    bool m_commitOnEnd = false;
    // The tool as the view holds it: the sub-kind turns into its
    // constrained form while Shift is held during a drawing drag.
    int m_toolType = 0;
    int m_toolSubKind = 0;
    // The element the last press found, by where it stands: display items
    // are rebuilt by any edit between a press and a double-click.
    CPressedElement m_pressed;
    // The selection's head as the view last read it.
    CSelEntry* m_selection = nullptr;
    int m_cursorId = CursorArrow;
};
