// The Properties pane's four panels on the real widgets over a real stage
// and movie: what selecting shows (and that it changes nothing), and what
// each user change writes, as one undo step.

#include "stage/StageViewFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "editing/GlyphText.h"
#include "SoundFixtures.h"

#include "editing/PaneCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/SymbolCommands.h"
#include "editing/LibraryItemCommands.h"
#include "editing/ToolCommands.h"
#include "library/LibraryPane.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "mordalen/fonts/SystemFontList.h"
#include "panels/ElementPanel.h"
#include "panels/KindPictures.h"
#include "panels/FramePanel.h"
#include "panels/MoviePanel.h"
#include "panels/NumberEdit.h"
#include "panels/SliderStatic.h"
#include "panels/TextPanel.h"
#include "platform/MessageBox.h"
#include "platform/ui/FileDialogs.h"
#include "stage/StageInput.h"
#include "support/RequireInstalled.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The TextPanel fixture demands this font, sets it as the panel's font and expects new glyphs to
// report the same name.
constexpr const char* kFont = "Liberation Sans";

// Puts four real panels in place of the fixture's own panes. The tests select something, act on a
// panel as a user would, then compare the model and the journal of history steps with what the
// action should have written.
class PropertyPanels : public StageViewFixture
{
protected:
    void SetUp() override
    {
        StageViewFixture::SetUp();
        m_moviePanel = std::make_unique<CProperties>();
        m_elementPanel = std::make_unique<CProperties1>();
        m_framePanel = std::make_unique<CProperties2>();
        m_textPanel = std::make_unique<CProperties3>();
        // The panes of the base fixture are kept to be put back later. The copy that is changed
        // here keeps its other members, so only the four property panes are replaced.
        CEditingPanes panes = GetEditingPanes();
        m_fakePanes = panes;
        panes.movieProperties = m_moviePanel.get();
        panes.selectionProperties = m_elementPanel.get();
        panes.frameProperties = m_framePanel.get();
        panes.textProperties = m_textPanel.get();
        SetEditingPanes(panes);
        SetTextPanelBridge(m_textPanel.get());
        // The view drew its fit when shown: it draws the new one whole.
        SetCurrentViewport(0, 0, 100, 100, 1.0, 22);
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->PaintState().m_backgroundMode = 3;
    }
    // The bridge and the panes hold plain pointers to the panels, so both are taken back before
    // the panels are destroyed. The base fixture comes last, since it was set up first.
    void TearDown() override
    {
        SetTextPanelBridge(nullptr);
        SetEditingPanes(m_fakePanes);
        m_textPanel.reset();
        m_framePanel.reset();
        m_elementPanel.reset();
        m_moviePanel.reset();
        StageViewFixture::TearDown();
    }

    // Looks the layer up on each call instead of keeping a pointer, so it can also be used after
    // an undo. The tests fetch frames and elements again in the same way.
    CLayerModel* Layer() const { return GetCurrentTimeline()->GetLayers().GetHead(); }
    // Selects elements of frame 1 on the head layer. The first id gets the flag true, the others
    // false; an empty list just clears the selection. The action context is set last, when the
    // selection is complete.
    void Select(const std::vector<int>& ids)
    {
        CTimelineModel* timeline = GetCurrentTimeline();
        timeline->ClearSelection();
        for (int id : ids)
            timeline->AddSelection(std::make_unique<CSelEntry>(Layer()->m_id, 1, id, id == ids.front()));
        SetActionContext(ActionContextKind::Stage);
    }
    // Frames [first, last] of the layer selected in the timeline, the
    // playhead on the first.
    void SelectFrames(int first, int last)
    {
        GetCurrentTimeline()->SetCurrentFrame(first);
        GetCurrentTimeline()->SetSelectedFrame(first);
        CTimelineLayout* layout = GetTimelineLayout();
        // The layout is rebuilt from the timeline before cells are selected in it, and the panel
        // is filled last, so that it reads the finished selection.
        layout->Rebuild(GetCurrentTimeline());
        layout->SelectCell(1, first);
        layout->AddFrameRange(0, 1, 1, first, last);
        ShowFrameProperties();
    }
    // The panel shown and active, as the user works in it.
    static void Activate(QWidget* panel)
    {
        panel->show();
        panel->activateWindow();
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    }
    // Types into a number edit and commits it with Enter.
    static void Enter(CNumberEdit* edit, const char* text)
    {
        // An active window is left alone. This matters when the panel sits inside the stage's
        // window, where the focus is meant to move between the two without any change of window.
        if (!edit->window()->isActiveWindow())
            Activate(edit->window());
        edit->setFocus();
        // With everything selected the first key replaces the old text, and the Return key commits
        // the new one.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The list takes the next entry as the user's choice.
    static void ChooseNext(QComboBox* list)
    {
        if (!list->window()->isActiveWindow())
            Activate(list->window());
        list->setFocus();
        // A key press makes the list emit its signal for a choice by the user, which
        // setCurrentIndex would not do. On the last entry the key changes nothing.
        QTest::keyClick(list, Qt::Key_Down);
    }
    // Counts the journal's history entries under any caption, while Steps counts those of one
    // caption. Comparing both shows that an action recorded its own step and no other.
    int AllSteps() const
    {
        return int(std::count_if(m_journal.begin(), m_journal.end(),
                                 [](const std::string& entry) { return entry.starts_with("AddHistory"); }));
    }

    CEditingPanes m_fakePanes;
    std::unique_ptr<CProperties> m_moviePanel;
    std::unique_ptr<CProperties1> m_elementPanel;
    std::unique_ptr<CProperties2> m_framePanel;
    std::unique_ptr<CProperties3> m_textPanel;
};

// ---- The frame panel ----

TEST_F(PropertyPanels, OneFrameApplyWritesSoundAndTweenAsOneStepThatUndoesBoth)
{
    BuildLayer(*Layer(), "K....K....");
    auto item = std::make_unique<CSoundItem>();
    item->m_name = "Beep";
    // The item is moved into the movie, so the test keeps the id that AddSound returns.
    const int soundId = m_movie->AddSound(std::move(item));
    // The layer and the sound were put in directly. Resetting the history here makes this state
    // the one that the undo at the end returns to.
    m_document->ResetHistory();
    SelectFrames(1, 3);
    EXPECT_EQ(AllSteps(), 0) << "selecting only shows";
    EXPECT_FALSE(m_framePanel->GetList(CProperties2::kSyncList)->isEnabled()) << "no sound: its controls are off";

    // The box is ticked by the panel's own fill; the user then picks the
    // sound, and the one apply writes both.
    m_framePanel->SetTweenBox(true);
    // Fills the list with no sound chosen, so the next entry is the one sound of the movie.
    m_framePanel->FillSoundList(0);
    ChooseNext(m_framePanel->GetList(CProperties2::kSoundList));
    const CFrameModel* key = Layer()->GetFrame(1);
    EXPECT_TRUE(key->IsTweened());
    EXPECT_EQ(key->m_sound.m_soundId, soundId);
    // A newly chosen sound plays once, without the user having set a loop count.
    EXPECT_EQ(key->m_sound.m_loops, 1);
    // One step of this caption and one step in all: tween and sound were not recorded apart.
    EXPECT_EQ(Steps(UNDO_CAPTION_FRAME_PROPERTIES), 1);
    EXPECT_EQ(AllSteps(), 1);
    EXPECT_TRUE(m_framePanel->GetList(CProperties2::kSyncList)->isEnabled());

    ASSERT_TRUE(m_document->Undo(1));
    // Fetched again, because the pointer from before the undo may no longer belong to the movie.
    key = Layer()->GetFrame(1);
    EXPECT_FALSE(key->IsTweened());
    EXPECT_EQ(key->m_sound.m_soundId, 0);
}

TEST_F(PropertyPanels, SelectingATurningKeyframeWithoutTurnsChangesNothingUntilTheUserChooses)
{
    BuildLayer(*Layer(), "K....K....");
    CFrameModel* key = Layer()->GetFrame(1);
    // Written straight into the model, as a turning mode with zero turns is a state that the
    // panel's own apply would correct.
    key->m_tweenState = 1;
    key->m_rotateMode = CProperties2::kRotateCw;
    key->m_rotations = 0;
    m_document->ResetHistory();
    SelectFrames(1, 1);
    // Showing the keyframe must not run that correction: the model and the field both stay at 0,
    // and no step is recorded.
    EXPECT_EQ(Layer()->GetFrame(1)->m_rotations, 0);
    EXPECT_EQ(AllSteps(), 0);
    EXPECT_EQ(m_framePanel->GetEdit(CProperties2::kEditTurns)->text(), "0");
    EXPECT_TRUE(m_framePanel->GetEdit(CProperties2::kEditTurns)->isEnabled());

    // Moves from clockwise to counter-clockwise. This apply comes from the user, so it may raise
    // the turns from 0 to 1 in the same step.
    ChooseNext(m_framePanel->GetList(CProperties2::kRotateList));
    key = Layer()->GetFrame(1);
    EXPECT_EQ(key->m_rotateMode, CProperties2::kRotateCcw);
    EXPECT_EQ(key->m_rotations, 1) << "a turning rotation makes a turn";
    EXPECT_EQ(Steps(UNDO_CAPTION_FRAME_PROPERTIES), 1);
}

TEST_F(PropertyPanels, TheLoopCountKeepsToOneToFifty)
{
    BuildLayer(*Layer(), "K....");
    const int soundId = m_movie->AddSound(std::make_unique<CSoundItem>());
    // The arguments are sound, sync mode, loop count and effect. The count of 3 is the value to
    // which each refused entry below returns.
    Layer()->GetFrame(1)->m_sound.Set(soundId, CFrameSound::Start, 3, CFrameSound::FadeIn);
    m_document->ResetHistory();
    SelectFrames(1, 1);
    CNumberEdit* loops = m_framePanel->GetEdit(CProperties2::kEditLoopCount);
    EXPECT_TRUE(m_framePanel->GetLoopBox()->isChecked());
    EXPECT_EQ(loops->text(), "3");
    EXPECT_EQ(m_framePanel->GetList(CProperties2::kSyncList)->currentIndex(), CFrameSound::Start);

    // A typed 60 never reaches the slider: the press is refused.
    loops->setFocus();
    loops->selectAll();
    QTest::keyClicks(loops, "60");
    CSliderStatic* slider = m_framePanel->GetSliderFor(loops);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(slider->GetPopup(), nullptr);
    EXPECT_EQ(loops->text(), "3");
    // Each press is paired with a release, also the refused one, so that the slider is ready for
    // the next press.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(3, 3));

    {
        // The capture lasts for this block only: 51 is one above the limit and brings up exactly
        // one box. After the block an unexpected box is no longer caught here.
        CMessageBoxCapture boxes;
        Enter(loops, "51");
        EXPECT_EQ(boxes.Texts().size(), 1u);
    }
    EXPECT_EQ(Layer()->GetFrame(1)->m_sound.m_loops, 3);
    EXPECT_EQ(AllSteps(), 0);
    Enter(loops, "7");
    EXPECT_EQ(Layer()->GetFrame(1)->m_sound.m_loops, 7);
    // Only the loop count was edited; the effect set at the start has to survive the apply.
    EXPECT_EQ(Layer()->GetFrame(1)->m_sound.m_effect, CFrameSound::FadeIn);
    EXPECT_EQ(Steps(UNDO_CAPTION_FRAME_PROPERTIES), 1);

    // While the slider drags, nothing can be typed into the edit.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_NE(slider->GetPopup(), nullptr);
    EXPECT_FALSE(loops->isEnabled());
    // Released where it was pressed, so the value stays at 7 and the edit can be used again.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(loops->isEnabled());
    EXPECT_EQ(Layer()->GetFrame(1)->m_sound.m_loops, 7);
}

TEST_F(PropertyPanels, ImportSoundTakesTheChosenFilesIntoTheLibraryAndLeavesTheKeyframeAlone)
{
    BuildLayer(*Layer(), "K....");
    SelectFrames(1, 1);
    // Lives on the stack of this test, which is why the fixture's panes are set again before the
    // end.
    CLibrary library;
    CEditingPanes panes = GetEditingPanes();
    panes.library = &library;
    SetEditingPanes(panes);
    RefreshLibraryPane();
    std::vector<CString> answer;
    // The names are out of alphabetical order, so that a sorted import could be told from one that
    // keeps the dialog's order.
    for (const char* name : {"b.wav", "a.wav", "c.wav"})
        answer.push_back(WriteTestFile(name, MakeWav(Tone{})).c_str());
    std::vector<CFileDialogRequest> requests;
    // The handler stands in for the file dialog. It captures the answer by reference, so clearing
    // that list later makes the next dialog look cancelled.
    SetFileDialogHandler([&](const CFileDialogRequest& request) {
        requests.push_back(request);
        return answer;
    });
    m_document->ResetHistory();
    // Drops the entries made while the test was being prepared, so the counts below start at zero.
    m_journal.clear();

    QTest::mouseClick(m_framePanel->GetImportButton(), Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, CString("Import Sound"));
    EXPECT_EQ(requests[0].filter,
              CString("All Sound Files (*.mp3;*.wav)|*.mp3;*.wav|MP3 Sound (*.mp3)|*.mp3|Wave Sound (*.wav)|*.wav||"));
    EXPECT_TRUE(requests[0].multiSelect);
    EXPECT_FALSE(requests[0].save);
    std::vector<std::string> names;
    for (const CSoundItem* s = m_movie->GetSounds().GetHead(); s; s = s->GetNext())
        names.emplace_back(s->m_name.GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"b.wav", "a.wav", "c.wav"})) << "in the dialog's order";
    EXPECT_EQ(Layer()->GetFrame(1)->m_sound.m_soundId, 0) << "the keyframe keeps its sound";
    EXPECT_EQ(Steps(UNDO_CAPTION_FRAME_PROPERTIES), 0);
    EXPECT_EQ(Steps(UNDO_CAPTION_IMPORT_TO_LIBRARY), 1) << "the import is one step of its own";
    EXPECT_EQ(AllSteps(), 1);

    // The sound list offers them when it drops down.
    QComboBox* sounds = m_framePanel->GetList(CProperties2::kSoundList);
    sounds->showPopup();
    // Three sounds and the entry for no sound make four. That entry has index 0, so index 2 is the
    // second imported file.
    EXPECT_EQ(sounds->count(), 4);
    EXPECT_EQ(sounds->itemText(2), "a.wav");
    sounds->hidePopup();

    // A cancelled dialog imports nothing.
    answer.clear();
    QTest::mouseClick(m_framePanel->GetImportButton(), Qt::LeftButton);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(m_movie->GetSounds().GetCount(), 3);
    EXPECT_EQ(AllSteps(), 1);
    // The handler refers to local variables of this test and must not outlive them.
    SetFileDialogHandler({});
    ASSERT_TRUE(m_document->Undo(1));
    // The three files arrived in one step, so a single undo removes them all.
    EXPECT_EQ(GetCurrentMovie()->GetSounds().GetCount(), 0);
    SetEditingPanes(m_fakePanes);
}

// ---- The movie panel ----

TEST_F(PropertyPanels, TheFrameRateKeepsTwoDecimalsAndTheMovieItsName)
{
    m_movie->m_name = "My Movie";
    // The name was written into the movie directly, so the panel has to be filled again before it
    // is used; a later apply then finds the current name.
    m_moviePanel->UpdateFromMovie();
    CNumberEdit* rate = m_moviePanel->GetEdit(CProperties::kEditFrameRate);
    EXPECT_EQ(rate->text(), "12");
    struct Case
    {
        const char* typed;
        float stored;
        const char* shown;
        const char* message;
    };
    // The rows build on each other: the third is refused and falls back to the 12.35 that the
    // second one stored, not to the original 12.
    const Case cases[] = {
        {"0", 12.0f, "12", "Please enter a number between 0.01 and 120."},
        {"12.346", 12.35f, "12.35", nullptr},
        {"120.5", 12.35f, "12.35", "Please enter a number between 0.01 and 120."},
    };
    int steps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new capture for each row, so its texts belong to that row alone.
        CMessageBoxCapture boxes;
        Enter(rate, c.typed);
        EXPECT_EQ(m_movie->m_frameRate, c.stored);
        EXPECT_EQ(rate->text(), c.shown);
        if (c.message) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0], c.message);
        } else {
            EXPECT_TRUE(boxes.Texts().empty());
            // Only accepted entries add a step; a refused one leaves the count where the previous
            // row had it.
            ++steps;
        }
        EXPECT_EQ(Steps(UNDO_CAPTION_MOVIE_PROPERTIES), steps);
    }
    // A later size change keeps the rate and the name.
    Enter(m_moviePanel->GetEdit(CProperties::kEditWidth), "500");
    // The panel edits width and frame rate side by side, so this apply could also write a
    // shortened rate or an empty name. The next lines rule that out.
    EXPECT_EQ(m_movie->m_stageWidth, 500);
    EXPECT_EQ(m_movie->m_frameRate, 12.35f);
    EXPECT_EQ(m_movie->m_name, "My Movie");
    EXPECT_EQ(Steps(UNDO_CAPTION_MOVIE_PROPERTIES), steps + 1);
    // The links are grey while the panel is off (no movie open).
    CLinkLabel* publish = m_moviePanel->GetLink(CProperties::kLinkPublish);
    EXPECT_EQ(publish->GetTextColor(), 0xFF0000u);
    m_moviePanel->setEnabled(false);
    EXPECT_EQ(publish->GetTextColor(), 0x808080u);
    m_moviePanel->setEnabled(true);
    // Undo shows the movie's size again.
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_EQ(m_moviePanel->GetEdit(CProperties::kEditWidth)->text(), "400");
    EXPECT_EQ(m_moviePanel->GetEdit(CProperties::kEditFrameRate)->text(), "12.35");
}

// ---- The element panel ----

class ElementPanel : public PropertyPanels
{
protected:
    // Prepares one element of each kind on frame 1. Four shapes are placed: the first stays as the
    // box, the second and third become a movie clip and a button symbol, and new instances of
    // these two are placed for the tests. The history and the journal are cleared last, so none of
    // this counts as a step.
    void SetUp() override
    {
        PropertyPanels::SetUp();
        CLayerModel* layer = Layer();
        BuildLayer(*layer, "E.........");
        const int fill = m_movie->GetFillStyles().AddSolid(0x123456, 100);
        std::vector<int> ids;
        for (double left : {100.0, 200.0, 300.0, 400.0})
            ids.push_back(
                PlaceShape(*layer->GetFrame(1), m_movie->AddShape(MakeRectShape(left, 100, left + 50, 150, fill)))
                    ->m_elementId);
        double x = 0, y = 0;
        const int layers[] = {layer->m_id}, frames[] = {1};
        // The address of one id and the count 1 convert just that shape. The call returns the id
        // of the new library item, from which an instance is placed below.
        const int clip = ConvertSelectionToSymbol(CElementRef::MovieClip, "Clip", layers, frames, &ids[1], 1, &x, &y);
        const int button = ConvertSelectionToSymbol(CElementRef::Button, "Btn", layers, frames, &ids[2], 1, &x, &y);
        CElementInst* clipInstance = PlaceLibraryItem(clip, 2000, 2000, true);
        CElementInst* buttonInstance = PlaceLibraryItem(button, 3000, 2000, true);
        ASSERT_TRUE(clipInstance && buttonInstance);
        clipInstance->m_instanceName = "clip1";
        auto bitmap = std::make_unique<CElementInst>();
        bitmap->AddRef(CElementRef::Bitmap, 77);
        // AddElement takes the element over and returns the stored one, from which the id is read.
        m_bitmap = layer->GetFrame(1)->AddElement(std::move(bitmap))->m_elementId;
        m_box = ids[0];
        m_clip = clipInstance->m_elementId;
        m_button = buttonInstance->m_elementId;
        m_document->ResetHistory();
        m_journal.clear();
    }

    int m_box = 0, m_clip = 0, m_button = 0, m_bitmap = 0;
};

TEST_F(ElementPanel, KindTextsAndEnablingFollowTheSelection)
{
    struct Case
    {
        const char* what;
        std::vector<int> ids;
        const char* kind;
        CPicture picture;
        bool nameOn, replaceOn, editOn;
        const char* name;
    };
    // The rows run in order on the same panel, so each one also shows that nothing of the row
    // before remains, such as the name "clip1" after the movie clip. A bitmap reads "Mixed"
    // although it is selected alone.
    const Case cases[] = {
        {"a shape", {m_box}, "Shape", CPicture::Shape, false, false, false, ""},
        {"a movie clip", {m_clip}, "Movie Clip", CPicture::MovieClip, true, true, true, "clip1"},
        {"a clip and a button", {m_clip, m_button}, "Mixed", CPicture::Mixed, false, false, false, ""},
        {"a bitmap after the clip", {m_bitmap}, "Mixed", CPicture::Mixed, false, false, false, ""},
        {"a button", {m_button}, "Button", CPicture::Button, true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Select(c.ids);
        EXPECT_EQ(m_elementPanel->GetKindText(), c.kind);
        EXPECT_EQ(m_elementPanel->GetKindPicture(), c.picture);
        // Pixmaps have no comparison by content, so both sides are turned into images.
        EXPECT_EQ(m_elementPanel->GetKindIcon()->pixmap().toImage(), GetPicture(c.picture, 24).toImage());
        EXPECT_EQ(m_elementPanel->GetNameEdit()->isEnabled(), c.nameOn);
        EXPECT_EQ(m_elementPanel->GetNameEdit()->text(), c.name);
        EXPECT_TRUE(m_elementPanel->GetLink(CProperties1::kLinkConvert)->isEnabled());
        EXPECT_EQ(m_elementPanel->GetLink(CProperties1::kLinkReplace)->isEnabled(), c.replaceOn);
        EXPECT_EQ(m_elementPanel->GetLink(CProperties1::kLinkEditSymbol)->isEnabled(), c.editOn);
        // Asks whether the link would be visible if the panel were. The panel itself has not been
        // shown, so isVisible would be false for each row.
        EXPECT_EQ(m_elementPanel->GetLink(CProperties1::kLinkInstanceOf)->isVisibleTo(m_elementPanel.get()), c.nameOn);
    }
    Select({m_clip});
    EXPECT_EQ(m_elementPanel->GetLink(CProperties1::kLinkInstanceOf)->GetText(), "Clip");
    // A click on the box at stage (125, 125) selects it on the stage.
    SelectTool(ToolTransform, 0, false, false);
    // The viewport puts stage 100 at client 22 at full scale, so stage 125 lies at 125 - 100 + 22
    // = 47.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, QPoint(47, 47));
    ASSERT_NE(GetSelectionList(), nullptr);
    EXPECT_EQ(m_elementPanel->GetKindText(), "Shape");
    EXPECT_FALSE(m_elementPanel->GetNameEdit()->isEnabled());
    EXPECT_EQ(AllSteps(), 0) << "selecting only shows";
}

TEST_F(ElementPanel, AnInstanceNameIsOneStepAndAStaleNameNeverReachesAnotherElement)
{
    Select({m_clip});
    Enter(m_elementPanel->GetNameEdit(), "hero");
    EXPECT_EQ(Layer()->GetFrame(1)->FindElement(m_clip)->m_instanceName, "hero");
    EXPECT_EQ(Steps(UNDO_CAPTION_INSTANCE_NAME), 1);
    EXPECT_TRUE(m_document->IsModified());
    // The same name again records nothing.
    QTest::keyClick(m_elementPanel->GetNameEdit(), Qt::Key_Return);
    EXPECT_EQ(Steps(UNDO_CAPTION_INSTANCE_NAME), 1);

    Select({m_bitmap});
    EXPECT_FALSE(m_elementPanel->GetNameEdit()->isEnabled());
    EXPECT_TRUE(m_elementPanel->GetNameEdit()->text().isEmpty());
    // Called directly, because a disabled edit takes no keys that could start it. Even so it must
    // not write a name into the bitmap.
    m_elementPanel->OnInstanceNameChanged();
    EXPECT_TRUE(Layer()->GetFrame(1)->FindElement(m_bitmap)->m_instanceName.IsEmpty());
    // Still the single step from naming the clip.
    EXPECT_EQ(AllSteps(), 1);

    ASSERT_TRUE(m_document->Undo(1));
    EXPECT_EQ(Layer()->GetFrame(1)->FindElement(m_clip)->m_instanceName, "clip1");
}

// ---- The text panel ----

std::vector<int> Sizes(const CTextGlyph* g)
{
    // Follows the list from the given glyph to its end; a null pointer gives an empty list.
    std::vector<int> sizes;
    for (; g; g = g->GetNext())
        sizes.push_back(g->m_size);
    return sizes;
}

// The text panel sits in the stage's window, as the docked pane does, so
// that the focus moves between them inside one window. Client (22, 22) is
// stage (100, 100).
class TextPanel : public PropertyPanels
{
protected:
    void SetUp() override
    {
        // Comes before anything is built. Without this font a new text could not report the name
        // that the tests compare.
        KESTRAVA_REQUIRE_INSTALLED(CSystemFontList::GetInstance()->FindFont(kFont) != nullptr,
                                   "Liberation Sans is not installed");
        PropertyPanels::SetUp();
        // The view becomes the panel's parent, but the unique_ptr still owns the panel. TearDown
        // destroys the panel before the base fixture is torn down, and a widget that is destroyed
        // leaves its parent's list, so it is not deleted twice.
        m_textPanel->setParent(m_view.get());
        m_textPanel->setGeometry(0, 300, 640, 180);
        // Changing the parent hides a widget, so it has to be shown again.
        m_textPanel->show();
        m_view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        CTextAttributes start;
        start.fontName = kFont;
        start.fontSize = 20;
        // Gives the panel a known font and a size of 20, which the texts typed in the tests then
        // take over.
        m_textPanel->ShowAttributes(start);
        m_view->setFocus();
    }

    // Turns stage coordinates into client ones at full scale: stage (150, 150) becomes client (72,
    // 72).
    static QPoint Client(double sx, double sy) { return QPoint(int(sx - 100) + 22, int(sy - 100) + 22); }
    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(m_view.get(), Qt::LeftButton, {}, from);
        // Built by hand so that the move reports the left button as held down, which makes it part
        // of a drag.
        QMouseEvent move(QEvent::MouseMove, to, m_view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &move);
        QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, to);
    }
    // A new text typed in a box dragged from stage (150, 150), stored.
    CElementInst* PlaceText(const char* characters)
    {
        SelectTool(ToolDrawing, TextToolSubKind, true, false);
        Drag(Client(150, 150), Client(350, 200));
        EXPECT_NE(m_view->GetTextEditor(), nullptr);
        QTest::keyClicks(m_view.get(), characters);
        // Ending the edit stores the text in the movie. The tool is changed after that, and the
        // journal is cleared so that placing the text does not count as a step.
        m_view->EndTextEditing();
        SelectTool(ToolTransform, 0, false, false);
        m_journal.clear();
        // Returns the head of the frame's elements, which is the new text as long as the frame was
        // empty before.
        return Layer()->GetFrame(1)->GetElements().GetHead();
    }
    // Reaches the text through the id in the element's first reference, so it must be given an
    // element that has one.
    CTextField* TextOf(const CElementInst* element) const { return FindText(element->GetFirstRef()->m_id); }
    // Searches a grid of 60 by 40 points from the element's origin, row by row, and returns the
    // first client point where the hit test finds this element. Asking the hit test avoids
    // assuming where the font puts its ink. If no point is found the test fails and the point (0,
    // 0) is returned.
    QPoint InsideText(const CElementInst* element) const
    {
        for (int dy = 0; dy < 40; ++dy)
            for (int dx = 0; dx < 60; ++dx) {
                const QPoint p = Client(element->m_translateX + dx, element->m_translateY + dy);
                const CDisplayItem* item = HitTestDisplayItem(p.x(), p.y());
                if (item && item->m_elementId == element->m_elementId)
                    return p;
            }
        ADD_FAILURE() << "no point of the text hits it";
        return {};
    }
    // The text opened for editing in place, its last character selected.
    void EditSelectingTheLastCharacter(const CElementInst* element)
    {
        m_view->EditTextAt(InsideText(element).x(), InsideText(element).y());
        // Leaves without reporting anything; the callers check right afterwards that the editor is
        // open.
        if (!m_view->GetTextEditor())
            return;
        // End puts the caret behind the last character, and Shift with Left then selects that one
        // character.
        QTest::keyClick(m_view.get(), Qt::Key_End);
        QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
    }
    // The cast is not checked: the id must belong to a list, and for Toggle to a tool button.
    QComboBox* List(UINT id) const { return static_cast<QComboBox*>(m_textPanel->GetControl(id)); }
    QToolButton* Toggle(UINT id) const { return static_cast<QToolButton*>(m_textPanel->GetControl(id)); }
    bool On(UINT id) const { return m_textPanel->GetControl(id)->isEnabled(); }
};

TEST_F(TextPanel, ANewTextTypesInThePanelsFontAndSize)
{
    CElementInst* element = PlaceText("ab");
    const CTextGlyph* first = TextOf(element)->GetGlyphs().GetHead();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_size, 20);
    EXPECT_STREQ(first->GetFontName(), kFont);
}

TEST_F(TextPanel, EverySliderStartsAtItsEditsValue)
{
    // A panel of its own instead of the fixture's, whose size was already set to 20.
    const CProperties3 fresh;
    for (UINT id : {CProperties3::kEditSize, CProperties3::kEditSpacing, CProperties3::kEditIndent,
                    CProperties3::kEditLeftMargin, CProperties3::kEditRightMargin, CProperties3::kEditLineSpacing}) {
        SCOPED_TRACE(id);
        const CNumberEdit* edit = fresh.GetEdit(id);
        ASSERT_NE(fresh.GetSliderFor(edit), nullptr);
        // The position is compared as text, so the edit has to show a plain whole number in the
        // same form.
        EXPECT_EQ(QString::number(fresh.GetSliderFor(edit)->GetPos()), edit->text());
    }
}

// The indent, margin and line-spacing fields each carry a label that names
// them, shown beside the field and read out for it.
TEST_F(TextPanel, TheParagraphFieldsSayWhatTheyAre)
{
    const std::pair<UINT, QString> fields[] = {{CProperties3::kEditIndent, QStringLiteral("Indent")},
                                               {CProperties3::kEditLeftMargin, QStringLiteral("Left Margin")},
                                               {CProperties3::kEditRightMargin, QStringLiteral("Right Margin")},
                                               {CProperties3::kEditLineSpacing, QStringLiteral("Line Spacing")}};
    m_textPanel->show();
    for (const auto& [id, name] : fields) {
        SCOPED_TRACE(name.toStdString());
        const QLabel* label = nullptr;
        // Finds the label by its buddy, the widget it is tied to, so the test does not depend on
        // positions or on the order of the children.
        for (const QLabel* candidate : m_textPanel->findChildren<QLabel*>())
            if (candidate->buddy() == m_textPanel->GetEdit(id))
                label = candidate;
        ASSERT_NE(label, nullptr) << "a label names the field";
        EXPECT_TRUE(label->isVisible());
        // Only the beginning is compared, so the label may carry more text after the name; the
        // tool tip must be the name alone.
        EXPECT_TRUE(label->text().startsWith(name)) << label->text().toStdString();
        EXPECT_EQ(label->toolTip(), name);
    }
}

TEST_F(TextPanel, EnablingFollowsTheTypeAndEditable)
{
    struct Case
    {
        int type;
        bool editable;
        // name, variable, line type, selectable, max chars, spacing,
        // position, URL, target
        std::vector<bool> on;
    };
    const Case cases[] = {
        {0, false, {false, false, false, false, false, true, true, false, false}},
        {1, false, {true, true, true, true, false, false, false, false, false}},
        {1, true, {true, true, true, false, true, false, false, false, false}},
        {2, false, {true, true, true, true, false, false, false, true, true}},
        {2, true, {true, true, true, false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.editable ? " editable" : ""));
        // Starts one entry beside the wanted type and lets a key make the last move, so that the
        // panel sees a choice by the user. Type 0 is reached from 1 with Up, type 2 from 1 with
        // Down.
        List(CProperties3::kTypeList)->setCurrentIndex(c.type == 0 ? 1 : c.type - 1);
        List(CProperties3::kTypeList)->setFocus();
        QTest::keyClick(List(CProperties3::kTypeList), c.type == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(List(CProperties3::kTypeList)->currentIndex(), c.type);
        // The toggle keeps its state from the previous row, so it is clicked only where the row
        // wants the other state.
        if (Toggle(CProperties3::kToggleEditable)->isChecked() != c.editable)
            QTest::mouseClick(Toggle(CProperties3::kToggleEditable), Qt::LeftButton);
        // Listed in the order given at the struct above, because the two vectors are compared
        // position by position.
        const std::vector<bool> on = {
            On(CProperties3::kEditName),        On(CProperties3::kEditVariable), On(CProperties3::kLineTypeList),
            On(CProperties3::kToggleSelectable), On(CProperties3::kEditMaxChars), On(CProperties3::kEditSpacing),
            On(CProperties3::kPositionList),    On(CProperties3::kEditUrl),      On(CProperties3::kTargetList)};
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(Toggle(CProperties3::kToggleSelectable)->icon().pixmap(16).toImage(),
                  GetPicture(c.editable ? CPicture::SelectableLocked : CPicture::Selectable).toImage());
        EXPECT_TRUE(On(CProperties3::kEditSize));
    }
    EXPECT_EQ(AllSteps(), 0) << "no text: nothing is written";
}

// Typed with the Text tool, then made Dynamic and Editable in the panel
// while the box is open: Selectable comes on with Editable, locked, so the
// stored field takes keys. Editable turned off again leaves Selectable on,
// for the user to turn off.
TEST_F(TextPanel, EditableTurnsSelectableOnAndLeavesItOn)
{
    SelectTool(ToolDrawing, TextToolSubKind, true, false);
    Drag(Client(150, 150), Client(350, 200));
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    QTest::keyClicks(m_view.get(), "abc");
    // One entry down from the first type leads to Dynamic, while the text box stays open on the
    // stage.
    ChooseNext(List(CProperties3::kTypeList));
    ASSERT_EQ(List(CProperties3::kTypeList)->currentIndex(), CTextField::Dynamic);
    ASSERT_FALSE(Toggle(CProperties3::kToggleSelectable)->isChecked()) << "a new text starts unselectable";
    QTest::mouseClick(Toggle(CProperties3::kToggleEditable), Qt::LeftButton);
    EXPECT_TRUE(Toggle(CProperties3::kToggleSelectable)->isChecked());
    EXPECT_FALSE(On(CProperties3::kToggleSelectable));
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    // The focus returns to the stage before the edit is ended; the panel's options then have to be
    // in the stored text.
    m_view->setFocus();
    ASSERT_TRUE(m_view->EndTextEditing());
    CElementInst* element = Layer()->GetFrame(1)->GetElements().GetHead();
    const CTextField* text = TextOf(element);
    EXPECT_EQ(text->m_kind, CTextField::Dynamic);
    EXPECT_EQ(text->m_editable, 1);
    EXPECT_EQ(text->m_selectable, 1);

    SelectTool(ToolTransform, 0, false, false);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, InsideText(element));
    ASSERT_EQ(GetSelectedText(), element);
    // No editor is open now, so the click writes into the stored text at once: Editable goes to 0
    // and Selectable stays at 1.
    QTest::mouseClick(Toggle(CProperties3::kToggleEditable), Qt::LeftButton);
    EXPECT_TRUE(Toggle(CProperties3::kToggleSelectable)->isChecked());
    EXPECT_TRUE(On(CProperties3::kToggleSelectable));
    EXPECT_EQ(TextOf(element)->m_editable, 0);
    EXPECT_EQ(TextOf(element)->m_selectable, 1);
    // Works only because turning Editable off has unlocked this toggle, as checked above.
    QTest::mouseClick(Toggle(CProperties3::kToggleSelectable), Qt::LeftButton);
    EXPECT_EQ(TextOf(element)->m_selectable, 0);
}

// A stored field that is editable but not selectable, as a project file may
// hold one, shows selectable: the next change the panel writes makes it so.
TEST_F(TextPanel, AnEditableFieldStoredUnselectableShowsSelectable)
{
    CElementInst* element = PlaceText("abc");
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, InsideText(element));
    ChooseNext(List(CProperties3::kTypeList));
    ASSERT_EQ(TextOf(element)->m_kind, CTextField::Dynamic);
    // Set directly in the model, since the panel itself turns Selectable on together with
    // Editable.
    TextOf(element)->m_editable = 1;
    TextOf(element)->m_selectable = 0;
    m_view->setFocus();
    // Clicking away from the text and then on it again makes the panel read the fields anew; it
    // would otherwise still show the values from before the direct change.
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, Client(500, 400));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, InsideText(element));
    ASSERT_EQ(GetSelectedText(), element);
    EXPECT_TRUE(Toggle(CProperties3::kToggleSelectable)->isChecked());
    EXPECT_FALSE(On(CProperties3::kToggleSelectable));
    // The change concerns the border, but the apply writes the shown state of Selectable with it,
    // so both fields become 1.
    QTest::mouseClick(Toggle(CProperties3::kToggleBorder), Qt::LeftButton);
    EXPECT_EQ(TextOf(element)->m_showBorder, 1);
    EXPECT_EQ(TextOf(element)->m_selectable, 1);
}

// A new text keeps the panel's type and options but is bound to no variable
// and named by no instance name of the text the panel showed before: the
// box opens with both empty, whether the tool is taken again from the tools
// pane or is still the Text tool.
TEST_F(TextPanel, ANewTextStartsWithNoVariableAndNoInstanceName)
{
    CElementInst* first = PlaceText("abc");
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, InsideText(first));
    ASSERT_EQ(GetSelectedText(), first);
    ChooseNext(List(CProperties3::kTypeList));
    Enter(m_textPanel->GetEdit(CProperties3::kEditVariable), "inp");
    Enter(m_textPanel->GetEdit(CProperties3::kEditName), "first");
    ASSERT_EQ(TextOf(first)->m_kind, CTextField::Dynamic);
    ASSERT_EQ(TextOf(first)->m_variableName, "inp");
    ASSERT_EQ(first->m_instanceName, "first");

    // The Text tool taken with the text still selected and shown.
    m_view->setFocus();
    SelectTool(ToolDrawing, TextToolSubKind, false, false);
    // Taking the tool changes nothing in the panel yet; the two names are emptied when the drag
    // opens the new box.
    ASSERT_EQ(m_textPanel->GetEdit(CProperties3::kEditVariable)->text(), "inp");
    // Dragged below the first text, which was placed in the box from 150 to 200, so that the press
    // starts a new text and does not reach the old one.
    Drag(Client(150, 250), Client(350, 300));
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    EXPECT_TRUE(m_textPanel->GetEdit(CProperties3::kEditVariable)->text().isEmpty());
    EXPECT_TRUE(m_textPanel->GetEdit(CProperties3::kEditName)->text().isEmpty());
    EXPECT_EQ(List(CProperties3::kTypeList)->currentIndex(), CTextField::Dynamic);
    QTest::keyClicks(m_view.get(), "x");
    // A name typed for the new text is its own.
    Enter(m_textPanel->GetEdit(CProperties3::kEditVariable), "msg");
    m_view->setFocus();
    ASSERT_TRUE(m_view->EndTextEditing());
    // Once the edit has ended the new text is the selected one, so it can be fetched without
    // knowing its place in the frame.
    const CElementInst* second = GetSelectedText();
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(TextOf(second)->m_kind, CTextField::Dynamic);
    EXPECT_EQ(TextOf(second)->m_variableName, "msg");
    EXPECT_TRUE(second->m_instanceName.IsEmpty());
    // The first text must keep both names: emptying the fields for the new box must not be written
    // back to it.
    EXPECT_EQ(TextOf(first)->m_variableName, "inp");
    EXPECT_EQ(first->m_instanceName, "first");
}

TEST_F(TextPanel, WithoutAnEditorOnlyTheChangedAttributeGoesToTheWholeTextAsOneStep)
{
    CElementInst* element = PlaceText("abc");
    // Mixed sizes: the middle character is larger.
    TextOf(element)->GetGlyphs().GetHead()->GetNext()->m_size = 30;
    const COLORREF color = TextOf(element)->GetGlyphs().GetHead()->m_color;
    const QPoint inside = InsideText(element);
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, inside);
    ASSERT_EQ(GetSelectedText(), element);
    EXPECT_TRUE(m_textPanel->GetEdit(CProperties3::kEditSize)->text().isEmpty()) << "mixed sizes show empty";
    EXPECT_EQ(AllSteps(), 0) << "selecting only shows";

    QTest::mouseClick(Toggle(CProperties3::kToggleBold), Qt::LeftButton);
    EXPECT_EQ(m_view->GetTextEditor(), nullptr);
    // The whole text takes the new weight, while each glyph keeps its colour: only the attribute
    // that changed is written.
    for (const CTextGlyph* g = TextOf(element)->GetGlyphs().GetHead(); g; g = g->GetNext()) {
        EXPECT_EQ(g->m_weight, 700);
        EXPECT_EQ(g->m_color, color);
    }
    EXPECT_EQ(Sizes(TextOf(element)->GetGlyphs().GetHead()), (std::vector<int>{20, 30, 20}))
        << "the empty size field leaves each character's own";
    EXPECT_EQ(Steps(UNDO_CAPTION_EDIT_TEXT), 1);

    // Nothing changed: no step.
    m_textPanel->ApplyTextProperties();
    EXPECT_EQ(AllSteps(), 1);

    Enter(m_textPanel->GetEdit(CProperties3::kEditSize), "40");
    // A typed size counts as a change for the whole text, so the larger middle character loses its
    // 30 too.
    EXPECT_EQ(Sizes(TextOf(element)->GetGlyphs().GetHead()), (std::vector<int>{40, 40, 40}));
    EXPECT_EQ(Steps(UNDO_CAPTION_EDIT_TEXT), 2);
    ASSERT_TRUE(m_document->Undo(1));
    // The element is looked up again after the undo instead of using the earlier pointer. Only the
    // size step is taken back, which brings the mixed sizes 20, 30, 20 with it.
    EXPECT_EQ(Sizes(TextOf(Layer()->GetFrame(1)->GetElements().GetHead())->GetGlyphs().GetHead()),
              (std::vector<int>{20, 30, 20}));
}

TEST_F(TextPanel, WithTheEditorOpenTheSelectionChangesAndTheEditStaysOpenWhileTheUserWorksInThePanel)
{
    CElementInst* element = PlaceText("abc");
    EditSelectingTheLastCharacter(element);
    ASSERT_NE(m_view->GetTextEditor(), nullptr);

    // The focus goes to the panel: the edit stays open.
    Enter(m_textPanel->GetEdit(CProperties3::kEditSize), "40");
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    // The editor works on glyphs of its own: there the last character already has size 40, while
    // the stored text keeps 20 throughout.
    EXPECT_EQ(Sizes(m_view->GetTextEditor()->GetGlyphs()), (std::vector<int>{20, 20, 40}));
    EXPECT_EQ(Sizes(TextOf(element)->GetGlyphs().GetHead()), (std::vector<int>{20, 20, 20}))
        << "the movie's text waits for the edit to end";
    EXPECT_EQ(AllSteps(), 0);

    // Characters typed next take the panel's size.
    m_view->setFocus();
    // End drops the selection and puts the caret behind the "c", so the "d" is added and does not
    // replace it.
    QTest::keyClick(m_view.get(), Qt::Key_End);
    QTest::keyClicks(m_view.get(), "d");
    EXPECT_EQ(Sizes(m_view->GetTextEditor()->GetGlyphs()), (std::vector<int>{20, 20, 40, 40}));
    EXPECT_TRUE(m_view->EndTextEditing());
    EXPECT_EQ(GlyphText(TextOf(element)->GetGlyphs().GetHead()), "abcd");
    // The size change and the typed character reach the movie together, as the one step of this
    // edit.
    EXPECT_EQ(Steps(UNDO_CAPTION_EDIT_TEXT), 1);
}

TEST_F(TextPanel, AnApplyInTheOpenEditIsUndoneWithinTheEdit)
{
    CElementInst* element = PlaceText("abc");
    EditSelectingTheLastCharacter(element);
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    // The number of states in the edit's own undo list. An apply that changes something adds
    // exactly one to it.
    const int states = m_view->GetTextSession().GetTextStates().GetCount();

    Enter(m_textPanel->GetEdit(CProperties3::kEditSize), "40");
    EXPECT_EQ(m_view->GetTextSession().GetTextStates().GetCount(), states + 1);
    // The user goes on typing in the text.
    EXPECT_EQ(m_view->window()->focusWidget(), m_view.get());
    // An apply that changes nothing adds no entry.
    m_textPanel->ApplyTextProperties();
    EXPECT_EQ(m_view->GetTextSession().GetTextStates().GetCount(), states + 1);

    // The first call tells whether there is something to undo in the edit, the second one undoes
    // it. The editor stays open and the last character returns to 20.
    ASSERT_TRUE(m_view->OnUpdateTextUndo());
    m_view->OnTextUndo();
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    EXPECT_EQ(Sizes(m_view->GetTextEditor()->GetGlyphs()), (std::vector<int>{20, 20, 20}));
    EXPECT_EQ(AllSteps(), 0) << "the edit's own list, not the movie's";
}

TEST_F(TextPanel, AFloatingPanelKeepsTheEditOpenWhileTheFocusChangesWindows)
{
    CElementInst* element = PlaceText("abc");
    // The panel in a window of its own.
    m_textPanel->setParent(nullptr);
    m_textPanel->show();
    Activate(m_view.get());
    m_view->setFocus();
    EditSelectingTheLastCharacter(element);
    ASSERT_NE(m_view->GetTextEditor(), nullptr);

    // The window manager takes the focus from the stage's window before it
    // gives it to the panel's.
    QApplication::setActiveWindow(nullptr);
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    // The panel's window is not active at this point, so Enter activates it before typing.
    Enter(m_textPanel->GetEdit(CProperties3::kEditSize), "40");
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    EXPECT_EQ(Sizes(m_view->GetTextEditor()->GetGlyphs()), (std::vector<int>{20, 20, 40}));

    // From the panel to a third window: the edit ends and is stored.
    QLineEdit other;
    other.show();
    QApplication::setActiveWindow(nullptr);
    // Still open, because it is not yet known where the focus will go; the next window decides.
    EXPECT_NE(m_view->GetTextEditor(), nullptr);
    Activate(&other);
    other.setFocus();
    // The end of the edit may come only when events are processed, so the test waits for it, for
    // up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->GetTextEditor() == nullptr; }, 5000));
    EXPECT_EQ(Sizes(TextOf(element)->GetGlyphs().GetHead()), (std::vector<int>{20, 20, 40}));
    EXPECT_EQ(Steps(UNDO_CAPTION_EDIT_TEXT), 1);
}

TEST_F(TextPanel, TheUrlAndTargetOfAnHtmlText)
{
    CElementInst* element = PlaceText("abc");
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, InsideText(element));
    ASSERT_EQ(GetSelectedText(), element);
    // Two single moves, since each key press advances the list by one entry: first to Dynamic,
    // then to Html.
    ChooseNext(List(CProperties3::kTypeList));
    ChooseNext(List(CProperties3::kTypeList));
    ASSERT_EQ(TextOf(element)->m_kind, CTextField::Html);
    ASSERT_TRUE(On(CProperties3::kEditUrl));
    // The two type changes wrote steps of their own, which are left out of the counts that follow.
    m_journal.clear();

    // Without an editor the whole text takes them, one step each.
    Enter(m_textPanel->GetEdit(CProperties3::kEditUrl), "http://example.com/");
    for (const CTextGlyph* g = TextOf(element)->GetGlyphs().GetHead(); g; g = g->GetNext())
        EXPECT_EQ(g->m_url, CString("http://example.com/"));
    EXPECT_EQ(Steps(UNDO_CAPTION_EDIT_TEXT), 1);
    // The stored target is one less than the list index: "_blank" is entry 1 and stored as 0, and
    // the entry after it, chosen in the open edit below, is stored as 1.
    ChooseNext(List(CProperties3::kTargetList));
    ASSERT_EQ(List(CProperties3::kTargetList)->currentText(), "_blank");
    for (const CTextGlyph* g = TextOf(element)->GetGlyphs().GetHead(); g; g = g->GetNext())
        EXPECT_EQ(g->m_linkTarget, 0);
    EXPECT_EQ(Steps(UNDO_CAPTION_EDIT_TEXT), 2);

    // In the open edit only the selected characters take a new link.
    m_view->setFocus();
    // Selects only the "c", so the first two characters have to keep the address and the target
    // they got as part of the whole text.
    EditSelectingTheLastCharacter(element);
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    Enter(m_textPanel->GetEdit(CProperties3::kEditUrl), "http://example.org/");
    ChooseNext(List(CProperties3::kTargetList));
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    m_view->setFocus();
    EXPECT_TRUE(m_view->EndTextEditing());
    std::vector<std::string> urls;
    std::vector<int> targets;
    for (const CTextGlyph* g = TextOf(element)->GetGlyphs().GetHead(); g; g = g->GetNext()) {
        urls.emplace_back(g->m_url.GetString());
        targets.push_back(g->m_linkTarget);
    }
    EXPECT_EQ(urls, (std::vector<std::string>{"http://example.com/", "http://example.com/", "http://example.org/"}));
    EXPECT_EQ(targets, (std::vector<int>{0, 0, 1}));
    // The address and the target were changed one after the other, but within one open edit, so
    // they add a single step to the two from before.
    EXPECT_EQ(Steps(UNDO_CAPTION_EDIT_TEXT), 3);
}

} // namespace
