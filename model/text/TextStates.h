#pragma once

// The undo states of one in-place text edit. Each state is a text object
// that owns its own copy of the glyphs, with the caret that goes with it;
// restoring a state gives the editor fresh copies, so neither the editor
// nor the movie's text ever shares a glyph with a state, and dropping the
// states frees exactly their own glyphs. States are kept in the order they
// were taken: a new state follows the newest, also after an undo, so no
// redo is lost within the edit.

#include "model/text/TextEditor.h"
#include "model/text/TextField.h"

#include <memory>
#include <vector>

// A text object with the editor's kind, options, field-wide format and
// link, the id of the text it edits (-1 for a new one), the bounds (0, 0,
// box width, box height) and a clone of every glyph.
std::unique_ptr<CTextField> MakeTextFieldFromEditor(const CTextEditor& editor);

class CTextStates
{
public:
    // A state of the editor as it is now becomes the newest and current.
    void Push(const CTextEditor& editor);
    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current + 1 < int(m_states.size()); }
    // Whether the current state's text differs from the first state's: not
    // for states that only moved the caret or the selection, nor after
    // undoing back to the first.
    bool CurrentDiffersFromFirst() const;
    // The previous (next) state into the editor: its glyphs copied, its
    // bounds as the box, outlines reloaded, laid out, its caret. False when
    // there is none.
    bool Undo(CTextEditor& editor);
    bool Redo(CTextEditor& editor);
    void Clear();
    int GetCount() const { return int(m_states.size()); }

private:
    struct State
    {
        std::unique_ptr<CTextField> text;
        CTextPos caret;
    };
    void Restore(const State& state, CTextEditor& editor) const;

    std::vector<State> m_states;
    int m_current = -1;
};
