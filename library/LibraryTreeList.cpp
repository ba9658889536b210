#include "library/LibraryTreeList.h"

#include "library/LibraryTreeModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

CLibraryTreeList::CLibraryTreeList(CLibraryTreeModel* model, QWidget* parent) : QTreeView(parent), m_model(model)
{
    setModel(model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->resizeSection(CLibraryTreeModel::SymbolColumn, 150);
    for (int column = CLibraryTreeModel::TypeColumn; column < CLibraryTreeModel::ColumnCount; ++column)
        header()->resizeSection(column, 100);
    auto toggled = [this](const QModelIndex& index, bool closed) {
        const CLibraryTreeNode* node = m_model->GetNode(index);
        if (!m_showingStates && node && m_onFolderToggled)
            m_onFolderToggled(node->key, closed);
    };
    connect(this, &QTreeView::expanded, this, [toggled](const QModelIndex& index) { toggled(index, false); });
    connect(this, &QTreeView::collapsed, this, [toggled](const QModelIndex& index) { toggled(index, true); });
}

void CLibraryTreeList::ShowFolderStates()
{
    m_showingStates = true;
    std::vector<const CLibraryTreeNode*> pending;
    for (int row = 0; row < m_model->rowCount(); ++row)
        pending.push_back(m_model->GetNode(m_model->index(row, 0)));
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
    m_pressedOnRow = event->button() == Qt::LeftButton && indexAt(m_pressPoint).isValid();
    m_dragging = false;
    QTreeView::mousePressEvent(event);
}

void CLibraryTreeList::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedOnRow && (event->buttons() & Qt::LeftButton) && !m_dragging
        && (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        viewport()->setCursor(Qt::DragMoveCursor);
    }
    // While dragging the selection stays as it was at the press.
    if (!m_dragging)
        QTreeView::mouseMoveEvent(event);
}

void CLibraryTreeList::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QTreeView::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    m_pressedOnRow = false;
    viewport()->unsetCursor();
    if (m_onDrop)
        m_onDrop(viewport()->mapToGlobal(event->position().toPoint()));
}

void CLibraryTreeList::keyPressEvent(QKeyEvent* event)
{
    const CLibraryTreeNode* node = m_model->GetNode(currentIndex());
    if (event->key() == Qt::Key_Delete && node && node->key.type == LibraryFolderType && m_onDeleteFolder) {
        m_onDeleteFolder(node->key);
        return;
    }
    QTreeView::keyPressEvent(event);
}
