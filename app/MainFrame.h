#pragma once

// The main window: menu bar, toolbar and status bar, the movie and script
// frames as tabs, and the docking panes, which it switches on and off
// together, shows and hides from the Window menu, hides and restores all at
// once and puts back where they started. A pane that the window does not
// show when it opens gets its window when it is first shown or asked for,
// so that start-up does not pay for it.

#include "editing/EditingViews.h"
#include "platform/RegisteredMessages.h"
#include "platform/ui/Frames.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <memory>

class CActionPanel;
class CCommandBars;
class CLockKeyIndicators;
class COutputPanel;
class QDockWidget;
class QLabel;
class QToolBar;

// The Properties-mode switch (XTPWM_DOCKINGPANE_NOTIFY, EditingViews.h)
// reaches the frame for pane 4007.
class CMainFrame : public CMDIFrameWnd, public CPropertiesHostBase
{
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the bars and the panes; false when any step fails.
    bool Create();

    // Every pane's window enabled or disabled together.
    void EnablePanes(bool enable);
    bool ArePanesEnabled() const { return m_panesEnabled; }

    QDockWidget* GetPane(UINT paneId) const;
    // Puts a pane's own window in place of its empty one (for the
    // Properties pane, the window of one mode, 1..4), instead of what a
    // maker would make; the frame owns it.
    void SetPaneWindow(UINT paneId, QWidget* window);
    void SetPropertiesWindow(int mode, QWidget* window);
    // The window of a Properties mode (1..4) is made by the maker when the
    // mode is first shown or its window is asked for.
    void SetPropertiesMaker(int mode, std::function<QWidget*()> make);
    bool IsPropertiesWindowBuilt(int mode) const;
    // Runs the mode's maker, once.
    void BuildPropertiesWindow(int mode);
    // The pane's own window is made by the maker when the pane first shows
    // or its window is asked for; until then the pane holds its empty one.
    void SetPaneMaker(UINT paneId, std::function<QWidget*()> make);
    // False while the pane's maker has not run.
    bool IsPaneBuilt(UINT paneId) const;
    // The window shown in the pane (for the Properties pane, that of the
    // current mode), made first when its maker has not run.
    QWidget* GetPaneWindow(UINT paneId);
    // The window the pane shows now, without making the pane's own.
    QWidget* GetShownPaneWindow(UINT paneId) const;
    bool IsPaneOpen(UINT paneId) const;
    // Shows a closed pane with the focus, or closes an open one.
    void TogglePane(UINT paneId);
    // Shows the pane (opened again when closed) in front of its group; with
    // the focus when asked. Never closes a pane.
    void ShowPane(UINT paneId, bool setFocus);
    void ShowCompilerInfPane(bool setFocus);
    void ShowActionPane(bool setFocus);
    void ShowOutputPane(bool setFocus);
    // Made on first use.
    COutputPanel* GetOutputPanel();
    // Made on first use (see ::GetActionPanel).
    CActionPanel* GetActionPanel() const;
    void EnableCompilerInfPanel(bool enable);

    void OnHidePanels();
    bool ArePanesHidden() const { return m_panesHidden; }
    void OnResetPanelLocations();

    // Which property window the Properties pane shows: 1 movie, 2 element,
    // 3 frame, 4 text.
    int GetPropertiesMode() const override { return m_propertiesMode; }
    void SetPropertiesMode(int mode) override { m_propertiesMode = mode; }
    LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) override;
    // The keyboard focus is in the text properties shown in the Properties
    // pane.
    bool IsTextPropertiesShown() const;

    void SetStatusText(const CString& text);
    void SetTransformPaneCompact(int compact);

    // The customisation sheet, until it is closed.
    void OnCustomize();
    // True while the sheet is open.
    bool IsCustomizing() const;
    CCommandBars* GetCommandBars() const { return m_commandBars.get(); }
    // The caps, num and scroll lock indicators; null where the platform
    // does not tell the keyboard's lock state.
    CLockKeyIndicators* GetLockKeyIndicators() const { return m_lockKeys.get(); }

    // Saves the toolbar state and the pane layout, then closes the documents.
    bool OnClose() override;
    void OnDropFiles(const std::vector<CString>& paths) override;
    // Brings the window to the front (a hand-over from a second start).
    void BringToFront();

    // The shape the tools pane's shape button draws (1..4).
    int m_currentShapeKind = 1;

protected:
    bool event(QEvent* event) override;
    // The window of the pane that holds the keyboard focus.
    bool RouteToPanes(UINT id, CCmdUI* ui) override;
    void OnMDIActivate(CMDIChildWnd* child) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreatePanes();
    // The Actions panel in its host, loaded with the current context.
    void MakeActionPanel();
    void ArrangePanes();
    // Shape, Transform and Library when all three stand docked in the
    // right column, top to bottom; their heights, and the shares they are
    // given when the window's height changes.
    QList<QDockWidget*> RightColumn() const;
    std::vector<int> RightColumnShares() const;
    void ShareRightColumn(const std::vector<int>& shares);
    void AddCommandHandlers();
    // Runs the pane's maker, once, and shows its window in the pane.
    void BuildPane(UINT paneId);
    // Swaps the window shown in a pane; the old one is deleted or, for a
    // property window, kept hidden for its mode.
    void ReplacePaneWindow(UINT paneId, QWidget* window, bool keepOld);
    QByteArray SaveLayout() const;
    void RestoreLayout(const QByteArray& layout);

    std::map<UINT, QDockWidget*> m_panes;
    std::map<UINT, QWidget*> m_paneWindows;
    // The makers of the panes not built yet.
    std::map<UINT, std::function<QWidget*()>> m_paneMakers;
    // The four property windows by mode, and the makers of those not built.
    QWidget* m_propertyWindows[4] = {};
    std::function<QWidget*()> m_propertyMakers[4];
    QToolBar* m_toolBar = nullptr;
    std::unique_ptr<CCommandBars> m_commandBars;
    std::unique_ptr<CLockKeyIndicators> m_lockKeys;
    // Shown in pane 4009 once built; owned by the pane.
    COutputPanel* m_outputPanel = nullptr;
    // Shown in panes 4008 and 4013; owned by the panes. The Actions panel
    // is made in its host when the pane is first shown or asked for.
    QWidget* m_actionHost = nullptr;
    CActionPanel* m_actionPanel = nullptr;
    QLabel* m_statusText = nullptr;
    QByteArray m_resetLayout;
    QByteArray m_hiddenLayout;
    bool m_panesHidden = false;
    // The column's shares last applied; empty until the window is shown.
    std::vector<int> m_columnLaidOut;
    bool m_panesEnabled = true;
    int m_propertiesMode = 1;
    CMessageMap m_messageMap;
};

// The application's main frame, or null before it exists.
CMainFrame* GetMainFrame();
