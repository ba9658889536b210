#pragma once

// A tool of the stage as an object: while it is the tool in use the view
// hands it the left button's press, the moves (with or without a drag) and
// the release, Escape during a drag and Shift, each at a client point with
// the viewport that converts client pixels to stage units. The tool drives
// the view's drag states and feedback; the geometry it commits lives in
// stage/tools and editing. One object serves a family of tools.

#include "stage/StageViewport.h"

class CDrawView;

struct CToolPoint
{
    int x = 0;
    int y = 0;
    bool shift = false;
    // The view's drag state before the press (a press only).
    int pressState = 0;
    // The current timeline's viewport; known is false without a timeline.
    CStageViewport viewport;
    bool known = false;
};

class CStageTool
{
public:
    explicit CStageTool(CDrawView& view) : m_view(view) {}
    virtual ~CStageTool() = default;
    CStageTool(const CStageTool&) = delete;
    CStageTool& operator=(const CStageTool&) = delete;

    virtual void Press(const CToolPoint& point) = 0;
    // A move while the view's drag runs.
    virtual void Drag(const CToolPoint& point) = 0;
    // A move without a drag: the cursor the tool shows there, 0 when the
    // tool keeps the one it set.
    virtual int HoverCursor(const CToolPoint& point) = 0;
    // The left button's release; false when the tool's drag goes on past
    // it (the pen between clicks).
    virtual bool Release(const CToolPoint& point) = 0;
    // Escape while the view's drag runs.
    virtual void Cancel() = 0;
    // Shift pressed or released during a drag.
    virtual void Shift(bool held) = 0;

protected:
    CDrawView& m_view;
};
