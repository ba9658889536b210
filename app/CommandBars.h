#pragma once

// The toolbar's controls as the user arranged them: what the customisation
// sheet changes, and what the profile keeps under "CommandBars" from one
// run to the next, with the bar's place. The toolbar is rebuilt from the
// list at every change.

#include "platform/Types.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class CMDIFrameWnd;
class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

enum class ToolbarControlKind
{
    Command,
    Separator,
    // A drop-down of one of the menu bar's menus.
    BuiltInMenu,
    // A drop-down of the user's own, holding the commands dropped on it.
    NewMenu,
};

struct CToolbarControl
{
    ToolbarControlKind kind = ToolbarControlKind::Command;
    UINT id = 0;              // Command
    int menuIndex = -1;       // BuiltInMenu: which of the menu bar's menus
    std::vector<UINT> items;  // NewMenu
    bool operator==(const CToolbarControl&) const = default;
};

struct CCommandCategory
{
    QString name;
    std::vector<CToolbarControl> controls;
};

// The menu text without the key after the tab: an action shows its own
// shortcut, taken from the accelerator table.
QString MenuLabel(const char* text);
// The name the sheet lists a command by: its toolbar tip, else its menu
// text without the mnemonic and key, else its placeholder's text.
QString CommandName(UINT id);
// The name of a control in the sheet and on its button.
QString ControlName(const CToolbarControl& control);
// The commands page's categories: one per menu of the menu bar, "All
// Commands" with every command, "Built-in Menus" and "New Menu".
std::vector<CCommandCategory> BuildCommandCategories();
std::vector<CToolbarControl> DefaultToolbarControls();
// One token a control, separated by spaces: a command id, "|" a separator,
// "M<n>" the menu bar's n-th menu, "N" and the ids of its commands joined by
// commas. A token that names nothing this program knows is skipped.
// Loading the bar also leaves out what may not stand on it.
QString EncodeToolbarControls(const std::vector<CToolbarControl>& controls);
std::vector<CToolbarControl> DecodeToolbarControls(const QString& text);
// The step lists of the undo and redo buttons drop only into a drop-down,
// never onto the bar itself.
bool DropsOnlyIntoMenus(const CToolbarControl& control);

// Where the toolbar stands: the edge of the main window it docks on and,
// while it floats, its window's place and shape on the screen.
struct CToolbarPlace
{
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    bool floating = false;
    QRect geometry;                               // floating: screen coordinates
    Qt::Orientation orientation = Qt::Horizontal; // floating
    bool operator==(const CToolbarPlace&) const = default;
};

// Watches the main window and the floating bar's window: a floating bar
// shows with its main window and stays on the screen.
class CCommandBars : public QObject
{
public:
    CCommandBars(CMDIFrameWnd* frame, QToolBar* toolBar, QMenuBar* menuBar);
    ~CCommandBars() override;

    const std::vector<CToolbarControl>& GetControls() const { return m_controls; }
    void SetControls(std::vector<CToolbarControl> controls);
    // False when the control may not stand on the bar.
    bool InsertControl(size_t index, const CToolbarControl& control);
    void RemoveControl(size_t index);
    // Moves a control to the place before the control at `to` (the count:
    // the end), as the indexes stood before the move.
    void MoveControl(size_t from, size_t to);
    // Adds a command to the drop-down of the user's own menu at `index`;
    // false when that is no such menu.
    bool AddToMenu(size_t index, UINT id);

    // The control whose button holds the point (the toolbar's
    // coordinates), or -1; where a drop at the point goes.
    int ControlAt(QPoint point) const;
    size_t InsertionIndex(QPoint point) const;
    // The control that a widget of the toolbar shows, or -1.
    int ControlOfWidget(const QWidget* widget) const;
    QAction* GetControlAction(size_t index) const { return m_actions.at(index); }

    // While customising, the step lists show their placeholders.
    void SetCustomizing(bool customizing) { m_customizing = customizing; }
    bool IsCustomizing() const { return m_customizing; }

    // Whether the bar shows, or shows as soon as the main window does.
    bool IsVisible() const;
    // Shows or hides the bar. A floating bar stands above the main window:
    // it is raised, and shows no sooner than the main window.
    void SetVisible(bool visible);

    CToolbarPlace GetPlace() const;
    // Docks or floats the bar; a floating place that no screen shows any
    // more docks at the top, one partly off its screen moves onto it. The
    // bar keeps its visibility.
    void SetPlace(const CToolbarPlace& place);

    // The controls, the bar's visibility and its place, under "CommandBars".
    void Load();
    void Save() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFloating();
    // Moves a floating bar onto the screen it shows most on.
    void KeepOnScreen();
    // Rebuilds the bar and brings its buttons' state up to date.
    void Changed();
    void Rebuild();
    void Clear();
    QAction* MakeAction(const CToolbarControl& control);
    void AddCommandAction(QMenu* menu, UINT id);
    QMenu* OwnMenu(const QString& objectName);

    CMDIFrameWnd* m_frame;
    QToolBar* m_toolBar;
    QMenuBar* m_menuBar;
    std::vector<CToolbarControl> m_controls;
    // One action a control, and the drop-downs the bar made for them.
    std::vector<QAction*> m_actions;
    std::vector<QMenu*> m_ownMenus;
    bool m_customizing = false;
    // A floating bar waits for the main window to show.
    bool m_showWithFrame = false;
};
