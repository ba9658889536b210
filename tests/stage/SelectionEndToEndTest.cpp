// Selecting and transforming with the real application's widgets: two shapes
// drawn, both taken by a rubber band, turned with a rotate handle and aligned
// from the Modify menu; undone and redone step by step, then exported and
// played in an independent player, where the shapes show where the stage put
// them.

#include "StageDriver.h"

#include "editing/ArrangeCommands.h"
#include "model/document/UntitledDoc.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "resources/AppCommands.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"


#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Box
{
    double left, top, right, bottom;
};

class SelectionEndToEnd : public StageDriver
{
protected:
    // Each element of the first frame: translation, scales and matrix.
    static std::vector<std::array<double, 8>> Placements(const CMovieModel& movie)
    {
        std::vector<std::array<double, 8>> placements;
        const CFrameModel* frame = movie.GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
        for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
            placements.push_back({e->m_translateX, e->m_translateY, e->m_scaleX, e->m_scaleY, e->m_a, e->m_b, e->m_c,
                                  e->m_d});
        return placements;
    }
    // The outline box of each selected element, in movie pixels: the
    // timeline's space less the stage's place in it.
    static std::vector<Box> SelectedBoxes()
    {
        double sx = 0, sy = 0, ox, oy, zoom;
        int ruler;
        GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler);
        std::vector<Box> boxes;
        for (const CSelEntry* e = GetCurrentTimeline()->ResolveSelection().GetHead(); e; e = e->GetNext()) {
            Box box{};
            if (e->m_displayItem && GetArrangeBounds(*e->m_displayItem, &box.left, &box.top, &box.right, &box.bottom))
                boxes.push_back({box.left - sx, box.top - sy, box.right - sx, box.bottom - sy});
        }
        return boxes;
    }
};

TEST_F(SelectionEndToEnd, RubberBandRotateAndAlignPlayWhereTheStageShowsThem)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    CUntitledFrame* movieFrame = OpenStage();
    ASSERT_TRUE(movieFrame);
    CUntitledDoc* document = static_cast<CUntitledDoc*>(movieFrame->GetActiveDocument());
    CMessageBoxCapture messages;

    Key('R');
    Drag(20, 40, 100, 100);
    Key('O');
    Drag(200, 120, 260, 160);
    const auto drawn = Placements(*document->GetMovie());
    ASSERT_EQ(drawn.size(), 2u);

    // Both taken by a band from the empty corner of the stage.
    Key('V');
    Drag(5, 5, 300, 200);
    ASSERT_EQ(GetCurrentTimeline()->GetSelection().GetCount(), 2);

    // A quarter turn, dragged from just outside the rectangle's bottom-right
    // corner around its pivot.
    const CSelEntry* rectangle = nullptr;
    for (const CSelEntry* e = GetCurrentTimeline()->ResolveSelection().GetHead(); e; e = e->GetNext())
        if (e->m_displayItem && e->m_displayItem->m_handleX[2] < Client(150, 0).x())
            rectangle = e;
    ASSERT_TRUE(rectangle);
    const CDisplayItem& item = *rectangle->m_displayItem;
    const QPointF pivot(item.m_pivotX, item.m_pivotY);
    const QPointF grip(item.m_handleX[2] + 5, item.m_handleY[2] + 5);
    const QPointF arm = grip - pivot;
    Mouse(QEvent::MouseMove, grip.toPoint(), Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, grip.toPoint(), Qt::LeftButton);
    for (int i = 1; i <= 10; ++i) {
        const double angle = std::numbers::pi / 2 * i / 10;
        const QPointF p = pivot + QPointF(arm.x() * std::cos(angle) - arm.y() * std::sin(angle),
                                          arm.x() * std::sin(angle) + arm.y() * std::cos(angle));
        Mouse(QEvent::MouseMove, p.toPoint(), Qt::LeftButton);
    }
    const QPointF end = pivot + QPointF(-arm.y(), arm.x());
    Mouse(QEvent::MouseButtonRelease, end.toPoint(), Qt::LeftButton);
    ASSERT_EQ(GetCurrentTimeline()->GetSelection().GetCount(), 2);
    const auto rotated = Placements(*document->GetMovie());
    ASSERT_NE(rotated, drawn);
    // The 80 x 60 rectangle now stands 60 x 80.
    std::vector<Box> boxes = SelectedBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    bool standing = false;
    for (const Box& b : boxes)
        standing |= std::fabs(b.right - b.left - 60) < 3 && std::fabs(b.bottom - b.top - 80) < 3;
    EXPECT_TRUE(standing);

    ASSERT_TRUE(Run(ID_ALIGN_TOP));
    const auto aligned = Placements(*document->GetMovie());
    ASSERT_NE(aligned, rotated);
    boxes = SelectedBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(boxes[0].top, boxes[1].top, 0.01);

    // Each step undone, then redone.
    ASSERT_TRUE(Run(ID_EDIT_UNDO_STEP));
    EXPECT_EQ(Placements(*document->GetMovie()), rotated);
    ASSERT_TRUE(Run(ID_EDIT_UNDO_STEP));
    EXPECT_EQ(Placements(*document->GetMovie()), drawn);
    ASSERT_TRUE(Run(ID_EDIT_REDO_STEP));
    EXPECT_EQ(Placements(*document->GetMovie()), rotated);
    ASSERT_TRUE(Run(ID_EDIT_REDO_STEP));
    EXPECT_EQ(Placements(*document->GetMovie()), aligned);
    EXPECT_TRUE(messages.Texts().empty());

    // The stage's boxes after the redo, played.
    Drag(5, 5, 300, 200);
    boxes = SelectedBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    const std::string swf = MakeTestFolder() + "/arranged.swf";
    ASSERT_TRUE(ExportMovie(document->GetMovie(), swf.c_str(), nullptr, 0, 0));
    const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    const QImage& shot = played.screenshot;
    const QRgb background = shot.pixel(350, 250);
    for (const Box& b : boxes) {
        const int cx = int((b.left + b.right) / 2), cy = int((b.top + b.bottom) / 2);
        SCOPED_TRACE(testing::Message() << "the box " << b.left << "," << b.top << " - " << b.right << "," << b.bottom);
        ExpectPainted(shot, background,
                      {
                          {"the centre", cx, cy, true},
                          {"above the top", cx, int(b.top) - 4, false},
                          {"below the bottom", cx, int(b.bottom) + 4, false},
                          {"left of the left edge", int(b.left) - 4, cy, false},
                          {"right of the right edge", int(b.right) + 4, cy, false},
                      });
    }
}

} // namespace
