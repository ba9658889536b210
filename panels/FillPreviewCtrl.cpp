/*
 * Paints a fill preview whose pixels are computed in memory, then draws the two visible lines of
 * its frame. A resize or a changed set of stops rebuilds the two stored ramps, and painting hands
 * them to RenderPreview with the mode, colour and alpha. The stored ramps fit the picture in
 * logical pixels; a scaled screen gets temporary ones at device size. Stops are held sorted,
 * because BuildRamp relies on that order.
 */
#include "panels/FillPreviewCtrl.h"

#include "panels/PanelDrawing.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

constexpr QRgb kFrameLight = 0xEDEDED;

// Only a depth of exactly 16 selects the 16-bit layout; other depths, and having no screen at all,
// give 32.
PixelDepth ScreenDepth(const QWidget* widget)
{
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen && screen->depth() == 16 ? PixelDepth::Bits16 : PixelDepth::Bits32;
}

} // namespace

CFillPreviewCtrl::CFillPreviewCtrl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CFillPreviewCtrl::ResetLayout()
{
    // The frame takes two pixels each way, so a 122 x 20 client gives a 120 x 18 picture; the
    // clamp keeps a tiny client from giving a negative size.
    m_pictureSize = QSize(std::max(width() - 2, 0), std::max(height() - 2, 0));
    // The ramps follow the picture, whatever size it had before.
    RebuildRamps();
}

void CFillPreviewCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResetLayout();
}

void CFillPreviewCtrl::SetGradientStops(const MixerStops& stops)
{
    MixerStops sorted = SortStops(stops);
    if (sorted == m_stops)
        return;
    m_stops = std::move(sorted);
    RebuildRamps();
}

void CFillPreviewCtrl::RebuildRamps()
{
    m_linear = BuildRamp(m_stops, m_pictureSize.width());
    m_radial = BuildRamp(m_stops, RadialRampLength(m_pictureSize.width(), m_pictureSize.height()));
}

QImage CFillPreviewCtrl::RenderPicture(qreal devicePixelRatio) const
{
    // At a ratio of 1.5 a 120 x 18 picture renders at 180 x 27; the minimum of 1 turns an empty
    // picture into a single pixel.
    const int w = std::max(1, qRound(m_pictureSize.width() * devicePixelRatio));
    const int h = std::max(1, qRound(m_pictureSize.height() * devicePixelRatio));
    const PixelDepth depth = ScreenDepth(this);
    // At other than one device pixel per pixel the ramps are built for the
    // device's width.
    const bool own = w != m_pictureSize.width() || h != m_pictureSize.height();
    const CColorRamp linear = own ? BuildRamp(m_stops, w) : CColorRamp{};
    const CColorRamp radial = own ? BuildRamp(m_stops, RadialRampLength(w, h)) : CColorRamp{};
    CPreviewFill fill;
    fill.mode = m_mode;
    fill.color = m_color;
    fill.alpha = m_alpha;
    fill.linear = own ? &linear : &m_linear;
    fill.radial = own ? &radial : &m_radial;
    const std::vector<uint8_t> pixels = RenderPreview(fill, BuildPreviewBackground(w, h, depth), w, h, depth);
    const int bytes = BytesPerPixel(depth);
    QImage image(pixels.data(), w, h, w * bytes,
                 depth == PixelDepth::Bits32 ? QImage::Format_RGB32 : QImage::Format_RGB16);
    // QImage only wraps the vector's memory, which is freed on return, so a deep copy has to leave
    // the function.
    QImage copy = image.copy();
    copy.setDevicePixelRatio(devicePixelRatio);
    return copy;
}

void CFillPreviewCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), RenderPicture(devicePixelRatioF()));
    // The control paints opaquely: what the frame's thin lines leave of the
    // border shows the pane behind.
    const int w = m_pictureSize.width(), h = m_pictureSize.height();
    painter.fillRect(QRect(w, 0, width() - w, height()), palette().window());
    painter.fillRect(QRect(0, h, w, height() - h), palette().window());
    // The frame's top and left lines fall outside the client area.
    painter.setPen(Hairline(QColor(kFrameLight)));
    painter.drawLine(0, m_pictureSize.height(), m_pictureSize.width(), m_pictureSize.height());
    painter.drawLine(m_pictureSize.width(), 0, m_pictureSize.width(), m_pictureSize.height());
}
