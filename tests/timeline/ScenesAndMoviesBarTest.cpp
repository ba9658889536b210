// The movies bar and the Scene pane inside the application: the zoom combo,
// the scene menu and the pane kept in step with the movie through every
// scene command and its undo (two movie windows open), and the edit path.

#include "../app/AppFixture.h"

#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
#include "frame/UntitledFrame.h"
#include "library/RenameDlg.h"
#include "model/document/CurrentMovie.h"
#include "model/document/HistoryFile.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/ui/DocTemplate.h"
#include "resources/AppCommands.h"
#include "support/ContextMenuPick.h"
#include "support/ListDrag.h"
#include "stage/DrawView.h"
#include "timeline/MoviesBar.h"
#include "timeline/ScenePane.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class Scenes : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_frame->show();
    }
    CUntitledFrame* NewMovieFrame()
    {
        m_app->OnNewProject();
        QApplication::processEvents();
        return GetActiveMovieFrame();
    }
    // The Scene pane, built when first asked for like any pane that starts
    // behind another.
    static CScene* Pane() { return dynamic_cast<CScene*>(GetMainFrame()->GetPaneWindow(IDP_SCENE)); }
    static int ZoomPercent() { return static_cast<int>(std::lround(GetCurrentTimeline()->m_zoom * 100)); }
    static std::vector<std::string> SceneNames(const CMovieModel& movie)
    {
        std::vector<std::string> names;
        for (const CTimelineModel* s = movie.GetTimelineList(CTimelineModel::Scene)->GetHead(); s; s = s->GetNext())
            names.push_back(s->m_name.GetString());
        return names;
    }
    static std::string LastCaption(const CUntitledFrame* frame)
    {
        const CUntitledDoc* document = frame->GetMovieDocument();
        return document->GetHistory()[document->GetHistoryIndex()]->GetCaption().GetString();
    }

    // The movie's scenes in order, the active bar's menu and the pane's list
    // name the same scenes, the current one checked and selected, each menu
    // id naming its own scene.
    static void ExpectInStep(const CUntitledFrame* frame)
    {
        const CMovieModel& movie = *frame->GetMovie();
        const CMoviesBar* bar = frame->GetMoviesBarWindow();
        const QListWidget* list = Pane()->GetList();
        const std::vector<std::string> names = SceneNames(movie);
        ASSERT_EQ(bar->GetSceneItems().size(), names.size());
        ASSERT_EQ(list->count(), static_cast<int>(names.size()));
        const QList<QAction*> actions = bar->GetSceneMenu()->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(names.size() + 2));
        std::set<int> ids;
        int row = 0;
        for (const CTimelineModel* s = movie.GetTimelineList(CTimelineModel::Scene)->GetHead(); s;
             s = s->GetNext(), ++row) {
            const int id = list->item(row)->data(Qt::UserRole).toInt();
            EXPECT_EQ(list->item(row)->text().toStdString(), names[static_cast<size_t>(row)]);
            EXPECT_EQ(actions[row + 2]->text().toStdString(), names[static_cast<size_t>(row)]);
            EXPECT_EQ(actions[row + 2]->data().toInt(), id);
            EXPECT_EQ(bar->GetSceneId(id), s->m_id);
            const bool current = s == movie.GetEditPathHead();
            EXPECT_EQ(actions[row + 2]->isChecked(), current) << row;
            EXPECT_EQ(list->currentRow() == row, current) << row;
            ids.insert(id);
        }
        EXPECT_EQ(ids.size(), names.size());
        EXPECT_EQ(bar->GetSceneNameLabel()->text().toStdString(), movie.GetEditPathHead()->m_name.GetString());
        EXPECT_EQ(Pane()->GetRemoveButton()->isEnabled(), names.size() > 1);
    }
};

TEST_F(Scenes, TheZoomComboAppliesTypedValuesAndShowsTheStagesZoom)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    CMoviesBar* bar = frame->GetMoviesBarWindow();
    QLineEdit* edit = bar->GetZoomCombo()->lineEdit();
    struct Row
    {
        const char* typed;
        int applied;
        const char* shown;
    };
    const Row rows[] = {{"250", 250, "250%"}, {"250%", 250, "250%"},  {"5", 10, "10%"},
                        {"5000%", 1000, "1000%"}, {"12.7", 12, "12%"}, {".5", 10, "10%"},
                        {"abc", 100, "100%"}, {"50%x", 100, "100%"}, {"", 100, "100%"}};
    for (const Row& row : rows) {
        bar->SelectZoomEntry(6);
        bar->OnSelChangeZoom();
        ASSERT_EQ(ZoomPercent(), 100);
        edit->setText(row.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(ZoomPercent(), row.applied) << row.typed;
        EXPECT_EQ(bar->GetZoomText().toStdString(), row.shown) << row.typed;
    }

    // Chosen from the list, by the Zoom In command and by Shift and the
    // wheel on the stage: the combo shows what the stage shows.
    bar->GetZoomCombo()->setCurrentIndex(12);
    emit bar->GetZoomCombo()->activated(12);
    EXPECT_EQ(ZoomPercent(), 1000);
    bar->SelectZoomEntry(6);
    bar->OnSelChangeZoom();
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_MOVIE_ZOOM_IN));
    EXPECT_EQ(ZoomPercent(), 200);
    EXPECT_EQ(bar->GetZoomText(), "200%");
    CDrawView* stage = frame->GetStage();
    const QPointF centre(stage->width() / 2.0, stage->height() / 2.0);
    for (int i = 0; i < 2; ++i) {
        QWheelEvent wheel(centre, stage->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ShiftModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(stage, &wheel);
    }
    EXPECT_EQ(ZoomPercent(), 800);
    EXPECT_EQ(bar->GetZoomText(), "800%");
}

TEST_F(Scenes, TheZoomListHighlightsTheZoomTheBoxShows)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    CMoviesBar* bar = frame->GetMoviesBarWindow();
    QComboBox* combo = bar->GetZoomCombo();
    // The rows the opened list highlights.
    const auto highlighted = [combo] {
        combo->showPopup();
        QStringList rows;
        for (const QModelIndex& row : combo->view()->selectionModel()->selectedIndexes())
            rows << combo->itemText(row.row());
        combo->hidePopup();
        return rows.join(QLatin1Char(',')).toStdString();
    };
    bar->SelectZoomEntry(6);
    bar->OnSelChangeZoom();
    const struct
    {
        const char* what;
        std::function<void()> step;
        const char* shown;
        const char* highlighted;
    } steps[] = {
        {"Zoom Out", [&] { m_frame->ExecuteCommand(ID_MOVIE_ZOOM_OUT); }, "50%", "50%"},
        {"typed 250", [&] {
             combo->lineEdit()->setText("250");
             QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
         }, "250%", ""},
        {"Zoom In", [&] { m_frame->ExecuteCommand(ID_MOVIE_ZOOM_IN); }, "500%", "500%"},
        {"Magnification 100%", [&] { m_frame->ExecuteCommand(kMagnificationCommands[6]); }, "100%", "100%"},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(bar->GetZoomText().toStdString(), s.shown) << s.what;
        EXPECT_EQ(highlighted(), s.highlighted) << s.what;
    }
}

TEST_F(Scenes, MenuAndPaneFollowEverySceneCommandAndUndoWithTwoMoviesOpen)
{
    CUntitledFrame* first = NewMovieFrame();
    CUntitledFrame* second = NewMovieFrame();
    ASSERT_TRUE(first && second && first != second && Pane());
    ExpectInStep(second);

    // Add twice in the second movie; the first keeps its one scene.
    QTest::mouseClick(Pane()->GetAddButton(), Qt::LeftButton);
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_MOVIE_INSERT_SCENE));
    EXPECT_EQ(LastCaption(second), "New Scene");
    ExpectInStep(second);
    ASSERT_EQ(SceneNames(*second->GetMovie()).size(), 3u);
    first->ActivateFrame();
    ExpectInStep(first);
    EXPECT_EQ(SceneNames(*first->GetMovie()).size(), 1u);
    second->ActivateFrame();
    ExpectInStep(second);
    const std::vector<std::string> three = SceneNames(*second->GetMovie());

    // Choosing an entry switches scenes with one step.
    const unsigned steps = second->GetMovieDocument()->GetHistoryIndex();
    Pane()->GetList()->setCurrentRow(0);
    EXPECT_EQ(LastCaption(second), "Go to Scene");
    EXPECT_EQ(second->GetMovieDocument()->GetHistoryIndex(), steps + 1);
    EXPECT_EQ(second->GetMovie()->GetEditPathHead()->m_name.GetString(), three[0]);
    ExpectInStep(second);
    Pane()->GetList()->setCurrentRow(2);

    // Insert before the third entry: the new scene is third and current.
    Pane()->OnInsertScene();
    ExpectInStep(second);
    std::vector<std::string> names = SceneNames(*second->GetMovie());
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[3], three[2]);
    EXPECT_EQ(Pane()->GetList()->currentRow(), 2);

    // Remove the selected middle entry: the entry that moved up is current.
    Pane()->GetList()->setCurrentRow(1);
    Pane()->OnRemoveScene();
    EXPECT_EQ(LastCaption(second), "Remove Scene");
    ExpectInStep(second);
    names = SceneNames(*second->GetMovie());
    EXPECT_EQ(names, (std::vector<std::string>{three[0], names[1], three[2]}));
    EXPECT_NE(names[1], three[1]);
    EXPECT_EQ(Pane()->GetList()->currentRow(), 1);

    // Rename the first entry, while another scene is current, through the
    // dialog.
    Pane()->GetList()->setCurrentRow(2);
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CRenameDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->GetEdit()->setText("Intro");
        dialog->OnOK();
    });
    {
        const QSignalBlocker block(Pane()->GetList());
        Pane()->GetList()->setCurrentRow(0);
    }
    Pane()->OnRenameScene();
    EXPECT_EQ(LastCaption(second), "Rename Scene");
    EXPECT_EQ(SceneNames(*second->GetMovie())[0], "Intro");
    EXPECT_EQ(second->GetMovie()->GetEditPathHead()->m_name.GetString(), names[2]);
    ExpectInStep(second);

    // Duplicate appends the copy and makes it current.
    Pane()->GetList()->setCurrentRow(0);
    Pane()->OnDuplicateScene();
    ExpectInStep(second);
    EXPECT_EQ(SceneNames(*second->GetMovie()).back(), "Intro copy");

    // Dragging the first entry to the third place moves the movie's scene,
    // which is what a rebuild and the export see.
    const std::vector<std::string> before = SceneNames(*second->GetMovie());
    Pane()->OnSceneItemMoved(static_cast<int>(Pane()->GetList()->GetItemData(0)), 2);
    EXPECT_EQ(LastCaption(second), "Move Scene");
    const std::vector<std::string> moved = SceneNames(*second->GetMovie());
    EXPECT_EQ(moved, (std::vector<std::string>{before[1], before[2], "Intro", before[3]}));
    ExpectInStep(second);
    UpdateMoviesBar(0);
    ExpectInStep(second);

    // Undo restores the order, then the copy; list and menu follow.
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_EDIT_UNDO_STEP));
    EXPECT_EQ(SceneNames(*second->GetMovie()), before);
    ExpectInStep(second);
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_EDIT_UNDO_STEP));
    EXPECT_EQ(SceneNames(*second->GetMovie()).size(), 3u);
    ExpectInStep(second);

    // The first window's bar still names its own scene.
    first->ActivateFrame();
    ExpectInStep(first);
    EXPECT_EQ(SceneNames(*first->GetMovie()).size(), 1u);
}

// The press chooses the dragged scene (its own step) and the drop moves it
// to the row it was dropped on; dropped outside the list, nothing moves and
// the dragged scene stays current and selected.
TEST_F(Scenes, DraggingAnEntryMovesItsSceneToTheDropRow)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_TRUE(frame && Pane());
    Pane()->OnAddScene();
    Pane()->OnAddScene();
    const std::vector<std::string> start = SceneNames(*frame->GetMovie());
    ASSERT_EQ(start.size(), 3u);
    CMylistbox* list = Pane()->GetList();
    list->resize(200, 200);
    const unsigned steps = frame->GetMovieDocument()->GetHistoryIndex();

    DragListRow(*list, 0, {ListRowCentre(*list, 1), ListRowCentre(*list, 2)});
    const std::vector<std::string> moved{start[1], start[2], start[0]};
    // The move runs once the drag has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SceneNames(*frame->GetMovie()) == moved; }, 5000));
    EXPECT_EQ(LastCaption(frame), "Move Scene");
    EXPECT_EQ(frame->GetMovieDocument()->GetHistoryIndex(), steps + 2) << "the press's Go to Scene and the move";
    EXPECT_EQ(frame->GetMovie()->GetEditPathHead()->m_name.GetString(), start[0]);
    ExpectInStep(frame);

    DragListRow(*list, 2, {ListRowCentre(*list, 0), QPoint(50, 1000)});
    QApplication::processEvents();
    EXPECT_EQ(SceneNames(*frame->GetMovie()), moved);
    EXPECT_EQ(frame->GetMovieDocument()->GetHistoryIndex(), steps + 2);
    ExpectInStep(frame);
}

TEST_F(Scenes, TheEditPathShowsEachSymbolLevelAndAClickGoesBackToIt)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_NE(frame, nullptr);
    CMoviesBar* bar = frame->GetMoviesBarWindow();
    CMovieModel* movie = GetCurrentMovie();
    std::vector<CTimelineModel*> clips;
    for (int i = 0; i < 5; ++i) {
        clips.push_back(movie->NewTimeline(CTimelineModel::MovieClip, ("Level " + std::to_string(i)).c_str()));
        OpenTimeline(clips.back()->m_id, true, false);
        RefreshScenePanel();
    }
    EXPECT_EQ(bar->GetVisiblePathLevels(), 5);
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(bar->GetPathLabel(level)->text().toStdString(), "Level " + std::to_string(level));
        EXPECT_EQ(bar->IsPathLevelClickable(level), level < 4) << level;
    }

    // Level 2: levels 3 and 4 go, level 2 is plain and current; one step.
    const unsigned steps = frame->GetMovieDocument()->GetHistoryIndex();
    QTest::mouseClick(bar->GetPathLabel(2), Qt::LeftButton);
    EXPECT_EQ(bar->GetVisiblePathLevels(), 3);
    EXPECT_FALSE(bar->IsPathLevelClickable(2));
    EXPECT_TRUE(bar->IsPathLevelClickable(1));
    EXPECT_EQ(GetCurrentTimeline(), clips[2]);
    EXPECT_EQ(movie->GetEditPathTail(), clips[2]);
    EXPECT_EQ(frame->GetMovieDocument()->GetHistoryIndex(), steps + 1);
    EXPECT_EQ(LastCaption(frame), "Leave Symbol");

    // The current level's label does nothing.
    QTest::mouseClick(bar->GetPathLabel(2), Qt::LeftButton);
    EXPECT_EQ(frame->GetMovieDocument()->GetHistoryIndex(), steps + 1);

    // The scene's name leaves symbol editing.
    QTest::mouseClick(bar->GetSceneNameLabel(), Qt::LeftButton);
    EXPECT_EQ(bar->GetVisiblePathLevels(), 0);
    EXPECT_EQ(GetCurrentTimeline(), movie->GetEditPathHead());
    EXPECT_EQ(frame->GetMovieDocument()->GetHistoryIndex(), steps + 2);

    // No entry beyond the thirtieth level.
    bar->AddPathButton(CMoviesBar::MaxPathLevels, CTimelineModel::MovieClip, "Deep");
    EXPECT_EQ(bar->GetPathLabel(CMoviesBar::MaxPathLevels), nullptr);
}

TEST_F(Scenes, TheContextMenuRenamesTheSceneItWasOpenedOn)
{
    CUntitledFrame* frame = NewMovieFrame();
    ASSERT_TRUE(frame && Pane());
    Pane()->OnAddScene();
    const std::vector<std::string> names = SceneNames(*frame->GetMovie());
    ASSERT_EQ(names.size(), 2u);
    ASSERT_EQ(frame->GetMovie()->GetEditPathHead()->m_name.GetString(), names[1]);

    // Right click on the first entry while the second scene is current.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        auto* dialog = dynamic_cast<CRenameDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        EXPECT_EQ(dialog->GetEdit()->text().toStdString(), "Scene 1");
        dialog->GetEdit()->setText("Intro");
        dialog->OnOK();
    });
    answer.start();
    QListWidget* list = Pane()->GetList();
    const QPoint first = list->visualItemRect(list->item(0)).center();
    ASSERT_TRUE(PickFromContextMenu(list->viewport(), first, QStringLiteral("Re&name Scene")));
    EXPECT_EQ(SceneNames(*frame->GetMovie()), (std::vector<std::string>{"Intro", names[1]}));
    EXPECT_EQ(frame->GetMovie()->GetEditPathHead()->m_name.GetString(), names[1]);
    EXPECT_EQ(LastCaption(frame), "Rename Scene");
    ExpectInStep(frame);
}

TEST_F(Scenes, TheContextMenuOpensOnTheListOnlyAndGuardsTheLastScene)
{
    ASSERT_NE(NewMovieFrame(), nullptr);
    std::unique_ptr<QMenu> menu(Pane()->CreateContextMenu());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 5);
    // One scene: Remove Scene and the Remove button are disabled.
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_FALSE(Pane()->GetRemoveButton()->isEnabled());
    Pane()->OnRemoveScene();
    EXPECT_EQ(SceneNames(*GetCurrentMovie()).size(), 1u);
    Pane()->OnAddScene();
    EXPECT_TRUE(Pane()->GetRemoveButton()->isEnabled());
}

} // namespace
