/*
 * Moves text attributes between the text panel and the selected text or the open editor. Changed
 * attributes are found by comparing what the panel showed with what it wants now, so those left
 * alone stay as the text has them. Without an open editor, ApplyTextPanelToSelectedText builds a
 * temporary one over a clone of the text, runs the same ApplyTextPanelToEditor on it and stores
 * the clone only if it differs. Embedding settings skip the editor and go straight to the
 * element's text.
 */
#include "editing/TextPanelCommands.h"

#include "editing/ColorMixerCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/PaneCommands.h"
#include "editing/TextFromEditor.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/text/KeyframeText.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "model/text/TextFieldPanel.h"
#include "model/text/TextGlyph.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>

namespace {

bool IsFieldType(int type)
{
    return type == CTextField::Dynamic || type == CTextField::Html;
}

void SelectAllGlyphs(CTextEditor& editor)
{
    // An empty text has no glyph to set the caret after, so its selection is left as it is.
    CTextGlyph* last = editor.GetGlyphs();
    if (!last)
        return;
    while (last->GetNext())
        last = last->GetNext();
    editor.SetCaretAfterGlyph(last);
    editor.SetSelection(CTextPos{}, editor.GetCaret());
}

} // namespace

void ShowTextElementInPanel(const CElementInst& element)
{
    const CElementRef* ref = element.GetFirstRef();
    const CTextField* text = ref ? FindText(ref->m_id) : nullptr;
    if (!text)
        return;
    const CElementInst* symbol = FindLibrarySymbolFor(element);
    ShowTextFieldInPanel(*text, element.m_instanceName, symbol ? symbol->m_itemName : CString());
}

void ApplyTextPanelToEditor(CTextEditor& editor, const CTextPanelValues& shown, const CTextPanelValues& wanted)
{
    ApplyChangedTextAttributes(editor, shown.attributes, wanted.attributes);
    // The colour mixer's fill follows a colour chosen for the text.
    if (wanted.attributes.color != kMixedTextValue && wanted.attributes.color != shown.attributes.color)
        SetColorMixerFillColor(COLORREF(wanted.attributes.color));
    if (wanted.instanceName != shown.instanceName)
        editor.SetInstanceName(wanted.instanceName);
    // Plain texts end here: the options and the link below belong to dynamic and HTML texts.
    if (!IsFieldType(editor.m_textType))
        return;
    editor.m_variableName = wanted.options.variableName;
    editor.SetStyle(wanted.options.style);
    editor.SetSelectable(wanted.options.selectable);
    editor.SetEditable(wanted.options.editable);
    editor.SetShowBorder(wanted.options.showBorder);
    const bool urlChanged = wanted.url != shown.url;
    const bool targetChanged = wanted.target != shown.target && wanted.target != kMixedTextValue;
    if (editor.m_textType == CTextField::Dynamic) {
        if (urlChanged || targetChanged)
            editor.SetLink(wanted.url, wanted.target);
        return;
    }
    // HTML links sit on the glyphs, so only the selected ones take the new URL or target; a
    // dynamic text has one link for the whole.
    for (CTextGlyph* g = editor.GetGlyphs(); g; g = g->GetNext()) {
        if (!editor.IsGlyphSelected(g))
            continue;
        if (urlChanged)
            g->SetUrl(wanted.url);
        if (targetChanged)
            g->m_linkTarget = wanted.target;
    }
}

bool ApplyTextPanelToSelectedText(const CTextPanelValues& shown, const CTextPanelValues& wanted)
{
    CElementInst* element = GetSelectedText();
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    const CTextField* shownText = ref ? FindText(ref->m_id) : nullptr;
    if (!shownText)
        return false;
    CEditScope scope(UNDO_CAPTION_EDIT_TEXT);
    // Applied to a copy first: values picked again change nothing, and a
    // text that other elements show too gets no copy of its own for them.
    const std::unique_ptr<CTextField> trial = shownText->Clone();
    // Margin and clip are 0 as this editor stays inside the function; it only carries the change
    // into the clone.
    const std::unique_ptr<CTextEditor> editor = MakeEditorOver(*trial, *element, 0, 0, 0);
    editor->LoadOutlines();
    editor->Layout();
    SelectAllGlyphs(*editor);
    ApplyTextPanelToEditor(*editor, shown, wanted);
    // Fills the clone, not the movie: the editor was made over it, and the next call decides
    // whether it is stored.
    UpdateTextFromEditor(*editor);
    if (const CTextField* text = WriteEditedCopy(*element, *trial, TextWrite::InPlace)) {
        element->InvalidateDisplayItem();
        InvalidateTextInstances(text->m_id);
        scope.Changed(EditRefresh::Display | EditRefresh::Stage);
    }
    if (wanted.instanceName != shown.instanceName && NameElement(*element, wanted.instanceName))
        scope.Changed(EditRefresh::Explorer);
    return true;
}

bool SetSelectedTextEmbedding(const CString& additionalChars, const std::array<uint8_t, kTextRangeCount>& rangeFlags)
{
    CElementInst* element = GetSelectedText();
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    const CTextField* shown = ref ? FindText(ref->m_id) : nullptr;
    if (!shown)
        return false;
    CEditScope scope(UNDO_CAPTION_EDIT_TEXT);
    // Tested before TextToEdit, which may give the element a copy of its own; the same values
    // picked again must not split a shared text.
    if (shown->m_additionalChars == additionalChars
        && std::equal(rangeFlags.begin(), rangeFlags.end(), std::begin(shown->m_rangeFlags)))
        return true;
    CTextField* text = TextToEdit(*GetCurrentMovie(), *element);
    text->m_additionalChars = additionalChars;
    std::copy(rangeFlags.begin(), rangeFlags.end(), std::begin(text->m_rangeFlags));
    // The names are rebuilt from the flags in range order: flags 1, 0, 1 leave the first and third
    // names.
    text->m_rangeNames.clear();
    for (int i = 0; i < kTextRangeCount; ++i)
        if (rangeFlags[i])
            text->m_rangeNames.emplace_back(kTextRangeNames[i]);
    // Another address means TextToEdit made a new library text, so the Library pane and the
    // display need refreshing.
    scope.Changed(shown == text ? EditRefresh::None : EditRefresh::Library | EditRefresh::Display);
    return true;
}
