/*
 * Drives a real frame grid and layer list with synthetic mouse input. The constructor shows both
 * widgets and makes them the current views, and the destructor puts the earlier views back.
 * Clicks, drags and menu picks take a layer index, look up its layout row and turn that row into a
 * point inside the widget. A layer with no row gives the null point, which the two menu methods
 * turn into a reason text.
 */
#include "TimelineWidgets.h"

#include "CommandBench.h"

#include "support/ContextMenuPick.h"

#include "editing/CommandLayer.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "timeline/LayerView.h"
#include "timeline/TimeLineView.h"

#include <QTest>

namespace {

// The layout row that shows the scene's layer; 0 when none does.
int RowOf(int layer)
{
    const CLayerModel* record = CommandBench::Layer(layer);
    CTimelineLayout& layout = CommandBench::Scene()->GetLayout();
    // Rebuilt on each lookup, so that the row matches the scene's layers as they are now.
    layout.Rebuild(CommandBench::Scene());
    // Rows count from 1, which leaves 0 free to mean none; a null record skips the loop
    // altogether.
    for (int row = 1; record && row <= int(layout.GetRows().size()); ++row)
        if (layout.GetRowLayerId(row) == record->m_id)
            return row;
    return 0;
}

} // namespace

TimelineWidgets::TimelineWidgets()
    : m_stage(GetCurrentStageView()), m_previousGrid(GetCurrentTimelineView()),
      m_previousLayers(GetCurrentLayerView()), m_grid(std::make_unique<CTimeLineView>()),
      m_layers(std::make_unique<CLayerView>())
{
    m_grid->resize(700, 240);
    m_layers->resize(220, 240);
    m_grid->show();
    m_layers->show();
    SetCurrentViews(m_stage, m_grid.get(), m_layers.get());
    m_grid->Refresh();
    m_layers->Refresh();
}

TimelineWidgets::~TimelineWidgets()
{
    // This body runs before the unique_ptr members delete the two widgets, so the current views no
    // longer point at them by then.
    SetCurrentViews(m_stage, m_previousGrid, m_previousLayers);
}

QPoint TimelineWidgets::Cell(int layer, int frame) const
{
    const int row = RowOf(layer);
    return row ? m_grid->CellRect(row, frame).center() : QPoint();
}

QPoint TimelineWidgets::Name(int layer) const
{
    const int row = RowOf(layer);
    // Row 1 lies directly under the header, 9 pixels down: row 3 gives HeaderHeight + 2 *
    // RowHeight + 9.
    return row ? QPoint(60, CLayerView::HeaderHeight + CTimeLineView::RowHeight * (row - 1) + 9) : QPoint();
}

void TimelineWidgets::ClickCell(int layer, int frame, bool shift)
{
    QTest::mouseClick(m_grid.get(), Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier, Cell(layer, frame));
}

void TimelineWidgets::DragCell(int layer, int frame, int toFrame)
{
    // Both ends are worked out before the press, because each Cell call rebuilds the layout.
    const QPoint from = Cell(layer, frame), to = Cell(layer, toFrame);
    QTest::mousePress(m_grid.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(m_grid.get(), (from + to) / 2);
    QTest::mouseMove(m_grid.get(), to);
    QTest::mouseRelease(m_grid.get(), Qt::LeftButton, {}, to);
}

void TimelineWidgets::ClickName(int layer)
{
    QTest::mouseClick(m_layers.get(), Qt::LeftButton, {}, Name(layer));
}

std::string TimelineWidgets::CellMenu(int layer, int frame, const char* entry)
{
    const QPoint at = Cell(layer, frame);
    if (at.isNull())
        return "the layer has no row in the frame grid";
    return PickFromContextMenu(m_grid.get(), at, entry) ? std::string()
                                                       : std::string("the frame grid's menu offers no ") + entry;
}

std::string TimelineWidgets::LayerMenu(int layer, const char* entry)
{
    const QPoint at = Name(layer);
    if (at.isNull())
        return "the layer has no row in the layer list";
    return PickFromContextMenu(m_layers.get(), at, entry) ? std::string()
                                                         : std::string("the layer list's menu offers no ") + entry;
}
