#pragma once

// The rulers along the top and left edges of the stage, with ticks and
// labels in stage units for the viewport's zoom.

#include "stage/StageViewport.h"

#include <QRect>

#include <vector>

class QPainter;

struct CRulerSteps
{
    int step = 100;
    int stepPixels = 100;
};

// Which rulers to draw: the top one (along x), the left one (along y), or
// both with the box between the scroll bars.
enum class CRulerBands
{
    Both,
    Top,
    Left,
};

// Nothing when the ruler width is 0; without a viewport: zoom 1 at 0. One
// band is drawn inside its own area only (RulerAreas' first or second
// rectangle), pixel for pixel as both draw it there.
CRulerSteps DrawRulers(QPainter& dc, QSize client, int rulerWidth, const CStageViewport* viewport,
                       CRulerBands bands = CRulerBands::Both);
// The box between the scroll bars that the rulers fill too.
inline QRect RulerCornerBox(QSize client)
{
    return QRect(client.width() - 18, client.height() - 18, 18, 18);
}
// Every pixel DrawRulers sets, and only those: the top band, the left band
// and the box.
std::vector<QRect> RulerAreas(QSize client, int rulerWidth);
