#pragma once

// The stage's background: the grey pasteboard with the stage rectangle in
// the movie's background colour (a white field while a symbol is edited),
// the stage border and the grid, written straight into a 32-bit canvas or
// painted into a canvas of another depth; and the fixed frame areas beside
// the scroll bars and rulers.

#include "platform/Types.h"
#include "stage/StageViewport.h"
#include "stage/surface/PixelCanvas.h"

#include <QRegion>

class QPainter;

struct CBackgroundLook
{
    CStageViewport viewport;
    bool symbol = false;
    QSize movie{400, 300};
    COLORREF background = 0xFFFFFF;
    bool showBorder = false;
    COLORREF borderColor = 0;
    bool gridShown = false;
    COLORREF gridColor = 0;
    int gridSpacingX = 0, gridSpacingY = 0;
    uint8_t gridSnapMode = 0;

    bool operator==(const CBackgroundLook&) const = default;
};

// The grid in client pixels as the painters leave it, for snapping, with
// the snap mode it was painted under.
struct CGridState
{
    bool shown = false;
    uint8_t snapMode = 0;
    int stepX = 24, stepY = 24;
    int firstX = 0, firstY = 0;
};

constexpr uint8_t PasteboardGrey = 0xD2;
constexpr COLORREF ViewFrameGrey = 0xF4F4F4;
constexpr COLORREF ViewFrameLine = RGB(0x53, 0x86, 0x8B);

// The whole client area of a 32-bit canvas, or only the pixels inside the
// area, as the whole drawing leaves them.
CGridState DrawGridPixels(const CPixelCanvas& canvas, const CBackgroundLook& look);
CGridState DrawGridPixels(const CPixelCanvas& canvas, const CBackgroundLook& look, const QRect& area);
// The same through a painter, for canvases of other depths.
CGridState DrawGridGdi(QPainter& dc, QSize client, const CBackgroundLook& look);
void DrawViewFrame(QPainter& dc, QSize client, int rulerWidth);
// Where DrawViewFrame draws.
QRegion ViewFrameArea(QSize client, int rulerWidth);
