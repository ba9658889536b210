// A mask on the stage against an independent player: a spotlight of two
// circles apart (and of one) over a filled rectangle, then a blank keyframe
// on the mask, then the frames after the mask's end. At each the player
// shows the rectangle through either circle where the stage does, and hides
// it where the stage does.

#include "StagePlayerFixture.h"

#include "model/document/CurrentMovie.h"
#include "model/geometry/ShapeModel.h"
#include "platform/MessageBox.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class MaskAgainstPlayer : public StagePlayerFixture
{
protected:
    // A filled circle of straight edges.
    int Circle(double cx, double cy, double r)
    {
        auto shape = std::make_unique<CShapeModel>();
        shape->m_left = cx - r, shape->m_top = cy - r, shape->m_right = cx + r, shape->m_bottom = cy + r;
        shape->m_fillStyleId = SolidFill(0x64000000);
        auto part = std::make_unique<CShapePart>();
        const int sides = 64;
        const auto at = [&](int i) {
            const double angle = 2 * M_PI * i / sides;
            return CPointD(cx + r * std::cos(angle), cy + r * std::sin(angle));
        };
        part->m_start = at(0);
        part->m_filled = 1;
        for (int i = 0; i < sides; ++i)
            part->AddEdge(CShapeEdge::NewLine(at(i).x, at(i).y, at(i + 1).x, at(i + 1).y));
        shape->AddPart(std::move(part));
        return m_movie->AddShape(std::move(shape));
    }
};

} // namespace

TEST_F(MaskAgainstPlayer, ASpotlightOfTwoCirclesShowsAndHidesAsOnTheStage)
{
    const struct
    {
        const char* what;
        QPoint at;
    } samples[] = {
        {"left circle", {100, 150}}, {"right circle", {300, 150}}, {"between the circles", {200, 150}},
        {"outside the rectangle", {10, 10}},
    };
    const struct
    {
        int frame;
        const char* what;
        bool circlesShow;
    } frames[] = {{1, "the spotlight", true}, {5, "a blank keyframe on the mask", false}, {7, "past the mask's end", false}};
    // Two circles, and one: a mask of one element is its own clipping
    // object, which a blank keyframe replaces in place.
    for (const int circles : {2, 1}) {
        TearDown();
        SetUp();
        m_scene->GetLayers().DeleteAll();
        // Mask and masked locked (flags without Editable), so that the
        // stage masks as the export does.
        CLayerModel& mask = AddLayer(*m_scene, "spotlight", CLayerModel::Mask);
        CLayerModel& masked = AddLayer(*m_scene, "picture", CLayerModel::Masked);
        masked.m_maskId = mask.m_id;
        mask.m_flags = masked.m_flags = CLayerModel::Visible;
        Place(*mask.GetFrame(1), CElementRef::Shape, Circle(100, 150, 50));
        if (circles == 2)
            Place(*mask.GetFrame(1), CElementRef::Shape, Circle(300, 150, 50));
        Place(*masked.GetFrame(1), CElementRef::Shape, Rect(20, 20, 380, 280, SolidFill(0x64FF0000)));
        mask.InsertFrames(2, 5);        // 6 frames
        mask.ConvertToBlankKeyFrame(4);
        masked.InsertFrames(2, 7);      // 8 frames

        const std::string path = MakeTestFolder() + "/spotlight.swf";
        CMessageBoxCapture boxes;
        ASSERT_TRUE(ExportMovie(m_movie.get(), path.c_str(), nullptr, 0, 0));
        for (const auto& f : frames) {
            const std::string what = std::to_string(circles) + " circles, " + f.what;
            SwfPlayOptions options;
            options.frames = f.frame;
            const SwfPlayResult played = PlaySwf(QString::fromStdString(path), options);
            ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
            m_scene->SetCurrentFrame(f.frame);
            InvalidateCurrentTimeline();
            const QImage stage = DrawStage();
            // The stage itself shows the rectangle through the circles
            // only where the mask has them.
            EXPECT_EQ(bool(ColorNear(stage, 100, 150, qRgb(0, 0, 255))), f.circlesShow) << what;
            for (const auto& s : samples)
                EXPECT_TRUE(ColorNear(played.screenshot, s.at.x(), s.at.y(), stage.pixel(s.at))) << what << ", " << s.what;
        }
    }
}
