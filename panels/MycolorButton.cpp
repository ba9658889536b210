#include "panels/MycolorButton.h"

#include "panels/PanelDrawing.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

constexpr COLORREF kSwatchLight = 0xFFFFFF;
constexpr COLORREF kSwatchShadow = 0x99A8AC;

} // namespace

CMycolorButton::CMycolorButton(QWidget* parent) : QPushButton(parent)
{
    setMinimumSize(m_swatchSize + QSize(2, 2));
}

void CMycolorButton::SetColor(COLORREF color)
{
    m_color = color;
    update();
}

void CMycolorButton::SetSwatchGeometry(QPoint origin, QPoint offset, QSize size)
{
    m_origin = origin;
    m_offset = offset;
    m_swatchSize = size;
    update();
}

QRect CMycolorButton::SwatchRect() const
{
    return QRect(m_origin + m_offset, m_swatchSize);
}

void CMycolorButton::paintEvent(QPaintEvent*)
{
    // The button face first, into an image, so that the marker's background
    // can take the face colour from it; at device pixels.
    const qreal ratio = devicePixelRatioF();
    QImage face((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(ratio);
    face.fill(palette().color(QPalette::Button));
    QPainter painter(&face);
    QStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);

    const QPoint sample = (QPointF(m_origin.x() - 1, m_origin.y() + 1) * ratio).toPoint();
    const QColor faceColor = face.rect().contains(sample) ? face.pixelColor(sample) : palette().color(QPalette::Button);

    const QRect swatch = SwatchRect();
    const int l = swatch.left();
    const int t = swatch.top();
    const int r = l + swatch.width();
    const int b = t + swatch.height();
    Draw3dRect(painter, swatch, kSwatchLight, kSwatchShadow);
    painter.fillRect(QRect(l + 3, t + 3, swatch.width() - 6, swatch.height() - 6), ColorRefToQColor(m_color));
    Draw3dRect(painter, QRect(l + 2, t + 2, swatch.width() - 4, swatch.height() - 4), kSwatchShadow, kSwatchLight);

    // The drop-down marker: a black triangle of 5, 3 and 1 pixels on a patch
    // of the face colour, with a white edge at its left and top.
    painter.fillRect(QRect(r - 9, b - 7, 8, 6), faceColor);
    painter.fillRect(QRect(r - 7, b - 5, 5, 1), Qt::black);
    painter.fillRect(QRect(r - 6, b - 4, 3, 1), Qt::black);
    painter.fillRect(QRect(r - 5, b - 3, 1, 1), Qt::black);
    painter.fillRect(QRect(r - 9, b - 7, 1, 5), Qt::white);
    painter.fillRect(QRect(r - 9, b - 7, 7, 1), Qt::white);
    painter.end();

    QPainter(this).drawImage(0, 0, face);
}
