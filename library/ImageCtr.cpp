/*
 * Paints one picture, centred and shrunk if needed, over a background colour. The setters store
 * their values and repaint at once, and paintEvent asks ImageRect where the picture goes.
 */
#include "library/ImageCtr.h"

#include "model/geometry/DrawColor.h"

#include <QPainter>

#include <algorithm>

CImageCtr::CImageCtr(QWidget* parent) : QWidget(parent)
{
}

void CImageCtr::SetImage(const QImage& image, COLORREF color)
{
    m_image = image;
    m_backColor = color;
    repaint();
}

void CImageCtr::SetBackColor(COLORREF color)
{
    m_backColor = color;
    repaint();
}

QRect CImageCtr::ImageRect(QSize image, QSize area)
{
    const int w = image.width(), h = image.height();
    const int W = area.width(), H = area.height();
    if (w <= W && h <= H)
        return QRect((W - w) / 2, (H - h) / 2, w, h);
    // The side that fills the area touches both its edges.
    const float s = std::max(float(w) / float(W), float(h) / float(H));
    // A 400x300 picture in a 200x200 area has s = max(2, 1.5) = 2 and is drawn 200x150 at (0, 25).
    const int drawnW = int(float(w) / s), drawnH = int(float(h) / s);
    return QRect((W - drawnW) / 2, (H - drawnH) / 2, drawnW, drawnH);
}

void CImageCtr::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_backColor));
    // The size test also keeps ImageRect from dividing by a zero side.
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(ImageRect(m_image.size(), size()), m_image);
}
