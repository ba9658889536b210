#include "stage/StageTextSession.h"

#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/ElementAdders.h"
#include "editing/PaneCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/TextFromEditor.h"
#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/MovieModel.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "model/text/NewTextHook.h"
#include "platform/ui/CommandMenu.h"
#include "stage/StageInput.h"
#include "stage/StageTextEdit.h"
#include "stage/TextCommandIds.h"
#include "veltharn/UndoCaptionIds.h"

#include <QMenu>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Caret blink periods: after opening, and after a character or a key.
constexpr int CaretPeriodOpen = 330;
constexpr int CaretPeriodTyping = 400;
// The outline of a text box being resized.
constexpr COLORREF TextBoxOutlineColor = RGB(255, 0, 255);

using Entry = CCommandMenuEntry;

// Menu 332.
const Entry kTextMenu[] = {
    {Entry::Item, ID_TEXT_UNDO, "Undo"},   {Entry::Item, ID_TEXT_REDO, "Redo"},
    {Entry::Separator, 0, nullptr},        {Entry::Item, ID_TEXT_CUT, "Cut"},
    {Entry::Item, ID_TEXT_COPY, "Copy"},   {Entry::Item, ID_TEXT_PASTE, "Paste"},
    {Entry::Item, ID_TEXT_DELETE, "Delete"},
};

bool ControlHeld(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ControlModifier) != 0;
}

// The size of a new text box when no text panel gives its own.
constexpr int kDefaultTextSize = 12;

// A new text, once its step is recorded, goes on to the checks that follow
// one (its fonts that are not installed).
void NotifyNewSelectedText()
{
    const CElementInst* element = GetSelectedText();
    if (CTextField* text = element ? FindText(element->GetFirstRef()->m_id) : nullptr)
        NotifyNewTextStored(*text);
}

// A new box becomes a text element when it holds characters or is dynamic
// (an empty field a script fills).
bool NewBoxAddsText(const CTextEditor& editor)
{
    return editor.m_textType == CTextField::Dynamic || editor.GetGlyphs();
}

} // namespace

bool CStageTextSession::Open(CElementInst* element, int left, int top, int right, int bottom, bool autoWidth)
{
    CStageViewport viewport;
    if (!m_view.GetViewport(&viewport))
        return false;
    if (element) {
        const CElementRef* ref = element->GetFirstRef();
        if (!ref || ref->m_kind != CElementRef::Text || !FindText(ref->m_id))
            return false;
    }
    // Opening on a text while another is open stores the other first.
    if (Editor())
        Commit();
    m_editingExistingText = element != nullptr;
    auto* document = dynamic_cast<CUntitledDoc*>(GetActiveDocument());
    m_editedDocument = document;
    m_documentModifiedBefore = document && document->IsModified();
    if (element && document)
        document->DeleteRedoHistory();

    const int margin = viewport.rulerWidth;
    const int clipRight = m_view.width() - ScrollBarThickness, clipBottom = m_view.height() - ScrollBarThickness;
    // On an existing text the editor works on a copy of it: the movie's text,
    // which other keyframes may show too, stays untouched until the commit
    // stores what the edit changed, and an edit that changed nothing stores
    // nothing.
    m_editedCopy = element ? FindText(element->GetFirstRef()->m_id)->Clone() : nullptr;
    auto editor = element ? MakeEditorOver(*m_editedCopy, *element, margin, clipRight, clipBottom)
                          : std::make_unique<CTextEditor>();
    if (!element) {
        // A new box types in the text panel's face and size; without a
        // panel, in those texts have by default, so what is typed shows.
        CTextAttributes start;
        start.fontName = DefaultTextFace();
        start.fontSize = kDefaultTextSize;
        ReadTextPanelAttributes(&start);
        editor->m_fontName = start.fontName;
        editor->m_fontSize = start.fontSize;
        // The panel may still show the variable and name of the text
        // selected before; the new one takes neither.
        ShowNewTextBinding();
        const auto toModel = [&](int client, double origin) {
            return int((client - margin) / viewport.zoom + origin);
        };
        const int x0 = toModel(left, viewport.originX), y0 = toModel(top, viewport.originY);
        const int x1 = toModel(right, viewport.originX), y1 = toModel(bottom, viewport.originY);
        editor->SetFrame(0, 0, std::abs(x1 - x0), std::abs(y1 - y0), 0, std::min(x0, x1), std::min(y0, y1), 1.0, 1.0,
                         1.0, 0.0, 0.0, 1.0, margin, margin, clipRight, clipBottom);
        editor->m_autoWidth = autoWidth;
    }
    editor->m_originX = viewport.originX;
    editor->m_originY = viewport.originY;
    editor->m_zoom = viewport.zoom;
    editor->m_margin = margin;
    editor->SetHost(&m_view);
    editor->SetSurface(&m_view.SurfaceImage());
    // Characters typed in a font the movie embedded take its glyphs.
    if (CMovieModel* movie = GetCurrentMovie())
        editor->SetEmbeddedFonts(&movie->GetEmbeddedFonts());
    editor->LoadOutlines();
    editor->Layout();
    if (element) {
        editor->SetCaretAfterGlyph(editor->GetGlyphs());
        editor->CollapseSelection(editor->GetCaret());
    }
    m_ownedTextEditor = std::move(editor);
    m_view.SetTextEditor(m_ownedTextEditor.get());

    m_textStates.Clear();
    m_textStates.Push(*Editor());
    m_view.setAttribute(Qt::WA_InputMethodEnabled, true);
    m_caretTimer.disconnect(&m_view);
    QObject::connect(&m_caretTimer, &QTimer::timeout, &m_view, [this] {
        if (!Editor())
            return;
        Editor()->SetSurface(&m_view.SurfaceImage());
        Editor()->DrawCaret(false);
        m_view.ShowSurface(m_view.rect());
    });
    ClearSelection();
    m_view.Redraw();
    RestartCaretTimer(CaretPeriodOpen);
    return true;
}

void CStageTextSession::EditAt(int x, int y)
{
    CDisplayItem* item = HitTestDisplayItem(x, y);
    CElementInst* element = item ? FindElementOnFrame(item->m_layerId, item->m_frame, item->m_elementId) : nullptr;
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    if (!ref || ref->m_kind != CElementRef::Text)
        return;
    if (Editor()) {
        if (Editor()->m_editedElement != element) {
            // The other text is stored as a finished edit, with its step.
            Finish(true);
            return;
        }
    } else if (!Open(element, 0, 0, 0, 0, false)) {
        return;
    }
    int localX = 0, localY = 0;
    if (Editor()->HitTest(x, y, &localX, &localY) == 1)
        Editor()->CollapseSelection(Editor()->GetCaret());
    DrawEditor();
}

bool CStageTextSession::StoreEditedText()
{
    CTextEditor& editor = *Editor();
    CTimelineModel* timeline = GetCurrentTimeline();
    CElementInst* selected = nullptr;
    bool changed = false;
    if (m_editedCopy && editor.m_editedElement) {
        UpdateTextFromEditor(editor);
        selected = editor.m_editedElement;
        if (const CTextField* text = WriteEditedCopy(*selected, *m_editedCopy, TextWrite::KeyFrameAtPlayhead)) {
            selected->InvalidateDisplayItem();
            InvalidateTextInstances(text->m_id);
            changed = true;
        }
        changed = NameElement(*selected, editor.m_instanceName) || changed;
    } else if (NewBoxAddsText(editor)) {
        selected = AddTextElement(BuildTextFromEditor(editor), editor.m_translateX, editor.m_translateY);
        if (selected)
            NameElement(*selected, editor.m_instanceName);
        RebuildMovieExplorer();
        changed = true;
    }
    m_view.PaintState().m_rebuildDisplay = true;
    if (selected && timeline) {
        timeline->ClearSelection();
        timeline->AddSelection(std::make_unique<CSelEntry>(selected->m_layerId, selected->m_frameNumber, selected->m_elementId, true));
    }
    InvalidateCurrentTimeline();
    return changed;
}

bool CStageTextSession::Commit()
{
    if (!Editor())
        return false;
    StopCaretTimer();
    if (Editor()->IsCaretShown())
        Editor()->DrawCaret(true);
    const bool changed = StoreEditedText();
    MarkDocument(changed);
    m_view.SetTextEditor(nullptr);
    m_ownedTextEditor.reset();
    m_editedCopy.reset();
    m_textStates.Clear();
    m_view.setAttribute(Qt::WA_InputMethodEnabled, false);
    return changed;
}

bool CStageTextSession::Finish(bool backToTransform)
{
    if (!Editor())
        return false;
    const bool existing = m_editingExistingText;
    bool stored = false;
    {
        CEditScope scope(existing ? UNDO_CAPTION_EDIT_TEXT : UNDO_CAPTION_NEW_TEXT);
        // An edit that stored nothing (an existing text left as it was, an
        // empty new box) is no step.
        stored = m_view.CommitTextEditorAndIdle();
        if (stored)
            scope.Changed(EditRefresh::Timeline);
        else
            scope.Refresh(EditRefresh::Timeline);
        if (backToTransform)
            m_view.BackToTransformTool();
        m_view.Redraw();
    }
    if (stored && !existing)
        NotifyNewSelectedText();
    return true;
}

bool CStageTextSession::HoldsChanges() const
{
    if (!Editor())
        return false;
    return m_editingExistingText ? m_textStates.CurrentDiffersFromFirst() : NewBoxAddsText(*Editor());
}

void CStageTextSession::DrawEditor()
{
    m_view.Redraw();
}

void CStageTextSession::PushState()
{
    m_textStates.Push(*Editor());
    MarkDocument(HoldsChanges());
}

void CStageTextSession::MarkDocument(bool changed)
{
    // What is typed is the movie's before the edit stores it: the document
    // shows it is changed from the first change on, so that closing asks to
    // save it, and no longer once the edit is back to storing nothing.
    if (auto* document = dynamic_cast<CUntitledDoc*>(GetActiveDocument()); document && document == m_editedDocument)
        document->SetModifiedFlag(m_documentModifiedBefore || changed);
}

void CStageTextSession::RestartCaretTimer(int periodMs)
{
    m_caretTimer.start(periodMs);
}

void CStageTextSession::StopCaretTimer()
{
    m_caretTimer.stop();
}

void CStageTextSession::OnChar(char32_t character)
{
    if (!Editor() || character == 27)
        return;
    StopCaretTimer();
    if (Editor()->IsCaretShown())
        Editor()->DrawCaret(true);
    if (Editor()->OnChar(character)) {
        PushState();
        DrawEditor();
    }
    RestartCaretTimer(CaretPeriodTyping);
}

void CStageTextSession::InsertTypedText(const QString& text)
{
    for (const uint character : text.toUcs4())
        OnChar(char32_t(character));
}

void CStageTextSession::OnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The edit's own undo and redo: the movie's never sees these keys.
    if (ControlHeld(modifiers) && (key == Qt::Key_Z || key == Qt::Key_Y)) {
        key == Qt::Key_Z ? Undo() : Redo();
        return;
    }
    StopCaretTimer();
    if (Editor()->IsCaretShown())
        Editor()->DrawCaret(true);
    if (Editor()->OnKeyDown(key, modifiers, *m_textClipboard, m_localClip)) {
        // A key takes no state, but it may delete what was typed.
        MarkDocument(HoldsChanges());
        DrawEditor();
    }
    RestartCaretTimer(CaretPeriodTyping);
}

void CStageTextSession::PressInEditor(int x, int y)
{
    m_view.Gesture().m_dragState = DragTextSelection;
    StopCaretTimer();
    if (Editor()->IsCaretShown())
        Editor()->DrawCaret(true);
    Editor()->DrawSelectionHighlight(true);
    int localX = 0, localY = 0;
    switch (Editor()->HitTest(x, y, &localX, &localY)) {
    case 1:
        Editor()->CollapseSelection(Editor()->GetCaret());
        Editor()->UpdatePanelFromCaret();
        DrawEditor();
        return;
    case 2:
        // The width is the user's from now on.
        Editor()->m_autoWidth = false;
        m_view.SetStageCursor(CursorTextBoxResize);
        m_view.Gesture().m_dragState = DragTextBoxResize;
        m_view.Gesture().m_dragging = true;
        DrawBoxOutline();
        return;
    default:
        Finish(true);
        return;
    }
}

void CStageTextSession::TrackDrag(int x, int y)
{
    int localX = 0, localY = 0;
    if (m_view.Gesture().m_dragState == DragTextSelection) {
        const CTextPos end = Editor()->GetSelectionEnd();
        if (Editor()->HitTestBox(x, y, &localX, &localY) != 1)
            return;
        const CTextPos start = Editor()->GetSelectionStart();
        Editor()->HitTest(x, y, &localX, &localY);
        if (Editor()->GetCaret() == end)
            return;
        Editor()->SetSelection(start, Editor()->GetCaret());
        Editor()->UpdatePanelFromCaret();
        // A selection changes nothing in the text: a state of its own, but
        // the document is not modified.
        m_textStates.Push(*Editor());
        DrawEditor();
    } else if (m_view.Gesture().m_dragState == DragTextBoxResize) {
        Editor()->ScreenToLocal(x, y, &localX, &localY);
        if (localX < Editor()->m_boxLeft || localY < Editor()->m_boxTop)
            return;
        // The outline follows the pointer; the stage repaints at the release.
        DrawBoxOutline();
        Editor()->m_boxRight = localX;
        Editor()->m_boxBottom = localY;
        Editor()->FitWidestGlyph();
        Editor()->Layout();
        DrawBoxOutline();
    } else {
        m_view.SetStageCursor(Editor()->HitTestBox(x, y, &localX, &localY) == 2 ? CursorTextBoxResize : CursorArrow);
    }
}

void CStageTextSession::DrawBoxOutline()
{
    m_view.SetPreviewPen(TextBoxOutlineColor, Qt::SolidLine);
    m_view.BeginPreview();
    m_view.PreviewDC().drawPolygon(Editor()->ScreenBox());
    m_view.EndPreview();
}

void CStageTextSession::RightClick(int x, int y)
{
    // The caret stays where it is.
    int localX = 0, localY = 0;
    const int hit = Editor()->HitTestBox(x, y, &localX, &localY);
    if (hit == 1)
        PopupMenu(x, y);
    if (hit != 0)
        return;
    // Stored as a finished edit, with its undo step, on the tool in use.
    Finish(false);
}

void CStageTextSession::Copy()
{
    if (Editor())
        Editor()->Copy(*m_textClipboard, m_localClip);
}

void CStageTextSession::Cut()
{
    if (Editor() && Editor()->Cut(*m_textClipboard, m_localClip)) {
        PushState();
        DrawEditor();
    }
}

void CStageTextSession::Paste()
{
    if (Editor() && Editor()->Paste(*m_textClipboard, m_localClip)) {
        PushState();
        DrawEditor();
    }
}

void CStageTextSession::Delete()
{
    if (!Editor())
        return;
    if (!Editor()->HasSelection()) {
        Editor()->DeleteForward();
    } else {
        Editor()->DrawSelectionHighlight(true);
        Editor()->DeleteSelection();
    }
    Editor()->CollapseSelection(Editor()->GetCaret());
    PushState();
    DrawEditor();
}

void CStageTextSession::Undo()
{
    if (Editor() && m_textStates.Undo(*Editor())) {
        MarkDocument(HoldsChanges());
        DrawEditor();
    }
}

void CStageTextSession::Redo()
{
    if (Editor() && m_textStates.Redo(*Editor())) {
        MarkDocument(HoldsChanges());
        DrawEditor();
    }
}

CTextEditor* CStageTextSession::Editor() const
{
    return m_view.GetTextEditor();
}

QMenu* CStageTextSession::CreateMenu()
{
    return CreateCommandMenu(&m_view, kTextMenu, std::size(kTextMenu),
                             [this](UINT id, CCmdUI* ui) { return m_view.OnCmdMsg(id, ui); });
}

void CStageTextSession::PopupMenu(int x, int y)
{
    // Shown without waiting: the menu deletes itself when it closes.
    QMenu* menu = CreateMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_view.mapToGlobal(QPoint(x, y)));
}

CStageTextEdit* CStageTextSession::GetRichEdit()
{
    if (!m_richEdit)
        m_richEdit = new CStageTextEdit(&m_view);
    return m_richEdit;
}
