/*
 * Ties two Qt scroll bars to the viewport's origin, in both directions. Update writes the viewport
 * into the bars. A user's action on a bar goes through OnAction to the view's handler as an axis,
 * a code and a position, and Scroll turns such a step into a new origin and bar value. Layout has
 * to run first, since it creates the bars that Scroll and Wheel work on.
 */
#include "stage/StageScrollBars.h"

#include "panels/CustomScrollBar.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>

void CStageScrollBars::Layout(QWidget& view, int rulerWidth, const ScrollHandler& scroll,
                              const CursorHandler& cursor)
{
    // Bars and connections are made once, and the view owns the bars. The handlers are copied into
    // the connections, so those passed to later calls have no effect.
    if (!m_horizontal) {
        m_horizontal = new CCustomScrollBar(Qt::Horizontal, &view);
        m_vertical = new CCustomScrollBar(Qt::Vertical, &view);
        for (const bool horizontal : {true, false}) {
            CCustomScrollBar* bar = horizontal ? m_horizontal : m_vertical;
            QObject::connect(bar, &QScrollBar::actionTriggered, &view,
                             [this, horizontal, scroll](int action) { OnAction(horizontal, action, scroll); });
            // The view then holds the arrow as its shown cursor, so that the
            // tool's cursor is set again when the mouse comes back from a bar.
            QObject::connect(bar, &CCustomScrollBar::stageCursorRequested, &view,
                             [cursor](UINT id) { cursor(int(id)); });
        }
    }
    const int width = view.width(), height = view.height();
    // The bars leave the corner between them free; max keeps a length from going negative in a
    // very small view.
    m_vertical->setGeometry(width - ScrollBarThickness, rulerWidth, ScrollBarThickness,
                            std::max(0, height - ScrollBarThickness - rulerWidth));
    m_horizontal->setGeometry(rulerWidth, height - ScrollBarThickness,
                              std::max(0, width - ScrollBarThickness - rulerWidth), ScrollBarThickness);
}

void CStageScrollBars::Update(const CStageViewport& viewport, bool known, QSize client)
{
    if (!m_horizontal)
        return;
    auto apply = [](QScrollBar* bar, const CScrollState& s) {
        // Signals are held so that setting range and value from the viewport is not reported as a
        // change.
        const QSignalBlocker block(bar);
        bar->setRange(0, s.maximum);
        bar->setPageStep(s.page);
        bar->setValue(s.position);
    };
    const CStageViewport* shown = known ? &viewport : nullptr;
    apply(m_horizontal, ScrollStateFor(shown, viewport.originX, viewport.VisibleWidth(client), client.width()));
    apply(m_vertical, ScrollStateFor(shown, viewport.originY, viewport.VisibleHeight(client), client.height()));
}

QScrollBar* CStageScrollBars::Bar(bool horizontal) const
{
    return horizontal ? static_cast<QScrollBar*>(m_horizontal) : m_vertical;
}

bool CStageScrollBars::CanScroll(bool horizontal) const
{
    const QScrollBar* bar = Bar(horizontal);
    return bar && bar->maximum() - bar->minimum() >= 1;
}

void CStageScrollBars::OnAction(bool horizontal, int action, const ScrollHandler& scroll)
{
    QScrollBar* bar = Bar(horizontal);
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = LineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = PageDown; break;
    case QAbstractSlider::SliderMove: code = ThumbTrack; break;
    default: return;
    }
    // Qt sends actionTriggered with sliderPosition already moved but value still old, and applies
    // sliderPosition afterwards. The handler therefore gets the wanted position, and resetting it
    // to value drops Qt's own step.
    scroll(horizontal, code, bar->sliderPosition());
    // The bar shows the position the scroll chose.
    bar->setSliderPosition(bar->value());
}

bool CStageScrollBars::Scroll(bool horizontal, int code, int position, CStageViewport& viewport, QSize client)
{
    QScrollBar* bar = Bar(horizontal);
    double& origin = horizontal ? viewport.originX : viewport.originY;
    const double limit = horizontal ? viewport.PanLimitX(client) : viewport.PanLimitY(client);
    const CScrollResult result =
        ScrollAxis(origin, viewport.zoom, limit, code, position, bar->minimum(), bar->maximum(), bar->value());
    if (!result.moved)
        return false;
    origin = result.origin;
    const QSignalBlocker block(bar);
    bar->setValue(result.position);
    return true;
}

void CStageScrollBars::Wheel(bool horizontal, int delta, CStageViewport& viewport, QSize client)
{
    const int lines = QApplication::wheelScrollLines();
    // A delta of 240 at 3 lines gives 240 * 3 / 120 = 6 line steps; a negative line count stands
    // for pages and gives one page step whatever the delta.
    const int steps = lines < 0 ? 1 : std::abs(delta) * lines / 120;
    const int code = lines < 0 ? (delta > 0 ? PageUp : PageDown) : (delta > 0 ? LineUp : LineDown);
    for (int i = 0; i < steps; ++i)
        Scroll(horizontal, code, 0, viewport, client);
}

QRegion CStageScrollBars::Uncovered(const QRect& view) const
{
    QRegion region(view);
    // The bars are children of the view, so their geometry is in its coordinates and can be taken
    // off directly.
    for (const QScrollBar* bar : {Bar(true), Bar(false)})
        if (bar && bar->isVisible())
            region -= bar->geometry();
    return region;
}
