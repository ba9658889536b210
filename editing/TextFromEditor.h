#pragma once

// Texts made from the stage's text editor when an edit is stored. For
// dynamic and HTML texts the edit-field options and the variable name are
// the text panel's; without a panel the editor's own stay.

#include "model/text/TextEditor.h"
#include "model/text/TextField.h"

#include <memory>

class CElementInst;

// An editor over copies of the text's glyphs (the movie's text keeps its
// own until the edit is stored), placed as the element places it, with the
// given margin and clip; the caller lays it out.
std::unique_ptr<CTextEditor> MakeEditorOnText(CTextField& text, CElementInst& element, int margin, int clipRight,
                                              int clipBottom);
// A new text: the editor's kind, options, field-wide format, link, box and a
// copy of its glyphs, laid out (for AddTextElement).
std::unique_ptr<CTextField> BuildTextFromEditor(const CTextEditor& editor);
// The editor's glyphs (moved) and box written back into the text it edits,
// laid out; null when it edits none.
CTextField* UpdateTextFromEditor(CTextEditor& editor);
