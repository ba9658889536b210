/*
 * Paints the ruler bands along the top and left of the client area, with ticks and numbers that
 * follow the viewport's zoom and scroll. DrawRulers fills the bands, derives the tick spacing,
 * then runs one routine per axis, which takes its numbers from the CRulerLabels the caller passes
 * in. That object carries the font and laid-out text between drawings, so it should outlive a
 * single call. RulerAreas gives the rectangles that also serve as clips when one band is drawn
 * alone.
 */
#include "stage/Rulers.h"

#include "model/geometry/DrawColor.h"
#include "model/geometry/Truncation.h"
#include "stage/StageBackground.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// Tick index i of the first tick at or past pixel from, counted from zero.
int FirstTick(int zero, int from, int minor)
{
    // Rounding up also holds for a negative quotient: from 20 and minor 10 give index 2 (pixel 25)
    // for zero 5, and -2 (also pixel 25) for zero 45.
    return int(std::ceil(double(from - zero) / minor));
}

} // namespace

const CRulerLabels::Font& CRulerLabels::FontFor(const QPaintDevice& device)
{
    const std::pair<int, qreal> on(device.logicalDpiY(), device.devicePixelRatioF());
    if (!m_font || m_fontDevice != on) {
        Font f;
        f.font = QFont("Arial");
        f.font.setPointSizeF(7.6);
        f.ascent = QFontMetrics(f.font, &device).ascent();
        f.layoutAscent = QFontMetricsF(f.font, &device).ascent();
        m_font = f;
        m_fontDevice = on;
    }
    return *m_font;
}

const QStaticText& CRulerLabels::Label(int value, bool horizontal)
{
    // Values a long scroll passes are not kept for ever.
    constexpr size_t Kept = 512;
    // One map per direction, since a QStaticText is prepared for the painter's transform and
    // sharing it would redo the layout at each turn.
    auto& labels = m_labels[horizontal ? 0 : 1];
    // Emptying comes before the lookup, so the returned reference is good only until a later call
    // for the same direction.
    if (labels.size() >= Kept)
        labels.clear();
    const auto [at, added] = labels.try_emplace(value);
    if (added) {
        at->second.setText(QString::number(value));
        at->second.setTextFormat(Qt::PlainText);
    }
    return at->second;
}

std::vector<QRect> RulerAreas(QSize client, int r)
{
    if (r == 0)
        return {};
    // DrawRulers indexes this order: top first, left second. The left band starts at r, so the two
    // do not overlap.
    return {QRect(0, 0, client.width(), r), QRect(0, r, r, client.height() - r), RulerCornerBox(client)};
}

CRulerSteps DrawRulers(QPainter& dc, QSize client, int r, const CStageViewport* viewport, CRulerLabels& labels,
                       CRulerBands bands)
{
    CRulerSteps steps;
    if (r == 0)
        return steps;
    const int w = client.width(), h = client.height();
    dc.save();
    // Each axis draws its ticks and labels inside its own band; the bands'
    // fills and edges are clipped to the one drawn.
    if (bands != CRulerBands::Both)
        dc.setClipRect(RulerAreas(client, r)[bands == CRulerBands::Top ? 0 : 1]);
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor band = ToQColor(0xF4F4F4);
    dc.fillRect(QRect(0, 0, w, r - 1), band);
    dc.fillRect(QRect(0, 0, r - 1, h), band);
    dc.fillRect(RulerCornerBox(client), band);
    dc.setPen(ToQColor(ViewFrameLine));
    dc.drawLine(w, 0, 0, 0);
    dc.drawLine(0, 0, 0, h);
    dc.drawLine(w, r - 1, r - 1, r - 1);
    dc.drawLine(r - 1, r - 1, r - 1, h);

    const double z = viewport ? viewport->zoom : 1.0;
    steps.step = viewport ? RulerStepForZoom(z) : 100;
    steps.stepPixels = TruncToInt(z * steps.step);
    // At least 1, because FirstTick divides by it and the tick loop advances by it.
    const int minor = std::max(1, steps.stepPixels / 10);
    const int unitsPerTick = steps.step / 10;
    // At 5 units per tick the even ticks fall on tens and are drawn longer; at 10 units they get
    // no such emphasis.
    const bool longEven = unitsPerTick % 10 == 1 || unitsPerTick % 10 == 5;
    const CRulerLabels::Font& font = labels.FontFor(*dc.device());
    dc.setFont(font.font);
    const int ascent = font.ascent;
    // A label's layout stands on its top, drawText on its base line.
    const double layoutAscent = font.layoutAscent;
    auto axis = [&](bool horizontal) {
        const double stage = viewport ? (horizontal ? viewport->stageX : viewport->stageY) : 0;
        const double origin = viewport ? (horizontal ? viewport->originX : viewport->originY) : 0;
        // The pixel of value 0, which may lie off the canvas: zoom 2, stage 30 and origin 10 put
        // it at r + 40.
        const int zero = r + TruncToInt(z * (stage - origin));
        const int end = (horizontal ? w : h) - 17;
        for (int i = FirstTick(zero, r, minor);; ++i) {
            const int p = zero + i * minor;
            if (p > end)
                break;
            const bool major = i % 10 == 0;
            const int from = major ? r - 19 : (longEven && i % 2 == 0 ? r - 9 : r - 6);
            if (horizontal)
                dc.drawLine(p, from, p, r - 1);
            else
                dc.drawLine(from, p, r - 1, p);
            if (!major)
                continue;
            const QStaticText& label = labels.Label(i * unitsPerTick, horizontal);
            if (horizontal) {
                dc.drawStaticText(QPointF(p + 2, 4 + ascent - layoutAscent), label);
            } else {
                dc.save();
                // After the quarter turn text runs downwards and its ascent points right: an
                // ascent of 10 puts the base line at x 4 and the tops at 14.
                dc.translate(14 - ascent, p + 2);
                dc.rotate(90);
                dc.drawStaticText(QPointF(0, -layoutAscent), label);
                dc.restore();
            }
        }
    };
    dc.setPen(Qt::black);
    if (bands != CRulerBands::Left)
        axis(true);
    if (bands != CRulerBands::Top)
        axis(false);
    dc.restore();
    return steps;
}
