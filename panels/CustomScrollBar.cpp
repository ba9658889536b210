#include "panels/CustomScrollBar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

CCustomScrollBar::CCustomScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setMouseTracking(true);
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
