/*
 * Shows the library's folders and items as a tree and runs its own drag in place of Qt's drag and
 * drop. A press notes the point, a move far enough starts the drag, a floating picture follows the
 * mouse, and the release reports the screen position through m_onDrop. While the mouse rests, a
 * timer scrolls the list at its edges or opens the folder underneath. Folders opened or closed by
 * the user are reported through a callback, which is muted while ShowFolderStates applies the
 * states stored in the model.
 */
#include "library/LibraryTreeList.h"

#include "library/LibraryTreeModel.h"

#include "panels/KindPictures.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The drag picture's point under the mouse.
constexpr QPoint kDragHotSpot(8, 8);
// Also the height of the strips at the top and bottom edge where a drag scrolls the list.
constexpr int kIconSize = 16;

} // namespace

CLibraryTreeList::CLibraryTreeList(CLibraryTreeModel* model, QWidget* parent) : QTreeView(parent), m_model(model)
{
    setModel(model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets the view take one row's height for all of them instead of measuring each.
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->resizeSection(CLibraryTreeModel::SymbolColumn, 150);
    for (int column = CLibraryTreeModel::TypeColumn; column < CLibraryTreeModel::ColumnCount; ++column)
        header()->resizeSection(column, 100);
    auto toggled = [this](const QModelIndex& index, bool closed) {
        const CLibraryTreeNode* node = m_model->GetNode(index);
        // Opening folders from the stored states raises the same signals as a click; the flag
        // keeps those from being reported as the user's changes.
        if (!m_showingStates && node && m_onFolderToggled)
            m_onFolderToggled(node->key, closed);
    };
    connect(this, &QTreeView::expanded, this, [toggled](const QModelIndex& index) { toggled(index, false); });
    connect(this, &QTreeView::collapsed, this, [toggled](const QModelIndex& index) { toggled(index, true); });
    // The timer repeats, so the list goes on scrolling while the mouse rests at an edge.
    m_hoverTimer.setInterval(kDragHoverMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CLibraryTreeList::OnDragHover);
}

// Defined here, where QLabel is a complete type, as deleting the drag picture requires.
CLibraryTreeList::~CLibraryTreeList() = default;

void CLibraryTreeList::ShowFolderStates()
{
    m_showingStates = true;
    std::vector<const CLibraryTreeNode*> pending;
    for (int row = 0; row < m_model->rowCount(); ++row)
        pending.push_back(m_model->GetNode(m_model->index(row, 0)));
    // Walks the tree with a stack instead of recursion. Children of a closed folder are visited as
    // well, so folders inside it already have their state when it is opened. Folders are opened
    // here but not collapsed.
    while (!pending.empty()) {
        const CLibraryTreeNode* node = pending.back();
        pending.pop_back();
        if (node->key.type != LibraryFolderType || node->children.empty())
            continue;
        if (!node->closed)
            expand(m_model->IndexOf(node));
        for (const auto& child : node->children)
            pending.push_back(child.get());
    }
    m_showingStates = false;
}

void CLibraryTreeList::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = event->position().toPoint();
    // A press on empty space or with another button leaves this false, and the moves that follow
    // go to QTreeView as usual.
    m_pressedOnRow = event->button() == Qt::LeftButton && indexAt(m_pressPoint).isValid();
    m_dragging = false;
    QTreeView::mousePressEvent(event);
}

void CLibraryTreeList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Horizontal and vertical distance are added: with a start distance of 10, a move of 6 right
    // and 4 down is enough.
    if (m_pressedOnRow && (event->buttons() & Qt::LeftButton) && !m_dragging
        && (point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
        StartDrag();
    if (!m_dragging) {
        // A press on a row drags the selection as it was at the press: the
        // view's own selecting by dragging would leave only the rows passed
        // over selected. A release without a drag selects the row alone.
        if (!m_pressedOnRow || !(event->buttons() & Qt::LeftButton))
            QTreeView::mouseMoveEvent(event);
        return;
    }
    m_dragPoint = point;
    m_dragImage->move(viewport()->mapToGlobal(point) - kDragHotSpot);
    // Each move restarts the wait, so OnDragHover first runs once the mouse has stayed still for
    // the whole interval.
    m_hoverTimer.stop();
    if (IsHoverPoint(point))
        m_hoverTimer.start();
}

void CLibraryTreeList::StartDrag()
{
    m_dragging = true;
    viewport()->setCursor(Qt::DragMoveCursor);
    // A window without a parent, so it can follow the mouse outside the list; m_dragImage owns it.
    // It must let mouse events through and not take the activation, or it would get in the way of
    // the drag it pictures.
    m_dragImage = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragImage->setAttribute(Qt::WA_ShowWithoutActivating);
    m_dragImage->setAttribute(Qt::WA_TranslucentBackground);
    m_dragImage->setPixmap(CreateDragImage());
    m_dragImage->adjustSize();
    m_dragImage->show();
}

void CLibraryTreeList::EndDrag()
{
    m_dragging = false;
    m_pressedOnRow = false;
    m_hoverTimer.stop();
    m_dragImage.reset();
    viewport()->unsetCursor();
}

QPixmap CLibraryTreeList::CreateDragImage() const
{
    // The selected rows in view; the current row when none is.
    std::vector<std::pair<QPoint, QIcon>> icons;
    QRect bounds;
    auto add = [&](const QModelIndex& index) {
        const QRect row = visualRect(index);
        // Centres the icon in its row: a row 20 high puts it 2 below the row's top.
        const QPoint at(row.left(), row.top() + (row.height() - kIconSize) / 2);
        icons.emplace_back(at, index.data(Qt::DecorationRole).value<QIcon>());
        bounds |= QRect(at, QSize(kIconSize, kIconSize));
    };
    // Rows scrolled out of view are left out, which keeps the picture from growing with a long
    // selection.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (visualRect(index).intersects(viewport()->rect()))
            add(index);
    if (icons.empty() && currentIndex().isValid())
        add(currentIndex().siblingAtColumn(0));
    if (icons.empty())
        return {};
    // The pixmap is sized in device pixels: bounds of 16 by 48 at a ratio of 2 make 32 by 96.
    // Setting the ratio lets the painting below go on in logical units.
    QPixmap image(bounds.size() * devicePixelRatio());
    image.setDevicePixelRatio(devicePixelRatio());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(0.6);
    for (const auto& [at, icon] : icons)
        icon.paint(&painter, QRect(at - bounds.topLeft(), QSize(kIconSize, kIconSize)));
    return image;
}

bool CLibraryTreeList::IsHoverPoint(QPoint point) const
{
    const QRect area = viewport()->rect();
    if (!area.contains(point))
        return false;
    // In a view 200 high these are the rows of pixels 0 to 15 and 184 to 199.
    if (point.y() < kIconSize || point.y() >= area.height() - kIconSize)
        return true;
    const QModelIndex index = indexAt(point);
    const CLibraryTreeNode* node = m_model->GetNode(index);
    // Expansion is kept on the first column's index, so the one under the mouse is moved there
    // before asking.
    return node && !node->children.empty() && !isExpanded(index.siblingAtColumn(0));
}

void CLibraryTreeList::OnDragHover()
{
    if (!m_dragging || !IsHoverPoint(m_dragPoint)) {
        m_hoverTimer.stop();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    if (m_dragPoint.y() < kIconSize)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (m_dragPoint.y() >= viewport()->height() - kIconSize)
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The list scrolled, so the timer keeps running for another step. At the end of the range the
    // value stays the same and the row under the mouse is tried instead.
    if (bar->value() != before)
        return;
    const QModelIndex index = indexAt(m_dragPoint);
    if (index.isValid() && !isExpanded(index.siblingAtColumn(0)))
        expand(index.siblingAtColumn(0));
    // A folder is opened once per rest; the next move starts the timer again if there is more to
    // do.
    m_hoverTimer.stop();
}

void CLibraryTreeList::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QTreeView::mouseReleaseEvent(event);
        return;
    }
    // The drag state and picture are cleared before the callback, so whatever it does finds no
    // drag running. The position is global because the drop may lie outside this list.
    EndDrag();
    if (m_onDrop)
        m_onDrop(viewport()->mapToGlobal(event->position().toPoint()));
}

void CLibraryTreeList::keyPressEvent(QKeyEvent* event)
{
    const CLibraryTreeNode* node = m_model->GetNode(currentIndex());
    // Goes by the current row, not the selection. Delete on any other item, or without a callback,
    // falls through to QTreeView.
    if (event->key() == Qt::Key_Delete && node && node->key.type == LibraryFolderType && m_onDeleteFolder) {
        m_onDeleteFolder(node->key);
        return;
    }
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && currentIndex().isValid()) {
        // The current column moves within the columns; folders stay as they are.
        const int column = currentIndex().column() + (event->key() == Qt::Key_Left ? -1 : 1);
        // Left in column 0 gives -1 and moves nothing, but the key is still consumed, as QTreeView
        // would use it to collapse or leave a folder.
        if (column >= 0 && column < m_model->columnCount()) {
            const QModelIndex cell = currentIndex().siblingAtColumn(column);
            // NoUpdate moves the current cell without touching the selected rows.
            selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
            scrollTo(cell);
        }
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()
        && selectionModel()->hasSelection()) {
        // Enter makes no editor: it only brings the current cell into view.
        scrollTo(currentIndex());
        return;
    }
    QTreeView::keyPressEvent(event);
}
