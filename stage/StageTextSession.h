#pragma once

// The text edited in place on the stage: the editor it owns, the edit's own
// undo states, the clipboards its keys use, the caret's blink and the
// hidden rich-edit control. The stage view owns one session and routes its
// characters, keys, presses and text commands here while a text is open;
// the view's m_textEditor points at the open editor.

#include "model/text/TextClipboard.h"
#include "model/text/TextEditor.h"
#include "model/text/TextStates.h"

#include <QTimer>

#include <memory>

class CDocument;
class CDrawView;
class CElementInst;
class CStageTextEdit;
class QMenu;
class QString;

class CStageTextSession
{
public:
    explicit CStageTextSession(CDrawView& view) : m_view(view) {}
    CStageTextSession(const CStageTextSession&) = delete;
    CStageTextSession& operator=(const CStageTextSession&) = delete;

    // An editor on the text the element shows, or (null element) on a new
    // box given in client pixels; true when an editor is open afterwards.
    // A new box (no element) of autoWidth grows with its text from left.
    bool Open(CElementInst* element, int left, int top, int right, int bottom, bool autoWidth);
    // The text element under the point: opens it with the caret at the
    // point, or moves the caret when it is the one open; another open text
    // is stored instead (with its undo step) and nothing opens.
    void EditAt(int x, int y);
    // Stores the open text with its undo step (none when it stored nothing:
    // an existing text that the edit left as it was, an empty new box), back
    // to the Transform tool (unless kept) when asked; false when none was
    // open.
    bool Finish(bool backToTransform);
    // Stores the open text and closes the editor, without an undo step;
    // true when the movie changed.
    bool Commit();
    // Stores the text into the movie: the existing text takes what the edit
    // changed (nothing when it changed nothing), a new box becomes a new text
    // element. True when the movie changed.
    bool StoreEditedText();

    // A typed character (keys and input-method text end here).
    void OnChar(char32_t character);
    void InsertTypedText(const QString& text);
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The press, move and right click while a text is open.
    void PressInEditor(int x, int y);
    void TrackDrag(int x, int y);
    void RightClick(int x, int y);
    // The resized box's outline once: drawing it again erases it.
    void DrawBoxOutline();

    // The text popup menu's commands and the edit's own undo states.
    void Cut();
    void Copy();
    void Paste();
    void Delete();
    void Undo();
    void Redo();
    bool CanUndo() const { return Editor() && m_textStates.CanUndo(); }
    // Whether ending the edit now would change the movie, and so record a
    // step: a new box that holds a text to add, or an existing text whose
    // shown state differs from the one it opened with.
    bool HoldsChanges() const;
    bool CanRedo() const { return Editor() && m_textStates.CanRedo(); }
    // The text pop-up menu (Undo, Redo, Cut, Copy, Paste, Delete), each
    // enabled by its update rule; the caller owns the menu.
    QMenu* CreateMenu();
    void PopupMenu(int x, int y);
    // The text being edited, with its selection, becomes a new undo state.
    void PushState();

    // The hidden control the rich-edit commands act on, made when first
    // needed: most sessions never use it.
    CStageTextEdit* GetRichEdit();
    bool IsEditingExistingText() const { return m_editingExistingText; }
    const CTextStates& GetTextStates() const { return m_textStates; }
    // The caret blink; its period is 330 ms after opening, 400 after input.
    const QTimer& GetCaretTimer() const { return m_caretTimer; }
    void RestartCaretTimer(int periodMs);
    void StopCaretTimer();
    // The clipboard the editor copies to (tests give their own).
    void SetTextClipboard(CTextClipboard* clipboard) { m_textClipboard = clipboard; }

private:
    // The open editor (the view's), null when none.
    CTextEditor* Editor() const;
    void DrawEditor();
    // The movie's document marked while the edit holds something to store,
    // and unmarked again when it no longer does; a document marked before
    // the edit opened stays marked.
    void MarkDocument(bool changed);

    CDrawView& m_view;
    std::unique_ptr<CTextEditor> m_ownedTextEditor;
    // The copy of an existing text that the open editor writes; null for a
    // new box.
    std::unique_ptr<CTextField> m_editedCopy;
    bool m_editingExistingText = false;
    // The document the edit opened on, and its modified flag then; only it
    // is marked, should another become active before the edit ends.
    const CDocument* m_editedDocument = nullptr;
    bool m_documentModifiedBefore = false;
    CTextStates m_textStates;
    CTextLocalClip m_localClip;
    CSystemTextClipboard m_systemClipboard;
    CTextClipboard* m_textClipboard = &m_systemClipboard;
    QTimer m_caretTimer;
    // Owned by the view as a child widget; never shown.
    CStageTextEdit* m_richEdit = nullptr;
};
