/*
 * Holds the pixels of a window and can show another picture of the same shape without copying it.
 * Follow shares that picture in m_image and parks the surface's own pixels in m_own, so a non-null
 * m_own means following; drawing first goes through TakeBack, which copies the picture into the
 * own pixels. m_stale is the region where those may differ from the picture, or unset when
 * unknown, and lets CatchUp copy only that. m_unshown gathers what Show has yet to put on the
 * widget.
 */
#include "stage/surface/WindowSurface.h"

#include "model/geometry/DrawColor.h"
#include "platform/ui/PaintBands.h"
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
    // Left unrounded: at ratio 1.5, x = 3 becomes 4.5. Callers that copy rows round it with
    // toRect.
    return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
}

long long PixelCount(const QRegion& region)
{
    long long pixels = 0;
    // The rectangles of a region never overlap, so the sum counts no pixel twice.
    for (const QRect& r : region)
        pixels += (long long)r.width() * r.height();
    return pixels;
}

} // namespace

bool CWindowSurface::Resize(QSize client, qreal devicePixelRatio)
{
    // At least 1 x 1, so the image is never null: 101 x 0 at ratio 1.5 gives 152 x 2.
    const QSize pixels = (QSizeF(client.expandedTo(QSize(1, 1))) * devicePixelRatio).toSize();
    if (m_image.size() == pixels && m_image.devicePixelRatio() == devicePixelRatio)
        return false;
    m_own = QImage();
    m_image = QImage(pixels, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(devicePixelRatio);
    // White until first read: most surfaces follow the stage's picture at
    // once, and pixels never written cost no memory.
    m_blank = true;
    m_stale.reset();
    m_unshown = Rect();
    return true;
}

void CWindowSurface::TakeBack()
{
    if (m_own.isNull())
        return;
    // Must come before ShowOwn, which lets go of the followed picture.
    CopyPixels(m_own, m_image, m_own.rect());
    ShowOwn();
    // The own pixels now hold the picture; were m_blank still set, Shown would paint them white.
    m_blank = false;
    m_stale = QRegion();
}

void CWindowSurface::ShowOwn()
{
    m_image.swap(m_own);
    m_own = QImage();
}

// The caller may draw anywhere, so the difference from the picture becomes unknown and everything
// counts as unshown. Overlay keeps both exact, provided the caller stays inside its bounds.
QImage& CWindowSurface::Image()
{
    TakeBack();
    m_stale.reset();
    m_unshown = Rect();
    return Shown();
}

QImage& CWindowSurface::Overlay(const QRegion& bounds)
{
    TakeBack();
    const QRegion drawn = bounds & Rect();
    if (m_stale)
        *m_stale += drawn;
    m_unshown += drawn;
    return Shown();
}

bool CWindowSurface::ShowsBlank() const
{
    // m_blank speaks of the own pixels only, so it does not count while a picture is followed.
    return m_blank && m_own.isNull();
}

QImage& CWindowSurface::Shown() const
{
    if (ShowsBlank()) {
        m_image.fill(Qt::white);
        m_blank = false;
    }
    return m_image;
}

bool CWindowSurface::Shares(const QImage& picture) const
{
    // Images that share data have the same address. constBits is needed, as bits would detach and
    // copy the image.
    return !m_own.isNull() && m_image.constBits() == picture.constBits();
}

QRect CWindowSurface::Rect() const
{
    return LogicalRect(m_image);
}

QRgb CWindowSurface::PixelAt(QPoint client) const
{
    const QImage& image = Shown();
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(int(client.x() * ratio), int(client.y() * ratio));
}

QImage CWindowSurface::Copy(const QRect& client) const
{
    return Shown().copy(DevicePixels(client, m_image.devicePixelRatio()).toRect());
}

void CWindowSurface::Blit(const QImage& picture, const QRect& rect)
{
    // The followed picture is shown as it stands.
    if (Shares(picture))
        return;
    TakeBack();
    QImage& image = Shown();
    const QRect r = rect & LogicalRect(image) & LogicalRect(picture);
    if (r.isEmpty())
        return;
    m_unshown += r;
    if (picture.format() != image.format() || picture.devicePixelRatio() != image.devicePixelRatio()) {
        // Converted or scaled pixels need not equal the picture's, so the difference is unknown
        // from here on.
        m_stale.reset();
        QPainter painter(&image);
        painter.drawImage(QRectF(r), picture, DevicePixels(r, picture.devicePixelRatio()));
        return;
    }
    if (m_stale)
        *m_stale -= r;
    CopyPixels(image, picture, DevicePixels(r, image.devicePixelRatio()).toRect());
}

bool CWindowSurface::CanFollow(const QImage& picture) const
{
    // TakeBack copies plain rows between the two images, which needs equal size, format and ratio.
    // Follow does not test this itself.
    return picture.size() == m_image.size() && picture.format() == m_image.format()
        && picture.devicePixelRatio() == m_image.devicePixelRatio() && !m_image.paintingActive();
}

void CWindowSurface::Follow(const QImage& picture)
{
    // When already following, m_own holds the own pixels and must not be swapped for the old
    // picture.
    if (m_own.isNull())
        m_own.swap(m_image);
    m_image = picture;
    m_unshown = Rect();
}

// Records where the picture changes and stops sharing it. While it is shared, a write to the
// picture would make Qt copy all of it first.
void CWindowSurface::Release(const QImage& picture, const QRegion& changed)
{
    if (m_stale)
        *m_stale += changed;
    if (Shares(picture)) {
        ShowOwn();
        m_unshown = Rect();
    }
}

// Shows the own pixels after copying only the stale parts from the picture. False means nothing
// was touched and the caller needs another way.
bool CWindowSurface::CatchUp(const QImage& picture)
{
    const QImage& own = m_own.isNull() ? m_image : m_own;
    if (!m_stale || m_blank || own.size() != picture.size() || own.format() != picture.format()
        || own.devicePixelRatio() != picture.devicePixelRatio() || own.paintingActive())
        return false;
    const QRegion stale = *m_stale & Rect();
    const QRect whole = Rect();
    // Following costs no copy; drawing over it later, one whole copy.
    if (PixelCount(stale) * 2 > (long long)whole.width() * whole.height())
        return false;
    // The copies below write to m_image, which must be the own pixels by then.
    if (!m_own.isNull())
        ShowOwn();
    for (const QRect& r : stale)
        CopyPixels(m_image, picture, DevicePixels(r, picture.devicePixelRatio()).toRect());
    // An empty region means known to be equal; reset would mean unknown.
    m_stale = QRegion();
    m_unshown += stale;
    return true;
}

void CWindowSurface::Show(QWidget& widget, const QRegion& exposed)
{
    m_unshown -= exposed;
    QPainter painter(&widget);
    // Shown white without writing the pixels: a first paint before the
    // stage is fitted shows the blank surface, and the next one the picture.
    if (ShowsBlank()) {
        for (const QRect& r : exposed)
            painter.fillRect(r, Qt::white);
        return;
    }
    const qreal ratio = m_image.devicePixelRatio();
    for (const QRect& r : exposed)
        ForEachUnthreadedBand(r, painter.deviceTransform(), [&](const QRect& band) {
            // The target is in client pixels, the source in image pixels: at ratio 2 a band 50
            // wide at x = 10 reads 100 from x = 20.
            painter.drawImage(QRectF(band), m_image, DevicePixels(band, ratio));
        });
}

// The image must outlive this painter. While it is open on a surface's own image, CanFollow and
// CatchUp refuse.
CSurfaceDC::CSurfaceDC(QImage& image) : QPainter(&image), m_image(image)
{
    setRenderHint(QPainter::Antialiasing, false);
}

void CSurfaceDC::SetXor(bool on)
{
    // Drawing the same thing twice in this mode restores the old pixels.
    setCompositionMode(on ? QPainter::RasterOp_SourceXorDestination : QPainter::CompositionMode_SourceOver);
}

void CSurfaceDC::Line(int x0, int y0, int x1, int y1, COLORREF color, Qt::PenStyle style)
{
    // Width 0 is Qt's cosmetic pen, one device pixel wide at any ratio.
    setPen(QPen(ToQColor(color), 0, style));
    drawLine(x0, y0, x1, y1);
}
