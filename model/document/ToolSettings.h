#pragma once

// The drawing-tool state that the workspace holds and each movie keeps a
// copy of, so that a movie reopens with the tool it was saved with.
struct CToolSettings
{
    int m_tool = 1;
    int m_toolOption = 0;
    int m_shapeDrawingMode = 0;
    int m_shapeToolParam1 = 1;
    int m_shapeToolParam2 = 6;
    int m_shapeToolParam3 = 5;
    bool m_keepTool = false;
};
