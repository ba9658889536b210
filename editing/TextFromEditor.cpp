#include "editing/TextFromEditor.h"

#include "model/text/TextFieldPanel.h"
#include "model/text/TextStates.h"

namespace {

void TakeTextPanelOptions(const CTextEditor& editor, CTextField& text)
{
    if (editor.m_textType != CTextField::Dynamic && editor.m_textType != CTextField::Html)
        return;
    CTextOptions options{editor.m_selectable, editor.m_showBorder, editor.m_editable,
                         editor.m_style,      text.m_maxChars,     editor.m_variableName};
    GetCurrentTextSettings(&options);
    SetTextOptions(text, options);
}

} // namespace

std::unique_ptr<CTextField> BuildTextFromEditor(const CTextEditor& editor)
{
    std::unique_ptr<CTextField> text = MakeTextFieldFromEditor(editor);
    TakeTextPanelOptions(editor, *text);
    LayoutTextField(*text);
    return text;
}

CTextField* UpdateTextFromEditor(CTextEditor& editor)
{
    if (!editor.m_editedText)
        return nullptr;
    CTextField& text = *editor.m_editedText;
    text.GetGlyphs().DeleteAll();
    editor.GiveGlyphs(text.GetGlyphs());
    text.m_left = 0;
    text.m_top = 0;
    text.m_right = editor.m_boxRight - editor.m_boxLeft;
    text.m_bottom = editor.m_boxBottom - editor.m_boxTop;
    TakeTextPanelOptions(editor, text);
    LayoutTextField(text);
    return &text;
}
