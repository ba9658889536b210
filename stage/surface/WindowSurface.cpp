#include "stage/surface/WindowSurface.h"

#include "model/geometry/DrawColor.h"
#include "model/geometry/ScanRegion.h"

#include <QWidget>

#include <cstring>

bool CWindowSurface::Resize(QSize client)
{
    if (m_image.size() == client)
        return false;
    m_image = QImage(client.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    return true;
}

void CWindowSurface::Blit(const QImage& picture, const QRect& rect)
{
    const QRect r = rect & m_image.rect() & picture.rect();
    if (r.isEmpty())
        return;
    if (picture.format() != m_image.format()) {
        QPainter painter(&m_image);
        painter.drawImage(r, picture, r);
        return;
    }
    const int bytes = picture.depth() / 8;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(m_image.scanLine(y) + r.left() * bytes, picture.constScanLine(y) + r.left() * bytes,
                    size_t(r.width()) * bytes);
}

void CWindowSurface::Show(QWidget& widget, const QRect& exposed) const
{
    QPainter painter(&widget);
    painter.drawImage(exposed, m_image, exposed);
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

COLORREF CSurfaceDC::GetPixel(int x, int y) const
{
    if (!m_image.rect().contains(x, y))
        return COLORREF(-1);
    const QRgb p = m_image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

void CSurfaceDC::SetPixel(int x, int y, COLORREF color)
{
    if (m_image.rect().contains(x, y))
        fillRect(QRect(x, y, 1, 1), ToQColor(color));
}
