#pragma once

// The rulers along the top and left edges of the stage, with ticks and
// labels in stage units for the viewport's zoom.

#include "stage/StageViewport.h"

#include <QRect>
#include <QStaticText>

#include <unordered_map>
#include <vector>

class QPainter;

// The labels' layouts, kept from one drawing of the rulers to the next:
// laying a label out costs more than drawing it.
class CRulerLabels
{
public:
    // The value's label, along the top ruler or turned along the left one.
    const QStaticText& Label(int value, bool horizontal);

private:
    std::unordered_map<int, QStaticText> m_labels[2];
};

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
                       CRulerLabels& labels, CRulerBands bands = CRulerBands::Both);
// The box between the scroll bars that the rulers fill too.
inline QRect RulerCornerBox(QSize client)
{
    return QRect(client.width() - 18, client.height() - 18, 18, 18);
}
// Every pixel DrawRulers sets, and only those: the top band, the left band
// and the box.
std::vector<QRect> RulerAreas(QSize client, int rulerWidth);
