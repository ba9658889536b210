#pragma once

// Texts made from the stage's text editor when an edit is stored. For
// dynamic and HTML texts the edit-field options and the variable name are
// the text panel's; without a panel the editor's own stay.

#include "model/text/TextEditor.h"
#include "model/text/TextField.h"

#include <memory>

class CElementInst;

// An editor over copies of the glyphs of the element's text (the movie's
// text keeps its own until the edit is stored), placed as the element
// places it, with the given margin and clip; the caller lays it out. The
// editor edits the element's own text: one that an element of another
// keyframe shows too is first copied for the element (TextToEdit). Null
// when the element shows no text of the movie.
std::unique_ptr<CTextEditor> MakeEditorOnText(CElementInst& element, int margin, int clipRight, int clipBottom);
// The same over the given text, the element's or a trial copy of it, which
// is never copied.
std::unique_ptr<CTextEditor> MakeEditorOver(CTextField& text, CElementInst& element, int margin, int clipRight,
                                            int clipBottom);
// A new text: the editor's kind, options, field-wide format, link, box and a
// copy of its glyphs, laid out (for AddTextElement).
std::unique_ptr<CTextField> BuildTextFromEditor(const CTextEditor& editor);
// The editor's glyphs (moved) and box written back into the text it edits,
// laid out; null when it edits none.
CTextField* UpdateTextFromEditor(CTextEditor& editor);
