#pragma once

// The timeline and layer views of a movie frame. PLACEHOLDERS
// until the timeline subsystem is built: they carry the interface that the
// command layer and the movie frame call, count the calls for the tests, and
// take the commands that the frame forwards to them.

#include "editing/EditingViews.h"
#include "editing/MovieCommandIds.h"
#include "platform/ui/Frames.h"

#include <vector>

class CTimeLineView : public CView, public CTimelineViewBase
{
public:
    explicit CTimeLineView(QWidget* parent = nullptr);

    void Refresh() override;
    void UpdateScrollBars() override { ++m_scrollBarUpdates; }
    void ScrollToCurrentFrame() override { Refresh(); }
    void PaintCurrentCell() override { ++m_cellPaints; }

    int m_refreshCount = 0;
    int m_scrollBarUpdates = 0;
    int m_cellPaints = 0;
    // The forwarded frame commands (Insert Frame ... Remove Motion Tween) in
    // the order they arrived.
    std::vector<UINT> m_receivedCommands;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CLayerView : public CView, public CLayerViewBase
{
public:
    explicit CLayerView(QWidget* parent = nullptr);

    void Refresh() override;

    int m_refreshCount = 0;
    // Insert Layer (32782) and Insert Folder (33265) as they arrived.
    std::vector<UINT> m_receivedCommands;

protected:
    void paintEvent(QPaintEvent* event) override;
};

