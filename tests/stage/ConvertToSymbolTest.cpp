// The Convert to Symbol dialog over a real view and a movie document whose
// undo steps are recorded: which option its type radios allow, and what OK
// makes of the selection.

#include "StageViewFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/LibraryItemCommands.h"
#include "editing/SymbolCommands.h"
#include "library/ConvertToSymbolPane.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "platform/MessageBox.h"
#include "resources/AppCommands.h"
#include "stage/DrawView.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the Convert to Symbol dialog against a small prepared movie and checks the frame, the
// library, the selection and the recorded undo steps afterwards. SetUp builds the artwork and then
// clears the history, so the journal holds what a test itself did. A test selects elements first
// and constructs the dialog second, because the options and name on opening follow the selection.
// It then clicks the dialog's own buttons and looks elements up again by id. Ids are kept rather
// than pointers because converting and undoing can replace the objects behind them.
struct Box
{
    double left, top, right, bottom;
};

// On the scene's layer, ten frames from one keyframe: a box, a text, and one
// instance each of a graphic, a movie clip and a button symbol.
class ConvertToSymbolDialog : public StageViewFixture
{
protected:
    // Places four boxes, 50 wide and 50 apart, so none overlap. The first stays a plain shape; the
    // other three become the symbols First, Clip and Knob, with one instance placed for each.
    void SetUp() override
    {
        // The base fixture must run first: the current timeline and m_movie are used from the next
        // line on.
        StageViewFixture::SetUp();
        m_layerId = GetCurrentTimeline()->GetLayers().GetHead()->m_id;
        BuildLayer(*Layer(), "E.........");
        const int fill = m_movie->GetFillStyles().AddSolid(0x123456, 100);
        std::vector<int> boxes;
        for (double left : {100.0, 200.0, 300.0, 400.0})
            boxes.push_back(
                PlaceShape(*Frame(), m_movie->AddShape(MakeRectShape(left, 100, left + 50, 150, fill)))->m_elementId);
        m_boxId = boxes[0];
        auto text = std::make_unique<CTextField>();
        text->m_right = 120;
        text->m_bottom = 30;
        CTextGlyph* glyph = text->GetGlyphs().Append(new CTextGlyph("Sans", 12));
        glyph->m_character[0] = 'H';
        glyph->m_cubicPoints = {CPointD(0, 0), CPointD(8, 12)};
        glyph->m_cubicKinds = {kGlyphPointMove, kGlyphPointLine | kGlyphPointClose};
        // The text is moved away here, so its id has to be read from the returned element.
        const CElementInst* placedText = AddTextElement(std::move(text), 150, 250);
        ASSERT_NE(placedText, nullptr);
        m_textId = placedText->m_elementId;
        // Each row pairs a symbol kind and name with the box it is made from and the member that
        // receives the id of the placed instance.
        const struct
        {
            int kind;
            const char* name;
            int box;
            int* instance;
        } symbols[] = {
            {CElementRef::Graphic, "First", boxes[1], &m_graphicId},
            {CElementRef::MovieClip, "Clip", boxes[2], &m_clipId},
            {CElementRef::Button, "Knob", boxes[3], &m_buttonId},
        };
        for (const auto& s : symbols) {
            double x = 0, y = 0;
            // The conversion takes parallel arrays of layers, frames and element ids with a count.
            // Here the count is 1, naming one box on frame 1.
            const int layers[] = {Layer()->m_id}, frames[] = {1};
            const int symbol = ConvertSelectionToSymbol(s.kind, s.name, layers, frames, &s.box, 1, &x, &y);
            ASSERT_GT(symbol, 0);
            // The conversion writes a position into x and y; adding 400 to x places the instance
            // to the right of it.
            CElementInst* instance = PlaceLibraryItem(symbol, x + 400, y, true);
            ASSERT_NE(instance, nullptr);
            *s.instance = instance->m_elementId;
        }
        // Tests that make no selection of their own start with the graphic instance selected.
        Select({m_graphicId});
        // The movie as built is the state undo goes back to.
        m_document->ResetHistory();
        // Cleared last, so that nothing recorded while building is counted and an empty journal
        // means the test changed nothing.
        m_journal.clear();
    }

    // The layer of the artwork, after an undo too.
    CLayerModel* Layer() const { return GetCurrentTimeline()->FindLayer(m_layerId); }
    // Resolved through the layer's id on each call and fixed to frame 1, wherever the playhead or
    // the current layer is.
    CFrameModel* Frame() const { return Layer()->GetFrame(1); }
    // Gives nullptr when the keyframe no longer holds the id, which the tests use as proof that
    // the artwork was replaced.
    CElementInst* Element(int id) const { return Frame()->FindElement(id); }
    // Replaces the whole selection. The last argument of an entry is true for the first id:
    // {m_boxId, m_textId} gives true, then false. An empty list just clears the selection.
    void Select(const std::vector<int>& ids)
    {
        CTimelineModel* timeline = GetCurrentTimeline();
        timeline->ClearSelection();
        for (int id : ids)
            timeline->AddSelection(std::make_unique<CSelEntry>(Layer()->m_id, 1, id, id == ids.front()));
    }
    // Keeps the order of the selection list, so comparing with a vector checks the order as well
    // as the ids. No selection gives an empty vector.
    std::vector<int> SelectedIds() const
    {
        std::vector<int> ids;
        for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext())
            ids.push_back(e->m_elementId);
        return ids;
    }
    // Where the element shows on the view, in client pixels.
    Box Shown(int elementId)
    {
        // The rebuild flag must be set before Redraw, so that the display item looked up next
        // reflects the element as it is now.
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
        const CDisplayItem* item = GetCurrentTimeline()->FindDisplayItem(Layer()->m_id, 1, elementId);
        // Zeroed so that a missing display item fails the expectation and returns an empty box
        // instead of unset numbers.
        Box box{};
        EXPECT_NE(item, nullptr) << "element " << elementId;
        if (item)
            item->GetBounds(&box.left, &box.top, &box.right, &box.bottom);
        return box;
    }
    // Walks the library and returns the first entry of that name, or nullptr, which the tests read
    // as "not in the library".
    const CElementInst* LibraryEntry(const char* name) const
    {
        for (const CElementInst* e = m_movie->GetLibrarySymbols().GetHead(); e; e = e->GetNext())
            if (e->m_itemName == CString(name))
                return e;
        return nullptr;
    }
    // Fetches the movie from the document again, since undo may have put another one in place. A
    // failed ASSERT here leaves this helper but not the calling test.
    void Undo()
    {
        ASSERT_TRUE(m_document->Undo(1));
        m_movie = m_document->GetMovie();
    }

    int m_layerId = 0;
    int m_boxId = 0, m_textId = 0, m_graphicId = 0, m_clipId = 0, m_buttonId = 0;
};

// Convert itself is offered only for one instance of a symbol of another
// type than the one chosen; a type it is allowed for keeps its check.
TEST_F(ConvertToSymbolDialog, TheTypeDecidesWhetherTheInstanceMayConvertItself)
{
    // What the Convert itself radio must show after a step. The wrap radio is expected to have the
    // opposite check.
    struct State
    {
        bool enabled, checked;
    };
    struct Case
    {
        const char* what;
        std::vector<int> selected;
        // Convert itself on opening (Movie Clip), then after Graphics, then
        // after Button.
        State opening, graphics, button;
    };
    // Traced for the graphic instance: Movie Clip allows converting itself and checks it, Graphics
    // is its own type and takes both away, and Button allows it again without restoring the check.
    // The button instance keeps its check through Graphics and loses it at Button.
    const Case cases[] = {
        {"a graphic instance", {m_graphicId}, {true, true}, {false, false}, {true, false}},
        {"a button instance", {m_buttonId}, {true, true}, {true, true}, {false, false}},
        {"a movie clip instance", {m_clipId}, {false, false}, {true, false}, {true, false}},
        {"a shape", {m_boxId}, {false, false}, {false, false}, {false, false}},
        {"a text", {m_textId}, {false, false}, {false, false}, {false, false}},
        {"two instances", {m_graphicId, m_buttonId}, {false, false}, {false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.selected);
        // A new dialog for each case, made after the selection, so no check carries over from the
        // case before.
        CConvertToSymbolPane pane(nullptr);
        auto expect = [&pane](const State& state, QRadioButton* type, const char* step) {
            EXPECT_TRUE(type->isChecked()) << step;
            EXPECT_EQ(pane.GetConvertItself()->isEnabled(), state.enabled) << step;
            EXPECT_EQ(pane.GetConvertItself()->isChecked(), state.checked) << step;
            EXPECT_NE(pane.GetWrap()->isChecked(), state.checked) << step << ": exactly one option";
            // The three checks are added as numbers; a sum of 1 means exactly one type is chosen.
            EXPECT_EQ(int(pane.GetGraphics()->isChecked()) + pane.GetMovieClip()->isChecked()
                          + pane.GetButton()->isChecked(),
                      1)
                << step;
        };
        expect(c.opening, pane.GetMovieClip(), "opening");
        // The clicks build on each other: the state expected after Button depends on what Graphics
        // left behind.
        pane.GetGraphics()->click();
        expect(c.graphics, pane.GetGraphics(), "Graphics");
        pane.GetButton()->click();
        expect(c.button, pane.GetButton(), "Button");
    }
    EXPECT_TRUE(m_journal.empty()) << "choosing changes nothing";
}

TEST_F(ConvertToSymbolDialog, TheDialogOffersTheNextDefaultNameSelected)
{
    const QString name = m_movie->GetDefaultSymbolName().ToQString();
    CConvertToSymbolPane pane(nullptr);
    EXPECT_EQ(pane.GetNameEdit()->text(), name);
    EXPECT_EQ(pane.GetNameEdit()->selectedText(), name);
    // The dialog is never shown here. Qt's focusWidget still names the child that last asked for
    // focus, so this works without an active window.
    EXPECT_EQ(pane.focusWidget(), pane.GetNameEdit());

    // The second dialog reads the now empty selection, and even the type that is otherwise preset
    // stays unchecked.
    GetCurrentTimeline()->ClearSelection();
    CConvertToSymbolPane empty(nullptr);
    EXPECT_TRUE(empty.GetNameEdit()->text().isEmpty()) << "nothing selected: nothing offered";
    EXPECT_FALSE(empty.GetMovieClip()->isChecked());
}

// A box and a text wrapped into a movie clip: one instance, selected, shows
// where they were, the stage keeps its scroll and zoom, and one undo step
// brings them back.
TEST_F(ConvertToSymbolDialog, WrappingPutsOneSelectedInstanceWhereTheSelectionWas)
{
    // Five different values, so a viewport that was reset or had two values swapped would show in
    // the comparison. It is set before measuring, so both measurements use the same view.
    SetCurrentViewport(12, 8, 1900, 1950, 1.5, 22);
    Select({m_boxId, m_textId});
    // Measured before the dialog runs, because wrapping takes both elements off the frame.
    const Box box = Shown(m_boxId), text = Shown(m_textId);
    const int entries = m_movie->GetLibrarySymbols().GetCount();
    double viewport[5];
    int ruler = 0;
    ASSERT_TRUE(GetCurrentViewport(&viewport[0], &viewport[1], &viewport[2], &viewport[3], &viewport[4], &ruler));

    CMessageBoxCapture boxes;
    CConvertToSymbolPane pane(nullptr);
    // Two elements cannot convert themselves, so wrapping must already be the chosen option.
    ASSERT_TRUE(pane.GetWrap()->isChecked());
    ASSERT_TRUE(pane.GetMovieClip()->isChecked());
    pane.GetNameEdit()->setText("  Pair  ");
    // click() runs the OK handler before it returns, so the result and the movie can be checked at
    // once without a modal loop.
    pane.GetOkButton()->click();
    EXPECT_EQ(pane.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Texts().empty());

    EXPECT_EQ(Element(m_boxId), nullptr);
    EXPECT_EQ(Element(m_textId), nullptr);
    // The new instance's id is not known beforehand; it is found through the selection, which must
    // hold it alone.
    const std::vector<int> selected = SelectedIds();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_TRUE(GetSelectionList()->m_primary);
    const CElementInst* instance = Element(selected[0]);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetFirstRef()->m_kind, CElementRef::MovieClip);
    const CElementInst* entry = LibraryEntry("Pair");
    ASSERT_NE(entry, nullptr) << "the name is trimmed";
    EXPECT_EQ(m_movie->GetLibrarySymbols().GetCount(), entries + 1);
    // The instance and the library entry must refer to the same symbol, whose first frame then
    // holds the two wrapped elements.
    EXPECT_EQ(instance->GetFirstRef()->m_id, entry->GetFirstRef()->m_id);
    const CTimelineModel* symbol = m_movie->FindTimeline(CTimelineModel::MovieClip, entry->GetFirstRef()->m_id);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetLayers().GetHead()->GetFrame(1)->GetElementCount(), 2);

    double after[5];
    int afterRuler = 0;
    ASSERT_TRUE(GetCurrentViewport(&after[0], &after[1], &after[2], &after[3], &after[4], &afterRuler));
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(after[i], viewport[i]) << i;
    EXPECT_EQ(afterRuler, ruler);
    const Box shown = Shown(selected[0]);
    // The instance must cover the union of the two old boxes: the smaller left and top, the larger
    // right and bottom, within 1.5 client pixels.
    EXPECT_NEAR(shown.left, std::min(box.left, text.left), 1.5);
    EXPECT_NEAR(shown.top, std::min(box.top, text.top), 1.5);
    EXPECT_NEAR(shown.right, std::max(box.right, text.right), 1.5);
    EXPECT_NEAR(shown.bottom, std::max(box.bottom, text.bottom), 1.5);

    // The undo step must be the last thing recorded, after the other changes of the conversion.
    EXPECT_EQ(m_journal.back(), "AddHistory" + std::to_string(UNDO_CAPTION_CONVERT_TO_SYMBOL));
    EXPECT_EQ(Steps(UNDO_CAPTION_CONVERT_TO_SYMBOL), 1);
    Undo();
    EXPECT_NE(Element(m_boxId), nullptr);
    EXPECT_NE(Element(m_textId), nullptr);
    EXPECT_EQ(LibraryEntry("Pair"), nullptr);
    EXPECT_EQ(m_movie->GetLibrarySymbols().GetCount(), entries);
}

// Unlike wrapping, this keeps the element: its id, the element count and the selection stay, and
// what changes is the symbol it refers to.
TEST_F(ConvertToSymbolDialog, ConvertingItselfGivesTheInstanceACopyOfItsSymbol)
{
    // Copied as a number before the click, since the reference is what the conversion changes.
    const int firstSymbol = Element(m_graphicId)->GetFirstRef()->m_id;
    const int elements = Frame()->GetElementCount();
    CConvertToSymbolPane pane(nullptr);
    ASSERT_TRUE(pane.GetConvertItself()->isChecked());
    pane.GetNameEdit()->setText("Moving");
    pane.GetOkButton()->click();
    EXPECT_EQ(pane.result(), QDialog::Accepted);

    const CElementInst* instance = Element(m_graphicId);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Frame()->GetElementCount(), elements);
    EXPECT_EQ(instance->GetFirstRef()->m_kind, CElementRef::MovieClip);
    EXPECT_NE(instance->GetFirstRef()->m_id, firstSymbol);
    const CElementInst* entry = LibraryEntry("Moving");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetFirstRef()->m_kind, CElementRef::MovieClip);
    EXPECT_EQ(entry->GetFirstRef()->m_id, instance->GetFirstRef()->m_id);
    EXPECT_NE(LibraryEntry("First"), nullptr) << "the original symbol stays";
    EXPECT_EQ(SelectedIds(), std::vector<int>{m_graphicId});
    EXPECT_EQ(Steps(UNDO_CAPTION_CONVERT_TO_SYMBOL), 1);
    Undo();
    EXPECT_EQ(Element(m_graphicId)->GetFirstRef()->m_kind, CElementRef::Graphic);
    EXPECT_EQ(LibraryEntry("Moving"), nullptr);
}

// A name the library holds in any letter case is refused: the dialog stays
// with the name selected for correcting, and nothing changes.
TEST_F(ConvertToSymbolDialog, ATakenNameIsRefusedWhateverItsCase)
{
    Select({m_boxId, m_textId});
    const int entries = m_movie->GetLibrarySymbols().GetCount();
    const int elements = Frame()->GetElementCount();
    // Each name matches First, Clip or Knob once spaces are trimmed and case is ignored.
    for (const char* name : {"fIRST", " Clip ", "KNOB"}) {
        SCOPED_TRACE(name);
        CMessageBoxCapture boxes;
        CConvertToSymbolPane pane(nullptr);
        pane.GetNameEdit()->setText(name);
        pane.GetOkButton()->click();
        // The message quotes the name trimmed but in the case typed: " Clip " appears as Clip, and
        // fIRST stays fIRST.
        const std::string trimmed = CString(name).Trim().GetString();
        EXPECT_EQ(boxes.Texts(),
                  std::vector<CString>{("The name \"" + trimmed + "\" is already taken. Please use a different name.").c_str()});
        EXPECT_NE(pane.result(), QDialog::Accepted);
        EXPECT_EQ(pane.GetNameEdit()->selectedText(), pane.GetNameEdit()->text());
        EXPECT_EQ(m_movie->GetLibrarySymbols().GetCount(), entries);
        EXPECT_EQ(Frame()->GetElementCount(), elements);
        EXPECT_EQ(SelectedIds(), (std::vector<int>{m_boxId, m_textId}));
    }
    EXPECT_TRUE(m_journal.empty());
}

// An empty name asks first: Cancel returns to the dialog, OK lets the movie
// name the symbol.
TEST_F(ConvertToSymbolDialog, AnEmptyNameAsksWhetherToUseTheDefaultName)
{
    Select({m_boxId});
    const CString defaultName = m_movie->GetDefaultSymbolName();
    // Cancel has to come first: it leaves the box in place for the second pass, while OK replaces
    // it with an instance.
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
        CMessageBoxCapture boxes(answer);
        CConvertToSymbolPane pane(nullptr);
        // Spaces alone count as no name, because the name is trimmed.
        pane.GetNameEdit()->setText("   ");
        pane.GetOkButton()->click();
        ASSERT_EQ(boxes.Requests().size(), 1u);
        EXPECT_EQ(boxes.Requests()[0].text, CString("There is no name.Would you like to use the default name?"));
        // The low four bits of a message box type hold its set of buttons.
        EXPECT_EQ(boxes.Requests()[0].type & 0xF, MB_OKCANCEL);
        // From here each outcome is compared with the answer, so the same lines check that Cancel
        // changed nothing and that OK converted.
        EXPECT_EQ(pane.result() == QDialog::Accepted, answer == IDOK);
        EXPECT_EQ(Element(m_boxId) == nullptr, answer == IDOK);
        EXPECT_EQ(LibraryEntry(defaultName.GetString()) != nullptr, answer == IDOK);
        EXPECT_EQ(Steps(UNDO_CAPTION_CONVERT_TO_SYMBOL), answer == IDOK ? 1 : 0);
    }
}

// With no frame at the playhead on the artwork's layer (the playhead past
// its end, on a longer current layer) the instance cannot be placed: the
// user is told, and the selected artwork stays.
TEST_F(ConvertToSymbolDialog, AnInstanceThatCannotBePlacedKeepsTheArtwork)
{
    CTimelineModel* scene = GetCurrentTimeline();
    CLayerModel* longLayer = scene->InsertLayer("", 1, true);
    // Eleven frames added to the layer's one make 12, so the playhead at 12 has a frame on this
    // layer but none on the artwork's, which ends at 10.
    longLayer->InsertFrames(2, 11);
    ASSERT_EQ(longLayer->GetFrameCount(), 12);
    ASSERT_EQ(Layer()->GetFrameCount(), 10);
    scene->SetCurrentLayer(longLayer->m_id);
    scene->SetCurrentFrame(12);
    Select({m_boxId, m_textId});
    const int elements = Frame()->GetElementCount();

    CMessageBoxCapture boxes;
    CConvertToSymbolPane pane(nullptr);
    pane.GetNameEdit()->setText("Pair");
    pane.GetOkButton()->click();
    EXPECT_EQ(boxes.Texts(),
              std::vector<CString>{"There is no current frame to draw into. Please insert a frame or some frames first."});
    EXPECT_EQ(Frame()->GetElementCount(), elements) << "nothing deleted";
    EXPECT_NE(Element(m_boxId), nullptr);
    EXPECT_NE(Element(m_textId), nullptr);
    for (const CFrameModel* f = longLayer->GetFrames().GetHead(); f; f = f->GetNext())
        EXPECT_EQ(f->GetElementCount(), 0) << "nothing on the current layer, frame " << f->m_number;
    // The symbol is kept although its instance could not be placed, and the command still records
    // one undo step.
    EXPECT_NE(LibraryEntry("Pair"), nullptr) << "the symbol is made";
    EXPECT_EQ(Steps(UNDO_CAPTION_CONVERT_TO_SYMBOL), 1);
}

// The stage's context menu runs the dialog; the view follows the new
// selection.
TEST_F(ConvertToSymbolDialog, TheStageMenuRunsTheDialog)
{
    Select({m_boxId});
    bool opened = false;
    // Queued before the menu action is triggered, since the modal dialog blocks the test until it
    // closes; the timer fires inside the dialog's own loop. The ASSERT leaves just the lambda, so
    // the opened flag tells the test whether the dialog was reached.
    QTimer::singleShot(0, [&] {
        auto* pane = dynamic_cast<CConvertToSymbolPane*>(QApplication::activeModalWidget());
        ASSERT_NE(pane, nullptr);
        opened = true;
        pane->GetGraphics()->click();
        pane->GetNameEdit()->setText("Boxed");
        pane->GetOkButton()->click();
    });
    // The test owns the menu and deletes it through the pointer.
    std::unique_ptr<QMenu> menu(m_view->CreateEditMenu());
    QAction* convert = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == "Co&nvert to Symbol...")
            convert = action;
    ASSERT_NE(convert, nullptr);
    ASSERT_TRUE(convert->isEnabled());
    // Returns once the dialog has closed, so the results can be checked right after it.
    convert->trigger();
    EXPECT_TRUE(opened);
    const std::vector<int> selected = SelectedIds();
    ASSERT_EQ(selected.size(), 1u);
    const CElementInst* instance = Element(selected[0]);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetFirstRef()->m_kind, CElementRef::Graphic);
    EXPECT_EQ(instance->m_itemName, CString("Boxed"));
    EXPECT_EQ(Steps(UNDO_CAPTION_CONVERT_TO_SYMBOL), 1);

    // Cancel changes nothing.
    QTimer::singleShot(0, [] {
        if (auto* pane = dynamic_cast<CConvertToSymbolPane*>(QApplication::activeModalWidget()))
            pane->reject();
    });
    // Runs the same command by its id this time. The selection saved above and the count of one
    // step must both survive the cancelled dialog.
    ASSERT_TRUE(m_view->OnCmdMsg(ID_MOVIE_CONVERT_TO_SYMBOL, nullptr));
    EXPECT_EQ(SelectedIds(), selected);
    EXPECT_EQ(Steps(UNDO_CAPTION_CONVERT_TO_SYMBOL), 1);
}

} // namespace
