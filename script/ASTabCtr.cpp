/*
 * Keeps the script editors and the movie in step by writing each text change straight into the
 * model. CreateEditors must run first, as it makes the editors and connects their signals. A
 * change then picks its target from the current timeline, selection and playhead, and goes through
 * WriteScript, which wraps the write in an edit scope. The count of focus losses is part of the
 * scope's key, so typing resumed after a loss of focus gets a new one.
 */
#include "script/ASTabCtr.h"

#include "editing/ChangedFrames.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Document.h"
#include "platform/StringTable.h"
#include "script/ASEdit.h"
#include "script/ScriptStrings.h"
#include "veltharn/UndoCaptionIds.h"

#include <QEvent>

namespace {

// A script edit is an edit of the movie: its document must be saved.
void MarkMovieModified()
{
    if (CDocument* document = GetActiveDocument())
        document->SetModifiedFlag(true);
}

// The script typed in, by identity: undo rebuilds the movie in the same
// memory.
std::string TimelineKey(const CTimelineModel& timeline)
{
    // The colon keeps the numbers apart: 1 and 12 give "1:12", 11 and 2 give "11:2".
    return std::to_string(timeline.m_kind) + ":" + std::to_string(timeline.m_id);
}

} // namespace

CASTabCtr::CASTabCtr(QWidget* parent) : QTabWidget(parent) {}

int CASTabCtr::CreateEditors()
{
    m_actionEditor = new CASEdit(this);
    m_initClipEditor = new CASEdit(this);
    // The order of the tabs fixes the indexes: GetActiveEditor and SelectEditor take 0 for the
    // Action editor.
    if (addTab(m_actionEditor, LoadResString(IDS_TAB_ACTION).ToQString()) < 0 ||
        addTab(m_initClipEditor, LoadResString(IDS_TAB_INITCLIP).ToQString()) < 0)
        return -1;
    connect(m_actionEditor, &CASEdit::textEdited, this, [this] { OnActionTextChanged(); });
    connect(m_initClipEditor, &CASEdit::textEdited, this, [this] { OnInitClipTextChanged(); });
    // The filter sits on the inner control because that is the widget that loses the focus.
    for (CASEdit* editor : {m_actionEditor, m_initClipEditor})
        if (QWidget* keys = editor->GetControlWidget())
            keys->installEventFilter(this);
    return 0;
}

bool CASTabCtr::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        ++m_focusLosses;
    return QTabWidget::eventFilter(watched, event);
}

template <class Write>
void CASTabCtr::WriteScript(const std::string& target, Write write)
{
    // An unchanged key continues the run of typing. With two focus losses, a keyframe's key reads
    // like "script 2 0:5 keyframe 3:12".
    CEditScope scope(UNDO_CAPTION_EDIT_SCRIPT, "script " + std::to_string(m_focusLosses) + " " + target);
    write();
    scope.Changed();
    MarkMovieModified();
    RedrawCurrentFrameCell();
}

CASEdit* CASTabCtr::GetActiveEditor() const
{
    // Without tabs currentIndex is -1, so before CreateEditors this returns the null
    // m_initClipEditor.
    return currentIndex() == 0 ? m_actionEditor : m_initClipEditor;
}

void CASTabCtr::SelectEditor(CASEdit* editor)
{
    // The editor must not be null; one other than the Action editor selects the second tab.
    setCurrentIndex(editor == m_actionEditor ? 0 : 1);
    editor->setFocus();
}

void CASTabCtr::OnActionTextChanged()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline || !GetCurrentLayer())
        return;
    const CString text = m_actionEditor->GetText();
    CElementInst* element = GetPrimarySelectedElement();
    // In stage context with nothing selected, the text goes to the keyframe instead.
    if (timeline->m_actionsContext == ActionContextKind::Stage && element) {
        WriteScript(TimelineKey(*timeline) + " instance " + std::to_string(element->m_elementId),
                    [&] {
                        element->m_instanceScript = text;
                        KeepChangedElement(*element);
                    });
    } else if (CFrameModel* keyframe = GetActiveKeyFrameOrLast()) {
        // The keyframe the pane loaded (CActionPanel::LoadContext), past the
        // end of a short layer too.
        WriteScript(TimelineKey(*timeline) + " keyframe " + std::to_string(GetCurrentLayer()->m_id) + ":" +
                        std::to_string(keyframe->m_number),
                    [&] { keyframe->m_actions = text; });
    }
}

void CASTabCtr::OnInitClipTextChanged()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    WriteScript(TimelineKey(*timeline) + " initclip",
                [&] { timeline->m_initScript = m_initClipEditor->GetText(); });
}
