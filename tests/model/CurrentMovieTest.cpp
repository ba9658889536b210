/*
 * Exercises the free functions that work on the current movie: lookups, current layer and frame,
 * styles, selection, history and the marking of elements whose content changed. The ModelFacade
 * tests run with no movie open and expect neutral results or the workspace's default tables; the
 * ModelFacadeOnMovie tests get a fresh current movie from their fixture. The workspace and the
 * history recorder are shared by all of them, so a test sets the values it reads and puts the
 * recorder back.
 */
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/document/CurrentMovie.h"
#include "model/document/HistoryRecorder.h"
#include "model/geometry/PathContour.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelFacade, WithoutAMovieEverythingIsNeutral)
{
    ASSERT_EQ(GetCurrentMovie(), nullptr);
    // With no recorder set, AddHistory gives 0 below; the old recorder is put back at the end for
    // later tests.
    HistoryRecorder previous = SetHistoryRecorder({});
    EXPECT_EQ(GetCurrentTimeline(), nullptr);
    EXPECT_EQ(GetCurrentLayer(), nullptr);
    EXPECT_EQ(SetCurrentLayer(1), nullptr);
    EXPECT_EQ(FindLayer(1), nullptr);
    EXPECT_EQ(FindFrame(1, 1), nullptr);
    EXPECT_EQ(GetFrameCount(), 0);
    EXPECT_EQ(GetCurrentFrame(), 0);
    EXPECT_EQ(SetCurrentFrame(3), 0);
    EXPECT_EQ(GetSelection(), nullptr);
    double d;
    int i;
    EXPECT_FALSE(GetCurrentViewport(&d, &d, &d, &d, &d, &i));
    EXPECT_EQ(FindShape(1), nullptr);
    EXPECT_EQ(FindBitmap(1), nullptr);
    EXPECT_FALSE(GetBitmapSize(1, &i, &i));
    EXPECT_EQ(FindFillStyle(1), nullptr);
    EXPECT_EQ(FindLineStyle(1), nullptr);
    EXPECT_FALSE(RemoveFillStyleIfUnused(1));
    EXPECT_EQ(NewSymbolId(), 0u);
    EXPECT_EQ(AddHistory(198), 0);
    // These calls return nothing to check; the test is that they come back without a movie to work
    // on.
    ClearSelection();
    InvalidateCurrentTimeline();
    GoToFrame(2);
    InvalidateShapeInstances(1);
    InvalidateTextInstances(1);
    CModelList<CPathContour> contours;
    EXPECT_EQ(BuildSymbolContours(CElementRef::Graphic, 1, contours, &d, &d, &d, &d, &i, nullptr), nullptr);
    SetHistoryRecorder(previous);
}

TEST(ModelFacade, DefaultTablesServeWhenNoMovieIsOpen)
{
    CWorkspace& workspace = GetWorkspace();
    const int before = workspace.GetDefaultFillStyles().GetCount();
    // Fill type 0 means no fill: the id is 0 and no style is added to the default table.
    workspace.m_fillType = 0;
    EXPECT_EQ(GetCurrentFillStyleId(), 0);
    EXPECT_EQ(workspace.GetDefaultFillStyles().GetCount(), before);
    workspace.m_fillType = 1;
    workspace.m_fillColor = 0xFF0000;
    workspace.m_fillAlpha = 100;
    EXPECT_EQ(GetCurrentFillStyleId(), 1);
    workspace.m_lineOn = false;
    EXPECT_EQ(GetCurrentLineStyleId(), 0);
    workspace.m_lineOn = true;
}

TEST(ModelFacade, ImageExtensions)
{
    // The extension is compared without regard to case, and these image formats each have their
    // own number; a name with no extension or a foreign one gives -1.
    EXPECT_EQ(IsImageFileExt("/a/b.JPG"), 4);
    EXPECT_EQ(IsImageFileExt("c.bmp"), 1);
    EXPECT_EQ(IsImageFileExt("c.Png"), 6);
    EXPECT_EQ(IsImageFileExt("/a/b"), -1);
    EXPECT_EQ(IsImageFileExt("movie.kvp"), -1);
}

// GoogleTest doesn't let TEST and TEST_F share a suite name, so the tests with a movie get a
// fixture type of their own.
class ModelFacadeOnMovie : public ModelWithCurrentMovie
{
};

TEST_F(ModelFacadeOnMovie, CurrentMovieTimelineLayerAndFrame)
{
    EXPECT_EQ(GetCurrentMovie(), m_movie);
    CTimelineModel* scene = m_movie->NewScene("");
    EXPECT_EQ(GetCurrentTimeline(), scene);
    CLayerModel* layer = GetCurrentLayer();
    ASSERT_NE(layer, nullptr);
    layer->AppendFrame(false);
    EXPECT_EQ(GetFrameCount(), 2);
    EXPECT_EQ(FindFrame(layer->m_id, 2), layer->GetFrame(2));
    EXPECT_EQ(SetCurrentFrame(2), 1);
    EXPECT_EQ(GetCurrentFrame(), 2);
    // An unknown layer id gives null and leaves the current layer as it was.
    EXPECT_EQ(SetCurrentLayer(99), nullptr);
    EXPECT_EQ(GetCurrentLayer(), layer);

    scene->SetViewTransform(1, 2, 3, 4, 0.5, 22);
    double sx, sy, ox, oy, zoom;
    int ruler;
    ASSERT_TRUE(GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler));
    EXPECT_EQ(sx + sy + ox + oy, 10.0);
    EXPECT_EQ(zoom, 0.5);
    EXPECT_EQ(ruler, 22);
}

TEST_F(ModelFacadeOnMovie, StyleIdsComeFromTheCurrentMovie)
{
    CWorkspace& workspace = GetWorkspace();
    workspace.m_lineOn = true;
    workspace.m_lineWidth = 4.0f;
    workspace.m_lineColor = 0x00FF00;
    workspace.m_lineAlpha = 80;
    const int line = GetCurrentLineStyleId();
    // The first style made here gets id 2; asking again with the same settings finds it instead of
    // numbering another.
    EXPECT_EQ(line, 2);
    EXPECT_EQ(GetCurrentLineStyleId(), line);
    // The alpha of 80 is 0x50 and sits in the top byte above the colour: 0x50 << 24 | 0x00FF00.
    EXPECT_EQ(FindLineStyle(line)->m_color, 0x5000FF00);

    workspace.m_fillType = 3;
    workspace.m_fillAlpha = 100;
    const int ratios[] = {0, 255};
    // Stop colours carry their alpha the same way: 0x64 is 100, over black and white.
    const COLORREF colors[] = {0x64000000, 0x64FFFFFF};
    workspace.SetCurrentFill(3, 0, 100, 2, ratios, colors, 0, false);
    const int fill = GetCurrentFillStyleId();
    EXPECT_EQ(fill, 2);
    EXPECT_EQ(FindFillStyle(fill)->m_gradient.GetStopCount(), 2);
    EXPECT_EQ(GetCurrentFillStyleId(), fill);
    workspace.SetCurrentFill(1, 0xFFFF00, 100, 0, nullptr, nullptr, 0, false);
    EXPECT_EQ(GetCurrentFillColor(), 0xFFFF00u);
}

TEST_F(ModelFacadeOnMovie, ElementIdsRunOutWithAMessage)
{
    CMessageBoxCapture boxes;
    // One id is left: the first call returns 0xEFFFFFFF, the second finds the range used up and
    // gives 0. The single request shows that the first call stayed silent.
    m_movie->m_lastElementId = 0xEFFFFFFE;
    EXPECT_EQ(NewSymbolId(), 0xEFFFFFFFu);
    EXPECT_EQ(NewSymbolId(), 0u);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "Too many symbols! Can't Create any more.(error 0x00010) ");
    EXPECT_EQ(boxes.Requests()[0].type, MB_ICONERROR);
}

TEST_F(ModelFacadeOnMovie, NegatedBitmapIdsFindTheBitmap)
{
    for (int i = 0; i < 5; ++i)
        m_movie->AddBitmap(std::make_unique<CBitmapItem>());
    EXPECT_EQ(FindBitmap(-5), m_movie->FindBitmap(5));
    // Without this the check above would also pass if both lookups gave null.
    EXPECT_NE(FindBitmap(-5), nullptr);
    int width = -1, height = -1;
    // The bitmap is found but was never given an image, so there is no size to report.
    EXPECT_FALSE(GetBitmapSize(-5, &width, &height));
}

TEST_F(ModelFacadeOnMovie, SelectionKeepsOnlyWhatIsDrawn)
{
    CTimelineModel* scene = m_movie->NewScene("");
    CLayerModel* layer = scene->GetLayers().GetHead();
    layer->AppendFrame(false);
    auto* element = new CElementInst;
    element->m_elementId = 5;
    element->m_frameNumber = 1;
    layer->GetFrame(1)->GetElements().Append(element);
    // An entry survives a read only while its frame is the current one, so frame 1 has to be
    // current before the selection is read.
    GoToFrame(1);
    scene->AddSelection(std::make_unique<CSelEntry>(layer->m_id, 1, 5, true));
    ASSERT_NE(GetSelection(), nullptr);
    EXPECT_EQ(GetSelection()->GetCount(), 1);
    // An entry whose element is gone is dropped when the selection is read.
    scene->AddSelection(std::make_unique<CSelEntry>(layer->m_id, 1, 6, false));
    EXPECT_EQ(GetSelection()->GetCount(), 1);
    // On another frame the element of frame 1 is not drawn: its entry goes.
    GoToFrame(2);
    EXPECT_EQ(GetCurrentFrame(), 2);
    EXPECT_EQ(GetSelection()->GetCount(), 0);
}

// Puts an element showing (kind, id) on the first frame of the timeline.
CElementInst* Place(CTimelineModel* timeline, int kind, int id)
{
    auto* element = new CElementInst;
    element->AddRef(kind, id);
    // Marked valid first, so that a cleared flag afterwards can only come from the call under
    // test.
    element->SetDisplayValid();
    timeline->GetLayers().GetHead()->GetFrame(1)->GetElements().Append(element);
    return element;
}

TEST_F(ModelFacadeOnMovie, ShapeChangesReachEveryNestedInstance)
{
    CTimelineModel* scene = m_movie->NewScene("");
    CTimelineModel* graphic = m_movie->NewTimeline(CTimelineModel::Graphic, "");
    CTimelineModel* clip = m_movie->NewTimeline(CTimelineModel::MovieClip, "");
    // No shape 7 or 8 is in the movie: instances are matched by the number they refer to. The
    // change has to climb from the graphic to the clip and on to the scene, while the element
    // showing shape 8 stays valid.
    CElementInst* shapeInGraphic = Place(graphic, CElementRef::Shape, 7);
    CElementInst* graphicInClip = Place(clip, CElementRef::Graphic, graphic->m_id);
    CElementInst* clipOnScene = Place(scene, CElementRef::MovieClip, clip->m_id);
    CElementInst* otherShape = Place(scene, CElementRef::Shape, 8);
    InvalidateShapeInstances(7);
    EXPECT_FALSE(shapeInGraphic->IsDisplayValid());
    EXPECT_FALSE(graphicInClip->IsDisplayValid());
    EXPECT_FALSE(clipOnScene->IsDisplayValid());
    EXPECT_TRUE(otherShape->IsDisplayValid());
}

TEST_F(ModelFacadeOnMovie, SeveralShapesReachTheirInstancesInOneCall)
{
    CTimelineModel* scene = m_movie->NewScene("");
    CTimelineModel* graphic = m_movie->NewTimeline(CTimelineModel::Graphic, "");
    Place(graphic, CElementRef::Shape, 7);
    CElementInst* graphicOnScene = Place(scene, CElementRef::Graphic, graphic->m_id);
    CElementInst* direct = Place(scene, CElementRef::Shape, 9);
    CElementInst* otherShape = Place(scene, CElementRef::Shape, 8);
    // Shape 7 is reached through the graphic and 9 directly on the scene; 8 isn't in the set and
    // stays valid.
    InvalidateShapeInstances(std::set<int>{7, 9});
    EXPECT_FALSE(graphicOnScene->IsDisplayValid());
    EXPECT_FALSE(direct->IsDisplayValid());
    EXPECT_TRUE(otherShape->IsDisplayValid());
}

TEST_F(ModelFacadeOnMovie, ASymbolInsideItselfDoesNotLoopForever)
{
    CTimelineModel* scene = m_movie->NewScene("");
    CTimelineModel* clip = m_movie->NewTimeline(CTimelineModel::MovieClip, "");
    CTimelineModel* other = m_movie->NewTimeline(CTimelineModel::MovieClip, "");
    Place(clip, CElementRef::Shape, 3);
    // The clip holds itself, and the clip and the other symbol hold each other. The walk has to
    // end and yet find shape 3, which from the scene lies behind the other symbol and then the
    // clip.
    Place(clip, CElementRef::MovieClip, clip->m_id);
    Place(clip, CElementRef::MovieClip, other->m_id);
    Place(other, CElementRef::MovieClip, clip->m_id);
    CElementInst* onScene = Place(scene, CElementRef::MovieClip, other->m_id);
    InvalidateShapeInstances(3);
    EXPECT_FALSE(onScene->IsDisplayValid());
}

TEST_F(ModelFacadeOnMovie, SymbolContoursOnlyForSymbolKinds)
{
    // The registration point is at 2000, 2000, so the edges 2010, 2020, 2030 and 2050 come out as
    // 10, 20, 30 and 50.
    const int shapeId = m_movie->AddShape(MakeRectShape(2010, 2020, 2030, 2050, 1));
    CTimelineModel* graphic = m_movie->NewTimeline(CTimelineModel::Graphic, "");
    Place(graphic, CElementRef::Shape, shapeId);
    struct Case
    {
        int kind, id;
        bool built;
    };
    // Only the first row names a symbol that exists: a graphic's id under the movie clip kind
    // finds nothing, a shape isn't a symbol, and there is no graphic 99.
    const Case cases[] = {{CElementRef::Graphic, graphic->m_id, true},
                          {CElementRef::MovieClip, graphic->m_id, false},
                          {CElementRef::Shape, shapeId, false},
                          {CElementRef::Graphic, 99, false}};
    for (const Case& c : cases) {
        CModelList<CPathContour> contours;
        double l = 0, t = 0, r = 0, b = 0;
        int allowance = 0;
        CFillRegionList regions;
        EXPECT_EQ(BuildSymbolContours(c.kind, c.id, contours, &l, &t, &r, &b, &allowance, &regions) != nullptr,
                  c.built)
            << c.kind << " " << c.id;
        if (c.built) {
            // Relative to the symbol's registration point.
            EXPECT_DOUBLE_EQ(l, 10);
            EXPECT_DOUBLE_EQ(t, 20);
            EXPECT_DOUBLE_EQ(r, 30);
            EXPECT_DOUBLE_EQ(b, 50);
        }
    }
}

TEST_F(ModelFacadeOnMovie, TextChangesReachTheCurrentFrameOfEveryLayer)
{
    CTimelineModel* scene = m_movie->NewScene("");
    CLayerModel* top = scene->GetLayers().GetHead();
    // Place reaches only the head layer, so the second layer and its element are put together by
    // hand; AppendFrame(true) gives it a keyframe to hold the element.
    auto* below = new CLayerModel;
    below->m_id = 9;
    below->AppendFrame(true);
    scene->GetLayers().Append(below);
    CElementInst* textTop = Place(scene, CElementRef::Text, 4);
    auto* textBelow = new CElementInst;
    textBelow->AddRef(CElementRef::Text, 4);
    textBelow->SetDisplayValid();
    below->GetFrame(1)->GetElements().Append(textBelow);
    top->AppendFrame(false);
    CElementInst* elsewhere = new CElementInst;
    elsewhere->AddRef(CElementRef::Text, 4);
    elsewhere->SetDisplayValid();
    // Frame 1 is still the current frame, so this element on frame 2 must stay valid.
    top->GetFrame(2)->GetElements().Append(elsewhere);
    InvalidateTextInstances(4);
    EXPECT_FALSE(textTop->IsDisplayValid());
    EXPECT_FALSE(textBelow->IsDisplayValid());
    EXPECT_TRUE(elsewhere->IsDisplayValid());
}

TEST_F(ModelFacadeOnMovie, AddHistoryGoesToTheRecorder)
{
    int recorded = 0;
    // The recorder refers to a local variable, so it has to be replaced again before the test
    // ends.
    HistoryRecorder previous = SetHistoryRecorder([&](int id) {
        recorded = id;
        return 7;
    });
    EXPECT_EQ(AddHistory(235), 7);
    EXPECT_EQ(recorded, 235);
    SetHistoryRecorder(previous);
}

} // namespace
