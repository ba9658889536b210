// The layer list's window, mouse, keys and drag; the commands are in
// LayerListCommands.cpp and the picture in LayerListPaint.cpp.

#include "timeline/LayerView.h"

#include "editing/CommandLayer.h"
#include "editing/LayerCommands.h"
#include "editing/LayerMoves.h"
#include "editing/PaneCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "platform/ui/StandardIcons.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace {

// The result is the click mode that ClickRow takes: 0 plain, 1 with Shift, 2 with Control. Shift
// is tested first, so Shift and Control together give 1.
int ClickModeOf(Qt::KeyboardModifiers keys)
{
    if (keys & Qt::ShiftModifier)
        return 1;
    return keys & Qt::ControlModifier ? 2 : 0;
}

} // namespace

CLayerView::CLayerView(QWidget* parent) : CView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt then leaves out the background, so paintEvent has to cover every pixel it is asked for,
    // which the full-size picture does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const struct
    {
        UINT id;
        UINT command;
        QStyle::StandardPixmap face;
        const char* tip;
    } buttons[] = {
        {ButtonInsertLayer, ID_MOVIE_INSERT_LAYER, QStyle::SP_FileIcon, "Insert Layer"},
        {ButtonInsertFolder, ID_LAYER_INSERT_FOLDER, QStyle::SP_DirIcon, "Insert Layer Folder"},
        {ButtonDeleteLayer, ID_LAYER_DELETE, QStyle::SP_TrashIcon, "Delete Layer"},
    };
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::number(buttons[i].id));
        button->setIcon(StandardIcon(style(), buttons[i].face));
        button->setIconSize(QSize(14, 14));
        button->setAutoRaise(true);
        button->setToolTip(QString::fromUtf8(buttons[i].tip));
        button->setFocusPolicy(Qt::NoFocus);
        const UINT command = buttons[i].command;
        connect(button, &QToolButton::clicked, this, [this, command] {
            // The button's look dates from the last UpdateButtons, so the state is asked again
            // before the command runs.
            if (IsCommandEnabled(command))
                OnCmdMsg(command, nullptr);
        });
        m_buttons[i] = button;
        m_buttonCommands[i] = command;
    }
    AddLayerCommands();
}

// With a CCmdUI, OnCmdMsg asks for a command's state; with nullptr, as the buttons call it, it
// runs the command. A command that nothing handles counts as disabled.
bool CLayerView::IsCommandEnabled(UINT id)
{
    CCmdUI ui(id);
    return OnCmdMsg(id, &ui) && ui.m_enabled;
}

void CLayerView::UpdateButtons()
{
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setEnabled(IsCommandEnabled(m_buttonCommands[i]));
}

void CLayerView::Refresh()
{
    // paintEvent sees the flag and rebuilds the picture; repaint does that at once rather than on
    // return to the event loop.
    m_pictureDirty = true;
    repaint();
}

// Fits the current timeline's layout to this window and rebuilds it, so a hit test or a paint that
// follows works on current rows. The layout belongs to the timeline; nullptr means there is no
// timeline.
CTimelineLayout* CLayerView::PrepareLayout()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    CTimelineLayout& layout = timeline->GetLayout();
    layout.SetLayerArea(0, 0, width() + 1, height() + 1);
    layout.Rebuild(timeline);
    return &layout;
}

void CLayerView::resizeEvent(QResizeEvent* event)
{
    // 17 pixels apart and 16 wide, the buttons start at x 2, 19 and 36 along the button strip.
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setGeometry(17 * i + 2, height() - ButtonStrip, 16, 16);
    m_pictureDirty = true;
    CView::resizeEvent(event);
}

// Reads the layout as it last stood, without PrepareLayout. Both ends are exclusive, and a y in
// the empty space under the last row or in the button strip is outside.
bool CLayerView::InRows(int y) const
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    const CTimelineLayout& layout = timeline->GetLayout();
    const int shown = timeline->CountRowsFromTop();
    return y > HeaderHeight && y < HeaderHeight + shown * layout.m_rowHeight && y < height() - ButtonStrip;
}

void CLayerView::mousePressEvent(QMouseEvent* event)
{
    StopStagePlayback();
    if (event->button() != Qt::LeftButton)
        return CView::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    OnLButtonDown(event->position().toPoint().x(), event->position().toPoint().y(), ClickModeOf(event->modifiers()));
}

void CLayerView::OnLButtonDown(int x, int y, int clickMode)
{
    m_clickMode = clickMode;
    CTimelineLayout* layout = PrepareLayout();
    if (!layout)
        return;
    if (y < HeaderHeight && x >= width() - HeaderIcons)
        PressHeader(x, y);
    else
        PressRow(*layout, x, y, clickMode);
    AfterClick();
}

void CLayerView::PressHeader(int x, int y)
{
    switch (ClickLayerColumn(x, y)) {
    case CLayerColumnClick::AllShownOrUnlocked:
        m_savedSelection.Restore();
        break;
    case CLayerColumnClick::AllHiddenOrLocked:
        // Saved before it is cleared, so that a later click in the header or in a row's column can
        // restore it.
        m_savedSelection.Save();
        ClearSelection();
        RedrawStage(true);
        break;
    default:
        break;
    }
}

// The hit test gives 0 for a press to ignore, a negative number for one that only reselects the
// current row, and otherwise the row's number.
void CLayerView::PressRow(CTimelineLayout& layout, int x, int y, int clickMode)
{
    bool onFolderToggle = false;
    const int row = layout.HitTestLayerRow(x, y, &onFolderToggle);
    if (row == 0)
        return;
    if (row > 0 && ClickLayerColumn(x, y) == CLayerColumnClick::Row) {
        ClearSelection();
        m_savedSelection.Restore();
        RedrawStage(true);
        return;
    }
    if (onFolderToggle) {
        // ToggleCurrentFolder works on the current layer, so the folder is made current first.
        layout.ClickRow(0, row);
        MakeFirstSelectedRowCurrent(layout, true);
        ToggleCurrentFolder();
        return;
    }
    if (row < 0) {
        if (layout.m_currentRow < 1)
            return;
        layout.SelectSingleRow(layout.m_currentRow);
        MakeFirstSelectedRowCurrent(layout, true);
        return;
    }
    if (clickMode == 0) {
        // A press on a selected row may start a drag of the whole selection, so it changes nothing
        // yet. With rows 2, 3 and 4 selected, a press on 3 and a move drag all three; released
        // without a move, OnLButtonUp makes it a plain click on 3.
        if (layout.IsRowSelected(row)) {
            m_selectOnRelease = true;
        } else {
            layout.ClickRow(0, row);
            MakeFirstSelectedRowCurrent(layout, true);
        }
        m_dragArmed = true;
        return;
    }
    if (layout.ClickRow(clickMode, row))
        layout.m_currentRow = 0;
    // Control moves the anchor to the new current row, Shift leaves it where it was.
    MakeFirstSelectedRowCurrent(layout, clickMode == 2);
}

// Brings the layout's current row and the movie's current layer into step with the first selected
// row. With nothing selected, or a row whose layer is not found, both stay as they were.
void CLayerView::MakeFirstSelectedRowCurrent(CTimelineLayout& layout, bool setAnchor)
{
    if (layout.GetSelectedRows().empty())
        return;
    const int row = layout.GetSelectedRows().front().row;
    const CLayerModel* layer = FindLayer(layout.GetRowLayerId(row));
    if (!layer)
        return;
    layout.m_currentRow = row;
    if (setAnchor)
        layout.m_anchorRow = row;
    layout.m_selectedFrame = layer->GetFrameCount();
    layout.SelectFramesOfRows();
    SetCurrentLayer(layer->m_id);
    SetSelectedFrame(layout.m_selectedFrame);
}

void CLayerView::AfterClick()
{
    Refresh();
    RedrawTimeline();
    SetActionContext(ActionContextKind::LayerList);
}

void CLayerView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragArmed && (event->buttons() & Qt::LeftButton))
        OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void CLayerView::OnMouseMove(int, int y)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    const CTimelineLayout& layout = timeline->GetLayout();
    const std::vector<int>& shown = layout.GetShownRows();
    if (shown.empty())
        return;
    m_dragging = true;
    // A pointer above the rows aims at the first shown row, one below them at the last.
    y = std::max(y, HeaderHeight);
    int row = layout.RowFromY(y);
    if (row < 1)
        row = shown.front();
    else if (!layout.IsRowShown(row))
        row = shown.back();
    int top = 0, bottom = 0;
    layout.GetRowSpan(row, &top, &bottom);
    // The nearer edge wins: for a row from 40 to 57, y 48 is 8 from the top and 9 from the bottom
    // and drops above, y 49 drops below with the line at 58.
    const bool dropAbove = y - top < bottom - y;
    SetDropLine(dropAbove ? top : bottom + 1);
    ShowWhetherDropLands(*timeline, layout.GetRowLayerId(row), dropAbove);
}

void CLayerView::ShowWhetherDropLands(const CTimelineModel& timeline, int targetId, bool dropAbove)
{
    // The check copies the layer list: it runs when the target changes, not
    // on every move.
    if (targetId == m_dropTargetId && dropAbove == m_dropAbove)
        return;
    m_dropTargetId = targetId;
    m_dropAbove = dropAbove;
    // A drop that would change nothing shows as refused while it is dragged.
    if (CanDropLayers(timeline, DraggedLayerIds(timeline.GetLayout()), targetId, dropAbove))
        unsetCursor();
    else
        setCursor(Qt::ForbiddenCursor);
}

std::vector<int> CLayerView::DraggedLayerIds(const CTimelineLayout& layout) const
{
    std::vector<int> rows;
    for (const CSelectedRow& r : layout.GetSelectedRows())
        rows.push_back(r.row);
    // The selection need not be in list order: rows chosen as 5, 2, 3 give the ids of rows 2, 3,
    // 5, the order from top to bottom.
    std::sort(rows.begin(), rows.end());
    std::vector<int> ids;
    for (int row : rows)
        ids.push_back(layout.GetRowLayerId(row));
    return ids;
}

void CLayerView::SetDropLine(int y)
{
    if (y == m_dropLineY)
        return;
    // Only the two lines' strips repaint: the picture stays.
    if (m_dropLineY > 0)
        update(QRect(0, m_dropLineY - 1, width(), 2));
    m_dropLineY = y;
    if (m_dropLineY > 0)
        update(QRect(0, m_dropLineY - 1, width(), 2));
}

void CLayerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint().x(), event->position().toPoint().y());
}

void CLayerView::OnLButtonUp(int x, int y)
{
    m_dragArmed = false;
    // Copied out because EndDrag clears both. m_dropAbove is left as it is, and DropDraggedLayers
    // still reads it.
    const bool dragged = m_dragging;
    const int targetId = m_dropTargetId;
    EndDrag();
    CTimelineLayout* layout = PrepareLayout();
    if (!layout)
        return;
    if (!dragged && m_selectOnRelease) {
        const int row = layout->HitTestLayerRow(x, y, nullptr);
        if (row > 0) {
            layout->ClickRow(0, row);
            MakeFirstSelectedRowCurrent(*layout, true);
            AfterClick();
            RedrawStage(true);
        }
    }
    m_selectOnRelease = false;
    if (dragged)
        DropDraggedLayers(targetId);
}

void CLayerView::EndDrag()
{
    m_dragging = false;
    m_dropTargetId = -1;
    SetDropLine(0);
    unsetCursor();
}

void CLayerView::focusOutEvent(QFocusEvent* event)
{
    // The release will not come here (a menu or a window took the mouse):
    // the drag is given up and drops nothing.
    m_dragArmed = false;
    EndDrag();
    CView::focusOutEvent(event);
}

void CLayerView::DropDraggedLayers(int targetId)
{
    // OnLButtonUp calls this only after PrepareLayout has found a timeline, so there is no null
    // test.
    CTimelineModel* timeline = GetCurrentTimeline();
    const CTimelineLayout& layout = timeline->GetLayout();
    if (targetId < 0 || layout.GetSelectedRows().empty())
        return;
    const int anchorId = layout.GetRowLayerId(layout.m_anchorRow);
    if (DropSelectedLayers(DraggedLayerIds(layout), anchorId, targetId, m_dropAbove))
        SetActionContext(ActionContextKind::LayerList);
    else
        Refresh();
}

void CLayerView::OnRButtonUp(int x, int y)
{
    CTimelineLayout* layout = PrepareLayout();
    if (!layout)
        return;
    const int row = layout->HitTestLayerRow(x, y, nullptr);
    if (row < 1)
        return;
    layout->ClickRow(0, row);
    MakeFirstSelectedRowCurrent(*layout, true);
    ClearSelection();
    SetActionContext(ActionContextKind::LayerList);
    Refresh();
    RedrawTimeline();
}

void CLayerView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu acts on the row the right button chose.
    if (event->reason() == QContextMenuEvent::Mouse)
        OnRButtonUp(event->pos().x(), event->pos().y());
    // This also holds for a menu asked for by key, which chooses no row first.
    if (!InRows(event->pos().y()))
        return;
    std::unique_ptr<QMenu> menu(CreateLayerMenu());
    menu->exec(event->globalPos());
}

void CLayerView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    ClearSelection();
    const QPoint p = event->position().toPoint();
    // The press before the double click has already made the row current, so no hit test is
    // needed.
    const CLayerModel* layer = GetCurrentLayer();
    const CTimelineLayout* layout = GetTimelineLayout();
    if (!layer || !layout || !InRows(p.y()))
        return;
    const int h = layout->m_rowHeight;
    // Only the name's stretch of the row counts, clear of the folder triangle and the cells: with
    // 18 pixel rows, depth 1 and a width of 200, x from 34 to 128.
    if (p.x() > layer->m_depth * h + 15 && p.x() < width() + 1 - 4 * h)
        OnRenameLayer();
}

void CLayerView::keyPressEvent(QKeyEvent* event)
{
    StopStagePlayback();
    const int key = event->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return CView::keyPressEvent(event);
    CTimelineLayout* layout = PrepareLayout();
    // Up and Down end here even when nothing moved; the redraw follows only when OnLayerKey
    // returns true.
    if (layout && layout->OnLayerKey(key == Qt::Key_Up)) {
        if (CTimelineViewBase* view = GetCurrentTimelineView())
            view->UpdateScrollBars();
        Refresh();
        RedrawTimeline();
    }
}

void CLayerView::wheelEvent(QWheelEvent* event)
{
    // The list scrolls as the frame grid does, with it.
    if (auto* grid = dynamic_cast<QWidget*>(GetCurrentTimelineView()))
        QApplication::sendEvent(grid, event);
    // Accepted with or without a grid, so the event does not go on to the parent widget.
    event->accept();
}
