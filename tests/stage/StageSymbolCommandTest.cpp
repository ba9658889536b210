// The stage's effect commands through a wizard plug-in that answers without
// a window, and Replace Symbol through its dialog, on a real view over a
// movie document whose undo steps are recorded.

#include "StageViewFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/LibraryItemCommands.h"
#include "editing/MovieCommandIds.h"
#include "editing/SymbolCommands.h"
#include "editing/ToolCommands.h"
#include "library/ReplaceSymbolPane.h"
#include "model/document/OptionAccessors.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "stage/DrawView.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// On the scene's layer, ten frames from one keyframe: a box, an instance of
// a graphic symbol made from another box, and (for Replace Symbol) a second
// graphic symbol in the library.
class StageSymbolCommands : public StageViewFixture
{
protected:
    // Sets up the state the tests start from. Three boxes go onto frame 1 at left 100, 200 and
    // 300. The first stays a plain shape, while the second and third are turned into the symbols
    // "First" and "Second". An instance of "First" is then placed at (2000, 2000) and left
    // selected.
    void SetUp() override
    {
        StageViewFixture::SetUp();
        CLayerModel* layer = Layer();
        BuildLayer(*layer, "E.........");
        const int fill = m_movie->GetFillStyles().AddSolid(0x123456, 100);
        std::vector<int> ids;
        for (double left : {100.0, 200.0, 300.0})
            ids.push_back(PlaceShape(*layer->GetFrame(1), m_movie->AddShape(MakeRectShape(left, 100, left + 50, 150, fill)))
                              ->m_elementId);
        double x = 0, y = 0;
        const int layers[] = {layer->m_id}, frames[] = {1};
        m_symbol = ConvertSelectionToSymbol(CElementRef::Graphic, "First", layers, frames, &ids[1], 1, &x, &y);
        m_other = ConvertSelectionToSymbol(CElementRef::Graphic, "Second", layers, frames, &ids[2], 1, &x, &y);
        // The ids start at 0, so a value above 0 shows that the conversion gave a symbol. The
        // placing below and the Replace Symbol tests depend on both.
        ASSERT_GT(m_symbol, 0);
        ASSERT_GT(m_other, 0);
        m_boxId = ids[0];
        CElementInst* instance = PlaceLibraryItem(m_symbol, 2000, 2000, true);
        ASSERT_NE(instance, nullptr);
        m_instanceId = instance->m_elementId;
        Select({m_instanceId});
        // The movie as built is the state undo goes back to.
        m_document->ResetHistory();
        // Tests compare the journal with exact contents or expect it to be empty, so the entries
        // from building the movie must not stay in it.
        m_journal.clear();
        m_folder = MakeTestFolder();
        fs::create_directories(m_folder + "/Effects");
        // Links are used rather than the built modules themselves, so a test can take the wizard
        // away or put another in its place inside its own folder.
        fs::create_symlink(KESTRAVA_TEST_WIZARD, m_folder + "/Effects/EffectWizard.so");
        fs::create_symlink(KESTRAVA_EFFECTS_PLUGIN, m_folder + "/Effects/Effects.so");
        fs::create_symlink(KESTRAVA_EFFECTS_CONFIG, m_folder + "/Effects/EffectsConfig.xml");
        m_view->SetProgramFolder(m_folder.c_str());
        setenv("KESTRAVA_TEST_WIZARD_LOG", (m_folder + "/calls.log").c_str(), 1);
    }
    // The environment belongs to the whole process, so a choice, log path or preview path left set
    // would reach the next test. The first and third variables are set by single tests; unsetting
    // one that was not set does no harm.
    void TearDown() override
    {
        unsetenv("KESTRAVA_TEST_WIZARD");
        unsetenv("KESTRAVA_TEST_WIZARD_LOG");
        unsetenv("KESTRAVA_TEST_WIZARD_PREVIEW");
        StageViewFixture::TearDown();
    }

    // Looks the layer up anew at each call, because Undo may leave another movie in place. It is
    // the head of the list, so a test whose new layer could become the head must take the pointer
    // before inserting.
    CLayerModel* Layer() const { return GetCurrentTimeline()->GetLayers().GetHead(); }
    // Searches frame 1 only. The copies on the plain frames after it have element ids of their own
    // and are found through m_sourceElementId instead.
    CElementInst* Element(int id) const { return Layer()->GetFrame(1)->FindElement(id); }
    // Replaces the selection with entries on Layer(), whatever layer is current. The first id gets
    // true as the last argument: for {m_instanceId, m_boxId} the instance has true and the box
    // false. With an empty list the loop does not run, so front() is not reached and the selection
    // is just cleared.
    void Select(const std::vector<int>& ids, int frame = 1)
    {
        CTimelineModel* timeline = GetCurrentTimeline();
        timeline->ClearSelection();
        for (int id : ids)
            timeline->AddSelection(std::make_unique<CSelEntry>(Layer()->m_id, frame, id, id == ids.front()));
    }
    // Gives the lines of the wizard's log in order. A log that does not exist gives an empty list,
    // the same as a wizard that was not called.
    std::vector<std::string> WizardCalls() const
    {
        std::ifstream log(m_folder + "/calls.log");
        std::vector<std::string> calls;
        for (std::string line; std::getline(log, line);)
            calls.push_back(line);
        return calls;
    }
    // The movie of the document after undo or redo, with its view state.
    void Undo()
    {
        // A failed assertion here leaves this helper, not the test that called it. After the call,
        // elements, frames and layers must be looked up again by id, as pointers taken before may
        // belong to the movie that was replaced.
        ASSERT_TRUE(m_document->Undo(1));
        m_movie = m_document->GetMovie();
    }

    // Library ids of the two symbols, then element ids of the plain box and the instance. Ids are
    // kept rather than pointers because they still find their object after Undo.
    int m_symbol = 0, m_other = 0, m_boxId = 0, m_instanceId = 0;
    std::string m_folder;
    // Lives as long as the fixture, so message boxes from any point of a test are collected and a
    // test can check that there were none.
    CMessageBoxCapture m_boxes;
};

TEST_F(StageSymbolCommands, CreateEffectIsOfferedForOneInstanceWithoutEffectOnAKeyframe)
{
    struct Case
    {
        const char* what;
        std::vector<int> selected;
        int frame;
        bool hasEffect, create, remove;
    };
    // The fifth row puts the box first, so Remove Effect has to look past the first entry to find
    // the instance's effect. Create Effect stays off there because two entries are selected.
    const Case cases[] = {
        {"a graphic instance", {m_instanceId}, 1, false, true, false},
        {"a plain shape", {m_boxId}, 1, false, false, false},
        {"two entries", {m_instanceId, m_boxId}, 1, false, false, false},
        {"an instance with an effect", {m_instanceId}, 1, true, false, true},
        {"two entries, one with an effect", {m_boxId, m_instanceId}, 1, true, false, true},
        {"on an in-between frame", {m_instanceId}, 4, false, false, false},
        {"nothing selected", {}, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both fields are written in every round, also with 0, so the effect of one case does not
        // carry over into the next.
        Element(m_instanceId)->m_effect.m_kind = c.hasEffect ? 1 : 0;
        Element(m_instanceId)->m_effect.m_value = c.hasEffect ? 1 : 0;
        GetCurrentTimeline()->SetCurrentFrame(c.frame);
        if (c.selected.empty())
            GetCurrentTimeline()->ClearSelection();
        else
            Select(c.selected, c.frame);
        EXPECT_EQ(m_view->OnUpdateCreateEffect(), c.create);
        EXPECT_EQ(m_view->OnUpdateRemoveEffect(), c.remove);
        EXPECT_FALSE(m_view->OnUpdateConfigEffect()) << "never offered";
    }
}

// The wizard's choice is stored on the element, and on its copies on the
// plain frames after it, and the layer grows until the keyframe's span is
// the effect's length when it was shorter, so that the effect plays once.
TEST_F(StageSymbolCommands, CreateEffectStoresTheChoiceAndMakesRoomForItsFrames)
{
    struct Case
    {
        const char* choice;
        int kind, frames;
        std::string pattern;
    };
    // The first number of a choice is the effect's kind, the second its length in frames. The
    // layer has 10 frames: length 30 makes it "K" and 29 dots, 11 adds a single frame, 10 fits
    // exactly, and 1 does not shorten it. Kind 0 stands for a cancelled wizard, so its length of
    // 30 must have no effect.
    const Case cases[] = {
        {"1 30", 1, 30, "K" + std::string(29, '.')},
        {"1 11", 1, 11, "K.........."},
        {"1 10", 1, 10, "K........."},
        {"2 1", 2, 1, "K........."},
        {"0 30", 0, 0, "K........."},
    };
    // Each case needs the ten-frame layer without an effect. The Undo at the end of a round
    // restores it; the cancelled case has nothing to restore.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        setenv("KESTRAVA_TEST_WIZARD", c.choice, 1);
        // Without this the list compared below could also hold the calls of earlier cases.
        fs::remove(m_folder + "/calls.log");
        m_journal.clear();
        // Sent by command id instead of calling the handler, so the way from the id to the handler
        // is tested as well.
        ASSERT_TRUE(m_view->OnCmdMsg(ID_STAGE_CREATE_EFFECT, nullptr));
        // The same three calls are expected when the wizard is cancelled: Uninitialize must follow
        // in that case too.
        EXPECT_EQ(WizardCalls(), (std::vector<std::string>{"Initialize", "CreateEffect", "Uninitialize"}));
        const CElementInst* element = Element(m_instanceId);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->m_effect.m_kind, c.kind);
        EXPECT_EQ(Pattern(*Layer()), c.pattern);
        EXPECT_EQ(Steps(UNDO_CAPTION_CREATE_EFFECT), c.kind ? 1 : 0) << "a cancelled wizard changed nothing";
        if (c.kind) {
            EXPECT_EQ(element->m_effect.m_p5, c.frames);
            // The plain frames after the keyframe show the element with it.
            const CFrameModel* last = Layer()->GetFrames().GetTail();
            // The last frame is the hardest one to reach: for length 30 it is frame 30, which the
            // command itself added. The copy there is recognised by the id of the element it came
            // from, and the loop ends with null if there is none.
            const CElementInst* copy = last->GetElements().GetHead();
            while (copy && copy->m_sourceElementId != m_instanceId)
                copy = copy->GetNext();
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->m_effect.m_kind, c.kind);
            // The step has to be the newest entry, with nothing recorded after it.
            EXPECT_EQ(m_journal.back(), "AddHistory" + std::to_string(UNDO_CAPTION_CREATE_EFFECT)) << "the last step";
            Undo();
            // One undo takes back both parts of the command, the effect on the element and the
            // added frames.
            EXPECT_TRUE(Element(m_instanceId)->IsEffectEmpty());
            EXPECT_EQ(Pattern(*Layer()), "K.........");
        }
    }
    EXPECT_TRUE(m_boxes.Texts().empty());
}

// With a layer below current whose keyframes are at 1 and 5: Create Effect
// is offered by the instance's own frame at the playhead, a keyframe at 1
// and an in-between frame at 5, and its frames go into the instance's
// layer; the current layer keeps its keyframes and its length.
TEST_F(StageSymbolCommands, CreateEffectWithAnotherLayerCurrentGrowsTheInstancesLayer)
{
    CLayerModel* other = GetCurrentTimeline()->InsertLayer("", 0, true);
    ASSERT_NE(other, nullptr);
    BuildLayer(*other, "K...K.....");
    // The id outlives the Undo further down, where the pointer may not, so the lambda below finds
    // the layer by id each time.
    const int otherId = other->m_id;
    // The movie with its second layer becomes the starting state, so Undo goes back to two layers.
    m_document->ResetHistory();
    const auto otherLayer = [otherId] { return GetCurrentTimeline()->FindLayer(otherId); };
    ASSERT_EQ(GetCurrentTimeline()->GetCurrentLayerId(), otherId);

    GetCurrentTimeline()->SetCurrentFrame(5);
    // At frame 5 the instance is present as a copy with its own id, so the selection needs that id
    // and not m_instanceId.
    const CElementInst* copy = Layer()->GetFrame(5)->GetElements().FindIf(
        [this](const CElementInst& e) { return e.m_sourceElementId == m_instanceId; });
    ASSERT_NE(copy, nullptr);
    // The entry names the instance's layer, although the other layer is current. Frame 5 is a
    // keyframe in the current layer, so a check of the wrong layer would offer the command here.
    Select({copy->m_elementId}, 5);
    EXPECT_FALSE(m_view->OnUpdateCreateEffect()) << "the instance's frame at 5 is an in-between frame";

    GetCurrentTimeline()->SetCurrentFrame(1);
    Select({m_instanceId});
    EXPECT_TRUE(m_view->OnUpdateCreateEffect());
    setenv("KESTRAVA_TEST_WIZARD", "1 30", 1);
    ASSERT_TRUE(m_view->OnCmdMsg(ID_STAGE_CREATE_EFFECT, nullptr));
    EXPECT_EQ(Element(m_instanceId)->m_effect.m_kind, 1);
    EXPECT_EQ(Pattern(*Layer()), "K" + std::string(29, '.')) << "the instance's layer covers the effect";
    // Only one layer grows: the instance's has 30 frames now, this one still 10.
    EXPECT_EQ(Pattern(*otherLayer()), "K...K.....") << "the current layer as it was";
    EXPECT_EQ(Steps(UNDO_CAPTION_CREATE_EFFECT), 1);

    Undo();
    EXPECT_EQ(Pattern(*Layer()), "K.........");
    EXPECT_EQ(Pattern(*otherLayer()), "K...K.....");
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(StageSymbolCommands, TheWizardPreviewsTheElementThroughTheProgramsBuilder)
{
    const std::string preview = m_folder + "/preview.swf";
    // Five frames fit into the ten the layer has, so this test does not depend on the layer
    // growing.
    setenv("KESTRAVA_TEST_WIZARD", "1 5", 1);
    setenv("KESTRAVA_TEST_WIZARD_PREVIEW", preview.c_str(), 1);
    m_view->OnCreateEffect();
    EXPECT_EQ(Element(m_instanceId)->m_effect.m_kind, 1) << "the preview was built";
    std::ifstream file(preview, std::ios::binary);
    // Three zero bytes to begin with: if the preview is missing or too short, they match neither
    // signature and the test fails. An SWF file starts with FWS when uncompressed and with CWS
    // when compressed with zlib.
    std::string signature(3, '\0');
    file.read(signature.data(), 3);
    EXPECT_TRUE(signature == "FWS" || signature == "CWS") << signature;
}

TEST_F(StageSymbolCommands, WithoutTheEffectModulesOrAUsableWizardNothingChangesAndTheUserIsTold)
{
    // A valid choice is set on purpose. If a wizard did run, it would store an effect and the
    // checks below would fail.
    setenv("KESTRAVA_TEST_WIZARD", "1 30", 1);
    struct Case
    {
        const char* what;
        std::string wizard;   // what Effects/EffectWizard.so becomes; empty: none
        const char* message;  // a part of the message
    };
    // The third case links the effects plug-in in the wizard's place: a library that loads but
    // does not have the wizard's functions.
    const Case cases[] = {
        {"no wizard", "", "effect"},
        {"not a shared object", "text", "could not be loaded"},
        {"no entry points", KESTRAVA_EFFECTS_PLUGIN, "has no entry point \"Initialize\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string wizard = m_folder + "/Effects/EffectWizard.so";
        // Removes the link, not the module it points to. This must come before the write below,
        // which would otherwise go through the link and overwrite the built wizard.
        fs::remove(wizard);
        if (c.wizard == "text")
            std::ofstream(wizard) << "not a library";
        else if (!c.wizard.empty())
            fs::create_symlink(c.wizard, wizard);
        m_boxes.Clear();
        m_view->OnCreateEffect();
        const std::vector<CString> texts = m_boxes.Texts();
        // Exactly one message per case, which is why the earlier ones are cleared above. The
        // assertion also guards the access to texts[0].
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].Find(c.message), -1) << texts[0].GetString();
        EXPECT_TRUE(Element(m_instanceId)->IsEffectEmpty());
        EXPECT_EQ(Pattern(*Layer()), "K.........");
        EXPECT_TRUE(m_journal.empty());
    }
}

TEST_F(StageSymbolCommands, RemoveEffectClearsEverySelectedEffectInOneStep)
{
    // The effects are written straight into the elements, the plain box included, because Create
    // Effect is not offered for a shape.
    for (int id : {m_instanceId, m_boxId}) {
        Element(id)->m_effect.m_kind = 2;
        Element(id)->m_effect.m_value = 1;
    }
    Select({m_instanceId, m_boxId});
    // Makes the two effects part of the state that undo returns to. Otherwise the Undo at the end
    // could not bring them back.
    m_document->ResetHistory();
    ASSERT_TRUE(m_view->OnCmdMsg(ID_STAGE_REMOVE_EFFECT, nullptr));
    EXPECT_TRUE(Element(m_instanceId)->IsEffectEmpty());
    EXPECT_TRUE(Element(m_boxId)->IsEffectEmpty());
    // Compares the whole journal, so two elements must give one step and no other entry.
    EXPECT_EQ(m_journal, (Journal{"AddHistory" + std::to_string(UNDO_CAPTION_REMOVE_EFFECT)}));
    m_view->OnRemoveEffect();
    EXPECT_EQ(Steps(UNDO_CAPTION_REMOVE_EFFECT), 1) << "nothing left to remove: no step";
    Undo();
    EXPECT_EQ(Element(m_instanceId)->m_effect.m_kind, 2);
    EXPECT_EQ(Element(m_boxId)->m_effect.m_kind, 2);
}

TEST_F(StageSymbolCommands, ReplaceSymbolIsOfferedForOneInstanceWithTwoSymbolsInTheLibrary)
{
    struct Case
    {
        const char* what;
        std::vector<int> selected;
        bool enabled;
    };
    const Case cases[] = {
        {"an instance", {m_instanceId}, true},
        {"a plain shape", {m_boxId}, false},
        {"two entries", {m_instanceId, m_boxId}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.selected.empty())
            GetCurrentTimeline()->ClearSelection();
        else
            Select(c.selected);
        EXPECT_EQ(m_view->OnUpdateReplaceSymbol(), c.enabled);
    }
    // The last case cleared the selection. The instance is selected again so that the missing
    // second symbol is the only reason left for the command to be off.
    Select({m_instanceId});
    m_movie->DeleteLibrarySymbol(m_other);
    EXPECT_FALSE(m_view->OnUpdateReplaceSymbol()) << "one symbol in the library";
}

// The dialog offers the symbols the instance does not show, keeps Replace
// off until one is highlighted, and replaces with one undo step.
TEST_F(StageSymbolCommands, ReplaceSymbolPointsTheInstanceAtTheChosenSymbol)
{
    const CElementRef* second = m_movie->FindLibrarySymbol(m_other)->GetFirstRef();
    // Copied as numbers, so the checks after the command do not rely on a pointer into the
    // library.
    const int secondKind = second->m_kind, secondId = second->m_id;
    // Both start as false, so the checks after the command also fail if the lambda never ran or
    // did not find the pane.
    bool offered = false, offOnOpening = false;
    // The command does not return until its dialog closes, so the answer is queued first. The
    // timer fires in the dialog's own event loop, and the click at the end of the lambda closes
    // the dialog and lets the command go on.
    QTimer::singleShot(0, [&] {
        auto* pane = dynamic_cast<CReplaceSymbolPane*>(QApplication::activeModalWidget());
        // Within the lambda a failed assertion ends the lambda only, not the test.
        ASSERT_NE(pane, nullptr);
        QListWidget* list = pane->GetList();
        offered = list->count() == 1 && list->item(0)->text() == "Second";
        offOnOpening = !pane->GetReplaceButton()->isEnabled();
        list->setCurrentRow(0);
        EXPECT_TRUE(pane->GetReplaceButton()->isEnabled());
        pane->GetReplaceButton()->click();
    });
    ASSERT_TRUE(m_view->OnCmdMsg(ID_STAGE_REPLACE_SYMBOL, nullptr));
    EXPECT_TRUE(offered) << "only the symbol the instance does not show";
    EXPECT_TRUE(offOnOpening);
    const CElementInst* instance = Element(m_instanceId);
    EXPECT_EQ(instance->GetFirstRef()->m_kind, secondKind);
    EXPECT_EQ(instance->GetFirstRef()->m_id, secondId);
    // The name on the element must change along with the reference, or it would still say "First".
    EXPECT_EQ(instance->m_itemName, CString("Second"));
    EXPECT_EQ(Steps(UNDO_CAPTION_REPLACE_SYMBOL), 1);
    Undo();
    EXPECT_EQ(Element(m_instanceId)->GetFirstRef()->m_id, m_movie->FindLibrarySymbol(m_symbol)->GetFirstRef()->m_id);

    // Cancel changes nothing.
    QTimer::singleShot(0, [] {
        auto* pane = dynamic_cast<CReplaceSymbolPane*>(QApplication::activeModalWidget());
        ASSERT_NE(pane, nullptr);
        // A symbol is highlighted before the dialog is rejected, so the test shows that a choice
        // already made is dropped.
        pane->GetList()->setCurrentRow(0);
        pane->reject();
    });
    // The lambda is only queued at this point. It runs inside the call below, so clearing the
    // journal now removes just the entries from the first half of the test.
    m_journal.clear();
    m_view->OnReplaceSymbol();
    EXPECT_EQ(Element(m_instanceId)->GetFirstRef()->m_id, m_movie->FindLibrarySymbol(m_symbol)->GetFirstRef()->m_id);
    EXPECT_TRUE(m_journal.empty());
}

// An instance selected on a layer other than the current one is the one
// replaced, not whatever the current layer holds at the playhead.
TEST_F(StageSymbolCommands, ReplaceSymbolFindsTheInstanceWhereItWasSelected)
{
    // Taken before the insertion, so it stays the instance's layer wherever the new one lands in
    // the list.
    CLayerModel* first = Layer();
    CLayerModel* other = GetCurrentTimeline()->InsertLayer("", 1, true);
    ASSERT_NE(other, nullptr);
    GetCurrentTimeline()->SetCurrentLayer(other->m_id);
    ASSERT_EQ(GetCurrentLayer(), other);
    CTimelineModel* timeline = GetCurrentTimeline();
    timeline->ClearSelection();
    // Built by hand because Select() would use the id of the list's head, and this test is about
    // the entry naming its own layer.
    timeline->AddSelection(std::make_unique<CSelEntry>(first->m_id, 1, m_instanceId, true));
    QTimer::singleShot(0, [] {
        auto* pane = dynamic_cast<CReplaceSymbolPane*>(QApplication::activeModalWidget());
        ASSERT_NE(pane, nullptr);
        pane->GetList()->setCurrentRow(0);
        pane->GetReplaceButton()->click();
    });
    m_view->OnReplaceSymbol();
    EXPECT_EQ(first->GetFrame(1)->FindElement(m_instanceId)->m_itemName, CString("Second"));
    EXPECT_EQ(Steps(UNDO_CAPTION_REPLACE_SYMBOL), 1);
}

// The tip names what the resting mouse is over, above the pointer or below
// it as the option says, and goes when the mouse leaves that or presses.
TEST_F(StageSymbolCommands, TheTipShowsWhatTheMouseRestsOn)
{
    SelectTool(ToolTransform, 0, true, false);
    // Stage (2000, 2000), where the instance stands, shows at client (300, 300).
    SetCurrentViewport(0, 0, 1722, 1722, 1.0, 22);
    GetCurrentTimeline()->ClearSelection();
    // The bounds read below come from the display list, which has to be rebuilt for the viewport
    // just set.
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();
    const CDisplayItem* item = GetCurrentTimeline()->FindDisplayItem(Layer()->m_id, 1, m_instanceId);
    ASSERT_NE(item, nullptr);
    double left, top, right, bottom;
    item->GetBounds(&left, &top, &right, &bottom);
    // The middle of the instance. With the viewport above, 2000 - 1722 + 22 = 300, so it lies
    // around (300, 300), well clear of the point at (600, 60).
    const QPoint over(int((left + right) / 2), int((top + bottom) / 2));
    const QPoint away(600, 60);
    // The tip window may not exist before the first tip, hence the null check. One that exists but
    // is hidden counts as not shown.
    auto tipShown = [this] { return m_view->GetTipWindow() && m_view->GetTipWindow()->isVisible(); };

    for (bool atTop : {true, false}) {
        SCOPED_TRACE(atTop ? "at the top of the mouse" : "below the mouse");
        if (atTop)
            m_view->PlaceTipsAtTopOfMouse();
        else
            m_view->PlaceTipsBelowMouse();
        // Starting off the instance makes the next move a real arrival on it, in both rounds.
        QTest::mouseMove(m_view.get(), away);
        QTest::mouseMove(m_view.get(), over);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tipShown(); }, 10000));
        const QLabel* tip = m_view->GetTipWindow();
        EXPECT_EQ(tip->text(), "Instance of: First");
        // The tip is a window of its own with its geometry in screen coordinates, so the pointer's
        // position has to be mapped to them before the two are compared.
        const int pointerY = m_view->mapToGlobal(over).y();
        if (atTop)
            EXPECT_LT(tip->geometry().bottom(), pointerY);
        else
            EXPECT_GT(tip->geometry().top(), pointerY);
        QTest::mouseMove(m_view.get(), over + QPoint(3, 2));
        EXPECT_TRUE(tipShown()) << "moving over the same instance keeps it";
        QTest::mouseMove(m_view.get(), away);
        EXPECT_FALSE(tipShown()) << "off the instance";
        // Being hidden is not enough: a tip still waiting would appear later with the mouse
        // already elsewhere.
        EXPECT_FALSE(m_view->IsTipPending());
    }

    QTest::mouseMove(m_view.get(), over);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tipShown(); }, 10000));
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, over);
    EXPECT_FALSE(tipShown()) << "a press that grabs the instance";
    // Ends the grab, so the moves that follow are plain moves and not a drag.
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, over);

    // Switched off in the options: read at the next move.
    WriteProfileInt(OPTION_SECTION, OPTION_SHOW_DESIGN_WINDOW_TIPS, 0);
    QTest::mouseMove(m_view.get(), away);
    QTest::mouseMove(m_view.get(), over);
    // Checked straight after the move, with no waiting: if no tip is pending, none will come up
    // later.
    EXPECT_FALSE(m_view->IsTipPending());
    EXPECT_FALSE(tipShown());
    EXPECT_FALSE(m_view->AreTipsEnabled());
}

} // namespace
