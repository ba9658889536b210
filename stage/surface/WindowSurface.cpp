#include "stage/surface/WindowSurface.h"

#include "model/geometry/DrawColor.h"
#include "model/geometry/ScanRegion.h"
#include "stage/surface/PixelCopy.h"

#include <QWidget>

namespace {

// The image's extent in client pixels.
QRect LogicalRect(const QImage& image)
{
    const qreal ratio = image.devicePixelRatio();
    return QRect(0, 0, qRound(image.width() / ratio), qRound(image.height() / ratio));
}

QRectF DevicePixels(const QRect& rect, qreal ratio)
{
    return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
}

} // namespace

bool CWindowSurface::Resize(QSize client, qreal devicePixelRatio)
{
    const QSize pixels = (QSizeF(client.expandedTo(QSize(1, 1))) * devicePixelRatio).toSize();
    if (m_image.size() == pixels && m_image.devicePixelRatio() == devicePixelRatio)
        return false;
    m_image = QImage(pixels, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(devicePixelRatio);
    m_image.fill(Qt::white);
    return true;
}

QRect CWindowSurface::Rect() const
{
    return LogicalRect(m_image);
}

QRgb CWindowSurface::PixelAt(QPoint client) const
{
    const qreal ratio = m_image.devicePixelRatio();
    return m_image.pixel(int(client.x() * ratio), int(client.y() * ratio));
}

QImage CWindowSurface::Copy(const QRect& client) const
{
    return m_image.copy(DevicePixels(client, m_image.devicePixelRatio()).toRect());
}

void CWindowSurface::Blit(const QImage& picture, const QRect& rect)
{
    const QRect r = rect & LogicalRect(m_image) & LogicalRect(picture);
    if (r.isEmpty())
        return;
    if (picture.format() != m_image.format() || picture.devicePixelRatio() != m_image.devicePixelRatio()) {
        QPainter painter(&m_image);
        painter.drawImage(QRectF(r), picture, DevicePixels(r, picture.devicePixelRatio()));
        return;
    }
    CopyPixels(m_image, picture, DevicePixels(r, m_image.devicePixelRatio()).toRect());
}

void CWindowSurface::Show(QWidget& widget, const QRect& exposed) const
{
    QPainter painter(&widget);
    painter.drawImage(QRectF(exposed), m_image, DevicePixels(exposed, m_image.devicePixelRatio()));
}

CSurfaceDC::CSurfaceDC(QImage& image) : QPainter(&image), m_image(image)
{
    setRenderHint(QPainter::Antialiasing, false);
}

void CSurfaceDC::SetXor(bool on)
{
    setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
}

void CSurfaceDC::SetClip(const CScanRegion* clip)
{
    if (clip)
        setClipRegion(clip->ToQRegion());
    else
        setClipping(false);
}

void CSurfaceDC::FillSolidRect(const QRect& rect, COLORREF color)
{
    fillRect(rect, ToQColor(color));
}

void CSurfaceDC::Line(int x0, int y0, int x1, int y1, COLORREF color, Qt::PenStyle style)
{
    setPen(QPen(ToQColor(color), 0, style));
    drawLine(x0, y0, x1, y1);
}

void CSurfaceDC::FillScanRegion(const CScanRegion& region, COLORREF color)
{
    const QColor c = ToQColor(color);
    region.ForEachSpan([&](int y, int left, int right) { fillRect(QRect(left, y, right - left, 1), c); });
}
