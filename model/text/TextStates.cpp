#include "model/text/TextStates.h"

std::unique_ptr<CTextField> MakeTextFieldFromEditor(const CTextEditor& editor)
{
    auto text = std::make_unique<CTextField>();
    text->m_id = editor.m_editedText ? editor.m_editedText->m_id : -1;
    text->m_kind = editor.m_textType;
    text->SetVariableName(editor.m_variableName);
    text->m_fontName = editor.m_fontName;
    text->m_weight = editor.m_weight;
    text->m_italic = editor.m_italic;
    text->m_color = editor.m_color;
    text->m_fontSize = editor.m_fontSize;
    text->m_alignment = editor.m_alignment;
    text->m_indent = editor.m_indent;
    text->m_leftMargin = editor.m_leftMargin;
    text->m_rightMargin = editor.m_rightMargin;
    text->m_lineSpacing = editor.m_lineSpacing;
    text->m_url = editor.m_url;
    text->m_linkTarget = editor.m_linkTarget;
    text->SetEditFlag3(editor.m_style);
    text->SetEditFlag0(editor.m_selectable);
    text->SetEditFlag2(editor.m_editable);
    text->SetEditFlag1(editor.m_showBorder);
    text->m_right = editor.m_boxRight - editor.m_boxLeft;
    text->m_bottom = editor.m_boxBottom - editor.m_boxTop;
    if (editor.m_autoWidth)
        text->m_editFlags = CTextField::AutoSize;
    for (const CTextGlyph* g = editor.GetGlyphs(); g; g = g->GetNext())
        text->GetGlyphs().Append(g->Clone());
    return text;
}

void CTextStates::Push(const CTextEditor& editor)
{
    m_states.push_back({MakeTextFieldFromEditor(editor), editor.GetCaret()});
    m_current = int(m_states.size()) - 1;
}

bool CTextStates::CurrentDiffersFromFirst() const
{
    return m_current > 0 && !m_states[size_t(m_current)].text->IsEqual(*m_states.front().text);
}

bool CTextStates::Undo(CTextEditor& editor)
{
    if (!CanUndo())
        return false;
    Restore(m_states[size_t(--m_current)], editor);
    return true;
}

bool CTextStates::Redo(CTextEditor& editor)
{
    if (!CanRedo())
        return false;
    Restore(m_states[size_t(++m_current)], editor);
    return true;
}

void CTextStates::Clear()
{
    m_states.clear();
    m_current = -1;
}

void CTextStates::Restore(const State& state, CTextEditor& editor) const
{
    CModelList<CTextGlyph> copies;
    for (const CTextGlyph* g = state.text->GetGlyphs().GetHead(); g; g = g->GetNext())
        copies.Append(g->Clone());
    editor.TakeGlyphs(copies);
    editor.m_boxRight = editor.m_boxLeft + state.text->m_right;
    editor.m_boxBottom = editor.m_boxTop + state.text->m_bottom;
    editor.LoadOutlines();
    editor.Layout();
    editor.CollapseSelection(state.caret);
}
