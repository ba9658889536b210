/*
 * Lets the stage view edit a text in place, from opening an editor on a text element or a new box
 * to storing the result in the movie. Input goes to the open editor, and edits it accepts are
 * followed by a push to the edit's own undo states and a redraw. m_textEditor doubles as the flag
 * that an edit is open: many entry points test it, while others assume the caller has. Committing
 * stores the text and closes the editor; FinishTextEditing wraps that in an undo step. Caret
 * timer, drag state and undo states are shared by all these paths.
 */
#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/ElementAdders.h"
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
#include "platform/MessageBox.h"
#include "stage/StageInput.h"
#include "veltharn/UndoCaptionIds.h"

#include <QInputMethodEvent>

#include <algorithm>
#include <cmath>

namespace {

// Caret blink periods: after opening, and after a character or a key.
constexpr int CaretPeriodOpen = 330;
constexpr int CaretPeriodTyping = 400;
// The outline of a text box being resized.
constexpr COLORREF TextBoxOutlineColor = RGB(255, 0, 255);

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
    // Finds the new text through the selection, so it depends on StoreEditedText having selected
    // the element it added. A new box that stored nothing may leave no text selected, and then
    // nothing is notified.
    const CElementInst* element = GetSelectedText();
    if (CTextField* text = element ? FindText(element->GetFirstRef()->m_id) : nullptr)
        NotifyNewTextStored(*text);
}

} // namespace

// Returns false when there is no viewport or the element's first reference is not a known text.
// Both checks come before the commit below, so a refused call leaves an edit already open as it
// was. The four edges matter only for a new box; an existing text takes its frame from the
// element.
bool CDrawView::OpenTextEditor(CElementInst* element, int left, int top, int right, int bottom, bool autoWidth)
{
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return false;
    CTextField* text = nullptr;
    if (element) {
        const CElementRef* ref = element->GetFirstRef();
        text = ref && ref->m_kind == CElementRef::Text ? FindText(ref->m_id) : nullptr;
        if (!text)
            return false;
    }
    // Opening on a text while another is open stores the other first.
    if (m_textEditor)
        CommitTextEditor();
    // Set only after the previous edit is committed. FinishTextEditing reads it to pick the undo
    // caption and to decide whether a new text is announced.
    m_editingExistingText = element != nullptr;
    if (element)
        if (auto* document = dynamic_cast<CUntitledDoc*>(GetActiveDocument()))
            document->DeleteRedoHistory();

    const int margin = viewport.rulerWidth;
    // The scroll bars' strip on the right and at the bottom is kept out of the area the editor may
    // draw in.
    const int clipRight = width() - ScrollBarThickness, clipBottom = height() - ScrollBarThickness;
    // On an existing text the editor works on its own copies: the movie's
    // text keeps its glyphs untouched until the commit stores the edited
    // ones.
    auto editor = element ? MakeEditorOnText(*text, *element, margin, clipRight, clipBottom)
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
        // Client pixels to movie coordinates: take off the ruler, undo the zoom, add the scrolled
        // origin. With margin 20, zoom 2 and origin 100, client 220 gives (220 - 20) / 2 + 100 =
        // 200. The cast drops the fraction.
        const auto toModel = [&](int client, double origin) {
            return int((client - margin) / viewport.zoom + origin);
        };
        const int x0 = toModel(left, viewport.originX), y0 = toModel(top, viewport.originY);
        const int x1 = toModel(right, viewport.originX), y1 = toModel(bottom, viewport.originY);
        // The box may have been dragged in either direction, so its size is the absolute
        // difference and its position the smaller edge. Edges that convert to 200 and 150 give a
        // width of 50 placed at 150.
        editor->SetFrame(0, 0, std::abs(x1 - x0), std::abs(y1 - y0), 0, std::min(x0, x1), std::min(y0, y1), 1.0, 1.0,
                         1.0, 0.0, 0.0, 1.0, margin, margin, clipRight, clipBottom);
        editor->m_autoWidth = autoWidth;
    }
    editor->m_originX = viewport.originX;
    editor->m_originY = viewport.originY;
    editor->m_zoom = viewport.zoom;
    editor->m_margin = margin;
    editor->SetHost(this);
    editor->SetSurface(&m_surface.Image());
    // Characters typed in a font the movie embedded take its glyphs.
    if (CMovieModel* movie = GetCurrentMovie())
        editor->SetEmbeddedFonts(&movie->GetEmbeddedFonts());
    // The outlines are loaded after the embedded fonts are set, and the layout comes last because
    // it builds on both.
    editor->LoadOutlines();
    editor->Layout();
    if (element) {
        editor->SetCaretAfterGlyph(editor->GetGlyphs());
        editor->CollapseSelection(editor->GetCaret());
    }
    // m_ownedTextEditor holds the ownership; m_textEditor is the plain pointer the rest of the
    // view tests and uses. The two must be set and cleared together.
    m_ownedTextEditor = std::move(editor);
    m_textEditor = m_ownedTextEditor.get();

    m_textStates.Clear();
    // The state as opened goes in first, before any edit pushes its own.
    m_textStates.Push(*m_textEditor);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // The timer outlives each edit, so the connection of the previous one is dropped first.
    // Otherwise every reopening would add another handler and a single tick would run them all.
    m_caretTimer.disconnect(this);
    connect(&m_caretTimer, &QTimer::timeout, this, [this] {
        if (!m_textEditor)
            return;
        // The surface is handed over again on each tick, so the caret goes onto the image the view
        // holds now rather than the one it held at opening.
        m_textEditor->SetSurface(&m_surface.Image());
        m_textEditor->DrawCaret(false);
        ShowSurface(rect());
    });
    ClearSelection();
    Redraw();
    RestartCaretTimer(CaretPeriodOpen);
    return true;
}

// Does nothing unless the topmost hit leads to a text element. With no edit open it opens that
// text; with the same text open it only moves the caret; with a different one open it ends that
// edit and stops there, so a further call is needed to open the text under the point.
void CDrawView::EditTextAt(int x, int y)
{
    CDisplayItem* item = HitTestDisplayItem(x, y);
    CElementInst* element = item ? FindElementOnFrame(item->m_layerId, item->m_frame, item->m_elementId) : nullptr;
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    if (!ref || ref->m_kind != CElementRef::Text)
        return;
    if (m_textEditor) {
        if (m_textEditor->m_editedElement != element) {
            // The other text is stored as a finished edit, with its step.
            EndTextEditing();
            return;
        }
    } else if (!OpenTextEditor(element, 0, 0, 0, 0)) {
        return;
    }
    // HitTest moves the editor's caret as it tests, so on a hit inside the text (1) the selection
    // is collapsed to where the caret has just landed.
    int localX = 0, localY = 0;
    if (m_textEditor->HitTest(x, y, &localX, &localY) == 1)
        m_textEditor->CollapseSelection(m_textEditor->GetCaret());
    DrawTextEditor();
}

// Needs an open editor. A text already in the movie is updated in place, a new box becomes a new
// element, and a new box that is neither dynamic nor holds glyphs is dropped. The undo step is
// left to the caller.
void CDrawView::StoreEditedText()
{
    CTextEditor& editor = *m_textEditor;
    CTimelineModel* timeline = GetCurrentTimeline();
    CElementInst* selected = nullptr;
    if (editor.m_editedText && editor.m_editedText->m_id != -1) {
        CTextField& text = *UpdateTextFromEditor(editor);
        if (editor.m_editedElement) {
            editor.m_editedElement->InvalidateDisplayItem();
            editor.m_editedElement->m_instanceName = editor.m_instanceName;
        }
        InvalidateTextInstances(text.m_id);
        selected = editor.m_editedElement;
    } else if (editor.m_textType == CTextField::Dynamic || editor.GetGlyphs()) {
        // A dynamic text is added even when empty; other types need at least one glyph.
        selected = AddTextElement(BuildTextFromEditor(editor), editor.m_translateX, editor.m_translateY);
        if (selected)
            selected->m_instanceName = editor.m_instanceName;
        RebuildMovieExplorer();
    }
    m_paintState.m_rebuildDisplay = true;
    // The stored element becomes the sole selection, which is also how NotifyNewSelectedText finds
    // a new text afterwards.
    if (selected && timeline) {
        timeline->ClearSelection();
        timeline->AddSelection(std::make_unique<CSelEntry>(selected->m_layerId, selected->m_frameNumber, selected->m_elementId, true));
    }
    InvalidateCurrentTimeline();
}

// The order matters: the caret is dealt with while the editor still exists, the text is stored
// from it, and only then is the pointer cleared and the editor destroyed. Calling it with nothing
// open is harmless, and it records no undo step itself.
void CDrawView::CommitTextEditor()
{
    if (!m_textEditor)
        return;
    StopCaretTimer();
    if (m_textEditor->IsCaretShown())
        m_textEditor->DrawCaret(true);
    StoreEditedText();
    m_textEditor = nullptr;
    m_ownedTextEditor.reset();
    m_textStates.Clear();
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void CDrawView::CommitTextEditorAndIdle()
{
    CommitTextEditor();
    m_gesture.m_dragState = DragIdle;
}

bool CDrawView::EndTextEditing()
{
    return FinishTextEditing(true);
}

bool CDrawView::EndTextEditingForTool()
{
    return FinishTextEditing(false);
}

// Returns whether an edit was open, not whether anything was stored. The inner block closes the
// edit scope before the new text is announced.
bool CDrawView::FinishTextEditing(bool backToTransform)
{
    if (!m_textEditor)
        return false;
    const bool existing = m_editingExistingText;
    {
        CEditScope scope(existing ? UNDO_CAPTION_EDIT_TEXT : UNDO_CAPTION_NEW_TEXT);
        CommitTextEditor();
        scope.Changed(EditRefresh::Timeline);
        if (backToTransform)
            BackToTransformTool();
        m_gesture.m_dragState = DragIdle;
        Redraw();
    }
    if (!existing)
        NotifyNewSelectedText();
    return true;
}

void CDrawView::DrawTextEditor()
{
    Redraw();
}

// Needs an open editor. Called after the change, so the state pushed is the result of the edit,
// not what came before it.
void CDrawView::PushTextState()
{
    m_textStates.Push(*m_textEditor);
    // What is typed is the movie's before the edit stores it: the document
    // shows it is changed from the first change on.
    if (auto* document = dynamic_cast<CUntitledDoc*>(GetActiveDocument()))
        document->SetModifiedFlag();
}

void CDrawView::RestartCaretTimer(int periodMs)
{
    m_caretTimer.start(periodMs);
}

void CDrawView::StopCaretTimer()
{
    m_caretTimer.stop();
}

// Character 27 is Escape and is never typed into the text. The caret is taken off before the
// editor changes and the blink starts afresh afterwards, even when the character was refused; a
// refused one pushes no state.
void CDrawView::OnChar(char32_t character)
{
    if (!m_textEditor || character == 27)
        return;
    StopCaretTimer();
    if (m_textEditor->IsCaretShown())
        m_textEditor->DrawCaret(true);
    if (m_textEditor->OnChar(character)) {
        PushTextState();
        DrawTextEditor();
    }
    RestartCaretTimer(CaretPeriodTyping);
}

void CDrawView::InsertLineBreak()
{
    OnChar(U'\r');
}

// Converting to UCS-4 first joins surrogate pairs, so a character such as U+1F600, two QChars
// long, arrives as one call. Each accepted character pushes its own undo state.
void CDrawView::InsertTypedText(const QString& text)
{
    for (const uint character : text.toUcs4())
        OnChar(char32_t(character));
}

// Apart from undo and redo, the keys need an open editor, which the caller must ensure.
void CDrawView::OnTextKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The edit's own undo and redo: the movie's never sees these keys.
    if (ControlHeld(modifiers) && (key == Qt::Key_Z || key == Qt::Key_Y)) {
        key == Qt::Key_Z ? OnTextUndo() : OnTextRedo();
        return;
    }
    StopCaretTimer();
    if (m_textEditor->IsCaretShown())
        m_textEditor->DrawCaret(true);
    if (m_textEditor->OnKeyDown(key, modifiers, *m_textClipboard, m_localClip))
        DrawTextEditor();
    RestartCaretTimer(CaretPeriodTyping);
}

// Only committed text is inserted; a composition still in progress is not shown in the editor.
void CDrawView::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_textEditor && !event->commitString().isEmpty())
        InsertTypedText(event->commitString());
    event->accept();
}

// Starts as a text selection drag and is then corrected by the hit: 1 is inside the text and keeps
// it, 2 is the resize spot and switches to a box resize, anything else ends the edit, which also
// sets the drag state back to idle.
void CDrawView::PressInTextEditor(int x, int y)
{
    m_gesture.m_dragState = DragTextSelection;
    StopCaretTimer();
    if (m_textEditor->IsCaretShown())
        m_textEditor->DrawCaret(true);
    m_textEditor->DrawSelectionHighlight(true);
    int localX = 0, localY = 0;
    switch (m_textEditor->HitTest(x, y, &localX, &localY)) {
    case 1:
        m_textEditor->CollapseSelection(m_textEditor->GetCaret());
        m_textEditor->UpdatePanelFromCaret();
        DrawTextEditor();
        return;
    case 2:
        // The width is the user's from now on.
        m_textEditor->m_autoWidth = false;
        SetStageCursor(CursorTextBoxResize);
        m_gesture.m_dragState = DragTextBoxResize;
        m_gesture.m_dragging = true;
        DrawTextBoxOutline();
        return;
    default:
        EndTextEditing();
        return;
    }
}

void CDrawView::TrackTextEditorDrag(int x, int y)
{
    int localX = 0, localY = 0;
    if (m_gesture.m_dragState == DragTextSelection) {
        // The old end is read before HitTest moves the caret. If the caret lands on that same end
        // the selection is unchanged, so pointer moves within one position push no further states.
        const CTextPos end = m_textEditor->GetSelectionEnd();
        if (m_textEditor->HitTestBox(x, y, &localX, &localY) != 1)
            return;
        const CTextPos start = m_textEditor->GetSelectionStart();
        m_textEditor->HitTest(x, y, &localX, &localY);
        if (m_textEditor->GetCaret() == end)
            return;
        m_textEditor->SetSelection(start, m_textEditor->GetCaret());
        m_textEditor->UpdatePanelFromCaret();
        PushTextState();
        DrawTextEditor();
    } else if (m_gesture.m_dragState == DragTextBoxResize) {
        m_textEditor->ScreenToLocal(x, y, &localX, &localY);
        // A pointer left of or above the box's top left corner is ignored, so the width and height
        // cannot become negative.
        if (localX < m_textEditor->m_boxLeft || localY < m_textEditor->m_boxTop)
            return;
        // The outline follows the pointer; the stage repaints at the release.
        DrawTextBoxOutline();
        // The outline was just drawn at the old edges to erase it, since drawing it twice cancels
        // out. The edges may change only after that, or the old outline would stay on the stage.
        m_textEditor->m_boxRight = localX;
        m_textEditor->m_boxBottom = localY;
        m_textEditor->FitWidestGlyph();
        m_textEditor->Layout();
        DrawTextBoxOutline();
    } else {
        SetStageCursor(m_textEditor->HitTestBox(x, y, &localX, &localY) == 2 ? CursorTextBoxResize
                                                                                 : CursorArrow);
    }
}

void CDrawView::DrawTextBoxOutline()
{
    m_previewColor = TextBoxOutlineColor;
    m_previewStyle = Qt::SolidLine;
    BeginPreview();
    m_previewDC->drawPolygon(m_textEditor->ScreenBox());
    EndPreview();
}

// HitTestBox is used because HitTest would move the caret. A hit of 1 opens the menu, 2 does
// nothing, and 0, outside the box, ends the edit.
void CDrawView::RightClickInTextEditor(int x, int y)
{
    // The caret stays where it is.
    int localX = 0, localY = 0;
    const int hit = m_textEditor->HitTestBox(x, y, &localX, &localY);
    if (hit == 1)
        PopupTextMenu(x, y);
    if (hit != 0)
        return;
    // Stored as a finished edit, with its undo step, on the tool in use.
    FinishTextEditing(false);
}

void CDrawView::OnTextCopy()
{
    if (m_textEditor)
        m_textEditor->Copy(*m_textClipboard, m_localClip);
}

void CDrawView::OnTextCut()
{
    if (m_textEditor && m_textEditor->Cut(*m_textClipboard, m_localClip)) {
        PushTextState();
        DrawTextEditor();
    }
}

void CDrawView::OnTextPaste()
{
    if (m_textEditor && m_textEditor->Paste(*m_textClipboard, m_localClip)) {
        PushTextState();
        DrawTextEditor();
    }
}

void CDrawView::OnTextDelete()
{
    if (!m_textEditor)
        return;
    if (!m_textEditor->HasSelection()) {
        m_textEditor->DeleteForward();
    } else {
        m_textEditor->DrawSelectionHighlight(true);
        m_textEditor->DeleteSelection();
    }
    // The selection is collapsed before the push, so the stored state has a plain caret and no
    // range over deleted text.
    m_textEditor->CollapseSelection(m_textEditor->GetCaret());
    PushTextState();
    DrawTextEditor();
}

// Restores a state into the open editor and pushes none, as a push here would add the restored
// text as a new edit.
void CDrawView::OnTextUndo()
{
    if (m_textEditor && m_textStates.Undo(*m_textEditor))
        DrawTextEditor();
}

void CDrawView::OnTextRedo()
{
    if (m_textEditor && m_textStates.Redo(*m_textEditor))
        DrawTextEditor();
}

void CDrawView::ReportRefusedCharacters(const CString& message)
{
    MessageBoxRequest box;
    box.text = message;
    box.caption = GetMessageBoxTitle();
    box.type = MB_OK | MB_ICONWARNING;
    box.hasOwner = true;
    ShowMessageBox(box);
}
