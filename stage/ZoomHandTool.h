#pragma once

// Zoom In and Zoom Out (a click zooms about its point) and the Hand (a drag
// pans the view from where it stood at the press).

#include "stage/StageTool.h"

class CZoomHandTool final : public CStageTool
{
public:
    using CStageTool::CStageTool;

    void Press(const CToolPoint& point) override;
    void Drag(const CToolPoint& point) override;
    int HoverCursor(const CToolPoint& point) override;
    bool Release(const CToolPoint& point) override;
    void Cancel() override;
    void Shift(bool held) override;

    // Hand: the viewport at the press, then the pan to the drag point.
    void StartHandDrag(int x, int y);
    void TrackHandDrag(int x, int y);
    void PanToDragPoint();
    // The zoom click's release: the view zoomed by the factor about the
    // click unless the click was cancelled.
    void EndZoomClick(double factor);

private:
    // The viewport when the Hand's drag started.
    CStageViewport m_panStartView;
};
