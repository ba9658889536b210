#include "app/CommandBars.h"

#include "app/AppStrings.h"
#include "app/UndoControls.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/ui/Frames.h"
#include "platform/ui/StandardIcons.h"
#include "resources/AppCommands.h"
#include "resources/AppMenus.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr const char* kCommandBarsSection = "CommandBars";
constexpr const char* kControlsEntry = "Toolbar Controls";
constexpr const char* kVisibleEntry = "Toolbar Visible";
constexpr const char* kAreaEntry = "Toolbar Area";
constexpr const char* kFloatingEntry = "Toolbar Floating";
constexpr const char* kGeometryEntry = "Toolbar Floating Geometry";
constexpr const char* kOrientationEntry = "Toolbar Floating Orientation";

// The edges by the names the profile keeps them under.
constexpr std::pair<Qt::ToolBarArea, const char*> kAreaNames[] = {
    {Qt::TopToolBarArea, "Top"},
    {Qt::BottomToolBarArea, "Bottom"},
    {Qt::LeftToolBarArea, "Left"},
    {Qt::RightToolBarArea, "Right"},
};
constexpr const char* kHorizontal = "Horizontal";
constexpr const char* kVertical = "Vertical";

// The stored place; what is missing or unreadable leaves the bar docked at
// the top, as a profile from before the bar's place was kept does.
CToolbarPlace LoadPlace()
{
    CToolbarPlace place;
    const CString area = GetProfileString(kCommandBarsSection, kAreaEntry, "");
    for (const auto& [value, name] : kAreaNames)
        if (area == name)
            place.area = value;
    if (!GetProfileInt(kCommandBarsSection, kFloatingEntry, 0))
        return place;
    const QStringList numbers =
        GetProfileString(kCommandBarsSection, kGeometryEntry, "").ToQString().split(' ', Qt::SkipEmptyParts);
    int values[4] = {};
    bool ok = numbers.size() == 4;
    for (qsizetype i = 0; ok && i < 4; ++i)
        values[i] = numbers[i].toInt(&ok);
    const QRect geometry(values[0], values[1], values[2], values[3]);
    if (!ok || geometry.isEmpty())
        return place;
    place.floating = true;
    place.geometry = geometry;
    place.orientation = GetProfileString(kCommandBarsSection, kOrientationEntry, "") == kVertical ? Qt::Vertical
                                                                                                 : Qt::Horizontal;
    return place;
}

void SavePlace(const CToolbarPlace& place)
{
    for (const auto& [value, name] : kAreaNames)
        if (place.area == value)
            WriteProfileString(kCommandBarsSection, kAreaEntry, name);
    WriteProfileInt(kCommandBarsSection, kFloatingEntry, place.floating ? 1 : 0);
    if (!place.floating) {
        RemoveProfileEntry(kCommandBarsSection, kGeometryEntry);
        RemoveProfileEntry(kCommandBarsSection, kOrientationEntry);
        return;
    }
    const QRect& r = place.geometry;
    const QString geometry = QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    WriteProfileString(kCommandBarsSection, kGeometryEntry, geometry.toUtf8().constData());
    WriteProfileString(kCommandBarsSection, kOrientationEntry,
                       place.orientation == Qt::Vertical ? kVertical : kHorizontal);
}

// The screen that shows most of the rectangle, or none.
const QScreen* MostShowingScreen(const QRect& rect)
{
    const QScreen* most = nullptr;
    qint64 mostArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->geometry().intersected(rect);
        const qint64 area = qint64(shown.width()) * shown.height();
        if (area > mostArea) {
            most = screen;
            mostArea = area;
        }
    }
    return most;
}

// The rectangle moved the least that puts it inside `area`; one wider or
// taller than the area starts at its left or top.
QRect MovedInto(QRect rect, const QRect& area)
{
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width())));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height())));
    return rect;
}

// The menu text without the mnemonic and the key.
QString PlainMenuText(const char* text)
{
    return MenuLabel(text).remove('&');
}

QIcon ToolbarIcon(UINT id)
{
    const QStyle* style = QApplication::style();
    switch (id) {
    case ID_FILE_NEW: return StandardIcon(style, QStyle::SP_FileIcon);
    case ID_OPEN_FILES: return StandardIcon(style, QStyle::SP_DialogOpenButton);
    case ID_FILE_SAVE: return StandardIcon(style, QStyle::SP_DialogSaveButton);
    case ID_TOOLBAR_UNDO: return StandardIcon(style, QStyle::SP_ArrowBack);
    case ID_TOOLBAR_REDO: return StandardIcon(style, QStyle::SP_ArrowForward);
    case ID_TEST_MOVIE: return StandardIcon(style, QStyle::SP_MediaPlay);
    case ID_APP_ABOUT: return StandardIcon(style, QStyle::SP_MessageBoxInformation);
    default: return QIcon();
    }
}

bool IsHistoryPlaceholder(UINT id)
{
    return id == ID_UNDO_PLACEHOLDER || id == ID_REDO_PLACEHOLDER;
}

// Walks the main menu in order: `menu` gets each menu of the menu bar,
// `command` each command inside it, at any depth.
template <class MenuVisit, class CommandVisit>
void WalkMainMenu(MenuVisit menu, CommandVisit command)
{
    size_t count = 0;
    const MenuEntry* entries = GetMainMenu(count);
    int depth = 0;
    for (size_t i = 0; i < count; ++i) {
        const MenuEntry& entry = entries[i];
        if (entry.kind == MenuEntryKind::Popup && depth++ == 0)
            menu(entry);
        else if (entry.kind == MenuEntryKind::End)
            --depth;
        else if (entry.kind == MenuEntryKind::Item || entry.kind == MenuEntryKind::Check)
            command(entry);
    }
}

// The names of the menu bar's menus, in order.
QStringList BuiltInMenuNames()
{
    QStringList names;
    WalkMainMenu([&](const MenuEntry& entry) { names << PlainMenuText(entry.text); }, [](const MenuEntry&) {});
    return names;
}

CToolbarControl Command(UINT id)
{
    return {ToolbarControlKind::Command, id, -1, {}};
}

} // namespace

QString MenuLabel(const char* text)
{
    const QString label = QString::fromUtf8(text);
    const int tab = label.indexOf('\t');
    return tab < 0 ? label : label.left(tab);
}

QString CommandName(UINT id)
{
    size_t count = 0;
    const ToolbarEntry* tools = GetMainToolbar(count);
    for (size_t i = 0; i < count; ++i)
        if (tools[i].id == id)
            return QString::fromUtf8(tools[i].tip);
    const MenuEntry* entries = GetMainMenu(count);
    for (size_t i = 0; i < count; ++i)
        if ((entries[i].kind == MenuEntryKind::Item || entries[i].kind == MenuEntryKind::Check) && entries[i].id == id)
            return PlainMenuText(entries[i].text);
    for (bool redo : {false, true})
        if (GetHistoryMenuEntry(redo).id == id)
            return QString::fromUtf8(GetHistoryMenuEntry(redo).text);
    return {};
}

QString ControlName(const CToolbarControl& control)
{
    switch (control.kind) {
    case ToolbarControlKind::Command: return CommandName(control.id);
    case ToolbarControlKind::BuiltInMenu: return BuiltInMenuNames().value(control.menuIndex);
    case ToolbarControlKind::NewMenu: return LoadResString(IDS_NEW_MENU).ToQString();
    case ToolbarControlKind::Separator: break;
    }
    return {};
}

std::vector<CCommandCategory> BuildCommandCategories()
{
    std::vector<CCommandCategory> categories;
    std::set<UINT> all;
    WalkMainMenu([&](const MenuEntry& entry) { categories.push_back({PlainMenuText(entry.text), {}}); },
                 [&](const MenuEntry& entry) {
                     std::vector<CToolbarControl>& controls = categories.back().controls;
                     if (std::count(controls.begin(), controls.end(), Command(entry.id)) == 0) {
                         controls.push_back(Command(entry.id));
                         all.insert(entry.id);
                     }
                 });
    size_t count = 0;
    const ToolbarEntry* tools = GetMainToolbar(count);
    for (size_t i = 0; i < count; ++i)
        if (tools[i].id)
            all.insert(tools[i].id);
    for (bool redo : {false, true})
        all.insert(GetHistoryMenuEntry(redo).id);
    CCommandCategory every{LoadResString(IDS_ALL_COMMANDS).ToQString(), {}};
    for (UINT id : all)
        every.controls.push_back(Command(id));
    std::stable_sort(every.controls.begin(), every.controls.end(), [](const auto& a, const auto& b) {
        return CommandName(a.id).compare(CommandName(b.id), Qt::CaseInsensitive) < 0;
    });
    categories.push_back(std::move(every));
    CCommandCategory menus{LoadResString(IDS_BUILT_IN_MENUS).ToQString(), {}};
    const qsizetype menuCount = BuiltInMenuNames().size();
    for (int index = 0; index < menuCount; ++index)
        menus.controls.push_back({ToolbarControlKind::BuiltInMenu, 0, index, {}});
    categories.push_back(std::move(menus));
    categories.push_back({LoadResString(IDS_NEW_MENU).ToQString(), {{ToolbarControlKind::NewMenu, 0, -1, {}}}});
    return categories;
}

std::vector<CToolbarControl> DefaultToolbarControls()
{
    std::vector<CToolbarControl> controls;
    size_t count = 0;
    const ToolbarEntry* entries = GetMainToolbar(count);
    for (size_t i = 0; i < count; ++i)
        controls.push_back(entries[i].id ? Command(entries[i].id)
                                         : CToolbarControl{ToolbarControlKind::Separator, 0, -1, {}});
    return controls;
}

QString EncodeToolbarControls(const std::vector<CToolbarControl>& controls)
{
    QStringList tokens;
    for (const CToolbarControl& control : controls) {
        switch (control.kind) {
        case ToolbarControlKind::Command: tokens << QString::number(control.id); break;
        case ToolbarControlKind::Separator: tokens << QStringLiteral("|"); break;
        case ToolbarControlKind::BuiltInMenu: tokens << QStringLiteral("M%1").arg(control.menuIndex); break;
        case ToolbarControlKind::NewMenu: {
            QStringList items;
            for (UINT id : control.items)
                items << QString::number(id);
            tokens << QStringLiteral("N") + items.join(',');
            break;
        }
        }
    }
    return tokens.join(' ');
}

std::vector<CToolbarControl> DecodeToolbarControls(const QString& text)
{
    const auto knownCommand = [](const QString& token, UINT& id) {
        bool ok = false;
        id = token.toUInt(&ok);
        return ok && !CommandName(id).isEmpty();
    };
    std::vector<CToolbarControl> controls;
    const qsizetype menuCount = BuiltInMenuNames().size();
    for (const QString& token : text.split(' ', Qt::SkipEmptyParts)) {
        UINT id = 0;
        if (token == QLatin1String("|")) {
            controls.push_back({ToolbarControlKind::Separator, 0, -1, {}});
        } else if (token.startsWith('M')) {
            bool ok = false;
            const int index = token.mid(1).toInt(&ok);
            if (ok && index >= 0 && index < menuCount)
                controls.push_back({ToolbarControlKind::BuiltInMenu, 0, index, {}});
        } else if (token.startsWith('N')) {
            CToolbarControl menu{ToolbarControlKind::NewMenu, 0, -1, {}};
            for (const QString& item : token.mid(1).split(',', Qt::SkipEmptyParts))
                if (knownCommand(item, id))
                    menu.items.push_back(id);
            controls.push_back(std::move(menu));
        } else if (knownCommand(token, id)) {
            controls.push_back(Command(id));
        }
    }
    return controls;
}

bool DropsOnlyIntoMenus(const CToolbarControl& control)
{
    return control.kind == ToolbarControlKind::Command && IsHistoryPlaceholder(control.id);
}

CCommandBars::CCommandBars(CMDIFrameWnd* frame, QToolBar* toolBar, QMenuBar* menuBar)
    : m_frame(frame)
    , m_toolBar(toolBar)
    , m_menuBar(menuBar)
{
    m_frame->installEventFilter(this);
    m_toolBar->installEventFilter(this);
}

CCommandBars::~CCommandBars() = default;

void CCommandBars::SetControls(std::vector<CToolbarControl> controls)
{
    m_controls = std::move(controls);
    Changed();
}

bool CCommandBars::InsertControl(size_t index, const CToolbarControl& control)
{
    if (DropsOnlyIntoMenus(control))
        return false;
    m_controls.insert(m_controls.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_controls.size())), control);
    Changed();
    return true;
}

void CCommandBars::RemoveControl(size_t index)
{
    if (index >= m_controls.size())
        return;
    m_controls.erase(m_controls.begin() + static_cast<std::ptrdiff_t>(index));
    Changed();
}

void CCommandBars::MoveControl(size_t from, size_t to)
{
    if (from >= m_controls.size())
        return;
    const CToolbarControl control = m_controls[from];
    m_controls.erase(m_controls.begin() + static_cast<std::ptrdiff_t>(from));
    // The place was counted with the control still standing before it.
    if (to > from)
        --to;
    m_controls.insert(m_controls.begin() + static_cast<std::ptrdiff_t>(std::min(to, m_controls.size())), control);
    Changed();
}

bool CCommandBars::AddToMenu(size_t index, UINT id)
{
    if (index >= m_controls.size() || m_controls[index].kind != ToolbarControlKind::NewMenu)
        return false;
    m_controls[index].items.push_back(id);
    Changed();
    return true;
}

int CCommandBars::ControlAt(QPoint point) const
{
    for (size_t i = 0; i < m_actions.size(); ++i) {
        const QWidget* widget = m_toolBar->widgetForAction(m_actions[i]);
        if (widget && widget->isVisible() && widget->geometry().contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

size_t CCommandBars::InsertionIndex(QPoint point) const
{
    const bool across = m_toolBar->orientation() == Qt::Horizontal;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        // A button that does not fit stands in the bar's extension.
        const QWidget* widget = m_toolBar->widgetForAction(m_actions[i]);
        if (!widget || !widget->isVisible())
            continue;
        const QPoint centre = widget->geometry().center();
        if (across ? point.x() < centre.x() : point.y() < centre.y())
            return i;
    }
    return m_actions.size();
}

int CCommandBars::ControlOfWidget(const QWidget* widget) const
{
    for (size_t i = 0; i < m_actions.size(); ++i) {
        const QWidget* shown = m_toolBar->widgetForAction(m_actions[i]);
        if (shown && (shown == widget || shown->isAncestorOf(widget)))
            return static_cast<int>(i);
    }
    return -1;
}

void CCommandBars::Load()
{
    const CString stored = GetProfileString(kCommandBarsSection, kControlsEntry, "");
    m_controls = stored.IsEmpty() ? DefaultToolbarControls() : DecodeToolbarControls(stored.ToQString());
    std::erase_if(m_controls, DropsOnlyIntoMenus);
    Rebuild();
    SetVisible(GetProfileInt(kCommandBarsSection, kVisibleEntry, 1) != 0);
    SetPlace(LoadPlace());
}

void CCommandBars::Save() const
{
    WriteProfileString(kCommandBarsSection, kControlsEntry, EncodeToolbarControls(m_controls).toUtf8().constData());
    WriteProfileInt(kCommandBarsSection, kVisibleEntry, IsVisible() ? 1 : 0);
    SavePlace(GetPlace());
}

bool CCommandBars::IsVisible() const
{
    return !m_toolBar->isHidden() || m_showWithFrame;
}

void CCommandBars::SetVisible(bool visible)
{
    const bool floating = m_toolBar->isFloating();
    // A window manager stacks a tool window above the window it is
    // transient for only when that window was mapped first.
    m_showWithFrame = visible && floating && !(m_frame->windowHandle() && m_frame->windowHandle()->isVisible());
    if (visible && floating && !m_showWithFrame)
        ShowFloating();
    else
        m_toolBar->setVisible(visible && !m_showWithFrame);
}

void CCommandBars::ShowFloating()
{
    // The bar's window may have been made before the main window's, with
    // no window to be transient for.
    if (QWindow* window = m_toolBar->windowHandle())
        window->setTransientParent(m_frame->windowHandle());
    m_toolBar->show();
    m_toolBar->raise();
}

void CCommandBars::KeepOnScreen()
{
    const QRect bar = m_toolBar->geometry();
    const QScreen* screen = MostShowingScreen(bar);
    if (!screen)
        screen = m_frame->screen();
    const QRect placed = MovedInto(bar, screen->availableGeometry());
    if (placed != bar)
        m_toolBar->move(placed.topLeft());
}

bool CCommandBars::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && event->type() == QEvent::Show && m_showWithFrame) {
        // The main window's own window is mapped after its show event.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (std::exchange(m_showWithFrame, false) && m_toolBar->isFloating())
                    ShowFloating();
            },
            Qt::QueuedConnection);
    } else if (watched == m_toolBar && m_toolBar->isFloating()) {
        // Restored, dragged off or shown, the bar stays where all of it
        // can be reached.
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)
            KeepOnScreen();
        // A drag lets the bar go where the release leaves it, once the
        // release is handled.
        else if (type == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_toolBar->isFloating())
                        KeepOnScreen();
                },
                Qt::QueuedConnection);
    }
    return false;
}

CToolbarPlace CCommandBars::GetPlace() const
{
    CToolbarPlace place;
    place.area = m_frame->toolBarArea(m_toolBar);
    if (m_toolBar->isFloating()) {
        place.floating = true;
        place.geometry = m_toolBar->geometry();
        place.orientation = m_toolBar->orientation();
    }
    return place;
}

void CCommandBars::SetPlace(const CToolbarPlace& place)
{
    const bool visible = IsVisible();
    // Where a screen went or shrank, the bar would float out of reach.
    const bool lost = place.floating && !MostShowingScreen(place.geometry);
    // Docking takes the bar out of a window of its own.
    m_frame->addToolBar(lost ? Qt::TopToolBarArea : place.area, m_toolBar);
    if (place.floating && !lost) {
        // A bar floats as one the user dragged off: a frameless tool window
        // that the main window's layout keeps, so it can be dragged back.
        m_toolBar->hide();
        m_toolBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        m_toolBar->setOrientation(place.orientation);
        m_toolBar->setGeometry(place.geometry);
        KeepOnScreen();
    }
    SetVisible(visible);
}

void CCommandBars::Changed()
{
    Rebuild();
    m_frame->UpdateCommandUI();
}

void CCommandBars::Clear()
{
    for (QAction* action : m_actions) {
        m_frame->UnregisterCommandAction(action);
        m_toolBar->removeAction(action);
        delete action;
    }
    m_actions.clear();
    for (QMenu* menu : m_ownMenus) {
        // A built-in menu's items belong to the menu bar.
        for (QAction* action : menu->actions())
            if (action->parent() == menu)
                m_frame->UnregisterCommandAction(action);
        delete menu;
    }
    m_ownMenus.clear();
}

void CCommandBars::Rebuild()
{
    Clear();
    for (const CToolbarControl& control : m_controls) {
        QAction* action = MakeAction(control);
        m_toolBar->addAction(action);
        m_actions.push_back(action);
        if (!action->menu())
            continue;
        // Undo and Redo are split buttons whose arrow lists the steps; a
        // menu opens from anywhere on its button.
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action)))
            button->setPopupMode(control.kind == ToolbarControlKind::Command ? QToolButton::MenuButtonPopup
                                                                            : QToolButton::InstantPopup);
    }
    // The next drop is placed by the buttons' new places.
    if (QLayout* layout = m_toolBar->layout())
        layout->activate();
}

QAction* CCommandBars::MakeAction(const CToolbarControl& control)
{
    auto* action = new QAction(m_frame);
    switch (control.kind) {
    case ToolbarControlKind::Separator: action->setSeparator(true); break;
    case ToolbarControlKind::BuiltInMenu: {
        // The menu bar's items in a drop-down of the bar's own: a menu has
        // one action that opens it.
        QMenu* menu = OwnMenu(QStringLiteral("BuiltInMenu%1").arg(control.menuIndex));
        if (const QAction* opener = m_menuBar->actions().value(control.menuIndex); opener && opener->menu())
            menu->addActions(opener->menu()->actions());
        QObject::connect(menu, &QMenu::aboutToShow, m_frame, [frame = m_frame] { frame->UpdateCommandUI(); });
        action->setText(ControlName(control));
        action->setMenu(menu);
        break;
    }
    case ToolbarControlKind::NewMenu: {
        QMenu* menu = OwnMenu(QStringLiteral("NewMenu"));
        for (UINT id : control.items) {
            if (IsHistoryPlaceholder(id))
                new CHistoryListControl(menu, id == ID_REDO_PLACEHOLDER);
            else
                AddCommandAction(menu, id);
        }
        action->setText(ControlName(control));
        action->setMenu(menu);
        break;
    }
    case ToolbarControlKind::Command: {
        // A button of its own: the toolbar's commands may share an id with
        // a menu item but keep their own tooltip.
        action->setIcon(ToolbarIcon(control.id));
        action->setText(ControlName(control));
        action->setToolTip(ControlName(control));
        m_frame->RegisterCommandAction(control.id, action);
        if (control.id == ID_TOOLBAR_UNDO || control.id == ID_TOOLBAR_REDO) {
            QMenu* menu = OwnMenu(QStringLiteral("HistoryList%1").arg(control.id));
            new CHistoryListControl(menu, control.id == ID_TOOLBAR_REDO);
            action->setMenu(menu);
        }
        break;
    }
    }
    return action;
}

void CCommandBars::AddCommandAction(QMenu* menu, UINT id)
{
    QAction* action = menu->addAction(CommandName(id));
    m_frame->RegisterCommandAction(id, action);
}

QMenu* CCommandBars::OwnMenu(const QString& objectName)
{
    auto* menu = new QMenu(m_frame);
    menu->setObjectName(objectName);
    m_ownMenus.push_back(menu);
    return menu;
}
