#pragma once

// What the text panel pushes into a text: the attributes that differ from
// those it showed (a value left mixed is never written), and for dynamic and
// HTML texts the edit-field options and the link; and an instance name the
// user changed.

#include "model/text/TextField.h"
#include "model/text/TextPanelBridge.h"

#include <array>

class CElementInst;
class CTextEditor;

struct CTextPanelValues
{
    CTextAttributes attributes;
    CTextOptions options;
    CString url;
    // kMixedTextValue when mixed or none chosen.
    int target = kMixedTextValue;
    CString instanceName;

    bool operator==(const CTextPanelValues&) const = default;
};

// The text panel shows a selected text element; its caption names the
// text's library item. An element without its text shows nothing.
void ShowTextElementInPanel(const CElementInst& element);
// Into the open editor: the changed attributes act on its selection (on the
// whole of a dynamic text); for a dynamic text the options and the link of
// the whole text, for HTML the options and a changed URL or target on the
// selected glyphs.
void ApplyTextPanelToEditor(CTextEditor& editor, const CTextPanelValues& shown, const CTextPanelValues& wanted);
// Into the selected text when no editor is open, as if all its glyphs were
// selected: one undo step when the text or its instance changed. False
// without a selected text.
bool ApplyTextPanelToSelectedText(const CTextPanelValues& shown, const CTextPanelValues& wanted);

// The selected text's embedded characters and character ranges, one undo
// step when they changed; false without a selected text.
bool SetSelectedTextEmbedding(const CString& additionalChars, const std::array<uint8_t, kTextRangeCount>& rangeFlags);
