#pragma once

// The rulers along the top and left edges of the stage, with ticks and
// labels in stage units for the viewport's zoom.

#include "stage/StageViewport.h"

#include <QFont>
#include <QRect>
#include <QStaticText>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;

// The labels' font and layouts, kept from one drawing of the rulers to the
// next: finding the font and laying a label out cost more than drawing it.
class CRulerLabels
{
public:
    // The labels' font, with its ascents on the device (for drawn text and
    // for a layout's top).
    struct Font
    {
        QFont font;
        int ascent = 0;
        double layoutAscent = 0;
    };
    const Font& FontFor(const QPaintDevice& device);
    // The value's label, along the top ruler or turned along the left one.
    const QStaticText& Label(int value, bool horizontal);

private:
    std::optional<Font> m_font;
    std::pair<int, qreal> m_fontDevice;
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
