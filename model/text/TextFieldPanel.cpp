/*
 * Carries values between a stored text and the text panel. ShowTextFieldInPanel fills the panel,
 * taking link and attributes from the glyphs if there are some and from the field-wide format
 * otherwise. On the way back, SetTextOptions puts just the edit-field options into the text,
 * leaving glyphs and format alone.
 */
#include "model/text/TextFieldPanel.h"

#include "model/text/TextEditor.h"

namespace {

// What an empty dynamic text types in: its field-wide format.
CTextAttributes StoredAttributes(const CTextField& text)
{
    CTextAttributes a;
    a.type = uint8_t(text.m_kind);
    a.fontSize = text.m_fontSize;
    // The text has no field-wide value for the character position, nor for the character spacing
    // below, so both are 0.
    a.charPosition = 0;
    a.fontName = text.m_fontName;
    a.weight = text.m_weight;
    a.italic = uint8_t(text.m_italic);
    a.color = text.m_color;
    a.alignment = uint8_t(text.m_alignment);
    a.lineSpacing = text.m_lineSpacing;
    a.charSpacing = 0;
    a.indent = text.m_indent;
    a.leftMargin = text.m_leftMargin;
    a.rightMargin = text.m_rightMargin;
    return a;
}

} // namespace

CTextOptions GetTextOptions(const CTextField& text)
{
    // The values go by position and the first four share one type, so a swapped pair would compile
    // unnoticed.
    return {text.m_selectable, text.m_showBorder, text.m_editable, text.m_lineType, text.m_maxChars,
            text.m_variableName};
}

// Options are stored as given: selectable 0 with editable 1 stays that way, and FieldSelectable is
// what turns the pair into 1.
void SetTextOptions(CTextField& text, const CTextOptions& options)
{
    text.SetEditFlag0(options.selectable);
    text.SetEditFlag1(options.showBorder);
    text.SetEditFlag2(options.editable);
    text.SetEditFlag3(options.style);
    text.m_maxChars = options.maxChars;
    text.SetVariableName(options.variableName);
}

bool ShowTextFieldInPanel(const CTextField& text, const CString& instanceName, const CString& caption)
{
    const CTextGlyph* first = text.GetGlyphs().GetHead();
    // This test has to come before the first Show call, as a refused text must not change the
    // panel.
    if (!first && text.m_kind != CTextField::Dynamic)
        return false;
    ShowTextInstanceName(instanceName);
    ShowTextOptions(GetTextOptions(text));
    if (first) {
        const CTextGlyph* last = text.GetGlyphs().GetTail();
        CString url;
        int target = 0;
        // The head and tail span the whole chain; with a single glyph both are the same one.
        CTextEditor::CollectLink(first, last, &url, &target);
        ShowTextLink(url, target);
        ShowTextAttributesInPanel(CTextEditor::CollectAttributes(first, last));
    } else {
        ShowTextLink(text.m_url, text.m_linkTarget);
        ShowTextAttributesInPanel(StoredAttributes(text));
    }
    ShowTextPanelCaption(caption);
    return true;
}
