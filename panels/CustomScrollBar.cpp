#include "panels/CustomScrollBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// The bar's style, drawing the bar within a clip of its own rectangle. The
// raster engine takes its bar fills through its thread pool when nothing
// clips them, and a bar's fills are too small for that: handing them over
// cost several times drawing them (a millisecond for the stage's two bars,
// a tenth of a stage repaint, at every zoom; a quarter of that with the clip).
// The clip cuts nothing off: the pixels are those drawn without it.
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
        painter->save();
        painter->setClipRect(option->rect, Qt::IntersectClip);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        painter->restore();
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
