/*
 * Builds the docking panes from one table, arranges them, and makes, swaps, enables, hides and
 * restores their windows. Each pane keeps one scroll area, and a change of content swaps the
 * window inside it through ReplacePaneWindow, which also updates m_paneWindows. Showing a pane or
 * asking for its window leads to BuildPane, which runs the stored maker once and passes the result
 * to that swap. The Properties pane has four window slots by mode instead, and a notification
 * brings the wanted one into the pane. CreatePanes has to run first, since ArrangePanes and the
 * enabling methods look up panes and windows that they expect to exist.
 */
#include "app/MainFrame.h"

#include "app/AppStrings.h"
#include "app/CommandBars.h"
#include "app/OutputPanel.h"
#include "editing/CommandLayer.h"
#include "script/ActionPanel.h"
#include "script/CompilerInfPanel.h"

#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "resources/AppCommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One row of the pane table. The id is the key in m_panes and m_paneWindows and part of the dock's
// object name, so a changed id makes stored layouts lose that pane.
struct PaneInfo
{
    UINT id;
    UINT caption;
    UINT toggle;
    Qt::DockWidgetArea area;
    QSize initialSize;
    QSize minimumSize; // empty: none
};

// Creation order; the groups and their front panes are set in ArrangePanes.
const PaneInfo kPanes[] = {
    {IDP_TOOLS, IDS_PANE_TOOLS, ID_VIEW_TOOLS, Qt::LeftDockWidgetArea, {60, 100}, {60, 580}},
    {IDP_PROPERTIES, IDS_PANE_PROPERTIES, ID_VIEW_PROPERTIES, Qt::BottomDockWidgetArea, {610, 170}, {650, 125}},
    {IDP_ACTION, IDS_PANE_ACTION, ID_VIEW_ACTION, Qt::BottomDockWidgetArea, {610, 170}, {}},
    {IDP_COMPILER_INFORMATIONS, IDS_PANE_COMPILER_INFORMATIONS, ID_VIEW_COMPILER_INFORMATIONS, Qt::BottomDockWidgetArea, {610, 170}, {}},
    {IDP_OUTPUT, IDS_PANE_OUTPUT, ID_VIEW_OUTPUT, Qt::BottomDockWidgetArea, {610, 170}, {}},
    {IDP_SHAPE, IDS_PANE_SHAPE, ID_VIEW_SHAPE, Qt::RightDockWidgetArea, {210, 290}, {210, 195}},
    {IDP_SCENE, IDS_PANE_SCENE, ID_VIEW_SCENE, Qt::RightDockWidgetArea, {210, 290}, {}},
    {IDP_TRANSFORM, IDS_PANE_TRANSFORM, ID_VIEW_TRANSFORM, Qt::RightDockWidgetArea, {210, 220}, {210, 220}},
    {IDP_LAYOUT, IDS_PANE_LAYOUT, ID_VIEW_LAYOUT, Qt::RightDockWidgetArea, {210, 220}, {}},
    {IDP_LIBRARY, IDS_PANE_LIBRARY, ID_VIEW_LIBRARY, Qt::RightDockWidgetArea, {210, 500}, {}},
    {IDP_MOVIE_EXPLORER, IDS_PANE_MOVIE_EXPLORER, ID_VIEW_MOVIE_EXPLORER, Qt::RightDockWidgetArea, {210, 500}, {}},
};

// The property windows of the Properties pane by mode.
constexpr const char* kPropertyKinds[4] = {"Movie", "Element", "Frame", "Text"};

// The first field of a "caption\ntooltip" string.
QString PaneCaption(UINT id)
{
    const QString text = LoadResString(id).ToQString();
    // "Library", a newline and a tooltip give "Library"; a string without a newline comes back
    // whole.
    return text.section('\n', 0, 0);
}

// A pane's window until its own subsystem provides it: the pane's name on
// an empty panel.
QWidget* MakeEmptyPaneWindow(const QString& name, QWidget* parent)
{
    auto* window = new QWidget(parent);
    auto* layout = new QVBoxLayout(window);
    auto* label = new QLabel(FormatResString(IDS_EMPTY_PANE, CString::FromQString(name).GetString()).ToQString(), window);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    return window;
}

// The width at which a pane's title shows whole beside its buttons.
int TitleBarWidth(const QDockWidget& pane)
{
    const QStyle* style = pane.style();
    int width = pane.fontMetrics().horizontalAdvance(pane.windowTitle())
        + 2 * style->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, &pane)
        + 2 * style->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, &pane);
    const int buttonMargin = style->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin, nullptr, &pane);
    // Direct children only, so that buttons inside the pane's window do not count. A title of 40
    // pixels, a margin and a frame of 2 on both sides and two buttons of 16 with a margin of 1
    // give 40 + 4 + 4 + 34 = 82.
    for (const QAbstractButton* button : pane.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        width += button->sizeHint().width() + buttonMargin;
    return width;
}

// The pane's window in a scroll area, so that a pane can be shorter than its
// window needs (a small screen, or panes stacked in one column): its window
// keeps its size and scrolls.
QScrollArea* MakePaneScroller(QWidget* window, QWidget* parent)
{
    auto* scroller = new QScrollArea(parent);
    scroller->setFrameShape(QFrame::NoFrame);
    // The window fills the area while there is room and stops shrinking at its own minimum; from
    // there on the scroll bar takes over.
    scroller->setWidgetResizable(true);
    scroller->setWidget(window);
    return scroller;
}

// The cast relies on CreatePanes giving each pane a scroll area and on ReplacePaneWindow changing
// only the window inside it. Calling setWidget on a dock with anything else would break this.
QScrollArea* ScrollerOf(const QDockWidget* pane)
{
    return static_cast<QScrollArea*>(pane->widget());
}

// The scroll area is as wide as its window wants and room for its scroll
// bar, so that only the height ever scrolls.
void FitScrollerWidth(QScrollArea* scroller)
{
    const QWidget* window = scroller->widget();
    const int bar = scroller->verticalScrollBar()->sizeHint().width();
    // The larger of the set minimum and the layout's own minimum counts. A window of at least 210
    // beside a bar of 15 pixels, for instance, gives 225.
    scroller->setMinimumWidth(std::max(window->minimumWidth(), window->minimumSizeHint().width()) + bar);
    // QWIDGETSIZE_MAX means no limit and is the largest size Qt accepts, so the bar's width is not
    // added to it.
    scroller->setMaximumWidth(window->maximumWidth() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX
                                                                        : window->maximumWidth() + bar);
}

} // namespace

// Makes one dock per table row with its scroll area and window, records both in the maps and binds
// the Window menu command. Nothing is docked yet; ArrangePanes does that.
void CMainFrame::CreatePanes()
{
    for (const PaneInfo& info : kPanes) {
        auto* pane = new QDockWidget(PaneCaption(info.caption), this);
        // saveState and restoreState match docks by object name, so the name has to be unique and
        // the same from run to run.
        pane->setObjectName(QStringLiteral("Pane%1").arg(info.id));
        pane->setAllowedAreas(info.id == IDP_TOOLS ? Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea
                                                   : Qt::AllDockWidgetAreas);
        QWidget* window = nullptr;
        if (info.id == IDP_PROPERTIES) {
            for (int mode = 0; mode < 4; ++mode) {
                m_propertyWindows[mode] =
                    MakeEmptyPaneWindow(PaneCaption(info.caption) + QStringLiteral(": ") + kPropertyKinds[mode], this);
                // Hidden explicitly, or the windows of the modes not in the pane would appear as
                // children of the frame when it is shown.
                m_propertyWindows[mode]->hide();
            }
            window = m_propertyWindows[m_propertiesMode - 1];
        } else if (info.id == IDP_ACTION) {
            m_actionHost = new QWidget(pane);
            auto* layout = new QVBoxLayout(m_actionHost);
            layout->setContentsMargins(0, 0, 0, 0);
            SetActionPanelMaker([this] { MakeActionPanel(); });
            // The Actions panel is made through the global getter and not through m_paneMakers, so
            // this pane needs its own handler. The general one connected below finds no maker for
            // it and returns.
            connect(pane, &QDockWidget::visibilityChanged, this, [](bool visible) {
                if (visible)
                    ::GetActionPanel();
            });
            window = m_actionHost;
        } else {
            window = MakeEmptyPaneWindow(PaneCaption(info.caption), pane);
        }
        // A row with {} holds an invalid QSize, which counts as empty, so that window keeps the
        // minimum of its layout.
        if (!info.minimumSize.isEmpty())
            window->setMinimumSize(info.minimumSize);
        // The tools keep their column, wide enough for the pane's title.
        if (info.id == IDP_TOOLS) {
            const int width = std::max(info.minimumSize.width(), TitleBarWidth(*pane));
            // Equal minimum and maximum fix the width. FitScrollerWidth adds the scroll bar to
            // both, so the whole column stays fixed as well.
            window->setMinimumWidth(width);
            window->setMaximumWidth(width);
        }
        pane->setWidget(MakePaneScroller(window, pane));
        FitScrollerWidth(ScrollerOf(pane));
        m_panes[info.id] = pane;
        m_paneWindows[info.id] = window;
        // The signal also comes when a tabbed pane's tab is selected, so a pane behind others is
        // built when the user first turns to it.
        connect(pane, &QDockWidget::visibilityChanged, this, [this, id = info.id](bool visible) {
            if (visible)
                BuildPane(id);
        });

        OnCommand(info.toggle, [this, id = info.id] { TogglePane(id); });
        OnUpdateCommand(info.toggle, [this, id = info.id](CCmdUI& ui) { ui.SetCheck(IsPaneOpen(id)); });
    }
    // The Output and compiler panes start behind the Properties pane: they
    // are made when first shown, or when a trace or a compiler message comes.
    SetPaneMaker(IDP_OUTPUT, [this] {
        // Made without a parent: the scroll area takes ownership when BuildPane puts the panel in
        // the pane.
        m_outputPanel = new COutputPanel;
        return m_outputPanel;
    });
    SetPaneMaker(IDP_COMPILER_INFORMATIONS, [] {
        auto* panel = new CCompilerInfPanel;
        SetCompilerInfPanel(panel);
        return panel;
    });
    // Lets code outside the frame have the panel built before the pane was ever shown. BuildPane
    // runs the maker above, which registers the panel through SetCompilerInfPanel.
    SetCompilerInfPanelMaker([this] { BuildPane(IDP_COMPILER_INFORMATIONS); });
}

// Stores the maker for later and replaces one that has not run. An unknown pane id is ignored, so
// the pane has to be created first.
void CMainFrame::SetPaneMaker(UINT paneId, std::function<QWidget*()> make)
{
    QDockWidget* pane = GetPane(paneId);
    if (!pane)
        return;
    m_paneMakers[paneId] = std::move(make);
    // A pane already visible sends no further signal to build it, so it is built here.
    if (pane->isVisible())
        BuildPane(paneId);
}

bool CMainFrame::IsPaneBuilt(UINT paneId) const
{
    // A pane that never had a maker counts as built, even with its empty window; an unknown id
    // does not.
    return GetPane(paneId) && !m_paneMakers.contains(paneId);
}

void CMainFrame::BuildPane(UINT paneId)
{
    auto found = m_paneMakers.find(paneId);
    if (found == m_paneMakers.end())
        return;
    // Taken out first, so that the maker runs once even when what it makes
    // asks for its own pane.
    const std::function<QWidget*()> make = std::move(found->second);
    m_paneMakers.erase(found);
    QDockWidget* pane = GetPane(paneId);
    // The empty window may have been enabled alone (the compiler pane of a
    // script document).
    const bool enabled = m_paneWindows.at(paneId)->isEnabledTo(pane);
    QWidget* window = make();
    ReplacePaneWindow(paneId, window, false);
    // ReplacePaneWindow has just set the state common to all panes, so the pane's own state goes
    // back last. If all panes are disabled but the compiler pane was enabled alone, its new panel
    // stays enabled.
    window->setEnabled(enabled);
}

// Fills the host that has stood in the pane since CreatePanes. The host remains the pane's window
// in m_paneWindows, so no swap is needed.
void CMainFrame::MakeActionPanel()
{
    m_actionPanel = new CActionPanel(m_actionHost);
    m_actionHost->layout()->addWidget(m_actionPanel);
    // ShowPane gives the focus to the host, which passes it on to the panel.
    m_actionHost->setFocusProxy(m_actionPanel);
    // Shown now, not on the layout's queued call: the pane is being shown.
    m_actionPanel->show();
    SetActionPanel(m_actionPanel);
    m_actionPanel->LoadContext();
    // EnablePanes skips the panel while it does not exist, so the panel catches up with the
    // current state here.
    m_actionPanel->EnablePane(m_panesEnabled);
}

CActionPanel* CMainFrame::GetActionPanel() const
{
    // Null until CreatePanes has made the host, because the panel's maker needs it.
    return m_actionHost ? ::GetActionPanel() : nullptr;
}

void CMainFrame::ArrangePanes()
{
    auto pane = [this](UINT id) { return m_panes.at(id); };
    for (const PaneInfo& info : kPanes)
        addDockWidget(info.area, pane(info.id));
    // Right column, top to bottom: Shape and Scene, Transform and Layout,
    // Library and Movie Explorer; along the bottom the four text panes.
    splitDockWidget(pane(IDP_SHAPE), pane(IDP_TRANSFORM), Qt::Vertical);
    // The splits come before the tabs: splitting off a pane that already sits in a tab group would
    // add the new pane as another tab and not below it.
    splitDockWidget(pane(IDP_TRANSFORM), pane(IDP_LIBRARY), Qt::Vertical);
    tabifyDockWidget(pane(IDP_SHAPE), pane(IDP_SCENE));
    tabifyDockWidget(pane(IDP_TRANSFORM), pane(IDP_LAYOUT));
    tabifyDockWidget(pane(IDP_LIBRARY), pane(IDP_MOVIE_EXPLORER));
    tabifyDockWidget(pane(IDP_PROPERTIES), pane(IDP_ACTION));
    tabifyDockWidget(pane(IDP_ACTION), pane(IDP_COMPILER_INFORMATIONS));
    tabifyDockWidget(pane(IDP_COMPILER_INFORMATIONS), pane(IDP_OUTPUT));
    // Adding tabs does not settle which one is in front, so the front pane of each group is raised
    // once the groups are complete.
    for (UINT front : {IDP_SHAPE, IDP_TRANSFORM, IDP_LIBRARY, IDP_PROPERTIES})
        pane(front)->raise();
    resizeDocks({pane(IDP_TOOLS)}, {ScrollerOf(pane(IDP_TOOLS))->maximumWidth()}, Qt::Horizontal);
    resizeDocks({pane(IDP_SHAPE)}, {210}, Qt::Horizontal);
    // Qt treats the sizes as proportions when they do not add up to the room there is. They sum to
    // 1010, so a column of 505 pixels gets about 145, 110 and 250, as far as the minimum heights
    // allow.
    resizeDocks({pane(IDP_SHAPE), pane(IDP_TRANSFORM), pane(IDP_LIBRARY)}, {290, 220, 500}, Qt::Vertical);
    resizeDocks({pane(IDP_PROPERTIES)}, {170}, Qt::Vertical);
}

// All three or none: one pane that is missing, floating, not visible or docked elsewhere gives an
// empty list. The list is therefore empty while the frame itself is not shown.
QList<QDockWidget*> CMainFrame::RightColumn() const
{
    QList<QDockWidget*> column;
    for (UINT front : {IDP_SHAPE, IDP_TRANSFORM, IDP_LIBRARY}) {
        QDockWidget* pane = GetPane(front);
        if (!pane || pane->isFloating() || !pane->isVisible() || dockWidgetArea(pane) != Qt::RightDockWidgetArea)
            return {};
        column.append(pane);
    }
    return column;
}

std::vector<int> CMainFrame::RightColumnShares() const
{
    // Before the column was laid out at a real height its shares are the
    // arranged ones.
    if (m_columnLaidOut.empty())
        return {290, 220, 500};
    std::vector<int> heights;
    for (QDockWidget* pane : RightColumn())
        heights.push_back(pane->height());
    return heights;
}

void CMainFrame::ShareRightColumn(const std::vector<int>& shares)
{
    const QList<QDockWidget*> column = RightColumn();
    // Three shares against a broken column, which has no panes, change neither the heights nor
    // m_columnLaidOut.
    if (column.size() != static_cast<int>(shares.size()))
        return;
    resizeDocks(column, QList<int>(shares.begin(), shares.end()), Qt::Vertical);
    m_columnLaidOut = shares;
}

QDockWidget* CMainFrame::GetPane(UINT paneId) const
{
    auto found = m_panes.find(paneId);
    return found == m_panes.end() ? nullptr : found->second;
}

QWidget* CMainFrame::GetPaneWindow(UINT paneId)
{
    BuildPane(paneId);
    return GetShownPaneWindow(paneId);
}

QWidget* CMainFrame::GetShownPaneWindow(UINT paneId) const
{
    QDockWidget* pane = GetPane(paneId);
    return pane ? ScrollerOf(pane)->widget() : nullptr;
}

COutputPanel* CMainFrame::GetOutputPanel()
{
    // Running the maker sets m_outputPanel. If SetPaneWindow supplied another window, the maker is
    // gone and the result is null.
    BuildPane(IDP_OUTPUT);
    return m_outputPanel;
}

bool CMainFrame::IsPaneOpen(UINT paneId) const
{
    QDockWidget* pane = GetPane(paneId);
    // Tests the hidden flag and not real visibility, so a pane counts as open even before the
    // frame is on screen.
    return pane && !pane->isHidden();
}

void CMainFrame::ShowPane(UINT paneId, bool setFocus)
{
    QDockWidget* pane = GetPane(paneId);
    if (!pane)
        return;
    // Built before it is shown, so that the empty window does not flash up first.
    BuildPane(paneId);
    pane->show();
    pane->raise();
    if (setFocus)
        GetShownPaneWindow(paneId)->setFocus();
}

void CMainFrame::ShowCompilerInfPane(bool setFocus)
{
    ShowPane(IDP_COMPILER_INFORMATIONS, setFocus);
}

void CMainFrame::ShowActionPane(bool setFocus)
{
    ShowPane(IDP_ACTION, setFocus);
}

void CMainFrame::ShowOutputPane(bool setFocus)
{
    ShowPane(IDP_OUTPUT, setFocus);
}

void CMainFrame::TogglePane(UINT paneId)
{
    if (IsPaneOpen(paneId))
        GetPane(paneId)->close();
    else
        ShowPane(paneId, true);
    setFocus();
}

// The state is kept in m_panesEnabled too, because windows that arrive later take it from there.
void CMainFrame::EnablePanes(bool enable)
{
    m_panesEnabled = enable;
    for (auto& [id, window] : m_paneWindows)
        window->setEnabled(enable);
    // m_paneWindows knows only the property window now in the pane; the hidden modes are reached
    // here, so that a later switch does not bring up a stale state.
    for (QWidget* window : m_propertyWindows)
        window->setEnabled(enable);
    if (m_actionPanel)
        m_actionPanel->EnablePane(enable);
    // Disabled, the library also stops the preview that plays.
    if (CLibraryPaneBase* library = GetEditingPanes().library)
        library->EnableControls(enable);
}

// Changes this window alone and leaves m_panesEnabled as it is. The setting survives the building
// of the panel, but the next EnablePanes call overrides it.
void CMainFrame::EnableCompilerInfPanel(bool enable)
{
    m_paneWindows.at(IDP_COMPILER_INFORMATIONS)->setEnabled(enable);
}

QByteArray CMainFrame::SaveLayout() const
{
    return saveState();
}

void CMainFrame::RestoreLayout(const QByteArray& layout)
{
    // The layouts are the panes' only: the toolbar's place and visibility
    // are the command bars' (kept under "CommandBars"), as the user left them.
    const bool toolbarVisible = m_commandBars->IsVisible();
    // Both values are read before restoreState, which covers toolbars as well as docks and would
    // overwrite them.
    const CToolbarPlace toolbarPlace = m_commandBars->GetPlace();
    restoreState(layout);
    m_commandBars->SetVisible(toolbarVisible);
    m_commandBars->SetPlace(toolbarPlace);
}

// Works as a switch: the first call closes all panes, the next one brings them back.
void CMainFrame::OnHidePanels()
{
    if (!m_panesHidden) {
        std::vector<uint8_t> stored;
        // A non-empty layout stored in the profile is preferred to the present one. The present
        // one has to be taken before the loop below, or it would record the panes as closed.
        m_hiddenLayout = GetProfileBinary("DockingPaneLayouts", "SaveCloseLayout", stored) && !stored.empty()
                             ? QByteArray(reinterpret_cast<const char*>(stored.data()), static_cast<int>(stored.size()))
                             : SaveLayout();
        for (auto& [id, pane] : m_panes)
            pane->close();
        m_panesHidden = true;
        return;
    }
    if (!m_hiddenLayout.isEmpty())
        RestoreLayout(m_hiddenLayout);
    m_hiddenLayout.clear();
    m_panesHidden = false;
}

void CMainFrame::OnResetPanelLocations()
{
    RestoreLayout(m_resetLayout);
}

void CMainFrame::SetTransformPaneCompact(int compact)
{
    // Only 1 means compact, with a minimum height of 150; other values give 220. The limit sits on
    // the window, so a window swapped in later inherits it.
    m_paneWindows.at(IDP_TRANSFORM)->setMinimumSize(210, compact == 1 ? 150 : 220);
    FitScrollerWidth(ScrollerOf(GetPane(IDP_TRANSFORM)));
}

bool CMainFrame::IsTextPropertiesShown() const
{
    QWidget* window = GetShownPaneWindow(IDP_PROPERTIES);
    QWidget* focus = QApplication::focusWidget();
    // Index 3 is mode 4, the text properties. The focus may be on the window itself or on any
    // control inside it.
    return window && window == m_propertyWindows[3] && focus && (focus == window || window->isAncestorOf(focus));
}

// SetPropertiesMode only stores the number; the window changes here, when the pane is announced as
// shown. lParam carries the pane id, and other panes are acknowledged without any change.
LRESULT CMainFrame::OnDockingPaneNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam != XTP_DPN_SHOWWINDOW)
        return 0;
    if (static_cast<UINT>(lParam) != IDP_PROPERTIES || m_propertiesMode < 1 || m_propertiesMode > 4)
        return TRUE;
    BuildPropertiesWindow(m_propertiesMode);
    // Read after the build, which may have put a new window in the slot. If the build already
    // swapped it into the pane, the comparison below finds nothing left to do.
    QWidget* wanted = m_propertyWindows[m_propertiesMode - 1];
    if (GetShownPaneWindow(IDP_PROPERTIES) != wanted)
        ReplacePaneWindow(IDP_PROPERTIES, wanted, true);
    return TRUE;
}

// The one place where a pane's content changes. The pane must exist, and the new window then
// belongs to its scroll area.
void CMainFrame::ReplacePaneWindow(UINT paneId, QWidget* window, bool keepOld)
{
    QScrollArea* scroller = ScrollerOf(GetPane(paneId));
    QWidget* previous = scroller->takeWidget();
    // The new window takes over the size limits of the old one, such as the fixed width of the
    // tools, so the column does not jump.
    window->setMinimumSize(previous->minimumSize());
    window->setMaximumSize(previous->maximumSize());
    window->setEnabled(m_panesEnabled);
    scroller->setWidget(window);
    FitScrollerWidth(scroller);
    window->show();
    m_paneWindows[paneId] = window;
    previous->hide();
    // Forgotten before the old window is deleted, so that GetOutputPanel does not return a
    // dangling pointer.
    if (previous == m_outputPanel)
        m_outputPanel = nullptr;
    if (keepOld)
        previous->setParent(this); // back to the frame, hidden
    else
        previous->deleteLater();
}

void CMainFrame::SetPaneWindow(UINT paneId, QWidget* window)
{
    if (paneId == IDP_PROPERTIES || !GetPane(paneId))
        return;
    // Without this the next show would run the old maker and replace the window just given.
    m_paneMakers.erase(paneId);
    ReplacePaneWindow(paneId, window, false);
}

void CMainFrame::SetPropertiesWindow(int mode, QWidget* window)
{
    if (mode < 1 || mode > 4)
        return;
    m_propertyMakers[mode - 1] = nullptr;
    // A reference to the slot, still holding the old window: it is needed for the comparison and
    // the deletion, so the new window is stored last.
    QWidget*& slot = m_propertyWindows[mode - 1];
    if (GetShownPaneWindow(IDP_PROPERTIES) == slot) {
        ReplacePaneWindow(IDP_PROPERTIES, window, false);
    } else {
        window->hide();
        window->setParent(this);
        window->setMinimumSize(slot->minimumSize());
        window->setEnabled(m_panesEnabled);
        delete slot;
    }
    slot = window;
}

bool CMainFrame::RouteToPanes(UINT id, CCmdUI* ui)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    // The first window around the focus decides: if it is no command target, no other pane is
    // tried.
    for (auto& [paneId, window] : m_paneWindows) {
        if (focus != window && !window->isAncestorOf(focus))
            continue;
        auto* target = dynamic_cast<CCmdTarget*>(window);
        return target && target->OnCmdMsg(id, ui);
    }
    return false;
}

void CMainFrame::SetPropertiesMaker(int mode, std::function<QWidget*()> make)
{
    if (mode < 1 || mode > 4)
        return;
    m_propertyMakers[mode - 1] = std::move(make);
    // A mode on screen gets its window at once; the others wait for the pane's notification or a
    // request.
    if (mode == m_propertiesMode && GetPane(IDP_PROPERTIES)->isVisible())
        BuildPropertiesWindow(mode);
}

bool CMainFrame::IsPropertiesWindowBuilt(int mode) const
{
    return mode >= 1 && mode <= 4 && !m_propertyMakers[mode - 1];
}

void CMainFrame::BuildPropertiesWindow(int mode)
{
    if (mode < 1 || mode > 4 || !m_propertyMakers[mode - 1])
        return;
    // Taken out first: what the maker makes may ask for its own window.
    const std::function<QWidget*()> make = std::move(m_propertyMakers[mode - 1]);
    // A moved-from std::function has no defined content, so the slot is cleared explicitly; the
    // test above and IsPropertiesWindowBuilt depend on it being empty.
    m_propertyMakers[mode - 1] = nullptr;
    SetPropertiesWindow(mode, make());
}
