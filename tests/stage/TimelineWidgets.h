#pragma once

// The real frame grid and layer list beside the command bench's stage while
// a row gives its command, so that the row clicks them as the user does;
// the views that were current come back when it goes.

#include <QPoint>

#include <memory>
#include <string>

class CLayerView;
class CLayerViewBase;
class CStageViewBase;
class CTimeLineView;
class CTimelineViewBase;

class TimelineWidgets
{
public:
    TimelineWidgets();
    ~TimelineWidgets();
    TimelineWidgets(const TimelineWidgets&) = delete;
    TimelineWidgets& operator=(const TimelineWidgets&) = delete;

    CTimeLineView& Grid() const { return *m_grid; }
    CLayerView& Layers() const { return *m_layers; }

    // The middle of the cell of the scene's layer (by index, top first) at
    // the frame, and of the layer's name in the layer list; a null point
    // when the layer has no row.
    QPoint Cell(int layer, int frame) const;
    QPoint Name(int layer) const;
    void ClickCell(int layer, int frame, bool shift = false);
    void DragCell(int layer, int frame, int toFrame);
    void ClickName(int layer);
    // The entry picked from the menu the right button opens on the cell, or
    // on the layer's row; empty, or why it could not be.
    std::string CellMenu(int layer, int frame, const char* entry);
    std::string LayerMenu(int layer, const char* entry);

private:
    CStageViewBase* m_stage;
    CTimelineViewBase* m_previousGrid;
    CLayerViewBase* m_previousLayers;
    std::unique_ptr<CTimeLineView> m_grid;
    std::unique_ptr<CLayerView> m_layers;
};
