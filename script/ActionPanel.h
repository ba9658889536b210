#pragma once

// The Actions pane: the scripts of keyframes, of button and movie-clip
// instances and the #initclip scripts of movie-clip symbols, edited on two
// tabs and written into the movie as they are typed. It follows the
// selection through UWM_ACTION_CONTEXT_CHANGED, checks syntax through the
// compiler and auto-formats.

#include "model/movie/ActionContextKind.h"
#include "model/movie/TimelineIdentity.h"
#include "platform/RegisteredMessages.h"
#include "script/ScriptButtons.h"

#include <QWidget>

#include <functional>
#include <optional>

class CASEdit;
class CASEventsComboBox;
class CASTabCtr;
class CActionMenu;
class QLabel;
class CString;

class CActionPanel : public QWidget
{
public:
    // What the Action editor holds.
    enum TargetKind
    {
        NoTarget = 0,
        MovieClipTarget = 1,
        ButtonTarget = 2,
        KeyFrameTarget = 3,
    };

    explicit CActionPanel(QWidget* parent = nullptr);
    ~CActionPanel() override;

    // A wParam of 1 reloads the scripts even of the target shown: the model
    // under it changed (a move in the undo history).
    LRESULT OnActionContextChanged(WPARAM wParam, LPARAM lParam);
    void LoadContext();
    // The next load takes every script from the model again.
    void ForgetContext();
    // Disabling forgets the context: the movie shown may go.
    void EnablePane(bool enable);
    void ActivateEditor(bool action);
    void GoToLine(int line, bool select);
    bool SetAutoListMembers(bool on);
    bool SetSelectionMargin(bool on);
    bool SetLineNumbers(bool on);
    bool SetAutoIndent(bool on);
    bool CheckSyntax(const CString& text);

    void OnAddItem();
    void OnAutoComplete();
    void OnAutoFormat();
    void OnCollapseAll();
    void OnExpandAll();
    void OnLineComment();
    void OnBlockComment();
    void OnRemoveComment();
    void OnCheckSyntax();
    void OnTabSelChange();

    CASTabCtr* GetTabs() const { return m_tabs; }
    CASEdit* GetActionEditor() const { return m_actionEditor; }
    CASEdit* GetInitClipEditor() const { return m_initClipEditor; }
    CASEdit* GetCurrentEditor() const;
    CASEventsComboBox* GetMouseEvents() const { return m_mouseEvents; }
    CASEventsComboBox* GetClipEvents() const { return m_clipEvents; }
    QToolButton* GetButton(ScriptButton button) const { return m_buttons[button]; }
    QLabel* GetInformation() const { return m_information; }
    int GetTargetKind() const { return m_targetKind; }
    bool IsActionEnabled() const { return m_actionEnabled; }
    bool IsInitClipEnabled() const { return m_initClipEnabled; }

    // Shows the dock pane that holds the panel, in front of its group.
    void ShowPane(bool setFocus);

protected:
    bool event(QEvent* event) override;

private:
    // The current editor's text, the editor focused; an empty one is
    // answered with "Nothing to do!".
    CString ScriptToCheck();
    void SetActionScript(const CString& script, int kind);
    void SetInitClipScript(const CString& script);
    void DropTarget();
    // The editor's enabled state, and when it is the current one the
    // buttons, the event lists and the label that says why it is disabled.
    void ShowTabState(CASEdit* editor, bool enabled, UINT reasonId);
    void ShowActionTabState();
    void ShowInitClipTabState();
    void EnableControls(bool enable);
    // Each editor takes the option; false as soon as one refuses.
    template <class Apply>
    bool ApplyToEditors(Apply apply);

    CASTabCtr* m_tabs;
    CASEdit* m_actionEditor = nullptr;
    CASEdit* m_initClipEditor = nullptr;
    CASEventsComboBox* m_mouseEvents;
    CASEventsComboBox* m_clipEvents;
    ScriptButtonRow m_buttons;
    QLabel* m_information;
    CActionMenu* m_actionMenu;
    int m_targetKind = NoTarget;
    bool m_actionEnabled = false;
    bool m_initClipEnabled = false;
    // The context of the previous load, by identity (see CTimelineIdentity):
    // the layer's id, the number of the keyframe whose script was loaded and
    // the primary selected element's id.
    CTimelineIdentity m_lastTimeline;
    int m_lastLayerId = -1;
    std::optional<int> m_lastKeyFrame;
    std::optional<int> m_lastElement;
    ActionContextKind m_lastContext = ActionContextKind::Unset;
    CMessageMap m_messageMap;
};

// The main frame's Actions pane, or null. It is made on first use, by the
// maker its host sets: its script editors are costly, and most sessions
// start with the pane hidden. FindActionPanel answers without making it.
CActionPanel* GetActionPanel();
CActionPanel* FindActionPanel();
void SetActionPanel(CActionPanel* panel);
void SetActionPanelMaker(std::function<void()> make);
// Shows the Actions pane with its Action tab (or #initClip tab) focused.
void ShowActionPanel(bool actionTab);
void ActionPanelGoToLine(int line, bool select);
