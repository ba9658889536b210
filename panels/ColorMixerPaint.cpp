// The colour mixer's own drawing: the two wells with their swatches, the
// hue strip with its pointer, and the stop markers under the gradient bar;
// pictures at device pixels, thin lines one device pixel wide.

#include "panels/ColorMixer.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/FillStyle.h"
#include "model/movie/MovieModel.h"
#include "panels/ColorMixerLayout.h"
#include "panels/FillPreviewCtrl.h"
#include "panels/HuePictures.h"
#include "panels/PanelDrawing.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr QColor kShadow(0x99, 0xA8, 0xAC);
constexpr QColor kLight(0xED, 0xED, 0xED);
using namespace MixerLayout;

// A COLORREF keeps red in its low byte and has no alpha, so the channels are taken apart one by
// one and the QColor comes out opaque.
QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Draws the top and left edges in the first colour, the bottom and right edges in the second. Dark
// first makes the frame look sunken; PaintWell passes white first for the outside of a swatch,
// which makes it look raised. The second pair goes last and so owns the bottom left and top right
// corners, which both pairs touch.
void SunkenFrame(QPainter& painter, const QRect& r, const QColor& dark, const QColor& light)
{
    painter.setPen(Hairline(dark));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(Hairline(light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

// White crossed by a red line: no stroke, no fill.
void CrossedBox(QPainter& painter, const QRect& box)
{
    painter.fillRect(box, Qt::white);
    painter.setPen(QPen(QColor(Qt::red), 2));
    painter.drawLine(box.bottomLeft(), box.topRight());
}

} // namespace

// The square gets its frame alone here; its picture is the one the mouse code hands to m_field.
// Both wells are painted whatever the three flags say.
void CShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_showSquare)
        SunkenFrame(painter, QRect(7, 99, 89, 89), kShadow, Qt::white);
    if (m_showHue)
        PaintHueStrip(painter);
    if (m_showBar)
        PaintMarkers(painter);
    PaintWell(painter, true);
    PaintWell(painter, false);
}

// Works from the outside in: the well's ground, the icon, the raised swatch, its content, the
// sunken inner frame, the drop-down mark. For the stroke well the swatch is 21 x 18 at (33, 12),
// which leaves a content box of 15 x 12 at (36, 15).
void CShape::PaintWell(QPainter& painter, bool line)
{
    const QRect well = line ? kStrokeWell : kFillWell;
    // Of the two calls in a paint, just the one for the edited well matches, so a single well
    // stands out.
    if (line == m_editsLine) {
        painter.fillRect(well, Qt::white);
        SunkenFrame(painter, well, kShadow, kLight);
    }
    // A small pen or bucket.
    painter.setPen(Hairline(QColor(0x80, 0x80, 0x80)));
    const QPoint icon = well.topLeft() + QPoint(7, 7);
    if (line) {
        painter.drawLine(icon + QPoint(2, 11), icon + QPoint(12, 1));
        painter.drawLine(icon + QPoint(3, 12), icon + QPoint(13, 2));
    } else {
        painter.drawRect(QRect(icon + QPoint(2, 3), QSize(8, 8)));
        painter.drawLine(icon + QPoint(10, 5), icon + QPoint(12, 9));
    }
    const QRect swatch = SwatchOf(well);
    SunkenFrame(painter, swatch, Qt::white, kShadow);
    const QRect box = swatch.adjusted(3, 3, -3, -3);
    PaintSwatchContent(painter, line, box);
    // Drawn after the content because the two pixel wide red line of CrossedBox can spill past the
    // box; the frame, one pixel outside the box, covers that.
    SunkenFrame(painter, swatch.adjusted(2, 2, -2, -2), kShadow, Qt::white);
    // The drop-down mark at the lower right.
    const QPoint corner = swatch.bottomRight() + QPoint(-8, -6);
    // The ground of the mark hides the swatch's corner first. The three rows then run 5, 3 and 1
    // pixels wide and form a triangle that points down.
    painter.fillRect(QRect(corner, QSize(8, 6)), palette().window());
    painter.setPen(Qt::black);
    for (int row = 0; row < 3; ++row)
        painter.drawLine(corner + QPoint(1 + row, 1 + row), corner + QPoint(5 - row, 1 + row));
}

// The stroke is a plain colour or the crossed box; the fill is drawn by its type. With an empty
// ramp, or no bitmap to show, nothing is drawn and the ground of the well shows through.
void CShape::PaintSwatchContent(QPainter& painter, bool line, const QRect& box)
{
    if (line) {
        if (m_lineOn)
            painter.fillRect(box, ToQColor(m_lineColor));
        else
            CrossedBox(painter, box);
        return;
    }
    // The big preview holds the fill's stops whichever well it shows.
    const CColorRamp& linear = m_bigPreview->GetLinearRamp();
    const CColorRamp& radial = m_bigPreview->GetRadialRamp();
    const double w = box.width(), h = box.height();
    switch (m_fillType) {
    case CFillStyle::Solid:
        painter.fillRect(box, ToQColor(m_fillColor));
        break;
    case CFillStyle::LinearGradient:
        // Besides leaving the box empty, the test keeps the lookup below from asking for entry -1.
        if (linear.Count() > 0)
            painter.drawImage(box.topLeft(),
                              PictureAtDevicePixels(box.size(), devicePixelRatioF(), [&linear, w](double x, double) {
                                  // Scales the position in the box to the ramp: with 100 entries
                                  // and a box 15 wide, x = 7.5 takes entry 50. The upper limit
                                  // holds the index inside the ramp at the right edge.
                                  const int entry = std::min(static_cast<int>(x * linear.Count() / w), linear.Count() - 1);
                                  return ToQColor(linear.colors[entry]).rgb();
                              }));
        break;
    case CFillStyle::RadialGradient:
        // A quarter of the circle, centred on the box's lower right pixel.
        if (radial.Count() > 0)
            painter.drawImage(box.topLeft(),
                              PictureAtDevicePixels(box.size(), devicePixelRatioF(), [&radial, w, h](double x, double y) {
                                  // Distances are measured in ramp entries from the lower right
                                  // pixel, each axis scaled by its own side, so the rings stretch
                                  // with the box. With 100 entries in a 15 x 12 box, the top left
                                  // corner gives dx 93.3 and dy 91.7, a distance of 130, which is
                                  // cut to 99 and then scaled by 80 / 100 to entry 79. The last
                                  // fifth of the ramp is thus not shown.
                                  const double dx = std::max(0.0, w - 1 - x) * radial.Count() / w;
                                  const double dy = std::max(0.0, h - 1 - y) * radial.Count() / h;
                                  const int entry =
                                      std::min(radial.Count() - 1, static_cast<int>(std::hypot(dx, dy))) * 80 / 100;
                                  return ToQColor(radial.colors[entry]).rgb();
                              }));
        break;
    case CFillStyle::Bitmap: {
        const CMovieModel* movie = GetCurrentMovie();
        const CBitmapItem* bitmap =
            movie && m_bitmapSelection >= 0 ? movie->FindBitmap(movie->GetBitmapIdAt(m_bitmapSelection)) : nullptr;
        if (bitmap && !bitmap->GetImage().isNull()) {
            // White goes under the picture for bitmaps with transparent pixels. The picture is
            // stretched to the box without keeping its proportions.
            painter.fillRect(box, Qt::white);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(box, bitmap->GetImage());
        }
        break;
    }
    default:
        CrossedBox(painter, box);
        break;
    }
}

void CShape::PaintHueStrip(QPainter& painter)
{
    // Each device row blends the hues of the client rows it lies between.
    const HueTable& hues = m_hues->GetHueTable();
    painter.drawImage(QPoint(kHueLeft, kHueTop),
                      PictureAtDevicePixels(QSize(18, kHueCount), devicePixelRatioF(), [&hues](double, double y) {
                          const int row = static_cast<int>(y);
                          // The last row has no row below it and blends with itself, which keeps
                          // the index inside the table.
                          const int next = std::min(row + 1, kHueCount - 1);
                          const double f = y - row;
                          // With f = 0.25, channel values of 100 and 200 blend to 125.
                          const auto blend = [f](int a, int b) { return qRound(a + (b - a) * f); };
                          return qRgb(blend(GetRValue(hues[row]), GetRValue(hues[next])),
                                      blend(GetGValue(hues[row]), GetGValue(hues[next])),
                                      blend(GetBValue(hues[row]), GetBValue(hues[next])));
                      }));
    SunkenFrame(painter, QRect(98, 99, 20, 89), kShadow, QColor(0xFD, 0xFF, 0xFF));
    painter.setPen(Qt::black);
    const int y = kHueTop + m_hueRow;
    // Five columns that grow from 1 to 9 pixels in height, so the tip touches the strip's side at
    // the chosen row.
    for (int e = 0; e < 5; ++e)
        painter.drawLine(kHuePointerLeft + e, y - e, kHuePointerLeft + e, y + e);
}

// Stops are drawn in list order, so where two markers overlap the later one lies on top. The
// selected stop is told apart by its filled roof.
void CShape::PaintMarkers(QPainter& painter)
{
    const MixerStops& stops = m_stops.GetStops();
    for (int i = 0; i < static_cast<int>(stops.size()); ++i) {
        const int x = MarkerX(stops[i].ratio);
        QPolygon house;
        house << QPoint(x, kMarkerTop) << QPoint(x + 4, 85) << QPoint(x + 4, kMarkerBottom)
              << QPoint(x - 4, kMarkerBottom) << QPoint(x - 4, 85);
        painter.setPen(Hairline(Qt::black));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(house);
        painter.drawLine(x - 4, 85, x + 4, 85);
        if (i == m_stops.GetSelected()) {
            QPolygon roof;
            roof << QPoint(x, kMarkerTop) << QPoint(x + 4, 85) << QPoint(x - 4, 85);
            painter.setBrush(Qt::black);
            painter.drawPolygon(roof);
            painter.setBrush(Qt::NoBrush);
        }
        // The 7 x 7 frame fits between the house's walls at x - 4 and x + 4, and the colour fills
        // the 5 x 5 pixels inside it. The stop's alpha is not shown.
        SunkenFrame(painter, QRect(x - 3, 86, 7, 7), kShadow, kLight);
        painter.fillRect(QRect(x - 2, 87, 5, 5), ToQColor(stops[i].color));
    }
}
