// The panes follow the current target: every road that changes the current
// timeline, frame, layer, selection or tool leaves the Actions pane and the
// Properties pane showing the new target, so that their next edit lands in
// what they show, never in the target shown before.

#include "AppFixture.h"
#include "SwfFixture.h"
#include "../model/ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/LibraryItemCommands.h"
#include "editing/MovieCommandIds.h"
#include "editing/PaneCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/SymbolCommands.h"
#include "editing/ToolCommands.h"
#include "frame/UntitledFrame.h"
#include "library/LibraryPane.h"
#include "library/NewSymbolDlg.h"
#include "library/ResultPanes.h"
#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineModel.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/ElementPanel.h"
#include "panels/FramePanel.h"
#include "panels/MoviePanel.h"
#include "panels/NumberEdit.h"
#include "panels/TextPanel.h"
#include "resources/AppCommands.h"
#include "script/ASEdit.h"
#include "script/ActionPanel.h"
#include "stage/DrawView.h"
#include "swf/ui/ShockwaveFlash.h"
#include "timeline/LayerView.h"
#include "timeline/MoviesBar.h"
#include "timeline/TimeLineView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>

namespace {

class PaneTargets : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_frame->show();
    }

public:
    CUntitledFrame* NewMovie()
    {
        m_app->OnNewProject();
        QApplication::processEvents();
        return GetActiveMovieFrame();
    }
    // A new movie whose row 0 has keyframes at 1 and 10 and row 1 one
    // keyframe at 1, each with a script.
    bool NewTwoLayerMovie()
    {
        if (!NewMovie())
            return false;
        Scene()->InsertLayer("", 1, true);
        KeyFrame(Layer(0), 1, "stop();");
        KeyFrame(Layer(0), 10, "play();");
        KeyFrame(Layer(1), 1, "gotoAndPlay(2);");
        return true;
    }

protected:
    static CTimelineModel* Scene() { return GetCurrentTimeline(); }
    static CLayerModel* Layer(int row)
    {
        CTimelineLayout& layout = Scene()->GetLayout();
        layout.Rebuild(Scene());
        return FindLayer(layout.GetRowLayerId(layout.GetShownRows().at(static_cast<size_t>(row))));
    }
    // The shown row of the layer (0 the top row).
    static int RowOf(int shownRow)
    {
        return Scene()->GetLayout().GetShownRows().at(static_cast<size_t>(shownRow));
    }
    // A keyframe at n on the layer holding the script.
    static CFrameModel* KeyFrame(CLayerModel* layer, int n, const char* script)
    {
        layer->ConvertToBlankKeyFrame(n);
        CFrameModel* key = layer->GetFrame(n);
        key->m_actions = script;
        return key;
    }
    static int AddSound(const char* name)
    {
        auto sound = std::make_unique<CSoundItem>();
        sound->m_name = name;
        return GetCurrentMovie()->AddSound(std::move(sound));
    }
    // The views show the model as the test built it.
    static void ShowBuiltMovie()
    {
        Scene()->GetLayout().Rebuild(Scene());
        RefreshAllViews();
    }

    static CUntitledFrame* Window() { return GetActiveMovieFrame(); }
    static void ClickCell(int shownRow, int frame)
    {
        CTimeLineView* grid = Window()->GetTimelineView();
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(RowOf(shownRow), frame).center());
    }
    static void ClickLayerRow(int shownRow)
    {
        int top = 0, bottom = 0;
        Scene()->GetLayout().GetRowSpan(RowOf(shownRow), &top, &bottom);
        QTest::mouseClick(Window()->GetLayerView(), Qt::LeftButton, {}, QPoint(60, (top + bottom) / 2));
    }
    static bool RunGridCommand(UINT id) { return Window()->GetTimelineView()->OnCmdMsg(id, nullptr); }

    CActionPanel* Actions()
    {
        m_frame->ShowPane(IDP_ACTION, false);
        return GetActionPanel();
    }
    // A key typed at the start of the Actions pane's script.
    void TypeIntoActions(const char* text)
    {
        CASEdit* editor = Actions()->GetActionEditor();
        editor->setFocus();
        editor->SetCursorPosition(0, 0);
        QWidget* keys = editor->GetControlWidget();
        ASSERT_NE(keys, nullptr);
        QTest::keyClicks(keys, QString::fromUtf8(text));
    }
    static CProperties2* FramePanel()
    {
        return dynamic_cast<CProperties2*>(GetEditingPanes().frameProperties);
    }
    static int PropertiesMode() { return GetMainFrame()->GetPropertiesMode(); }
    static CProperties1* ElementPanel() { return dynamic_cast<CProperties1*>(GetEditingPanes().selectionProperties); }
    // An empty movie clip symbol in the library; its library id.
    static int NewClipSymbol(const char* name)
    {
        const CTimelineModel* timeline = GetCurrentMovie()->NewTimeline(CTimelineModel::MovieClip, name);
        std::unique_ptr<CElementInst> entry = NewSymbolInstance(CElementRef::MovieClip, timeline->m_id, 0, 0);
        entry->m_itemName = name;
        return AddSymbolToMovie(std::move(entry));
    }
};

// ---- The Actions pane by road ----

// Past the end of a layer shorter than the movie, the pane shows the
// layer's last keyframe: what is typed there is stored in that keyframe and
// is there when the pane comes back to it.
TEST_F(PaneTargets, TypingPastTheEndOfAShortLayerStoresInTheKeyframeShown)
{
    struct Road
    {
        const char* name;
        std::function<void()> go;
    };
    const Road roads[] = {
        {"frame click past the end", [] { ClickCell(1, 8); }},
        {"layer click with the playhead past the end",
         [] {
             ClickCell(0, 8);
             ClickLayerRow(1);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(NewTwoLayerMovie());
        // Row 1 ends at its second keyframe, at 3; row 0 runs to 10.
        CFrameModel* last = KeyFrame(Layer(1), 3, "nextFrame();");
        ShowBuiltMovie();

        road.go();
        ASSERT_EQ(Scene()->GetCurrentFrame(), 8);
        ASSERT_EQ(GetCurrentLayer(), Layer(1));
        ASSERT_EQ(GetFrameRecord(true), nullptr);
        ASSERT_TRUE(Actions()->IsActionEnabled());
        ASSERT_EQ(Actions()->GetActionEditor()->GetText(), "nextFrame();");

        TypeIntoActions("x");
        EXPECT_EQ(last->m_actions, "xnextFrame();");
        for (auto [row, n, script] : {std::tuple{0, 1, "stop();"}, std::tuple{0, 10, "play();"},
                                      std::tuple{1, 1, "gotoAndPlay(2);"}})
            EXPECT_EQ(Layer(row)->GetFrame(n)->m_actions, script) << row << " " << n;

        // Away to another keyframe and back: the pane shows what was typed.
        ClickCell(0, 1);
        ASSERT_EQ(Actions()->GetActionEditor()->GetText(), "stop();");
        road.go();
        EXPECT_EQ(Actions()->GetActionEditor()->GetText(), "xnextFrame();");
    }
}

TEST_F(PaneTargets, ClicksInTheGridAndLayerListShowAndEditTheClickedScript)
{
    struct Road
    {
        const char* name;
        // The stage selection was the last target: a shape, whose pane is
        // disabled.
        bool shapeSelectedFirst;
        std::function<void()> go;
        // The target's layer (shown row) and keyframe.
        int row;
        int keyframe;
    };
    const Road roads[] = {
        {"frame click on a later keyframe", false, [] { ClickCell(0, 10); }, 0, 10},
        {"frame click on another layer", false, [] { ClickCell(1, 1); }, 1, 1},
        {"layer click", false, [] { ClickLayerRow(1); }, 1, 1},
        {"frame click after a shape", true, [] { ClickCell(0, 10); }, 0, 10},
        {"layer click after a shape", true, [] { ClickLayerRow(1); }, 1, 1},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(NewTwoLayerMovie());
        const int shape = GetCurrentMovie()->AddShape(MakeRectShape(0, 0, 10, 10, 0));
        auto* element = new CElementInst;
        element->m_elementId = 7;
        element->AddRef(CElementRef::Shape, shape);
        Layer(0)->GetFrame(1)->GetElements().Append(element);
        Layer(0)->GetFrame(1)->m_dirty = true;
        ShowBuiltMovie();
        ClickCell(0, 1);
        ASSERT_EQ(Actions()->GetActionEditor()->GetText(), "stop();");
        if (road.shapeSelectedFirst) {
            // Selected as the stage selects: once the stage has drawn it.
            QTRY_VERIFY(FindDisplayItemById(Layer(0)->m_id, 1, 7) != nullptr);
            Scene()->AddSelection(std::make_unique<CSelEntry>(Layer(0)->m_id, 1, 7, true));
            SetActionContext(ActionContextKind::Stage);
            ASSERT_FALSE(Actions()->IsActionEnabled());
        }

        road.go();
        CFrameModel* target = Layer(road.row)->GetFrame(road.keyframe);
        const CString before = target->m_actions;
        EXPECT_TRUE(Actions()->IsActionEnabled());
        EXPECT_EQ(Actions()->GetActionEditor()->GetText(), before);
        EXPECT_EQ(PropertiesMode(), PropertiesFrame);

        TypeIntoActions("x");
        EXPECT_EQ(target->m_actions, "x" + before);
        // Every other keyframe keeps its script.
        for (auto [row, n, script] : {std::tuple{0, 1, "stop();"}, std::tuple{0, 10, "play();"},
                                      std::tuple{1, 1, "gotoAndPlay(2);"}}) {
            if (Layer(row)->GetFrame(n) != target) {
                EXPECT_EQ(Layer(row)->GetFrame(n)->m_actions, script) << row << " " << n;
            }
        }
    }
}

TEST_F(PaneTargets, PastedAndCutFramesReloadTheScriptUnderThePlayhead)
{
    ASSERT_NE(NewMovie(), nullptr);
    CFrameModel* first = KeyFrame(Layer(0), 1, "stop();");
    KeyFrame(Layer(0), 10, "play();");
    KeyFrame(Layer(0), 15, "nextFrame();");
    ShowBuiltMovie();
    const auto expectShownAndEdited = [this](const char* typed) {
        CFrameModel* shown = GetActiveKeyFrame();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(Actions()->GetActionEditor()->GetText(), shown->m_actions);
        const CString before = shown->m_actions;
        TypeIntoActions(typed);
        EXPECT_EQ(shown->m_actions, typed + before);
    };

    // Frame 5 shows keyframe 1's script until a keyframe is pasted there.
    ClickCell(0, 10);
    ASSERT_TRUE(RunGridCommand(ID_TIMELINE_COPY_FRAMES));
    ClickCell(0, 5);
    ASSERT_EQ(Actions()->GetActionEditor()->GetText(), "stop();");
    ASSERT_TRUE(RunGridCommand(ID_TIMELINE_PASTE_FRAMES));
    ASSERT_TRUE(Layer(0)->GetFrame(5)->IsKeyFrame());
    EXPECT_EQ(Layer(0)->GetFrame(5)->m_actions, "play();") << "the pasted keyframe's script";
    expectShownAndEdited("x");
    EXPECT_EQ(first->m_actions, "stop();");

    // The keyframe at 10 cut: the playhead's keyframe is another now.
    ClickCell(0, 10);
    ASSERT_EQ(Actions()->GetActionEditor()->GetText(), "play();");
    ASSERT_TRUE(RunGridCommand(ID_TIMELINE_CUT_FRAMES));
    expectShownAndEdited("y");
}

// ---- The Properties pane by road ----

TEST_F(PaneTargets, RoadsToAnotherTimelineLeaveNoFramePanelOfTheOldOne)
{
    struct Road
    {
        const char* name;
        // Makes the second timeline, whose keyframe 1 holds the sound, and
        // goes there.
        std::function<void(PaneTargets&, int sound)> go;
    };
    const Road roads[] = {
        {"scene switch",
         [](PaneTargets&, int sound) {
             CTimelineModel* first = Scene();
             ASSERT_TRUE(Window()->GetMoviesBarWindow() != nullptr);
             CTimelineModel* second = GetCurrentMovie()->NewScene(CString());
             GetCurrentMovie()->SetCurrentTimeline(first);
             second->GetLayers().GetHead()->GetFrame(1)->m_sound.Set(sound, 0, 1, 0);
             RefreshScenePanel();
             QMenu* menu = Window()->GetMoviesBarWindow()->GetSceneMenu();
             menu->actions().back()->trigger();
             QTRY_COMPARE(Scene(), second);
         }},
        {"window activation",
         [](PaneTargets& test, int) {
             CUntitledFrame* first = Window();
             CUntitledFrame* second = test.NewMovie();
             ASSERT_NE(second, first);
             Scene()->GetLayers().GetHead()->GetFrame(1)->m_sound.Set(AddSound("there"), 0, 1, 0);
             // The first movie's keyframe in the frame panel again.
             first->ActivateFrame();
             QTRY_COMPARE(Window(), first);
             ClickCell(0, 1);
             ASSERT_EQ(PropertiesMode(), PropertiesFrame);
             second->ActivateFrame();
             QTRY_COMPARE(Window(), second);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_NE(NewMovie(), nullptr);
        const int sound = AddSound("bell");
        ShowBuiltMovie();
        // The first timeline's keyframe, without a sound, in the frame panel.
        ClickCell(0, 1);
        ASSERT_EQ(PropertiesMode(), PropertiesFrame);
        ASSERT_EQ(FramePanel()->GetSelectedSoundId(), 0);

        road.go(*this, sound);
        CFrameModel* key = Scene()->GetLayers().GetHead()->GetFrame(1);
        const int held = key->m_sound.m_soundId;
        ASSERT_GT(held, 0);
        // The pane shows the new timeline: not the old keyframe's panel.
        if (PropertiesMode() == PropertiesFrame)
            EXPECT_EQ(FramePanel()->GetSelectedSoundId(), held);
        else
            EXPECT_EQ(PropertiesMode(), PropertiesMovie);

        // The user picks the keyframe and ticks the tween: the sound stays.
        ClickCell(0, 1);
        ASSERT_EQ(PropertiesMode(), PropertiesFrame);
        EXPECT_EQ(FramePanel()->GetSelectedSoundId(), held);
        QTest::mouseClick(FramePanel()->GetTweenBox(), Qt::LeftButton);
        EXPECT_EQ(key->m_tweenState, 1);
        EXPECT_EQ(key->m_sound.m_soundId, held);
    }
}

TEST_F(PaneTargets, TheSoundListNamesTheMoviesSoundsAndWritesOnlyThose)
{
    ASSERT_NE(NewMovie(), nullptr);
    const int kept = AddSound("kept");
    const int gone = AddSound("gone");
    KeyFrame(Layer(0), 5, "");
    ShowBuiltMovie();
    ClickCell(0, 1);
    QComboBox* list = FramePanel()->GetList(CProperties2::kSoundList);
    // Dropped down once: the list names both sounds.
    list->showPopup();
    list->hidePopup();
    ASSERT_EQ(list->count(), 3);

    // The sound is deleted; a frame without a sound is shown next.
    GetCurrentMovie()->DeleteSound(gone);
    ClickCell(0, 5);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemData(1).toInt(), kept);

    // A stale id picked from the closed list never reaches the keyframe.
    list->addItem(QStringLiteral("gone"), gone);
    list->setCurrentIndex(2);
    emit list->activated(2);
    EXPECT_EQ(Layer(0)->GetFrame(5)->m_sound.m_soundId, 0);
    list->setCurrentIndex(1);
    emit list->activated(1);
    EXPECT_EQ(Layer(0)->GetFrame(5)->m_sound.m_soundId, kept);
}

TEST_F(PaneTargets, TheTextToolShowsTheTextPanelWhoseColourReachesTheMixer)
{
    CUntitledFrame* frame = NewMovie();
    ASSERT_NE(frame, nullptr);
    ShowBuiltMovie();
    ClickCell(0, 1);
    ASSERT_EQ(PropertiesMode(), PropertiesFrame);
    QTest::keyClick(frame->GetStage(), Qt::Key_T);
    int tool = 0, subKind = 0, param = 0;
    GetToolSettings(&tool, &subKind, &param, &param, &param);
    ASSERT_EQ(tool, ToolDrawing);
    ASSERT_EQ(subKind, TextToolSubKind);
    EXPECT_EQ(PropertiesMode(), PropertiesText);

    auto* panel = dynamic_cast<CProperties3*>(GetEditingPanes().textProperties);
    ASSERT_NE(panel, nullptr);

    // A text box dragged on the stage: a colour picked now is the typed
    // text's, and the mixer's fill follows it.
    CDrawView* stage = frame->GetStage();
    const QPoint from = stage->rect().center();
    const QPoint to = from + QPoint(120, 40);
    QTest::mousePress(stage, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, stage->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(stage, &move);
    QTest::mouseRelease(stage, Qt::LeftButton, {}, to);
    ASSERT_NE(stage->GetTextEditor(), nullptr);
    QTest::mouseClick(panel->GetControl(CProperties3::kColorButton), Qt::LeftButton);
    CColorPalatteDLG* palette = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* shown = dynamic_cast<CColorPalatteDLG*>(window); shown && shown->isVisible())
            palette = shown;
    ASSERT_NE(palette, nullptr);
    const COLORREF teal = 0x808000;
    ASSERT_NE(GetWorkspace().m_fillColor, teal);
    ASSERT_NE(GetEditingPanes().colorMixer->m_fillColor, teal);
    emit palette->colorPicked(CColorPalatteDLG::kTargetTextProperties, teal);
    EXPECT_EQ(GetWorkspace().m_fillColor, teal);
    EXPECT_EQ(GetEditingPanes().colorMixer->m_fillColor, teal);
}

TEST_F(PaneTargets, TheMoviesBarNamesTheSceneOfEveryNewOrActivatedMovie)
{
    CUntitledFrame* first = NewMovie();
    ASSERT_NE(first, nullptr);
    const CString firstScene = GetCurrentMovie()->GetEditPathHead()->m_name;
    CUntitledFrame* second = NewMovie();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(m_app->OpenDocumentFile(WriteProject("saved.kvp")), nullptr);
    CUntitledFrame* opened = GetActiveMovieFrame();
    ASSERT_NE(opened, second);
    // The Scene pane was never built.
    for (CUntitledFrame* frame : {opened, second, first}) {
        frame->ActivateFrame();
        QTRY_COMPARE(GetActiveMovieFrame(), frame);
        const CMoviesBar* bar = frame->GetMoviesBarWindow();
        EXPECT_EQ(CString::FromQString(bar->GetSceneNameLabel()->text()), GetCurrentMovie()->GetEditPathHead()->m_name);
        const QList<QAction*> actions = bar->GetSceneMenu()->actions();
        // New Scene, the separator and the movie's one scene.
        ASSERT_EQ(actions.size(), 3);
        EXPECT_EQ(CString::FromQString(actions[2]->text()), firstScene);
    }
}

TEST_F(PaneTargets, TheMoviePanelShowsAnSwfOpenedBesideAProject)
{
    ASSERT_NE(NewMovie(), nullptr);
    GetCurrentMovie()->SetMovieProperties("one", 400, 300, 12, 0xFFFFFF);
    RefreshAllViews();
    auto* panel = dynamic_cast<CProperties*>(GetEditingPanes().movieProperties);
    ASSERT_NE(panel, nullptr);
    const auto shown = [panel](UINT id) { return panel->GetEdit(id)->GetValueText().ToQString().toInt(); };
    ASSERT_EQ(shown(CProperties::kEditWidth), 400);

    // The file's stage is 200 x 100.
    ASSERT_NE(m_app->OpenDocumentFile(WriteSwf(PathOf("square.swf"), false)), nullptr);
    QApplication::processEvents();
    ASSERT_EQ(GetCurrentMovie()->m_stageWidth, 200);
    EXPECT_EQ(PropertiesMode(), PropertiesMovie);
    EXPECT_EQ(shown(CProperties::kEditWidth), 200);
    EXPECT_EQ(shown(CProperties::kEditHeight), 100);
    EXPECT_EQ(CString::FromQString(GetActiveMovieFrame()->GetMoviesBarWindow()->GetSceneNameLabel()->text()),
              GetCurrentMovie()->GetEditPathHead()->m_name);
}

// ---- The Properties pane by road ----

TEST_F(PaneTargets, ANewSymbolBeingEditedShowsNoneOfTheInstanceSelectedBefore)
{
    ASSERT_NE(NewMovie(), nullptr);
    const int ball = NewClipSymbol("Ball");
    ShowBuiltMovie();
    // Dropped from the library: the instance is selected and shown.
    ASSERT_TRUE(PlaceLibraryItemOnStage(ball, CElementRef::MovieClip, 50, 50));
    ASSERT_EQ(PropertiesMode(), PropertiesElement);
    ASSERT_NE(ElementPanel(), nullptr);
    ASSERT_TRUE(ElementPanel()->GetNameEdit()->isEnabled());

    bool answered = false;
    QTimer::singleShot(0, [&answered] {
        auto* dialog = dynamic_cast<CNewSymbol*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->GetNameEdit()->setText(QStringLiteral("Star"));
        answered = true;
        dialog->OnOK();
    });
    ASSERT_TRUE(Run(ID_MOVIE_NEW_SYMBOL));
    ASSERT_TRUE(answered);
    ASSERT_EQ(Scene()->m_name, "Star");
    // The new symbol's timeline holds nothing: the pane shows the movie.
    EXPECT_EQ(PropertiesMode(), PropertiesMovie);
}

TEST_F(PaneTargets, AnInstanceChosenInViewInstancesShowsAsAnInstanceOfItsKind)
{
    // The library's preview starts no web engine.
    CShockwaveflash::SetPlayerFolder(CString(m_folder.c_str()) + "/NoPlayer");
    ASSERT_NE(NewMovie(), nullptr);
    const int ball = NewClipSymbol("Ball");
    std::unique_ptr<CElementInst> placed = NewSymbolInstance(
        CElementRef::MovieClip, GetCurrentMovie()->FindLibrarySymbol(ball)->GetFirstRef()->m_id, 60, 40);
    placed->m_itemName = "Ball";
    placed->m_instanceName = "ball";
    const int instance = Layer(0)->GetFrame(1)->AddElement(std::move(placed))->m_elementId;
    ShowBuiltMovie();
    RefreshLibraryPane();
    ASSERT_EQ(PropertiesMode(), PropertiesMovie);

    auto* library = static_cast<CLibrary*>(m_frame->GetPaneWindow(IDP_LIBRARY));
    ASSERT_TRUE(library->SelectItem(CElementRef::MovieClip, ball));
    bool clicked = false;
    QTimer::singleShot(0, [&clicked] {
        auto* pane = dynamic_cast<CViewInstancesPane*>(QApplication::activeModalWidget());
        ASSERT_NE(pane, nullptr);
        QTreeWidget* list = pane->GetList();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        clicked = true;
        pane->accept();
    });
    library->OnCmdMsg(ID_LIBRARY_VIEW_INSTANCES, nullptr);
    CShockwaveflash::SetPlayerFolder(CString());
    ASSERT_TRUE(clicked);

    ASSERT_EQ(Scene()->GetSelection().GetHead()->m_elementId, instance);
    EXPECT_EQ(PropertiesMode(), PropertiesElement);
    ASSERT_NE(ElementPanel(), nullptr);
    EXPECT_EQ(ElementPanel()->GetKindText(), QStringLiteral("Movie Clip"));
    EXPECT_TRUE(ElementPanel()->GetNameEdit()->isEnabled());
    EXPECT_EQ(ElementPanel()->GetNameEdit()->text(), QStringLiteral("ball"));
}

} // namespace
