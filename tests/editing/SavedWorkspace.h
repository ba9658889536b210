/*
 * Copies the workspace's tool, line, fill and gradient settings when constructed and writes them
 * back when destroyed, so a test that keeps one in scope can change them, even if a fatal
 * assertion makes it return early. The gradient stops are held as two parallel arrays because
 * SetGradientStops takes ratios and colours apart.
 */
#pragma once

#include "model/document/Workspace.h"

#include <vector>

// The workspace is the process's own: each test puts back what it changed.
struct SavedWorkspace
{
    SavedWorkspace()
        : tools(GetWorkspace().m_toolSettings), lineOn(GetWorkspace().m_lineOn),
          lineWidth(GetWorkspace().m_lineWidth), lineColor(GetWorkspace().m_lineColor),
          lineAlpha(GetWorkspace().m_lineAlpha), fillType(GetWorkspace().m_fillType),
          fillColor(GetWorkspace().m_fillColor), fillAlpha(GetWorkspace().m_fillAlpha),
          bitmapId(GetWorkspace().m_fillBitmapId), stopCount(GetWorkspace().m_gradientStopCount)
    {
        // The initializer list has already set stopCount, so both arrays end up with exactly the
        // number of entries the destructor passes on.
        for (int i = 0; i < stopCount; ++i) {
            ratios.push_back(GetWorkspace().GetGradientStops()[i].ratio);
            colors.push_back(static_cast<COLORREF>(GetWorkspace().GetGradientStops()[i].color));
        }
    }
    ~SavedWorkspace()
    {
        CWorkspace& w = GetWorkspace();
        w.m_toolSettings = tools;
        w.m_lineOn = lineOn;
        w.m_lineWidth = lineWidth;
        w.m_lineColor = lineColor;
        w.m_lineAlpha = lineAlpha;
        w.m_fillType = fillType;
        w.m_fillColor = fillColor;
        w.m_fillAlpha = fillAlpha;
        w.m_fillBitmapId = bitmapId;
        w.SetGradientStops(stopCount, ratios.data(), colors.data());
    }
    CToolSettings tools;
    bool lineOn;
    float lineWidth;
    COLORREF lineColor;
    uint8_t lineAlpha;
    int fillType;
    COLORREF fillColor;
    uint8_t fillAlpha;
    int bitmapId;
    int stopCount;
    std::vector<int> ratios;
    std::vector<COLORREF> colors;
};
