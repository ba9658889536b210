#include "panels/ColorField.h"

#include "panels/PanelDrawing.h"
#include "panels/PanelStrings.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr QRgb kMarkerColor = 0xFFDCDCDC;
// Each arm runs from 2 to 6 client pixels away from the marker's point.
constexpr int kArmStart = 2;
constexpr int kArmEnd = 7;

} // namespace

CColorField::CColorField(QWidget* parent) : QWidget(parent)
{
    resize(m_pictureSize);
}

void CColorField::ResizeBuffer(const COLORREF* picture)
{
    m_pictureSize = size();
    m_picture = picture;
    m_surface = QImage(DeviceSize(), QImage::Format_RGB32);
    if (m_surface.isNull() && !m_pictureSize.isEmpty())
    {
        MessageBoxRequest request;
        request.text = LoadResString(IDS_NOT_ENOUGH_MEMORY);
        request.caption = LoadResString(IDS_ERROR_CAPTION);
        request.type = MB_OK | MB_ICONSTOP;
        request.hasOwner = true;
        ShowMessageBox(request);
        return;
    }
    Compose();
}

QSize CColorField::DeviceSize() const
{
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

QRgb CColorField::PictureColorAt(double x, double y) const
{
    // The picture's colours run straight between its pixels, so a device
    // pixel between two of them takes the blend of its four neighbours.
    const int w = m_pictureSize.width(), h = m_pictureSize.height();
    if (x >= w || y >= h)
        return 0xFFFFFFFF;
    const int left = static_cast<int>(x), top = static_cast<int>(y);
    const int right = std::min(left + 1, w - 1), bottom = std::min(top + 1, h - 1);
    const double fx = x - left, fy = y - top;
    const auto at = [this, h](int column, int row) { return m_picture[column * h + row]; };
    const COLORREF corners[4] = {at(left, top), at(right, top), at(left, bottom), at(right, bottom)};
    const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    double channels[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        channels[0] += weights[i] * GetRValue(corners[i]);
        channels[1] += weights[i] * GetGValue(corners[i]);
        channels[2] += weights[i] * GetBValue(corners[i]);
    }
    return qRgb(qRound(channels[0]), qRound(channels[1]), qRound(channels[2]));
}

QImage CColorField::PictureAtClientPixels() const
{
    // Each pixel is the picture's own: no blending to work out (the field is
    // composed at every paint). The picture is stored column by column.
    const int w = m_pictureSize.width(), h = m_pictureSize.height();
    QImage surface(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface.fill(Qt::white);
    const int columns = std::min(w, surface.width());
    for (int y = 0; y < std::min(h, surface.height()); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(surface.scanLine(y));
        for (int x = 0; x < columns; ++x) {
            const COLORREF color = m_picture[x * h + y];
            line[x] = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
        }
    }
    return surface;
}

void CColorField::PlotMarkerPixel(int x, int y, bool exclusiveOr)
{
    if (x < 0 || y < 0 || x >= m_surface.width() || y >= m_surface.height())
        return;
    QRgb* line = reinterpret_cast<QRgb*>(m_surface.scanLine(y));
    line[x] = exclusiveOr ? (line[x] ^ (kMarkerColor & 0x00FFFFFF)) : kMarkerColor;
}

void CColorField::DrawMarker(int clientX, int clientY, bool exclusiveOr)
{
    // Drawn in device pixels: the arms keep their client length, their two
    // lines are one device pixel each.
    const qreal ratio = m_surface.devicePixelRatio();
    const int x = qRound(clientX * ratio), y = qRound(clientY * ratio);
    const int w = std::min(qRound(m_pictureSize.width() * ratio), m_surface.width());
    const int h = std::min(qRound(m_pictureSize.height() * ratio), m_surface.height());
    const int armStart = qRound(kArmStart * ratio), armEnd = qRound(kArmEnd * ratio);
    // The arms' second lines sit beside them, on the other side when that
    // side is off the picture.
    const int besideRow = y - 1 >= 0 ? y - 1 : y + 1;
    const int besideColumn = x - 1 >= 0 ? x - 1 : x + 1;
    for (int step = armStart; step < armEnd; ++step)
    {
        for (int side : {-1, 1})
        {
            // The horizontal arm along row y, then the vertical one along
            // column x: "along" runs with the arm, "across" beside it.
            for (const bool horizontal : {true, false})
            {
                const int along = horizontal ? x : y;
                const int alongSize = horizontal ? w : h;
                const int beside = horizontal ? besideRow : besideColumn;
                const int besideSize = horizontal ? h : w;
                const int arm = along + side * step;
                const bool startsInside = side < 0 ? along - armStart >= 0 : along + armStart < alongSize;
                if (!startsInside || arm < 0 || arm >= alongSize)
                    continue;
                PlotMarkerPixel(horizontal ? arm : x, horizontal ? y : arm, exclusiveOr);
                if (beside < besideSize)
                    PlotMarkerPixel(horizontal ? arm : beside, horizontal ? beside : arm, exclusiveOr);
            }
        }
    }
}

void CColorField::Compose()
{
    const qreal ratio = devicePixelRatioF();
    if (m_picture && !m_pictureSize.isEmpty() && ratio == 1.0)
        m_surface = PictureAtClientPixels();
    else if (m_picture && !m_pictureSize.isEmpty())
        m_surface = PictureAtDevicePixels(size(), ratio, [this](double x, double y) { return PictureColorAt(x, y); });
    else {
        m_surface = QImage(DeviceSize(), QImage::Format_RGB32);
        if (m_surface.isNull())
            return;
        m_surface.setDevicePixelRatio(ratio);
        m_surface.fill(Qt::white);
    }
    DrawMarker(m_marker.x(), m_marker.y(), false);
}

const QImage& CColorField::GetSurface()
{
    if (m_surface.isNull() || (!m_dragging && m_surface.size() != DeviceSize()))
        Compose();
    return m_surface;
}

void CColorField::paintEvent(QPaintEvent*)
{
    // Outside a drag the surface is drawn afresh from the picture, so that an
    // owner's change of picture or marker shows with the next repaint.
    if (!m_dragging)
        Compose();
    QPainter(this).drawImage(0, 0, m_surface);
}

void CColorField::BeginMarkerDrag(int x, int y)
{
    GetSurface();
    m_dragging = true;
    m_dragPrevious = m_dragCurrent = QPoint(x, y);
    DrawMarker(x, y, true);
    update();
}

void CColorField::MoveMarker(int x, int y)
{
    m_dragPrevious = m_dragCurrent;
    m_dragCurrent = QPoint(x, y);
}

void CColorField::DrawDragMarker()
{
    if (!m_dragging)
        return;
    DrawMarker(m_dragPrevious.x(), m_dragPrevious.y(), true);
    DrawMarker(m_dragCurrent.x(), m_dragCurrent.y(), true);
    update();
}

void CColorField::EndMarkerDrag(int x, int y)
{
    if (m_dragging)
        DrawMarker(m_dragCurrent.x(), m_dragCurrent.y(), true);
    m_dragging = false;
    m_marker = QPoint(x, y);
    Compose();
    repaint();
}
