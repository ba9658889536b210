// A text edited at a keyframe made from another's span is one undo step:
// undone, both keyframes show again the one text they showed before.

#include "EditingFixture.h"
#include "LayerBuilder.h"

#include "editing/ElementAdders.h"
#include "editing/TextFromEditor.h"
#include "editing/TextPanelCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "veltharn/UndoCaptionIds.h"

#include <gtest/gtest.h>

namespace {

// Checks that editing a text shared by two keyframes gives the edited keyframe a text of its own,
// and that one undo makes them share again. The test puts a text on frame 1, makes a keyframe at
// frame 10 from that span, and changes the font size there through the text panel. TextAt follows
// the first element's reference to its text, so comparing its pointers tells a shared text from an
// equal copy.
class KeyframeTextUndo : public EditingFixture
{
protected:
    CLayerModel* Layer() const { return GetCurrentTimeline()->GetLayers().GetHead(); }
    const CTextField* TextAt(int frame) const
    {
        const CElementInst* element = Layer()->GetFrame(frame)->GetElements().GetHead();
        return element ? FindText(element->GetFirstRef()->m_id) : nullptr;
    }
};

} // namespace

TEST_F(KeyframeTextUndo, UndoingTheEditBringsBackTheTextBothKeyframesShowed)
{
    BuildLayer(*Layer(), "K...................", 0);
    GetCurrentTimeline()->SetCurrentLayer(Layer()->m_id);
    GoToFrame(1);
    CTextEditor typing;
    typing.m_textType = CTextField::Dynamic;
    typing.m_fontName = "Liberation Sans";
    typing.m_fontSize = 12;
    typing.InsertText(QStringLiteral("Hi"));
    ASSERT_TRUE(AddTextElement(BuildTextFromEditor(typing), 40, 50));
    Layer()->InsertKeyFrame(10, 0);
    // Records the state in which both keyframes share the text, so the single undo below lands
    // here and not before the keyframe existed.
    AddHistory(UNDO_CAPTION_INSERT_KEYFRAME);
    // A clone keeps the old content for comparison, whatever the edit and the undo do to the
    // movie's own text.
    const std::unique_ptr<CTextField> before = TextAt(1)->Clone();
    const int libraryItems = GetCurrentMovie()->GetLibrarySymbols().GetCount();

    GoToFrame(10);
    const CElementInst* second = Layer()->GetFrame(10)->GetElements().GetHead();
    GetCurrentTimeline()->AddSelection(
        std::make_unique<CSelEntry>(second->m_layerId, 10, second->m_elementId, true));
    CTextPanelValues shown, wanted;
    wanted.attributes.fontSize = 40;
    ASSERT_TRUE(ApplyTextPanelToSelectedText(shown, wanted));
    EXPECT_EQ(Steps(UNDO_CAPTION_EDIT_TEXT), 1);
    EXPECT_TRUE(TextAt(1)->IsEqual(*before));
    EXPECT_EQ(TextAt(10)->GetGlyphs().GetHead()->m_size, 40);
    // One item more means the edit copied the shared text instead of changing it under frame 1 as
    // well.
    EXPECT_EQ(GetCurrentMovie()->GetLibrarySymbols().GetCount(), libraryItems + 1);

    ASSERT_TRUE(m_document->Undo(1));
    // Equal pointers, not merely equal content: both keyframes refer to one text again.
    EXPECT_EQ(TextAt(1), TextAt(10));
    EXPECT_TRUE(TextAt(10)->IsEqual(*before));
    EXPECT_EQ(GetCurrentMovie()->GetLibrarySymbols().GetCount(), libraryItems);
}
