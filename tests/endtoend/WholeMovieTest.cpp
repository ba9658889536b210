// One movie made as a new user makes it, in the real program's main window
// and through its widgets only: the movie panel, the drawing tools, the
// colour mixer, the text tool and the text panel, Convert to Symbol, the
// layer list, the frame grid's menu, the Library's import and the frame
// panel, the Scene pane and the Actions pane; saved, closed and opened
// again, tested and exported. The exported movie plays in an independent
// player: its traces are those typed, its pictures those the stage draws.

#include "../app/StartedProgram.h"
#include "WidgetDriving.h"

#include "app/MissingFonts.h"
#include "app/OutputPanel.h"
#include "app/ProjectOptionSheet.h"
#include "editing/CommandLayer.h"
#include "frame/UntitledFrame.h"
#include "library/ConvertToSymbolPane.h"
#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "panels/ColorMixer.h"
#include "panels/FramePanel.h"
#include "panels/MoviePanel.h"
#include "panels/MycolorButton.h"
#include "panels/NumberEdit.h"
#include "panels/TextPanel.h"
#include "platform/MessageBox.h"
#include "platform/ui/FileDialogs.h"
#include "script/ASEdit.h"
#include "script/ActionPanel.h"
#include "stage/DrawView.h"
#include "support/StandInPlayer.h"
#include "support/SwfPlayer.h"
#include "swf/ui/PreviewDlg.h"
#include "timeline/LayerView.h"
#include "timeline/ScenePane.h"
#include "timeline/TimeLineView.h"
#include "mordalen/sound/SoundFixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>

namespace {

constexpr const char* kFont = "Liberation Serif";
// Scene 1's twenty frames and the first of scene 2, which stops there.
constexpr int kPlayedFrames = 21;
// The text is typed below this line, the shapes drawn above it.
constexpr int kTextTop = 150;

// The share of pixels whose colour differs by more than a little on any
// channel: edges smoothed differently stay below it, a shape out of place
// does not.
double DifferingShare(const QImage& a, const QImage& b, const QRect& area)
{
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 48)
                ++differing;
        }
    return double(differing) / (area.width() * area.height());
}

// The preview window's player: the test build plays in the independent
// player, and its FSCommand calls reach the preview as the web player's do
// (the web player itself needs a display; tests/app runs it under Xvfb).
class CPlayingInTestPlayer : public CStandInPlayer
{
public:
    using CStandInPlayer::CStandInPlayer;
    void SetMovie(const CString& path) override
    {
        // Closing, the preview sets a name that is no file.
        if (!QFileInfo::exists(path.ToQString()))
            return;
        SwfPlayOptions options;
        options.frames = kPlayedFrames;
        options.screenshot = false;
        const SwfPlayResult played = PlaySwf(path.ToQString(), options);
        for (const SwfFsCommand& call : played.fsCommands)
            FireFSCommand(CString::FromQString(call.command), CString::FromQString(call.args));
    }
};

class WholeMovie : public StartedProgram
{
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        SetPreviewPlayerFactory([](QWidget* parent) { return new CPlayingInTestPlayer(parent); });
        SetFileDialogHandler([this](const CFileDialogRequest&) {
            if (m_answers.empty())
                return std::vector<CString>();
            const CString answer = m_answers.front();
            m_answers.pop_front();
            return std::vector<CString>{answer};
        });
    }
    void TearDown() override
    {
        DestroyPreview();
        SetFileDialogHandler({});
        SetPreviewPlayerFactory({});
        StartedProgram::TearDown();
    }

    template <class Pane>
    Pane* ShownPane(UINT paneId, UINT toggleCommand)
    {
        if (!m_frame->IsPaneOpen(paneId)) {
            EXPECT_TRUE(Run(toggleCommand));
        }
        return dynamic_cast<Pane*>(m_frame->GetPaneWindow(paneId));
    }
    CTimelineModel* Scene() const { return GetCurrentMovie()->GetCurrentTimeline(); }
    // The frame grid's row of a layer.
    int RowOf(const CLayerModel* layer) const
    {
        const CTimelineLayout* layout = GetTimelineLayout();
        for (int row = 1; row <= int(layout->GetRows().size()); ++row)
            if (layout->GetRowLayerId(row) == layer->m_id)
                return row;
        return 0;
    }
    void ClickCell(const CLayerModel* layer, int frame)
    {
        CTimeLineView* grid = m_movieFrame->GetTimelineView();
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(RowOf(layer), frame).center());
    }
    // The frame grid's context menu on a cell, and its entry picked.
    bool PickFromCellMenu(const CLayerModel* layer, int frame, const QString& entry)
    {
        CTimeLineView* grid = m_movieFrame->GetTimelineView();
        const QPoint at = grid->CellRect(RowOf(layer), frame).center();
        QTest::mouseClick(grid, Qt::LeftButton, {}, at);
        return PickFromContextMenu(grid, at, entry);
    }

    // The stage's picture of movie pixels (0, 0) to the stage size at 100 %,
    // as the program draws it with nothing selected.
    QImage StagePicture(int frame)
    {
        ClickCell(Scene()->GetLayers().GetHead(), frame);
        m_stageMouse.Click(-30, -30);
        m_stage->Redraw();
        const CMovieModel* movie = GetCurrentMovie();
        return m_stage->GetSurface().copy(QRect(m_stageMouse.Client(0, 0), QSize(movie->m_stageWidth, movie->m_stageHeight)));
    }

    // The keyframe picked in the frame grid, and the script typed for it in
    // the Actions pane.
    void TypeFrameScript(const CLayerModel* layer, const char* script)
    {
        ClickCell(layer, 1);
        WaitForIdleRefresh(m_frame);
        if (!m_frame->IsPaneOpen(IDP_ACTION)) {
            ASSERT_TRUE(Run(ID_VIEW_ACTION));
        }
        CActionPanel* actions = m_frame->GetActionPanel();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->IsActionEnabled());
        CASEdit* editor = actions->GetActionEditor();
        QWidget* keys = editor->GetControlWidget();
        ASSERT_NE(keys, nullptr) << editor->LoadError().toStdString();
        keys->setFocus();
        for (const QString& line : QString::fromUtf8(script).split('\n')) {
            QTest::keyClicks(keys, line);
            QTest::keyClick(keys, Qt::Key_Return);
        }
    }
    // What the reopened movie holds of what was made.
    void ExpectWholeMovie(const CMovieModel& movie, int soundId) const
    {
        const CModelList<CTimelineModel>* scenes = movie.GetTimelineList(CTimelineModel::Scene);
        ASSERT_EQ(scenes->GetCount(), 2);
        const CTimelineModel* one = scenes->GetHead();
        ASSERT_EQ(one->GetLayers().GetCount(), 4);
        std::vector<int> types;
        for (const CLayerModel* layer = one->GetLayers().GetHead(); layer; layer = layer->GetNext())
            types.push_back(layer->IsFolder() ? CLayerModel::Folder : layer->m_type);
        std::sort(types.begin(), types.end());
        EXPECT_EQ(types, (std::vector<int>{CLayerModel::Normal, CLayerModel::Normal, CLayerModel::Guide, CLayerModel::Folder}));
        const CLayerModel* drawn = nullptr;
        const CLayerModel* scripted = nullptr;
        for (const CLayerModel* layer = one->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
            const CFrameModel* frame = layer->GetFrame(1);
            if (frame && frame->GetElementCount() == 2)
                drawn = layer;
            if (frame && frame->m_sound.m_soundId == soundId)
                scripted = layer;
        }
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(drawn->GetFrame(1)->IsTweened());
        EXPECT_TRUE(drawn->GetFrame(20)->IsKeyFrame());
        EXPECT_EQ(drawn->GetFrame(1)->GetElements().GetHead()->m_itemName, CString("Shapes"));
        ASSERT_NE(scripted, nullptr) << "the sound's keyframe";
        EXPECT_EQ(scripted->GetFrame(1)->m_actions.ToQString().trimmed(), "trace(\"scene 1\");");
        EXPECT_EQ(movie.GetSounds().GetCount(), 1);
        EXPECT_NE(scenes->GetHead()->GetNext()->GetLayers().GetHead()->GetFrame(1)->m_actions.Find("trace(\"scene 2\");"), -1);
        EXPECT_EQ(movie.m_stageWidth, 360);
        EXPECT_EQ(movie.m_backgroundColor & 0xFFFFFF, RGB(0xFF, 0xFF, 0xCC));
    }

    std::deque<CString> m_answers;
    CUntitledFrame* m_movieFrame = nullptr;
    CDrawView* m_stage = nullptr;
    StageMouse m_stageMouse;
};

TEST_F(WholeMovie, AMovieMadeThroughTheWidgetsSavesReopensTestsExportsAndPlaysAsTheStageDrawsIt)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    CMessageBoxCapture boxes;
    ASSERT_TRUE(m_app->InitInstance({}, m_channel.get()));
    m_frame = m_app->GetMainFrame();
    m_frame->resize(1400, 1000);
    m_frame->show();
    WaitForIdleRefresh(m_frame);

    // A new movie from the File menu, its stage at 100 %.
    ASSERT_TRUE(Run(ID_NEW_PROJECT));
    m_movieFrame = GetActiveMovieFrame();
    ASSERT_NE(m_movieFrame, nullptr);
    m_movieFrame->showMaximized();
    m_stage = m_movieFrame->GetStage();
    ASSERT_TRUE(m_stageMouse.Attach(m_stage));
    CUntitledDoc* document = m_movieFrame->GetMovieDocument();
    CMovieModel* movie = document->GetMovie();

    // Size, frame rate and background in the movie panel.
    WaitForIdleRefresh(m_frame);
    auto* moviePanel = ShownPane<CProperties>(IDP_PROPERTIES, ID_VIEW_PROPERTIES);
    ASSERT_NE(moviePanel, nullptr) << "nothing selected: the movie panel shows";
    TypeNumber(moviePanel->GetEdit(CProperties::kEditWidth), "360");
    TypeNumber(moviePanel->GetEdit(CProperties::kEditHeight), "240");
    TypeNumber(moviePanel->GetEdit(CProperties::kEditFrameRate), "24");
    PickInPalette(moviePanel->GetColorButton(), "#FFFFCC");
    EXPECT_EQ(movie->m_stageWidth, 360);
    EXPECT_EQ(movie->m_stageHeight, 240);
    EXPECT_EQ(movie->m_frameRate, 24.0f);
    EXPECT_EQ(movie->m_backgroundColor & 0xFFFFFF, RGB(0xFF, 0xFF, 0xCC));

    // A rectangle and an oval drawn with the tools.
    ASSERT_TRUE(m_stageMouse.Focus());
    m_stageMouse.Key('R');
    m_stageMouse.Drag(20, 20, 120, 90);
    m_stageMouse.Key('O');
    m_stageMouse.Drag(150, 30, 230, 110);
    CLayerModel* first = Scene()->GetLayers().GetHead();
    ASSERT_EQ(first->GetFrame(1)->GetElementCount(), 2);

    // The mixer: a solid red fill for the rectangle, a three-stop radial
    // gradient for the oval.
    auto* mixer = ShownPane<CShape>(IDP_SHAPE, ID_VIEW_SHAPE);
    ASSERT_NE(mixer, nullptr);
    m_stageMouse.Key('V');
    m_stageMouse.Drag(10, 10, 130, 100);
    TypeNumber(mixer->GetEdit(CShape::kEditHex), "#ff0000");
    m_stageMouse.Drag(140, 20, 240, 120);
    ChooseInList(mixer->GetFillTypeList(), CFillStyle::RadialGradient);
    QTest::mousePress(mixer, Qt::LeftButton, {}, {61, 74});
    QTest::mouseRelease(mixer, Qt::LeftButton, {}, {61, 74});
    TypeNumber(mixer->GetEdit(CShape::kEditHex), "#00ff00");
    // The newest element is the first of its frame.
    const CElementInst* oval = first->GetFrame(1)->GetElements().GetHead();
    const CElementInst* rectangle = oval->GetNext();
    const CFillStyle* solid = FindFillStyle(FindShape(rectangle->GetFirstRef()->m_id)->m_fillStyleId);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->m_type, CFillStyle::Solid);
    EXPECT_EQ(solid->m_color & 0xFFFFFF, RGB(255, 0, 0));
    const CFillStyle* radial = FindFillStyle(FindShape(oval->GetFirstRef()->m_id)->m_fillStyleId);
    ASSERT_NE(radial, nullptr);
    EXPECT_EQ(radial->m_type, CFillStyle::RadialGradient);
    ASSERT_EQ(radial->m_gradient.GetStopCount(), 3);
    EXPECT_EQ(radial->m_gradient.GetStops()[1].color & 0xFFFFFF, RGB(0, 255, 0));

    // A text typed on the stage; a press outside its box ends the edit and
    // leaves it selected, and the text panel gives it font, size and colour.
    // The new text is typed in the default face as this machine has it: no
    // question about missing fonts comes up.
    DialogAnswerer<CDlgMissingFonts> missingFonts([](CDlgMissingFonts* dialog) {
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    m_stageMouse.Key('T');
    m_stageMouse.Drag(20, kTextTop + 10, 220, kTextTop + 40);
    ASSERT_NE(m_stage->GetTextEditor(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "Hello stage");
    m_stageMouse.Click(300, 225);
    ASSERT_EQ(m_stage->GetTextEditor(), nullptr);
    WaitForIdleRefresh(m_frame);
    EXPECT_EQ(missingFonts.Count(), 0);
    auto* textPanel = ShownPane<CProperties3>(IDP_PROPERTIES, ID_VIEW_PROPERTIES);
    ASSERT_NE(textPanel, nullptr) << "the new text is selected: the text panel shows";
    auto* fonts = static_cast<QComboBox*>(textPanel->GetControl(CProperties3::kFontList));
    ASSERT_TRUE(ChooseInList(fonts, fonts->findText(kFont)));
    TypeNumber(textPanel->GetEdit(CProperties3::kEditSize), "24");
    ASSERT_TRUE(PickInPalette(static_cast<QAbstractButton*>(textPanel->GetControl(CProperties3::kColorButton)), "#008000"));
    ASSERT_TRUE(m_stageMouse.Focus());
    const CElementInst* textElement = first->GetFrame(1)->GetElements().GetHead();
    ASSERT_EQ(textElement->GetFirstRef()->m_kind, CElementRef::Text);
    const CTextField* text = FindText(textElement->GetFirstRef()->m_id);
    ASSERT_NE(text, nullptr);
    for (const CTextGlyph* glyph = text->GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext()) {
        EXPECT_STREQ(glyph->GetFontName(), kFont);
        EXPECT_EQ(glyph->m_size, 24);
        EXPECT_EQ(glyph->m_color & 0xFFFFFF, RGB(0, 0x80, 0));
    }

    // The shapes made a movie clip in the Convert to Symbol dialog.
    m_stageMouse.Key('V');
    m_stageMouse.Drag(10, 10, 240, 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->CommandAction(ID_MOVIE_CONVERT_TO_SYMBOL)->isEnabled(); }, 10000));
    {
        DialogAnswerer<CConvertToSymbolPane> convert([](CConvertToSymbolPane* dialog) {
            dialog->GetMovieClip()->click();
            dialog->GetNameEdit()->clear();
            QTest::keyClicks(dialog->GetNameEdit(), "Shapes");
            dialog->GetOkButton()->click();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        ASSERT_EQ(convert.Count(), 1) << "F8 opened the dialog";
    }
    ASSERT_EQ(first->GetFrame(1)->GetElementCount(), 2);
    const CElementInst* clip = first->GetFrame(1)->GetElements().GetHead();
    ASSERT_EQ(clip->GetFirstRef()->m_kind, CElementRef::MovieClip);
    EXPECT_EQ(clip->m_itemName, CString("Shapes"));

    // A layer, a guide layer and a folder from the layer list.
    CLayerView* layers = m_movieFrame->GetLayerView();
    QTest::mouseClick(layers->GetButton(0), Qt::LeftButton);
    CLayerModel* second = GetCurrentLayer();
    QTest::mouseClick(layers->GetButton(0), Qt::LeftButton);
    CLayerModel* guide = GetCurrentLayer();
    int top, bottom;
    ASSERT_TRUE(GetTimelineLayout()->GetRowSpan(RowOf(guide), &top, &bottom));
    ASSERT_TRUE(PickFromContextMenu(layers, QPoint(60, (top + bottom) / 2), "&Guide"));
    QTest::mouseClick(layers->GetButton(1), Qt::LeftButton);
    CLayerModel* folder = GetCurrentLayer();
    ASSERT_EQ(Scene()->GetLayers().GetCount(), 4);
    EXPECT_EQ(second->m_type, CLayerModel::Normal);
    EXPECT_EQ(guide->m_type, CLayerModel::Guide);
    EXPECT_TRUE(folder->IsFolder());

    // A keyframe at frame 20 where the clip is moved right, and a motion
    // tween from frame 1, from the frame grid's menu.
    ASSERT_TRUE(PickFromCellMenu(first, 20, "Insert &Keyframe"));
    ASSERT_TRUE(first->GetFrame(20)->IsKeyFrame());
    ASSERT_TRUE(m_stageMouse.Focus());
    m_stageMouse.Drag(70, 55, 170, 55);
    ASSERT_TRUE(PickFromCellMenu(first, 1, "Create &Motion Tween"));
    EXPECT_TRUE(first->GetFrame(1)->IsTweened());

    // A sound imported into the Library from the File menu, and set on the
    // second layer's keyframe in the frame panel.
    Tone tone;
    tone.seconds = 0.25;
    const std::vector<uint8_t> wave = MakeWav(tone);
    m_answers.push_back(WriteFile("tone.wav", QByteArray(reinterpret_cast<const char*>(wave.data()), int(wave.size()))));
    ASSERT_TRUE(Run(ID_IMPORT_TO_LIBRARY));
    ASSERT_EQ(movie->GetSounds().GetCount(), 1);
    const int soundId = movie->GetSounds().GetHead()->m_id;
    ClickCell(second, 1);
    WaitForIdleRefresh(m_frame);
    auto* framePanel = ShownPane<CProperties2>(IDP_PROPERTIES, ID_VIEW_PROPERTIES);
    ASSERT_NE(framePanel, nullptr) << "a keyframe picked: the frame panel shows";
    QComboBox* sounds = framePanel->GetList(CProperties2::kSoundList);
    ASSERT_TRUE(ChooseFromDropDown(sounds, "tone.wav"));
    EXPECT_EQ(second->GetFrame(1)->m_sound.m_soundId, soundId);

    // A second scene from the Scene pane, a frame script typed in the
    // Actions pane for each scene's first keyframe.
    auto* scenes = ShownPane<CScene>(IDP_SCENE, ID_VIEW_SCENE);
    ASSERT_NE(scenes, nullptr);
    QTest::mouseClick(scenes->GetAddButton(), Qt::LeftButton);
    ASSERT_EQ(movie->GetTimelineList(CTimelineModel::Scene)->GetCount(), 2);
    CTimelineModel* sceneTwo = Scene();
    ASSERT_NE(sceneTwo, movie->GetTimelineList(CTimelineModel::Scene)->GetHead());
    TypeFrameScript(sceneTwo->GetLayers().GetHead(), "trace(\"scene 2\");\nstop();");
    scenes->GetList()->setFocus();
    QTest::keyClick(scenes->GetList(), Qt::Key_Home);
    ASSERT_EQ(Scene(), movie->GetTimelineList(CTimelineModel::Scene)->GetHead());
    TypeFrameScript(second, "trace(\"scene 1\");");
    EXPECT_EQ(second->GetFrame(1)->m_actions.ToQString().trimmed(), "trace(\"scene 1\");");

    // Saved, closed and opened again from the File menu.
    const CString project = PathOf("whole.kvp");
    m_answers.push_back(project);
    ASSERT_TRUE(Run(ID_FILE_SAVE));
    ASSERT_TRUE(Run(ID_FILE_CLOSE));
    m_answers.push_back(project);
    ASSERT_TRUE(Run(ID_OPEN_FILES));
    m_movieFrame = GetActiveMovieFrame();
    ASSERT_NE(m_movieFrame, nullptr);
    m_movieFrame->showMaximized();
    movie = m_movieFrame->GetMovie();
    EXPECT_EQ(QFileInfo(m_movieFrame->GetMovieDocument()->GetPathName().ToQString()), QFileInfo(project.ToQString()));
    ExpectWholeMovie(*movie, soundId);
    m_stage = m_movieFrame->GetStage();
    ASSERT_TRUE(m_stageMouse.Attach(m_stage));

    // Test Movie: the preview shows and the movie's traces reach the Output
    // pane.
    ASSERT_TRUE(Run(ID_TEST_MOVIE));
    ASSERT_NE(FindPreviewDlg(), nullptr);
    EXPECT_TRUE(FindPreviewDlg()->isVisible());
    COutputEditCtr* output = m_frame->GetOutputPanel()->GetEdit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return output->GetText().contains("scene 2"); }, 60000)) << output->GetText().toStdString();
    EXPECT_EQ(output->GetText().split('\n').mid(0, 2), (QStringList{"scene 1", "scene 2"}));
    FindPreviewDlg()->close();

    // The exported movie keeps its traces: the user turns their omission off
    // in the Options sheet.
    {
        DialogAnswerer<CProjectOptionSheet> options([](CProjectOptionSheet* sheet) {
            for (int page = 0; page < sheet->GetTabs()->count(); ++page)
                if (auto* omit = sheet->GetPage(page)->findChild<QCheckBox*>(QStringLiteral("2027"))) {
                    QTest::mouseClick(sheet->GetTabs()->tabBar(), Qt::LeftButton, {},
                                      sheet->GetTabs()->tabBar()->tabRect(page).center());
                    if (omit->isChecked())
                        QTest::mouseClick(omit, Qt::LeftButton, {}, QPoint(5, omit->height() / 2));
                }
            sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        ASSERT_TRUE(Run(ID_OPTIONS));
        ASSERT_EQ(options.Count(), 1);
    }

    // Exported from the File menu and played: the traces as typed, both
    // scenes in order, and the sound.
    const CString exported = PathOf("whole.swf");
    m_answers.push_back(exported);
    ASSERT_TRUE(Run(ID_EXPORT_MOVIE));
    SwfPlayOptions options;
    options.frames = kPlayedFrames;
    options.screenshot = false;
    const SwfPlayResult played = PlaySwf(exported.ToQString(), options);
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    EXPECT_EQ(played.traces, (QStringList{"scene 1", "scene 2"}));
    EXPECT_GT(played.audibleSamples, 0) << "the keyframe's sound plays";

    // The pictures at frames 1, 10 (inside the tween) and 20 as the stage
    // draws them at 100 %.
    ASSERT_EQ(Scene(), movie->GetTimelineList(CTimelineModel::Scene)->GetHead());
    for (int frame : {1, 10, 20}) {
        SCOPED_TRACE(frame);
        SwfPlayOptions at;
        at.frames = frame;
        const SwfPlayResult shot = PlaySwf(exported.ToQString(), at);
        ASSERT_TRUE(shot.error.isEmpty()) << shot.error.toStdString();
        const QImage stage = StagePicture(frame);
        ASSERT_EQ(stage.size(), shot.screenshot.size());
        // The stage draws its edge on the outermost pixels; the player has
        // none.
        const QRect inside = QRect(QPoint(0, 0), stage.size()).adjusted(1, 1, -1, -1);
        const double whole = DifferingShare(stage, shot.screenshot, inside);
        const double shapes = DifferingShare(stage, shot.screenshot, inside & QRect(0, 0, stage.width(), kTextTop));
        RecordProperty("differing_frame_" + std::to_string(frame), std::to_string(whole));
        // Shape edges are smoothed differently, the more so inside the
        // tween, where the clip lies between whole pixels; the text's line
        // is laid out a little wider on the stage than in the player.
        EXPECT_LT(shapes, 0.015);
        EXPECT_LT(whole, 0.025);
    }
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0].Str();
}

} // namespace
