// Drawing with the real application's widgets: tools picked by key on the
// stage, shapes drawn with the mouse, the project saved and opened again,
// exported and played in an independent player, where the shapes show at
// the places they were drawn.

#include "StageDriver.h"

#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <vector>

namespace {

// Reduces a movie to the translations of the elements on frame 1 of its first layer, in list
// order, so that the live document and its reopened copy can be compared directly. The export
// takes the reopened movie, so the pixel probes at the end depend on the saved file as well as on
// the drawing. Each stage uses what the one before it left, hence the fatal assertions between
// them.
class DrawingEndToEnd : public StageDriver
{
protected:
    // Where the first frame's elements are placed.
    static std::vector<QPointF> Places(const CMovieModel& movie)
    {
        std::vector<QPointF> places;
        const CFrameModel* frame = movie.GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
        for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
            places.emplace_back(e->m_translateX, e->m_translateY);
        return places;
    }
};

TEST_F(DrawingEndToEnd, ShapesDrawnWithTheMousePlayWhereTheyWereDrawn)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    CUntitledFrame* movieFrame = OpenStage();
    ASSERT_TRUE(movieFrame);
    double sx, sy, ox, oy, zoom;
    int ruler;
    ASSERT_TRUE(GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler));
    const QRect area(ruler, ruler, m_stage->width() - ruler - 17, m_stage->height() - ruler - 17);
    // The shapes reach no further than (200, 200), so this point leaves a margin of 20 around
    // them.
    ASSERT_TRUE(area.contains(Client(220, 220))) << "the drawing fits the stage";

    CMessageBoxCapture boxes;
    Key('R');
    Drag(20, 20, 100, 80);
    Key('O');
    Drag(120, 20, 200, 80);
    Key('S');
    Drag(60, 150, 100, 150);
    Click(80, 150);
    Key('Y');
    Drag(120, 120, 200, 120);
    Key('P');
    Click(120, 160);
    Click(200, 160);
    Move(200, 200);
    Press(200, 200);
    Release(200, 200);
    // Qt reports a double-click as press, release, double-click, release: the second press arrives
    // as this event, so no further Press is sent.
    Mouse(QEvent::MouseButtonDblClick, Client(200, 200), Qt::LeftButton);
    Release(200, 200);
    EXPECT_TRUE(boxes.Texts().empty());

    CUntitledDoc* document = static_cast<CUntitledDoc*>(movieFrame->GetActiveDocument());
    const std::vector<QPointF> drawn = Places(*document->GetMovie());
    // One element each for the rectangle, oval, star, pencil stroke and pen path; the extra clicks
    // add none.
    ASSERT_EQ(drawn.size(), 5u);

    // Saved and opened again: the same elements at the same places.
    const std::string folder = MakeTestFolder();
    const std::string project = folder + "/drawn.kvp";
    ASSERT_TRUE(document->DoSave(project.c_str()));
    CUntitledDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(project.c_str()));
    // QPointF compares its coordinates with a tolerance, but count and order must match.
    EXPECT_EQ(Places(*reopened.GetMovie()), drawn);

    const std::string swf = folder + "/drawn.swf";
    ASSERT_TRUE(ExportMovie(reopened.GetMovie(), swf.c_str(), nullptr, 0, 0));
    const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    const QImage& shot = played.screenshot;
    // The reference pixel lies beyond every shape. The oval's box has centre (160, 50) and radii
    // 40 and 30, so (124, 24) gives 0.81 + 0.75, above 1 and outside. The point (170, 185) is on
    // the straight line from the pen path's end to its start, so paint there would mean the path
    // was closed.
    ExpectPainted(shot, shot.pixel(350, 250),
                  {
                      {"inside the rectangle", 60, 50, true},        {"above the rectangle", 60, 12, false},
                      {"left of the rectangle", 12, 50, false},      {"inside the oval", 160, 50, true},
                      {"outside the oval's corner", 124, 24, false}, {"the star's centre", 60, 150, true},
                      {"beyond the star's point", 108, 150, false},  {"on the pencil stroke", 160, 120, true},
                      {"off the pencil stroke", 160, 128, false},    {"on the pen path", 160, 160, true},
                      {"the pen path's corner", 200, 180, true},     {"inside the pen path's bend", 170, 185, false},
                  });
}

} // namespace
