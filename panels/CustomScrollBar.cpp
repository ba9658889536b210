#include "panels/CustomScrollBar.h"

#include "platform/ui/PaintBands.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// The bar's style, drawing a tall bar in strips, each on an image of its own
// rows: the raster engine hands a fill of more than a few dozen rows to its
// thread pool and sleeps until the pool is done, which cost several times
// drawing the bar (a millisecond for the stage's two bars, a tenth of a
// stage repaint, at every zoom). The style fills the whole bar opaque before
// it draws over it, so the strips show the pixels it draws in place. A bar
// drawn whole is drawn within a clip of its own rectangle, which keeps the
// raster engine to its cheaper fills.
class CClippedBarStyle : public QProxyStyle
{
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control != CC_ScrollBar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect& bar = option->rect;
        const QTransform toDevice = painter->deviceTransform();
        ForEachUnthreadedBand(bar, toDevice, [&](const QRect& band) {
            if (band == bar) {
                painter->save();
                painter->setClipRect(bar, Qt::IntersectClip);
                QProxyStyle::drawComplexControl(control, option, painter, widget);
                painter->restore();
                return;
            }
            // A slider's move repaints only where it was and where it is.
            const QPaintEngine* engine = painter->paintEngine();
            const QRegion shown = engine ? engine->systemClip() : QRegion();
            if (!shown.isEmpty() && !shown.intersects(toDevice.mapRect(band)))
                return;
            const qreal ratio = toDevice.m22();
            QImage strip((QSizeF(band.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            strip.setDevicePixelRatio(ratio);
            strip.fill(Qt::transparent);
            {
                QPainter dc(&strip);
                dc.setRenderHints(painter->renderHints());
                dc.setLayoutDirection(painter->layoutDirection());
                dc.setFont(painter->font());
                dc.setPen(painter->pen());
                dc.setBrush(painter->brush());
                dc.translate(-band.topLeft());
                QProxyStyle::drawComplexControl(control, option, &dc, widget);
            }
            painter->drawImage(band.topLeft(), strip);
        });
    }
};

} // namespace

CCustomScrollBar::CCustomScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setMouseTracking(true);
    auto* style = new CClippedBarStyle;
    style->setParent(this);
    setStyle(style);
}

void CCustomScrollBar::TakeCursor()
{
    setCursor(Qt::ArrowCursor);
    emit stageCursorRequested(kScrollBarCursor);
}

void CCustomScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    TakeCursor();
    QScrollBar::mouseMoveEvent(event);
}

void CCustomScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        TakeCursor();
    QScrollBar::mousePressEvent(event);
}

void CCustomScrollBar::sliderChange(SliderChange change)
{
    // A move of the slider changes only the pixels where it was and where it
    // is: the stage's scroll steps would otherwise paint the whole bar each
    // time. At either end of the range a style may show the arrows
    // differently, so the whole bar is painted there.
    const int from = m_sliderShownAt;
    m_sliderShownAt = sliderPosition();
    const auto atEnd = [this](int position) { return position <= minimum() || position >= maximum(); };
    if (change != SliderValueChange || atEnd(from) || atEnd(m_sliderShownAt)) {
        QScrollBar::sliderChange(change);
        return;
    }
    if (from != m_sliderShownAt)
        update(SliderAreaAt(from) | SliderAreaAt(m_sliderShownAt));
}

QRect CCustomScrollBar::SliderAreaAt(int position) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = position;
    option.sliderValue = position;
    // A style may draw the slider's frame a little past its rectangle.
    const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const int margin = orientation() == Qt::Horizontal ? height() : width();
    return slider.adjusted(-margin, -margin, margin, margin);
}
