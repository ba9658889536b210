// A mask on the stage against an independent player: a spotlight of two
// circles apart (and of one) over a filled rectangle, then a blank keyframe
// on the mask, then the frames after the mask's end. At each the player
// shows the rectangle through either circle where the stage does, and hides
// it where the stage does. And masks of clips and groups that draw nothing,
// which hide the rectangle on the stage.

#include "StagePlayerFixture.h"

#include "model/document/CurrentMovie.h"
#include "model/geometry/ShapeModel.h"
#include "platform/MessageBox.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

    // A symbol of a circle of radius 50 about its registration point.
    CTimelineModel* SymbolOfCircle(int timelineKind)
    {
        CTimelineModel* symbol = Symbol(timelineKind, "circle");
        Place(FirstFrame(*symbol), CElementRef::Shape,
              Circle(symbol->m_registrationX, symbol->m_registrationY, 50));
        return symbol;
    }

    struct MaskedPicture
    {
        CLayerModel& mask;
        CLayerModel& masked;
    };
    // The scene as a mask over a layer of one blue rectangle, both locked
    // (flags without Editable), so that the stage masks as the export does.
    MaskedPicture MaskOverRectangle()
    {
        m_scene->GetLayers().DeleteAll();
        CLayerModel& mask = AddLayer(*m_scene, "spotlight", CLayerModel::Mask);
        CLayerModel& masked = AddLayer(*m_scene, "picture", CLayerModel::Masked);
        masked.m_maskId = mask.m_id;
        mask.m_flags = masked.m_flags = CLayerModel::Visible;
        Place(*masked.GetFrame(1), CElementRef::Shape, Rect(20, 20, 380, 280, SolidFill(0x64FF0000)));
        return {mask, masked};
    }

    // The movie exported as the program exports it; its path.
    std::string Export()
    {
        const std::string path = MakeTestFolder() + "/spotlight.swf";
        CMessageBoxCapture boxes;
        EXPECT_TRUE(ExportMovie(m_movie.get(), path.c_str(), nullptr, 0, 0));
        return path;
    }

    // The player's picture of the frame; the stage's, at that frame.
    QImage Play(const std::string& path, int frame)
    {
        SwfPlayOptions options;
        options.frames = frame;
        const SwfPlayResult played = PlaySwf(QString::fromStdString(path), options);
        EXPECT_TRUE(played.error.isEmpty()) << played.error.toStdString();
        return played.screenshot;
    }
    QImage DrawStageAt(int frame)
    {
        m_scene->SetCurrentFrame(frame);
        InvalidateCurrentTimeline();
        return DrawStage();
    }
};

const QRgb kBlue = qRgb(0, 0, 255);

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
        const MaskedPicture picture = MaskOverRectangle();
        Place(*picture.mask.GetFrame(1), CElementRef::Shape, Circle(100, 150, 50));
        if (circles == 2)
            Place(*picture.mask.GetFrame(1), CElementRef::Shape, Circle(300, 150, 50));
        picture.mask.InsertFrames(2, 5);        // 6 frames
        picture.mask.ConvertToBlankKeyFrame(4);
        picture.masked.InsertFrames(2, 7);      // 8 frames

        const std::string path = Export();
        for (const auto& f : frames) {
            const std::string what = std::to_string(circles) + " circles, " + f.what;
            const QImage played = Play(path, f.frame);
            ASSERT_FALSE(played.isNull()) << what;
            const QImage stage = DrawStageAt(f.frame);
            // The stage itself shows the rectangle through the circles
            // only where the mask has them.
            EXPECT_EQ(bool(ColorNear(stage, 100, 150, kBlue)), f.circlesShow) << what;
            for (const auto& s : samples)
                EXPECT_TRUE(ColorNear(played, s.at.x(), s.at.y(), stage.pixel(s.at))) << what << ", " << s.what;
        }
    }
}

// A mask of clips and groups that draw nothing hides the rectangle in the
// player as on the stage; a clip that draws shows it through its circle.
TEST_F(MaskAgainstPlayer, AMaskThatDrawsNothingHidesAsOnTheStage)
{
    const struct
    {
        const char* what;
        QPoint at;
    } samples[] = {{"inside the circle", {100, 150}}, {"beside the circle", {300, 150}}};
    const struct
    {
        const char* what;
        // Fills the mask's frame, given a clip of one empty keyframe.
        std::function<void(CFrameModel&, CTimelineModel&)> arrange;
        bool circleShows;
    } cases[] = {
        {"an instance of an empty clip",
         [](CFrameModel& frame, CTimelineModel& empty) { Place(frame, CElementRef::MovieClip, empty.m_id); }, false},
        {"a group whose content was deleted",
         [this](CFrameModel& frame, CTimelineModel&) {
             CTimelineModel* group = SymbolOfCircle(CTimelineModel::Group);
             FirstFrame(*group).DeleteElements();
             Place(frame, CElementRef::Group, group->m_id, 100, 150);
         },
         false},
        {"an empty clip inside a clip",
         [this](CFrameModel& frame, CTimelineModel& empty) {
             CTimelineModel* outer = Symbol(CTimelineModel::MovieClip, "outer");
             Place(FirstFrame(*outer), CElementRef::MovieClip, empty.m_id);
             Place(frame, CElementRef::MovieClip, outer->m_id);
         },
         false},
        {"a clip of a circle beside an empty clip",
         [this](CFrameModel& frame, CTimelineModel& empty) {
             Place(frame, CElementRef::MovieClip, SymbolOfCircle(CTimelineModel::MovieClip)->m_id, 100, 150);
             Place(frame, CElementRef::MovieClip, empty.m_id);
         },
         true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        const MaskedPicture picture = MaskOverRectangle();
        c.arrange(*picture.mask.GetFrame(1), *Symbol(CTimelineModel::MovieClip, "empty"));
        const QImage played = Play(Export(), 1);
        ASSERT_FALSE(played.isNull()) << c.what;
        const QImage stage = DrawStageAt(1);
        EXPECT_EQ(bool(ColorNear(stage, 100, 150, kBlue)), c.circleShows) << c.what;
        for (const auto& s : samples)
            EXPECT_TRUE(ColorNear(played, s.at.x(), s.at.y(), stage.pixel(s.at))) << c.what << ", " << s.what;
    }
}
