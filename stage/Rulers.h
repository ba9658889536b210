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

// Nothing when the ruler width is 0; without a viewport: zoom 1 at 0.
CRulerSteps DrawRulers(QPainter& dc, QSize client, int rulerWidth, const CStageViewport* viewport);
// The box between the scroll bars that the rulers fill too.
inline QRect RulerCornerBox(QSize client)
{
    return QRect(client.width() - 18, client.height() - 18, 18, 18);
}
// Every pixel DrawRulers sets, and only those: the two bands and the box.
std::vector<QRect> RulerAreas(QSize client, int rulerWidth);
