/*
 * Works out from the current timeline, layer, keyframe and selected element which scripts the two
 * editors show, and sets the buttons, event lists and label to match. A context message leads to
 * LoadContext, which compares the new context with the remembered one and loads text only where
 * they differ. The outcome is kept in m_actionEnabled, m_targetKind and m_initClipEnabled, which
 * ShowTabState and EnableControls turn into widget states for the tab in front. The button
 * handlers act on the editor of that tab.
 */
#include "script/ActionPanel.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Document.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "script/ASEdit.h"
#include "script/ASEventsComboBox.h"
#include "script/ASEvents.h"
#include "script/ASTabCtr.h"
#include "script/ActionMenu.h"
#include "script/ScriptPanes.h"
#include "script/ScriptStrings.h"
#include "script/SyntaxCheck.h"
#include "swf/export/ASSourceLocation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

CActionPanel* g_actionPanel = nullptr;

// A static inside the function is built on the first call, so the maker can be set at any point of
// program start.
std::function<void()>& ActionPanelMaker()
{
    static std::function<void()> make;
    return make;
}

} // namespace

CActionPanel* GetActionPanel()
{
    // The maker returns nothing, so it has to register the panel through SetActionPanel. Without a
    // maker, or if none was registered, the result is null and the next call tries again.
    if (!g_actionPanel && ActionPanelMaker())
        ActionPanelMaker()();
    return g_actionPanel;
}

// NotifyActionContextChanged looks the panel up here, so a change of selection does not build the
// pane.
CActionPanel* FindActionPanel()
{
    return g_actionPanel;
}

void SetActionPanelMaker(std::function<void()> make)
{
    ActionPanelMaker() = std::move(make);
}

void SetActionPanel(CActionPanel* panel)
{
    g_actionPanel = panel;
}

void ShowActionPanel(bool actionTab)
{
    if (CActionPanel* panel = GetActionPanel()) {
        panel->ShowPane(true);
        panel->ActivateEditor(actionTab);
    }
}

void ActionPanelGoToLine(int line, bool select)
{
    if (CActionPanel* panel = GetActionPanel())
        panel->GoToLine(line, select);
}

CActionPanel::CActionPanel(QWidget* parent)
    : QWidget(parent), m_tabs(new CASTabCtr(this)), m_mouseEvents(new CASEventsComboBox(this)),
      m_clipEvents(new CASEventsComboBox(this)), m_buttons(CreateScriptButtons(this)), m_information(new QLabel(this)),
      m_actionMenu(GetActionMenu())
{
    // The editors have to exist before their pointers are fetched: the event lists are bound to
    // one of them, and the state methods called at the end use both.
    m_tabs->CreateEditors();
    m_actionEditor = m_tabs->GetActionEditor();
    m_initClipEditor = m_tabs->GetInitClipEditor();

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 4, 2, 0);
    bar->setSpacing(0);
    for (QToolButton* button : m_buttons)
        bar->addWidget(button);
    bar->addSpacing(5);
    m_mouseEvents->setMinimumWidth(180);
    m_clipEvents->setMinimumWidth(100);
    bar->addWidget(m_mouseEvents);
    bar->addSpacing(5);
    bar->addWidget(m_clipEvents);
    bar->addStretch(1);
    m_mouseEvents->Bind(m_actionEditor, MouseKeyEvents);
    m_clipEvents->Bind(m_actionEditor, ClipEvents);
    m_mouseEvents->setToolTip(LoadResString(IDS_MOUSE_KEY_EVENTS).ToQString());
    m_clipEvents->setToolTip(LoadResString(IDS_MOVIE_CLIP_EVENTS).ToQString());

    // The label lies over the editors and tells why they cannot be edited.
    auto* editors = new QGridLayout;
    editors->addWidget(m_tabs, 0, 0);
    editors->addWidget(m_information, 0, 0, Qt::AlignCenter);
    m_information->setAlignment(Qt::AlignCenter);
    m_information->setWordWrap(true);
    // The label shares a grid cell with the tabs, so without this it would take the clicks meant
    // for what lies beneath it.
    m_information->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 0, 1, 1);
    layout->addLayout(bar);
    layout->addLayout(editors, 1);

    auto on = [this](ScriptButton button, void (CActionPanel::*handler)()) {
        connect(m_buttons[button], &QToolButton::clicked, this, handler);
    };
    on(AddItemButton, &CActionPanel::OnAddItem);
    on(AutoCompleteButton, &CActionPanel::OnAutoComplete);
    on(AutoFormatButton, &CActionPanel::OnAutoFormat);
    on(CollapseAllButton, &CActionPanel::OnCollapseAll);
    on(ExpandAllButton, &CActionPanel::OnExpandAll);
    on(LineCommentButton, &CActionPanel::OnLineComment);
    on(BlockCommentButton, &CActionPanel::OnBlockComment);
    on(RemoveCommentButton, &CActionPanel::OnRemoveComment);
    on(CheckSyntaxButton, &CActionPanel::OnCheckSyntax);
    // Connected only after the editors are known: a tab change raised while the tabs are being
    // added would otherwise reach OnTabSelChange with null editor pointers.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { OnTabSelChange(); });
    m_messageMap.On(UWM_ACTION_CONTEXT_CHANGED, [this](WPARAM w, LPARAM l) { return OnActionContextChanged(w, l); });

    // Both enabled flags start false, so both editors begin disabled and the label shows the
    // reason for the tab in front until a context is loaded.
    ShowActionTabState();
    ShowInitClipTabState();
}

CActionPanel::~CActionPanel()
{
    // Another panel may have been registered since; only the panel's own registration is cleared.
    if (g_actionPanel == this)
        g_actionPanel = nullptr;
}

bool CActionPanel::event(QEvent* event)
{
    return m_messageMap.Dispatch(event) || QWidget::event(event);
}

CASEdit* CActionPanel::GetCurrentEditor() const
{
    return m_tabs->GetActiveEditor();
}

LRESULT CActionPanel::OnActionContextChanged(WPARAM wParam, LPARAM)
{
    // Forgetting first makes the comparisons in LoadContext fail, so it loads the text again even
    // for an unchanged selection.
    if (wParam == 1)
        ForgetContext();
    LoadContext();
    return 0;
}

void CActionPanel::ForgetContext()
{
    // Each test for an unchanged script in LoadContext depends on the timeline being the same, so
    // clearing the timeline already forces a reload. The editors' text and the target kind are
    // left alone.
    m_lastTimeline = {};
    m_lastLayerId = -1;
    m_lastKeyFrame.reset();
    m_lastElement.reset();
    m_lastContext = ActionContextKind::Unset;
}

// The editor keeps its old text but is disabled; with NoTarget, the event lists are emptied when
// the Action tab is in front.
void CActionPanel::DropTarget()
{
    m_actionEnabled = false;
    m_targetKind = NoTarget;
    ShowActionTabState();
}

void CActionPanel::LoadContext()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    // A timeline without a context is treated as one worked on from the stage. Left Unset, it
    // would match neither branch below and the old target would stay.
    if (timeline && timeline->m_actionsContext == ActionContextKind::Unset)
        timeline->m_actionsContext = ActionContextKind::Stage;
    CLayerModel* layer = GetCurrentLayer();
    CElementInst* element = GetPrimarySelectedElement();
    // The keyframe the Action editor writes into (CASTabCtr), which holds
    // even past the end of a layer shorter than the timeline.
    CFrameModel* keyframe = GetActiveKeyFrameOrLast();
    const CTimelineIdentity current = CTimelineIdentity::Of(GetCurrentMovie(), timeline);
    // An empty identity does not count as the same timeline, even when the last one was empty too.
    const bool sameTimeline = !current.IsEmpty() && current == m_lastTimeline;
    const int layerId = layer ? layer->m_id : -1;
    // An optional keeps "no keyframe" apart from every keyframe number, including 0.
    const std::optional<int> keyframeNumber = keyframe ? std::optional<int>(keyframe->m_number) : std::nullopt;
    // The number alone is not enough, since layers can share it: keyframe 10 on layer id 5
    // followed by keyframe 10 on layer id 6 is a change, while layer 5 and keyframe 10 twice on
    // one timeline is not. Skipping the load then leaves the editor's text undisturbed.
    const bool sameKeyframe = keyframe && sameTimeline && layerId == m_lastLayerId && keyframeNumber == m_lastKeyFrame;
    const std::optional<int> elementId = element ? std::optional<int>(element->m_elementId) : std::nullopt;
    const ActionContextKind context = timeline ? timeline->m_actionsContext : ActionContextKind::Unset;
    const auto onTimeline = [](ActionContextKind kind) {
        return kind == ActionContextKind::LayerList || kind == ActionContextKind::FrameGrid;
    };
    const bool folder = layer && layer->IsFolder();
    const bool buttonTimeline = timeline && timeline->IsButton();

    if (!timeline || !layer) {
        DropTarget();
    } else if (onTimeline(context)) {
        // In the layer list or frame grid the target is the keyframe, whatever is selected on the
        // stage. Folders and the frames of a button take no script. The same keyframe is loaded
        // again if the last context was not one of these two, because the editor may hold an
        // instance's script.
        if (folder || buttonTimeline || !keyframe)
            DropTarget();
        else if (!(sameKeyframe && onTimeline(m_lastContext)))
            SetActionScript(keyframe->m_actions, KeyFrameTarget);
    } else if (context == ActionContextKind::Stage) {
        if (folder) {
            DropTarget();
        } else if (element) {
            // On the stage a selected element goes before the keyframe. Only buttons and movie
            // clips carry an instance script; other kinds drop the target.
            if (!sameTimeline || elementId != m_lastElement) {
                const int shown = element->GetKind();
                if (shown == CElementRef::Button)
                    SetActionScript(element->m_instanceScript, ButtonTarget);
                else if (shown == CElementRef::MovieClip)
                    SetActionScript(element->m_instanceScript, MovieClipTarget);
                else
                    DropTarget();
            }
        } else if (buttonTimeline) {
            // Skips the refresh of the controls when the target has been dropped already.
            if (m_actionEnabled)
                DropTarget();
        } else if (!keyframe) {
            DropTarget();
        } else if (!(sameKeyframe && !m_lastElement)) {
            // With an element selected at the last load, the editor may show that element's
            // script, so the keyframe's text is loaded even though the keyframe is the same.
            SetActionScript(keyframe->m_actions, KeyFrameTarget);
        }
    }

    // The #initclip script belongs to the timeline, so a new selection within the same movie clip
    // does not reload it.
    const bool movieClip = timeline && timeline->IsMovieClip();
    if (!movieClip && m_initClipEnabled) {
        m_initClipEnabled = false;
        ShowInitClipTabState();
    } else if (movieClip && !sameTimeline) {
        SetInitClipScript(timeline->m_initScript);
    }

    // Stored last, because the tests above need the previous values, and also after a dropped
    // target, so that the next load compares with what was really current.
    m_lastTimeline = current;
    m_lastLayerId = layerId;
    m_lastKeyFrame = keyframeNumber;
    m_lastElement = elementId;
    m_lastContext = context;
}

void CActionPanel::SetActionScript(const CString& script, int kind)
{
    // The controls depend on the kind of target, not on its text: going from one button instance
    // to another only swaps the text, while going from a button to a keyframe also refreshes the
    // event lists.
    if (!m_actionEnabled || m_targetKind != kind) {
        m_actionEnabled = true;
        m_targetKind = kind;
        ShowActionTabState();
    }
    m_actionEditor->LoadText(script);
}

void CActionPanel::SetInitClipScript(const CString& script)
{
    if (!m_initClipEnabled) {
        m_initClipEnabled = true;
        ShowInitClipTabState();
    }
    m_initClipEditor->LoadText(script);
}

void CActionPanel::ShowTabState(CASEdit* editor, bool enabled, UINT reasonId)
{
    editor->setEnabled(enabled);
    // The buttons, event lists and label are shared by both tabs, so an editor that is not in
    // front changes only its own enabled state. OnTabSelChange applies the rest when its tab comes
    // forward.
    if (GetCurrentEditor() != editor)
        return;
    EnableControls(enabled);
    m_information->setText(LoadResString(reasonId).ToQString());
    m_information->setVisible(!enabled);
}

void CActionPanel::ShowActionTabState()
{
    ShowTabState(m_actionEditor, m_actionEnabled, IDS_NO_ACTIONS_HERE);
}

void CActionPanel::ShowInitClipTabState()
{
    ShowTabState(m_initClipEditor, m_initClipEnabled, IDS_ONLY_MOVIE_CLIP_INITCLIP);
}

void CActionPanel::EnableControls(bool enable)
{
    for (QToolButton* button : m_buttons)
        button->setEnabled(enable);
    auto fill = [](CASEventsComboBox* combo, bool filled) {
        if (filled)
            combo->FillEvents();
        else
            combo->clear();
        combo->setEnabled(filled);
    };
    // Event lists are for instance scripts on the Action tab: a movie clip fills both, a button
    // only the mouse and key list, and a keyframe neither. On the #initclip tab both are empty.
    const bool action = GetCurrentEditor() == m_actionEditor;
    fill(m_mouseEvents, action && enable && (m_targetKind == MovieClipTarget || m_targetKind == ButtonTarget));
    fill(m_clipEvents, action && enable && m_targetKind == MovieClipTarget);
}

void CActionPanel::OnTabSelChange()
{
    if (GetCurrentEditor() == m_actionEditor)
        ShowActionTabState();
    else
        ShowInitClipTabState();
}

void CActionPanel::EnablePane(bool enable)
{
    // The remembered context goes, so the next LoadContext takes the scripts afresh; enabling the
    // pane does not load them by itself.
    if (!enable)
        ForgetContext();
    m_tabs->setEnabled(enable);
    m_actionEditor->SetReadOnly(!enable);
    m_initClipEditor->SetReadOnly(!enable);
    if (enable) {
        EnableControls(true);
        // Runs after the general enabling so that the current tab has the last word: with no
        // target, its buttons go back to disabled.
        OnTabSelChange();
        return;
    }
    for (QToolButton* button : m_buttons)
        button->setEnabled(false);
    // The lists are only disabled here and keep their entries; EnableControls would empty them.
    m_mouseEvents->setEnabled(false);
    m_clipEvents->setEnabled(false);
}

void CActionPanel::ActivateEditor(bool action)
{
    m_tabs->SelectEditor(action ? m_actionEditor : m_initClipEditor);
}

void CActionPanel::GoToLine(int line, bool select)
{
    GetCurrentEditor()->GoToLine(line, select);
}

template <class Apply>
bool CActionPanel::ApplyToEditors(Apply apply)
{
    // If the Action editor refuses, the other one is not asked. If only the second refuses, the
    // first keeps the new setting.
    return apply(*m_actionEditor) && apply(*m_initClipEditor);
}

// The one option an editor can refuse; the three setters below report success in every case.
bool CActionPanel::SetAutoListMembers(bool on)
{
    return ApplyToEditors([on](CASEdit& editor) { return editor.EnableAutoComplete(on); });
}

bool CActionPanel::SetSelectionMargin(bool on)
{
    return ApplyToEditors([on](CASEdit& editor) {
        editor.SetShowSelectionMargin(on);
        return true;
    });
}

bool CActionPanel::SetLineNumbers(bool on)
{
    return ApplyToEditors([on](CASEdit& editor) {
        editor.SetShowLineNumbers(on);
        return true;
    });
}

bool CActionPanel::SetAutoIndent(bool on)
{
    return ApplyToEditors([on](CASEdit& editor) {
        editor.SetAutoIndent(on);
        return true;
    });
}

// The script checked is the one the editor shows: the keyframe at the
// playhead, or the selected instance when the editor holds its script.
bool CActionPanel::CheckSyntax(const CString& text)
{
    if (text.IsEmpty())
        return true;
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = GetCurrentTimeline();
    auto location = std::make_unique<CASSourceLocation>();
    if (GetCurrentEditor() == m_actionEditor) {
        CLayerModel* layer = GetCurrentLayer();
        // The selected element is passed on only when the editor holds an instance script; for a
        // keyframe script it stays null even if something is selected.
        const bool instance = m_targetKind == MovieClipTarget || m_targetKind == ButtonTarget;
        location->Set(movie, timeline, layer, GetActiveKeyFrameOrLast(),
                      instance ? GetPrimarySelectedElement() : nullptr);
    } else {
        // Neither the location nor the request is given the text, so the #initclip script is
        // stored in its timeline before the check starts.
        if (timeline && timeline->IsMovieClip())
            timeline->m_initScript = text;
        location->Set(movie, timeline, nullptr, nullptr, nullptr);
    }
    CSyntaxCheckRequest request;
    if (movie) {
        request.swfVersion = movie->m_swfVersion;
        request.actionScriptVersion = movie->m_actionScriptVersion;
    }
    request.paneCheck = true;
    if (const CDocument* document = GetActiveDocument())
        request.documentPath = document->GetPathName();
    // Ownership of the location passes to the check, so it must not be used after this call.
    return CheckAndReport(request, std::move(location));
}

CString CActionPanel::ScriptToCheck()
{
    CASEdit* editor = GetCurrentEditor();
    editor->setFocus();
    const CString text = editor->GetText();
    // The user is told here, so callers just stop on an empty result without a message of their
    // own.
    if (text.IsEmpty())
        ShowStringMessage(MB_OK, IDS_NOTHING_TO_DO);
    return text;
}

void CActionPanel::OnCheckSyntax()
{
    const CString text = ScriptToCheck();
    if (!text.IsEmpty())
        ShowStringMessage(MB_OK, CheckSyntax(text) ? IDS_SCRIPT_NO_ERRORS : IDS_SCRIPT_HAS_ERRORS);
}

void CActionPanel::OnAutoFormat()
{
    const CString text = ScriptToCheck();
    if (text.IsEmpty())
        return;
    // Only a script that passes the check is formatted, and it is the same text that was checked.
    if (CheckSyntax(text))
        GetCurrentEditor()->AutoFormat(text);
    else
        ShowStringMessage(MB_OK, IDS_CANNOT_AUTO_FORMAT);
}

void CActionPanel::OnAddItem()
{
    CASEdit* editor = GetCurrentEditor();
    editor->setFocus();
    QToolButton* button = m_buttons[AddItemButton];
    // Opens the menu at the button's lower left corner and waits for a choice; 0 means it was
    // dismissed and nothing is inserted.
    const int id = m_actionMenu->Track(button->mapToGlobal(QPoint(0, button->height())));
    if (id > 0)
        editor->InsertAtCaret(m_actionMenu->GetActionText(id));
    // The pop-up menu may have taken the focus, so it goes back to the editor whether or not an
    // entry was chosen.
    editor->setFocus();
}

void CActionPanel::OnAutoComplete()
{
    GetCurrentEditor()->ShowWordList();
}

void CActionPanel::OnCollapseAll()
{
    // The focus goes to the script first, so typing can go on there after the button is used; the
    // handlers below do the same.
    GetCurrentEditor()->setFocus();
    GetCurrentEditor()->CollapseAllBlocks();
}

void CActionPanel::OnExpandAll()
{
    GetCurrentEditor()->setFocus();
    GetCurrentEditor()->ExpandAllBlocks();
}

void CActionPanel::OnLineComment()
{
    GetCurrentEditor()->setFocus();
    GetCurrentEditor()->ApplyLineComment();
}

void CActionPanel::OnBlockComment()
{
    GetCurrentEditor()->setFocus();
    GetCurrentEditor()->ApplyBlockComment();
}

void CActionPanel::OnRemoveComment()
{
    GetCurrentEditor()->setFocus();
    GetCurrentEditor()->RemoveComments();
}

void CActionPanel::ShowPane(bool setFocus)
{
    // The dock is shown before the focus is set, since a hidden widget cannot take the keyboard
    // focus at once.
    ShowContainingDock(this);
    if (setFocus)
        GetCurrentEditor()->setFocus();
}
