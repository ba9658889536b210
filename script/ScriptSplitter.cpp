/*
 * Arranges the views of one script as a vertical splitter of rows, each row being a horizontal
 * splitter of views. A strip above and one at the left turn a mouse release into SplitRow or
 * SplitColumn, while a moved bar comes back through queued signals that remove a collapsed row or
 * column. The rows hold equal numbers of columns, so the count is read from row 0. The first view
 * is replaced before its pane is deleted, and the view that last had the focus is remembered for
 * the time the focus is elsewhere.
 */
#include "script/ScriptSplitter.h"

#include "script/ASView.h"

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>

#include <functional>

namespace {

constexpr int kSplitBoxThickness = 6;

// A strip along one edge of the views: a press on it and a release over the
// views asks for a split at the release point.
class CSplitBox : public QWidget
{
public:
    // The orientation is the strip's own: a horizontal strip has a fixed height, is dragged up or
    // down and so makes rows.
    CSplitBox(Qt::Orientation orientation, std::function<void(QPoint globalRelease)> split, QWidget* parent)
        : QWidget(parent), m_split(std::move(split))
    {
        if (orientation == Qt::Horizontal) {
            setFixedHeight(kSplitBoxThickness);
            setCursor(Qt::SplitVCursor);
        } else {
            setFixedWidth(kSplitBoxThickness);
            setCursor(Qt::SplitHCursor);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override { m_pressed = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that took the press, even when the mouse is over the
        // views by then. The point is therefore passed in global coordinates.
        if (m_pressed && event->button() == Qt::LeftButton)
            m_split(event->globalPosition().toPoint());
        m_pressed = false;
    }

private:
    std::function<void(QPoint)> m_split;
    bool m_pressed = false;
};

QSplitter* MakeSplitter(Qt::Orientation orientation, QWidget* parent)
{
    auto* splitter = new QSplitter(orientation, parent);
    splitter->setHandleWidth(4);
    return splitter;
}

// Takes a pane out of its splitter, then deletes it: the focus leaves it
// while the splitter still holds whole panes only.
void DeletePane(QWidget* pane)
{
    pane->hide();
    pane->setParent(nullptr);
    delete pane;
}

} // namespace

CScriptSplitter::CScriptSplitter(CASView* first, std::function<CASView*()> makeView,
                                 std::function<void(CASView*)> firstChanged, QWidget* parent)
    : QWidget(parent), m_first(first), m_makeView(std::move(makeView)), m_firstChanged(std::move(firstChanged)),
      m_rows(MakeSplitter(Qt::Vertical, this)), m_lastActive(first)
{
    // Both boxes map the release into m_rows, so that the position counts from the corner of the
    // views and not from the strip.
    m_rowBox = new CSplitBox(
        Qt::Horizontal, [this](QPoint global) { SplitRow(m_rows->mapFromGlobal(global).y()); }, this);
    m_columnBox = new CSplitBox(
        Qt::Vertical, [this](QPoint global) { SplitColumn(m_rows->mapFromGlobal(global).x()); }, this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_rowBox, 0, 1);
    layout->addWidget(m_columnBox, 1, 0);
    layout->addWidget(m_rows, 1, 1);
    AddRow()->addWidget(first);
    // Queued: closing a split deletes the bar that reports the move.
    connect(m_rows, &QSplitter::splitterMoved, this, [this] { CloseCollapsedRow(); }, Qt::QueuedConnection);
    // When the focus goes to no widget or to one outside the views, no view matches and
    // m_lastActive stays as it was.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (CASView* view : GetViews())
            if (now && (view == now || view->isAncestorOf(now)))
                m_lastActive = view;
    });
}

QSplitter* CScriptSplitter::AddRow()
{
    QSplitter* row = MakeSplitter(Qt::Horizontal, m_rows);
    m_rows->addWidget(row);
    // The call is queued and may arrive after the row was deleted; the QPointer is null by then
    // and the call is dropped.
    connect(
        row, &QSplitter::splitterMoved, this,
        [this, row = QPointer<QSplitter>(row)] {
            if (row)
                CloseCollapsedColumn(row);
        },
        Qt::QueuedConnection);
    return row;
}

QSplitter* CScriptSplitter::Row(int row) const
{
    // The cast relies on AddRow being what fills m_rows, so its children are splitters.
    return static_cast<QSplitter*>(m_rows->widget(row));
}

int CScriptSplitter::GetRowCount() const
{
    return m_rows->count();
}

int CScriptSplitter::GetColumnCount() const
{
    return Row(0)->count();
}

CASView* CScriptSplitter::GetView(int row, int column) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return nullptr;
    return static_cast<CASView*>(Row(row)->widget(column));
}

std::vector<CASView*> CScriptSplitter::GetViews() const
{
    std::vector<CASView*> views;
    for (int row = 0; row < GetRowCount(); ++row)
        for (int column = 0; column < GetColumnCount(); ++column)
            views.push_back(GetView(row, column));
    return views;
}

CASView* CScriptSplitter::GetActiveView() const
{
    const QWidget* focus = QApplication::focusWidget();
    const std::vector<CASView*> views = GetViews();
    for (CASView* view : views)
        if (focus && (view == focus || view->isAncestorOf(focus)))
            return view;
    // The QPointer turns null when its view is deleted with a closed pane, and m_first then stands
    // in.
    return m_lastActive ? m_lastActive.data() : m_first;
}

bool CScriptSplitter::SplitRow(int y)
{
    const int height = m_rows->height();
    // With a height of 300 and MinPaneSize 25, y from 25 to 275 is accepted; 24 and 276 are
    // refused.
    if (GetRowCount() >= MaxRows || y < MinPaneSize || y > height - MinPaneSize)
        return false;
    // Read before the row is added: the new row gets as many views as row 0 and the same widths,
    // so the column bars line up.
    const QList<int> columnSizes = Row(0)->sizes();
    QSplitter* row = AddRow();
    for (int column = 0; column < columnSizes.size(); ++column)
        row->addWidget(m_makeView());
    row->setSizes(columnSizes);
    // The handle takes its share: height 300, y 100 and a handle of 4 give rows of 100 and 196.
    m_rows->setSizes({y, height - y - m_rows->handleWidth()});
    return true;
}

bool CScriptSplitter::SplitColumn(int x)
{
    const int width = m_rows->width();
    if (GetColumnCount() >= MaxColumns || x < MinPaneSize || x > width - MinPaneSize)
        return false;
    for (int row = 0; row < GetRowCount(); ++row) {
        Row(row)->addWidget(m_makeView());
        Row(row)->setSizes({x, width - x - Row(row)->handleWidth()});
    }
    return true;
}

// Must run before the pane is deleted, as it looks at m_first and lets the owner switch while both
// views still exist. The pane going may be the view itself or the row around it.
void CScriptSplitter::ReplaceFirstIfGoing(const QWidget* going, CASView* successor)
{
    if (going != m_first && !going->isAncestorOf(m_first))
        return;
    m_first = successor;
    if (m_firstChanged)
        m_firstChanged(successor);
}

void CScriptSplitter::CloseCollapsedRow()
{
    const QList<int> sizes = m_rows->sizes();
    if (sizes.size() < 2 || (sizes[0] >= MinPaneSize && sizes[1] >= MinPaneSize))
        return;
    // The row the bar collapsed goes (the smaller one, should both be
    // small); the other keeps its views.
    const int gone = sizes[0] <= sizes[1] ? 0 : 1;
    // The left view of the row that stays becomes the first; this has an effect just when row 0 is
    // the one that goes.
    ReplaceFirstIfGoing(Row(gone), GetView(1 - gone, 0));
    DeletePane(Row(gone));
    m_rows->setSizes({m_rows->height()});
}

void CScriptSplitter::CloseCollapsedColumn(const QSplitter* movedRow)
{
    // This copy decides for all rows which column goes, whatever their own sizes are. Sizes of 280
    // and 10 remove column 1 everywhere.
    const QList<int> sizes = movedRow->sizes();
    if (sizes.size() < 2)
        return;
    const bool collapsed = sizes[0] < MinPaneSize || sizes[1] < MinPaneSize;
    // The column the bar collapsed goes from every row.
    const int gone = sizes[0] <= sizes[1] ? 0 : 1;
    // Setting sizes from code does not emit splitterMoved, so lining up the other rows does not
    // call this method again.
    for (int row = 0; row < GetRowCount(); ++row) {
        QSplitter* columns = Row(row);
        if (collapsed) {
            ReplaceFirstIfGoing(columns->widget(gone), GetView(row, 1 - gone));
            DeletePane(columns->widget(gone));
            columns->setSizes({columns->width()});
        } else if (columns != movedRow) {
            // The columns of every row move together.
            columns->setSizes(sizes);
        }
    }
}
