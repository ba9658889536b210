/*
 * Carries a text between the movie and the stage's text editor. MakeEditorOver sets up an editor
 * on a working copy of the shown text; UpdateTextFromEditor writes glyphs, box and options back
 * into that copy; WriteEditedCopy then compares the copy with the shown text and stores it in the
 * movie when they differ. The calls have to run in that order, as the copy carries the edit from
 * one to the next. BuildTextFromEditor is the separate path for a new text that no element shows
 * yet.
 */
#include "editing/TextFromEditor.h"

#include "editing/CommandLayer.h"
#include "editing/FrameCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/text/KeyframeText.h"
#include "model/text/TextFieldPanel.h"
#include "model/text/TextStates.h"

namespace {

void TakeTextPanelOptions(const CTextEditor& editor, CTextField& text)
{
    if (editor.m_textType != CTextField::Dynamic && editor.m_textType != CTextField::Html)
        return;
    // The panel overwrites these starting values where there is one; the character limit comes
    // from the text, the rest from the editor.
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
    LayoutTextField(*text, editor.GetEmbeddedFonts());
    return text;
}

CTextField* UpdateTextFromEditor(CTextEditor& editor)
{
    if (!editor.m_editedText)
        return nullptr;
    CTextField& text = *editor.m_editedText;
    // The old glyphs go first, so the text ends with the editor's alone; MakeEditorOver gave the
    // editor clones, which this deletion cannot reach.
    text.GetGlyphs().DeleteAll();
    editor.GiveGlyphs(text.GetGlyphs());
    text.m_left = 0;
    text.m_top = 0;
    // The box is stored from its own corner: an editor box from 40 to 140 becomes 0 to 100, and
    // the element's translation places it.
    text.m_right = editor.m_boxRight - editor.m_boxLeft;
    text.m_bottom = editor.m_boxBottom - editor.m_boxTop;
    // Where the editor follows the text's auto-size (no word wrap), a
    // resize in the edit fixed the width.
    if (!(text.m_editFlags & CTextField::WordWrap)) {
        const uint8_t autoSize = editor.m_autoWidth ? CTextField::AutoSize : 0;
        text.m_editFlags = uint8_t((text.m_editFlags & ~CTextField::AutoSize) | autoSize);
    }
    TakeTextPanelOptions(editor, text);
    LayoutTextField(text, editor.GetEmbeddedFonts());
    return &text;
}

CTextField* WriteEditedCopy(CElementInst& element, const CTextField& edited, TextWrite write)
{
    CMovieModel* movie = GetCurrentMovie();
    const CElementRef* ref = element.GetFirstRef();
    const int shownId = ref ? ref->m_id : 0;
    const CTextField* shown = movie && ref && ref->m_kind == CElementRef::Text ? movie->FindText(shownId) : nullptr;
    // Comparing before the keyframe is made keeps an unchanged edit from leaving a new keyframe
    // behind.
    if (!shown || edited.IsEqual(*shown))
        return nullptr;
    // Making the keyframe keeps the frame's elements, the edited one too; its
    // text then stays shared with the keyframe before until TextToEdit.
    const CLayerModel* layer = FindLayer(element.m_layerId);
    // The frame at the playhead has to hold this very element, not just one with its id; otherwise
    // no keyframe is made.
    const CFrameModel* playhead = layer ? layer->GetFrame(GetCurrentFrame()) : nullptr;
    if (write == TextWrite::KeyFrameAtPlayhead && playhead && playhead->FindElement(element.m_elementId) == &element)
        EnsureKeyFrameAtPlayhead(layer->m_id);
    CTextField* own = TextToEdit(*movie, element);
    own->CopyFrom(edited);
    // The copy is a library item of its own, and the element takes its name.
    if (own->m_id != shownId) {
        RefreshLibraryPane();
        RebuildMovieExplorer();
    }
    return own;
}

std::unique_ptr<CTextEditor> MakeEditorOver(CTextField& text, CElementInst& element, int margin, int clipRight,
                                            int clipBottom)
{
    auto editor = std::make_unique<CTextEditor>(text);
    editor->DetachGlyphs();
    CModelList<CTextGlyph> copies;
    for (const CTextGlyph* g = text.GetGlyphs().GetHead(); g; g = g->GetNext())
        copies.Append(g->Clone());
    editor->TakeGlyphs(copies);
    editor->m_editedText = &text;
    editor->m_editedElement = &element;
    editor->SetFrame(text.m_left, text.m_top, text.m_right, text.m_bottom, element.m_matrixOn, element.m_translateX,
                     element.m_translateY, element.m_scaleX, element.m_scaleY, element.m_a, element.m_b, element.m_c,
                     element.m_d, margin, margin, clipRight, clipBottom);
    editor->m_instanceName = element.m_instanceName;
    // A text that grows with its text keeps growing; one that wraps inside
    // its width does not.
    editor->m_autoWidth = (text.m_editFlags & CTextField::AutoSize) && !(text.m_editFlags & CTextField::WordWrap);
    return editor;
}
