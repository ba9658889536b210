#pragma once

// Texts made from the stage's text editor when an edit is stored. For
// dynamic and HTML texts the edit-field options and the variable name are
// the text panel's; without a panel the editor's own stay.

#include "model/text/TextEditor.h"
#include "model/text/TextField.h"

#include <memory>

class CElementInst;

// An editor over copies of the glyphs of the given text, a copy of the one
// the element shows, placed as the element places it, with the given margin
// and clip; the caller lays it out. The editor writes the text's values
// into that copy; WriteEditedCopy stores it.
std::unique_ptr<CTextEditor> MakeEditorOver(CTextField& text, CElementInst& element, int margin, int clipRight,
                                            int clipBottom);
// Stores a copy of the element's text that an edit wrote into the movie.
// Nothing is written while the copy equals the text the element shows, so
// that an edit that changed nothing leaves a shared text shared; otherwise
// the element's own text (TextToEdit: a copy of its own when an element of
// another keyframe shows the text too) takes every value and glyph of the
// copy. Returns the text written; null when none was. An edit on the stage
// (KeyFrameAtPlayhead) first makes the playhead's frame a keyframe when the
// element is there, so that the keyframe before it keeps its text; a panel
// edits the text where it is, through the span.
enum class TextWrite { InPlace, KeyFrameAtPlayhead };
CTextField* WriteEditedCopy(CElementInst& element, const CTextField& edited, TextWrite write);
// A new text: the editor's kind, options, field-wide format, link, box and a
// copy of its glyphs, laid out (for AddTextElement).
std::unique_ptr<CTextField> BuildTextFromEditor(const CTextEditor& editor);
// The editor's glyphs (moved) and box written back into the text it edits,
// laid out; null when it edits none.
CTextField* UpdateTextFromEditor(CTextEditor& editor);
