/*
 * Builds the customisation dialog and turns drags into changes of the toolbar's control list. A
 * drag carries one of two formats: an encoded control from the commands list, or the index of a
 * control already on the toolbar. While Run is active the sheet filters the whole application's
 * events: those of the toolbar go to ToolbarEvent, and input aimed outside the sheet is swallowed.
 * ToolbarEvent hands drops to CanDrop and Drop, and turns a press with enough movement into a
 * queued StartControlDrag. Changes reach the shared CCommandBars at once, so closing the sheet has
 * nothing left to apply.
 */
#include "app/CustomizeSheet.h"

#include "app/AppStrings.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDrag>
#include <QDropEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A control from the commands list, in the encoding the profile keeps.
constexpr const char* kCommandMime = "application/x-kestrava-toolbar-command";
// A control of the toolbar: its index.
constexpr const char* kControlMime = "application/x-kestrava-toolbar-control";

QString Text(UINT id)
{
    return LoadResString(id).ToQString();
}

// The one control a commands-list drag carries.
bool DraggedCommand(const QMimeData* data, CToolbarControl& control)
{
    if (!data || !data->hasFormat(kCommandMime))
        return false;
    const std::vector<CToolbarControl> controls =
        DecodeToolbarControls(QString::fromUtf8(data->data(kCommandMime)));
    // Decoding skips tokens it does not know, so an unknown command yields an empty list; it is
    // refused here and `control` stays untouched.
    if (controls.size() != 1)
        return false;
    control = controls.front();
    return true;
}

} // namespace

CCommandList::CCommandList(QWidget* parent)
    : QListWidget(parent)
{
    setDragEnabled(true);
    // The list takes no drops itself, so a toolbar control released over it counts as dropped off
    // the bar.
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

QStringList CCommandList::mimeTypes() const
{
    return {kCommandMime};
}

QMimeData* CCommandList::mimeData(const QList<QListWidgetItem*>& items) const
{
    // Without mime data the item view starts no drag, so this limits a drag to a single command.
    if (items.size() != 1)
        return nullptr;
    auto* data = new QMimeData;
    // ShowCategory stored the encoded control under this role; a separator, for instance, travels
    // as "|".
    data->setData(kCommandMime, items.front()->data(Qt::UserRole).toString().toUtf8());
    return data;
}

CCustomizeSheet::CCustomizeSheet(CCommandBars& bars, QToolBar* toolBar, QWidget* parent)
    : QDialog(parent)
    , m_bars(bars)
    , m_toolBar(toolBar)
    , m_categoryData(BuildCommandCategories())
{
    setObjectName(QStringLiteral("CustomizeSheet"));
    setWindowTitle(Text(IDS_CUSTOMIZE));
    auto* tabs = new QTabWidget(this);

    // The pages and their contents start without a parent; addTab and the layouts adopt them, so
    // they are deleted with the sheet.
    auto* commandsPage = new QWidget;
    auto* commandsLayout = new QHBoxLayout(commandsPage);
    auto* categoryColumn = new QVBoxLayout;
    categoryColumn->addWidget(new QLabel(Text(IDS_CUSTOMIZE_CATEGORIES)));
    m_categories = new QListWidget;
    for (const CCommandCategory& category : m_categoryData)
        m_categories->addItem(category.name);
    categoryColumn->addWidget(m_categories);
    auto* commandColumn = new QVBoxLayout;
    commandColumn->addWidget(new QLabel(Text(IDS_CUSTOMIZE_COMMAND_LIST)));
    m_commands = new CCommandList(commandsPage);
    commandColumn->addWidget(m_commands);
    commandsLayout->addLayout(categoryColumn, 1);
    commandsLayout->addLayout(commandColumn, 2);
    tabs->addTab(commandsPage, Text(IDS_CUSTOMIZE_COMMANDS));

    auto* toolbarsPage = new QWidget;
    auto* toolbarsLayout = new QHBoxLayout(toolbarsPage);
    m_toolbars = new QListWidget;
    auto* toolbarItem = new QListWidgetItem(Text(IDS_TOOLBAR), m_toolbars);
    toolbarItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    toolbarItem->setCheckState(m_bars.IsVisible() ? Qt::Checked : Qt::Unchecked);
    m_toolbars->setCurrentItem(toolbarItem);
    toolbarsLayout->addWidget(m_toolbars, 1);
    m_reset = new QPushButton(Text(IDS_CUSTOMIZE_RESET));
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(m_reset);
    buttonColumn->addStretch();
    toolbarsLayout->addLayout(buttonColumn);
    tabs->addTab(toolbarsPage, Text(IDS_CUSTOMIZE_TOOLBARS));

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(Text(IDS_CUSTOMIZE_CLOSE), QDialogButtonBox::AcceptRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    connect(m_categories, &QListWidget::currentRowChanged, this, [this](int row) { ShowCategory(row); });
    // Connected after the check state was set above, so building the sheet does not itself call
    // SetVisible.
    connect(m_toolbars, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { m_bars.SetVisible(item->checkState() == Qt::Checked); });
    connect(m_reset, &QPushButton::clicked, this, [this] { m_bars.SetControls(DefaultToolbarControls()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Selected after the connection is made, so that ShowCategory runs and fills the commands list
    // for the first category.
    m_categories->setCurrentRow(0);
}

CCustomizeSheet::~CCustomizeSheet()
{
    // Covers a sheet destroyed before Run has removed the filter; removing one that is not
    // installed does nothing.
    qApp->removeEventFilter(this);
}

int CCustomizeSheet::Run()
{
    m_bars.SetCustomizing(true);
    // Qt offers a drag over a button to the nearest ancestor that accepts drops, so setting this
    // on the toolbar is enough.
    m_toolBar->setAcceptDrops(true);
    qApp->installEventFilter(this);
    // The local loop keeps Run from returning until the dialog finishes; the three settings made
    // above are then undone.
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec(QEventLoop::DialogExec);
    qApp->removeEventFilter(this);
    m_toolBar->setAcceptDrops(false);
    m_bars.SetCustomizing(false);
    return result();
}

void CCustomizeSheet::ShowCategory(int row)
{
    // Cleared before the range test, so that row -1, which the list sends when nothing is current,
    // leaves no stale commands.
    m_commands->clear();
    if (row < 0 || row >= static_cast<int>(m_categoryData.size()))
        return;
    for (const CToolbarControl& control : m_categoryData[static_cast<size_t>(row)].controls) {
        auto* item = new QListWidgetItem(ControlName(control), m_commands);
        item->setData(Qt::UserRole, EncodeToolbarControls({control}));
    }
}

bool CCustomizeSheet::CanDrop(const QMimeData* data, QPoint point) const
{
    // A control already on the bar may land anywhere on it; Drop checks the index it carries.
    if (data && data->hasFormat(kControlMime))
        return true;
    CToolbarControl control;
    if (!DraggedCommand(data, control))
        return false;
    // A command over a user's own menu is accepted even if it may not stand on the bar. An undo
    // step list is thus taken over such a menu but refused over a separator or an empty place.
    const int target = m_bars.ControlAt(point);
    if (target >= 0 && m_bars.GetControls()[static_cast<size_t>(target)].kind == ToolbarControlKind::NewMenu &&
        control.kind == ToolbarControlKind::Command)
        return true;
    return !DropsOnlyIntoMenus(control);
}

bool CCustomizeSheet::Drop(const QMimeData* data, QPoint point)
{
    if (!CanDrop(data, point))
        return false;
    if (data->hasFormat(kControlMime)) {
        bool ok = false;
        const size_t from = QString::fromUtf8(data->data(kControlMime)).toULongLong(&ok);
        // A failed conversion returns 0, so without `ok` unreadable data would move the first
        // control.
        if (!ok || from >= m_bars.GetControls().size())
            return false;
        // Both indexes count positions before the move: dragging control 0 of three to the end
        // calls MoveControl(0, 3).
        m_bars.MoveControl(from, m_bars.InsertionIndex(point));
        // Tells StartControlDrag, still waiting in exec, that the control stays on the bar.
        m_droppedOnToolbar = true;
        return true;
    }
    CToolbarControl control;
    // The result needs no test: CanDrop has already decoded the same data successfully.
    DraggedCommand(data, control);
    const int target = m_bars.ControlAt(point);
    // AddToMenu refuses a target that is not a user's own menu, and the command then becomes a
    // button at the insertion place.
    if (target >= 0 && control.kind == ToolbarControlKind::Command &&
        m_bars.AddToMenu(static_cast<size_t>(target), control.id))
        return true;
    return m_bars.InsertControl(m_bars.InsertionIndex(point), control);
}

QMimeData* CCustomizeSheet::ControlMimeData(size_t index) const
{
    auto* data = new QMimeData;
    data->setData(kControlMime, QByteArray::number(static_cast<qulonglong>(index)));
    return data;
}

void CCustomizeSheet::ControlDragEnded(size_t index, bool droppedOnToolbar)
{
    // Without a drop on the toolbar the list was not reordered, so the index still names the
    // dragged control.
    if (!droppedOnToolbar)
        m_bars.RemoveControl(index);
}

void CCustomizeSheet::StartControlDrag(size_t index)
{
    // The call was queued, so the list may have become shorter since the press.
    if (index >= m_bars.GetControls().size())
        return;
    auto* drag = new QDrag(m_toolBar);
    drag->setMimeData(ControlMimeData(index));
    if (QWidget* button = m_toolBar->widgetForAction(m_bars.GetControlAction(index)))
        drag->setPixmap(button->grab());
    // Reset before exec, because Drop runs through the event filter while exec is waiting.
    m_droppedOnToolbar = false;
    drag->exec(Qt::MoveAction);
    drag->deleteLater();
    ControlDragEnded(index, m_droppedOnToolbar);
}

bool CCustomizeSheet::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Tested before IsBlocked, which would swallow the toolbar's input since the toolbar does not
    // belong to the sheet.
    if (widget && (widget == m_toolBar || m_toolBar->isAncestorOf(widget)))
        return ToolbarEvent(widget, event);
    if (!IsBlocked(watched, event))
        return false;
    // Ignoring matters besides stopping the event: an ignored close keeps the window open.
    event->ignore();
    return true;
}

bool CCustomizeSheet::ToolbarEvent(QWidget* widget, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The event's position is relative to the receiving widget, while CCommandBars expects
        // toolbar coordinates.
        const QPoint point = m_toolBar->mapFrom(widget, drop->position().toPoint());
        const bool taken = event->type() == QEvent::Drop ? Drop(drop->mimeData(), point)
                                                         : CanDrop(drop->mimeData(), point);
        if (taken)
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        // Any other button records -1, so it cannot begin a drag. Consuming the press also keeps
        // the toolbar button from running its command.
        m_pressedControl = press->button() == Qt::LeftButton ? m_bars.ControlOfWidget(widget) : -1;
        m_pressedAt = press->globalPosition().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        // The distance is the sum of both axes: with a drag distance of 10, a move of 6 across and
        // 5 down makes 11 and starts the drag.
        if (m_pressedControl < 0 || !(move->buttons() & Qt::LeftButton) ||
            (move->globalPosition().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        // The drag starts once this event is done with the button, which a
        // drop on the toolbar rebuilds.
        const auto index = static_cast<size_t>(m_pressedControl);
        // Cleared at once, so further moves do not queue a second drag for the same press.
        m_pressedControl = -1;
        QMetaObject::invokeMethod(this, [this, index] { StartControlDrag(index); }, Qt::QueuedConnection);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        m_pressedControl = -1;
        return true;
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

bool CCustomizeSheet::IsBlocked(QObject* watched, QEvent* event) const
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // The windows above the widgets pass the input on to them.
        if (!watched->isWidgetType())
            return false;
        break;
    // Shortcut events also go to objects that are not widgets, such as actions, so the widget test
    // above is not applied to them.
    case QEvent::Shortcut: break;
    // The main window may not close under the open sheet; the sheet's own close event passes.
    case QEvent::Close: return watched == parent();
    default: return false;
    }
    // Walking up the parents lets through whatever the sheet owns, including its child widgets and
    // their shortcuts.
    for (const QObject* owner = watched; owner; owner = owner->parent())
        if (owner == this)
            return false;
    return true;
}
