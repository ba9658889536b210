#include "script/ASTabCtr.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Document.h"
#include "platform/StringTable.h"
#include "script/ASEdit.h"
#include "script/ScriptStrings.h"

namespace {

// A script edit is an edit of the movie: its document must be saved.
void MarkMovieModified()
{
    if (CDocument* document = GetActiveDocument())
        document->SetModifiedFlag(true);
}

} // namespace

CASTabCtr::CASTabCtr(QWidget* parent) : QTabWidget(parent) {}

int CASTabCtr::CreateEditors()
{
    m_actionEditor = new CASEdit(this);
    m_initClipEditor = new CASEdit(this);
    if (addTab(m_actionEditor, LoadResString(IDS_TAB_ACTION).ToQString()) < 0 ||
        addTab(m_initClipEditor, LoadResString(IDS_TAB_INITCLIP).ToQString()) < 0)
        return -1;
    connect(m_actionEditor, &CASEdit::textEdited, this, [this] { OnActionTextChanged(); });
    connect(m_initClipEditor, &CASEdit::textEdited, this, [this] { OnInitClipTextChanged(); });
    return 0;
}

CASEdit* CASTabCtr::GetActiveEditor() const
{
    return currentIndex() == 0 ? m_actionEditor : m_initClipEditor;
}

void CASTabCtr::SelectEditor(CASEdit* editor)
{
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
    if (timeline->m_actionsContext == 3 && element) {
        element->m_instanceScript = text;
    } else if (CFrameModel* keyframe = GetActiveKeyFrame()) {
        keyframe->m_actions = text;
    } else {
        return;
    }
    MarkMovieModified();
    RedrawCurrentFrameCell();
}

void CASTabCtr::OnInitClipTextChanged()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    timeline->m_initScript = m_initClipEditor->GetText();
    MarkMovieModified();
    RedrawCurrentFrameCell();
}
