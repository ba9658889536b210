// A two-scene movie with a symbol and a motion tween, built through the
// frame, scene and symbol commands and the timeline's frame commands, exported and played in an independent
// player: the tween's frames and the scripts' traces agree with the model.

#include "EditingFixture.h"

#include "editing/EditPathCommands.h"
#include "editing/ElementAdders.h"
#include "editing/FrameCommands.h"
#include "editing/LibraryItemCommands.h"
#include "editing/SceneCommands.h"
#include "editing/SymbolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "swf/export/CompilerReports.h"
#include "swf/ui/ExportMovie.h"
#include "timeline/TimeLineView.h"
#include "support/SwfPlayer.h"

#include <gtest/gtest.h>

namespace {

class FrameSceneEndToEnd : public EditingFixture
{
protected:
    void SetUp() override
    {
        KESTRAVA_REQUIRE_SWF_PLAYER();
        EditingFixture::SetUp();
    }
};

// The centre of the pixels that are not the white background; false when
// every pixel is white.
bool InkCentre(const QImage& image, double* x, double* y)
{
    double sx = 0, sy = 0;
    int count = 0;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            if (qGray(image.pixel(px, py)) < 200) {
                sx += px;
                sy += py;
                ++count;
            }
    if (count == 0)
        return false;
    *x = sx / count;
    *y = sy / count;
    return true;
}

TEST_F(FrameSceneEndToEnd, ATweenedSymbolAndTwoScenesPlayAsBuilt)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* first = GetCurrentTimeline();
    CWorkspace& workspace = GetWorkspace();
    workspace.m_lineOn = false;
    workspace.m_fillType = 1;
    workspace.m_fillColor = 0x000000;
    workspace.m_fillAlpha = 100;

    // A graphic symbol holding a 20 x 20 square on its registration point.
    CreateSymbol(CElementRef::Graphic, "Ball");
    ASSERT_NE(AddRectangleElement(1990, 1990, 2010, 2010, DrawShapesPlain), nullptr);
    const int ballId = movie->GetLibrarySymbols().GetTail()->m_elementId;
    GoToEditPathLevel(first->m_name);
    ASSERT_EQ(GetCurrentTimeline(), first);

    // Scene 1: ten frames, the ball tweened from x 50 to x 350, through
    // the timeline's frame commands and the selection's move.
    CTimeLineView timeline;
    SetCurrentViews(&m_stage, &timeline, &m_layers);
    CTimelineLayout& layout = first->GetLayout();
    auto selectFrames = [&](int from, int to) {
        layout.Rebuild(first);
        layout.SelectCell(1, from);
        layout.AddFrameRange(0, 1, 1, from, to);
    };
    CLayerModel* layer = GetCurrentLayer();
    selectFrames(2, 10);
    ASSERT_TRUE(timeline.OnCmdMsg(ID_MOVIE_INSERT_FRAME, nullptr));
    ASSERT_EQ(first->GetFrameCount(), 10);
    SetCurrentFrame(1);
    ASSERT_NE(PlaceLibraryItem(ballId, 50, 150, false), nullptr);
    selectFrames(10, 10);
    ASSERT_TRUE(timeline.OnCmdMsg(ID_MOVIE_CONVERT_TO_KEYFRAME, nullptr));
    // The end position as the Transform pane would type it.
    layer->GetFrame(10)->GetElements().GetHead()->m_translateX = 350;
    SetCurrentFrame(10);
    MarkCurrentTweenDirty();
    selectFrames(1, 1);
    ASSERT_TRUE(timeline.OnCmdMsg(ID_MOVIE_CREATE_MOTION_TWEEN, nullptr));
    SetCurrentViews(&m_stage, &m_timeline, &m_layers);
    layer->GetFrame(1)->m_actions = "trace(\"first\");";
    layer->GetFrame(10)->m_actions = "trace(\"first ends\");";

    // Scene 2 says where it is and stops.
    CTimelineModel* second = InsertScene();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(RenameCurrentScene(second->m_id, "Second"));
    second->GetLayers().GetHead()->GetFrame(1)->m_actions = "trace(\"second at \" + _currentframe); stop();";

    const std::string path = MakeTestFolder() + "/frames-scenes.swf";
    CMessageBoxCapture boxes;
    ASSERT_TRUE(ExportMovie(movie, path.c_str(), nullptr, 0, 0));
    for (const auto& report : CCompilerReports::TakeAll())
        for (const CompilerMessageEntry* e = report->list->Begin(); e; e = e->next)
            ADD_FAILURE() << "compiler: " << e->messageText.Str();

    // Frame 4 of the tween: a third of the way, as the model has it.
    const double modelX = layer->GetFrame(4)->GetElements().GetHead()->m_translateX;
    EXPECT_NEAR(modelX, 150, 1e-6);
    SwfPlayOptions fourFrames;
    fourFrames.frames = 4;
    const SwfPlayResult shown = PlaySwf(QString::fromStdString(path), fourFrames);
    ASSERT_TRUE(shown.error.isEmpty()) << shown.error.toStdString();
    double x = 0, y = 0;
    ASSERT_TRUE(InkCentre(shown.screenshot, &x, &y));
    EXPECT_NEAR(x, modelX, 2);
    EXPECT_NEAR(y, 150, 2);

    SwfPlayOptions whole;
    whole.frames = 0;
    whole.runMs = 30000;
    whole.untilTrace = "second at 11";
    const SwfPlayResult played = PlaySwf(QString::fromStdString(path), whole);
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    EXPECT_EQ(played.traces, (QStringList{"first", "first ends", "second at 11"}))
        << played.traces.join(" | ").toStdString();
    EXPECT_TRUE(boxes.Texts().empty());
}

} // namespace
