// The paint tools on a real view over a real movie: the Paint Bucket, the
// Ink Bottle and the Eyedropper on fixture shapes, the Fill Transform tool's
// handles on linear, radial and bitmap fills, its cursors, and the fill
// geometry's guards against boxes without extent.

#include "editing/EditingFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/FillEdits.h"
#include "editing/SelectionCommands.h"
#include "editing/ToolCommands.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/LineStyle.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "stage/DrawView.h"
#include "stage/StageInput.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

namespace {

// A COLORREF keeps red in its lowest byte, so Red is 0x0000FF as an integer. The QImage pixels
// read further down are in 0xRRGGBB order, where the same red is 0xFF0000; the two forms must not
// be compared with each other directly.
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Green = RGB(0, 255, 0);

// A style's colour without its alpha.
int Rgb(int color)
{
    return color & 0xFFFFFF;
}

// Client (22, 22) is stage (100, 100), one pixel a unit.
class PaintTools : public EditingFixture
{
protected:
    // The base fixture comes first because the view works on its movie and panels. The view has to
    // be exposed before the viewport and the first Redraw. A failed ASSERT here makes gtest skip
    // the test body but still run TearDown.
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_view = std::make_unique<CDrawView>();
        m_view->resize(900, 700);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        SetCurrentViews(m_view.get(), &m_timeline, &m_layers);
        SetCurrentViewport(0, 0, 100, 100, 1.0, 22);
        SetFill(CFillStyle::Solid, Blue);
        m_view->Redraw();
    }
    void TearDown() override
    {
        // The registered view pointers are raw, so they are cleared before m_view is destroyed and
        // before the base fixture takes down what the timeline and layers belong to.
        SetCurrentViews(nullptr, nullptr, nullptr);
        m_view.reset();
        EditingFixture::TearDown();
    }

    // Turns stage units into client pixels for the viewport chosen in SetUp: stage (150, 140)
    // gives (72, 62). The int casts cut off fractions, so a point on the way of a drag may land up
    // to a pixel short.
    static QPoint At(double x, double y) { return QPoint(int(x - 100) + 22, int(y - 100) + 22); }
    void Send(QEvent::Type type, QPoint p)
    {
        // Moves and releases carry no held button, even in the middle of a drag. Nothing in the
        // event itself tells a drag's move from a hover; the view has to remember the press.
        // sendEvent delivers at once, so the effects can be checked as soon as the call returns.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, p, m_view->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    }
    void Click(double x, double y)
    {
        Send(QEvent::MouseButtonPress, At(x, y));
        Send(QEvent::MouseButtonRelease, At(x, y));
    }
    void DragTo(double x0, double y0, double x1, double y1)
    {
        // The drag starts where the first move finds the pointer.
        Send(QEvent::MouseButtonPress, At(x0, y0));
        Send(QEvent::MouseMove, At(x0, y0));
        // Six equal steps, the last of them exactly on the end point. When start and end are the
        // same, the whole thing is a click with some moves that go nowhere, which the tests use as
        // a click.
        for (int i = 1; i <= 6; ++i)
            Send(QEvent::MouseMove, At(x0 + (x1 - x0) * i / 6, y0 + (y1 - y0) * i / 6));
        Send(QEvent::MouseButtonRelease, At(x1, y1));
    }
    void Hover(double x, double y) { Send(QEvent::MouseMove, At(x, y)); }
    void UseTool(int type)
    {
        // The tool is chosen in the shared tool settings, without naming a view, so the view must
        // then be told to read it before the next mouse event.
        SelectTool(type, 0, false, true);
        m_view->ReadCurrentTool();
    }
    // The workspace's fill for what is drawn or painted next; gradients run
    // from white to the colour.
    static void SetFill(int type, COLORREF color)
    {
        // The two stops sit at the ends of the 0 to 255 ratio range. For a solid fill the same
        // stops are passed along, and the colour argument is the one that counts.
        const int ratios[2] = {0, 255};
        // Stops carry their alpha percent in the top byte.
        const COLORREF colors[2] = {RGB(255, 255, 255) | 0x64000000, color | 0x64000000};
        GetWorkspace().SetCurrentFill(type, color, 100, 2, ratios, colors, 0, false);
    }
    void Rebuild()
    {
        // Code that changes the model directly has to call this: without the flag the paint would
        // go on with the display items it already has, and presses and pixel checks would meet the
        // old picture.
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
    }
    CFrameModel* Frame() const { return GetCurrentTimeline()->GetCurrentLayer()->GetFrame(1); }
    // A rectangle drawn with the workspace's line and fill.
    CElementInst* Rectangle(double l, double t, double r, double b)
    {
        // The drawing gets its own history entry, so that undoing one step after a paint takes
        // back the paint and leaves the rectangle standing.
        CElementInst* element = AddRectangleElement(l, t, r, b, 0);
        ClearSelection();
        Rebuild();
        AddHistory(UNDO_CAPTION_DRAW);
        return element;
    }
    CElementInst* Place(std::unique_ptr<CShapeModel> shape, double x, double y)
    {
        // The movie takes ownership of the shape and the frame gets an element that refers to it.
        // The position is set before Rebuild so that the display is built at the right place.
        CElementInst* element = PlaceShape(*Frame(), m_document->GetMovie()->AddShape(std::move(shape)));
        element->m_translateX = x;
        element->m_translateY = y;
        Rebuild();
        AddHistory(UNDO_CAPTION_DRAW);
        return element;
    }
    // Both lookups start again from the ids at each call, so they give the shape and the style
    // that the element refers to now, even after a paint has put another style id on the shape.
    static CShapeModel* ShapeOf(const CElementInst* element) { return FindShape(element->GetFirstRef()->m_id); }
    static const CFillStyle* FillOf(const CElementInst* element) { return FindFillStyle(ShapeOf(element)->m_fillStyleId); }
    int Steps(int caption) const
    {
        // Counts the history entries with one caption in the fixture's journal. The tests compare
        // the count before and after an action, as drawing the fixture shapes and earlier cases
        // add entries too.
        return int(std::count(m_journal.begin(), m_journal.end(), "AddHistory" + std::to_string(caption)));
    }
    int ToolType() const
    {
        // The tests need just the type; p takes the three settings that are of no interest, each
        // overwriting the last.
        int type = 0, subKind = 0, p = 0;
        GetToolSettings(&type, &subKind, &p, &p, &p);
        return type;
    }
    // The item's first contour's fill box, in stage units.
    const CDisplayItem* ItemOf(const CElementInst* element) const
    {
        // Finds the element's item in the display of frame 1. It describes what was last built, so
        // ask for it after the repaint that follows an edit, and do not keep it across a rebuild.
        return FindDisplayItemById(element->m_layerId, 1, element->m_elementId);
    }

    // Owned here, while the stage's current-view setting holds a plain pointer to it between SetUp
    // and TearDown.
    std::unique_ptr<CDrawView> m_view;
};

TEST_F(PaintTools, ThePaintBucketFillsOnlyTheFillUnderThePress)
{
    CElementInst* rectangle = Rectangle(100, 100, 200, 180);
    // A ring: its hole is enclosed and has no fill.
    CElementInst* ring = Place(MakeRingShape(50, 25, FillOf(rectangle)->m_id), 350, 150);
    // The ring was made with the rectangle's own fill style. When the rectangle is painted, the
    // ring must stay blue, so the paint may not recolour the shared style in place.
    SetFill(CFillStyle::Solid, Red);
    UseTool(ToolPaintBucket);
    const struct {
        const char* what;
        double x, y;
        CElementInst* filled;
    } cases[] = {
        {"in the ring's empty hole", 350, 150, nullptr},
        {"on the gap between the shapes", 260, 140, nullptr},
        {"on the rectangle's fill", 150, 140, rectangle},
        {"on the ring", 350, 110, ring},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = Steps(198);
        // The fills pile up from case to case: the rectangle painted in the third case is still
        // red in the fourth. What is expected is therefore either red before or filled by this
        // press, for both shapes, which also catches a fill that hits the wrong one.
        const bool rectangleWasRed = Rgb(FillOf(rectangle)->m_color) == int(Red);
        const bool ringWasRed = Rgb(FillOf(ring)->m_color) == int(Red);
        Click(c.x, c.y);
        EXPECT_EQ(Rgb(FillOf(rectangle)->m_color) == int(Red), rectangleWasRed || c.filled == rectangle);
        EXPECT_EQ(Rgb(FillOf(ring)->m_color) == int(Red), ringWasRed || c.filled == ring);
        // A press that fills nothing must leave no empty undo step behind.
        EXPECT_EQ(Steps(198), before + (c.filled ? 1 : 0));
        EXPECT_EQ(ToolType(), ToolPaintBucket);
    }
    // The stage shows the new fill.
    const QImage& surface = m_view->GetSurface();
    // The surface pixel is 0xRRGGBB once the alpha is masked off, hence the literal and not the
    // Red constant.
    EXPECT_EQ(surface.pixel(At(150, 140)) & 0xFFFFFF, 0xFF0000u);
    // One step undone: the ring is blue again (the undo replaces the
    // movie's objects: the element is found anew).
    const int ringId = ring->m_elementId;
    // The ring was the last shape filled, so its fill is the one step taken back. The id has to be
    // read before this call, because the old element pointers are no good after it.
    UndoAndRefresh(m_document.get(), 1);
    const CElementInst* restoredRing = Frame()->FindElement(ringId);
    ASSERT_TRUE(restoredRing);
    EXPECT_EQ(Rgb(FillOf(restoredRing)->m_color), int(Blue));
}

TEST_F(PaintTools, ThePaintBucketOrientsAGradientByItsDrag)
{
    // A 200 x 100 rectangle centred on (200, 150), in its own coordinates
    // centred on (0, 0).
    CElementInst* element = Rectangle(100, 100, 300, 200);
    // A reference into the shape, so each check below reads the geometry as the latest drag left
    // it. It holds because the test does not undo; an undo would replace the shape.
    const CFillGeometry& g = ShapeOf(element)->m_fillGeometry;
    UseTool(ToolPaintBucket);
    // Centres and ends are relative to the rectangle's centre. In the first row the drag ends at
    // (250, 170), which is (50, 20) from the centre. Its length of 53.85 against half the width,
    // 100, gives scale 5385 in ten-thousandths, and atan2(20, 50) = 0.3805 radians gives rotation
    // 3805.
    const struct {
        const char* what;
        int type;
        double x0, y0, x1, y1;
        double centreX, centreY, endX, endY;
        int scale, rotation;
        // The same fill clicked again changes nothing and records no step.
        bool changes;
    } cases[] = {
        {"a linear gradient dragged down and right", CFillStyle::LinearGradient, 150, 130, 250, 170, 0, 0, 50, 20, 5385,
         3805, true},
        {"a linear gradient clicked keeps its direction", CFillStyle::LinearGradient, 150, 130, 150, 130, 0, 0, 50, 20,
         5385, 3805, false},
        {"a radial gradient clicked", CFillStyle::RadialGradient, 170, 160, 170, 160, -30, 10, 0, 0, 10000, 0, true},
        {"a radial gradient dragged", CFillStyle::RadialGradient, 200, 150, 230, 190, 0, 0, 0, 0, 10000, 0, true},
    };
    // The order of the rows matters: the second click finds the gradient of the first drag in
    // place, keeps its direction and so has nothing to change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFill(c.type, Red);
        const int before = Steps(198);
        DragTo(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(FillOf(element)->m_type, c.type);
        EXPECT_EQ(Steps(198), before + (c.changes ? 1 : 0));
        EXPECT_NEAR(g.centre.x, c.centreX, 1e-9);
        EXPECT_NEAR(g.centre.y, c.centreY, 1e-9);
        // The radial rows leave the end columns at zero as fillers; the second point is compared
        // for linear gradients alone.
        if (c.type == CFillStyle::LinearGradient) {
            EXPECT_NEAR(g.second.x, c.endX, 1e-9);
            EXPECT_NEAR(g.second.y, c.endY, 1e-9);
        }
        EXPECT_EQ(g.scale, c.scale);
        EXPECT_EQ(g.rotation, c.rotation);
    }
    // A click: half the shape's size; a drag: a circle as large as the drag.
    SetFill(CFillStyle::RadialGradient, Blue);
    DragTo(170, 160, 170, 160);
    // Corner 2 is the one with positive x and y, so it holds half the width and half the height:
    // 100 and 50 for the 200 x 100 rectangle.
    EXPECT_DOUBLE_EQ(g.boxX[2], 100);
    EXPECT_DOUBLE_EQ(g.boxY[2], 50);
    DragTo(200, 150, 230, 190);
    // The drag goes 30 right and 40 down, a length of 50, which becomes the radius. Entries 8 and
    // 12 of the ellipse hold the extremes in x and y, and equal values there show a true circle.
    EXPECT_DOUBLE_EQ(g.boxX[2], 50);
    EXPECT_DOUBLE_EQ(g.ellipseX[8], 50);
    EXPECT_DOUBLE_EQ(g.ellipseY[12], 50);
    // Escape before the pointer moved still fills, with its undo step.
    SetFill(CFillStyle::Solid, Green);
    // The count spans press, Escape and release together: the fill is recorded once, and the
    // release that comes after Escape must not add a second step.
    const int before = Steps(198);
    Send(QEvent::MouseButtonPress, At(200, 150));
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    Send(QEvent::MouseButtonRelease, At(200, 150));
    EXPECT_EQ(Rgb(FillOf(element)->m_color), int(Green));
    EXPECT_EQ(Steps(198), before + 1);
}

TEST_F(PaintTools, AGradientDraggedStraightDownPaintsFromTopToBottom)
{
    // The stage turns a linear gradient's box with its rotation: an axis
    // straight down needs a quarter turn, or the rows are not painted alike.
    CElementInst* element = Rectangle(100, 100, 300, 200);
    UseTool(ToolPaintBucket);
    SetFill(CFillStyle::LinearGradient, Red);
    DragTo(200, 110, 200, 190);
    // The drag ends 40 below the centre with no sideways part, so the angle is half of pi, 1.5707
    // radians, cut to 15707.
    EXPECT_EQ(ShapeOf(element)->m_fillGeometry.rotation, 15707);
    const QImage& surface = m_view->GetSurface();
    // The gradient runs from 40 above the centre to 40 below it, that is from y 110 to y 190. Rows
    // 105 and 195 lie beyond its ends and so show the plain stop colours, while row 150 is a blend
    // that must be the same in all three columns.
    for (int x : {110, 200, 290}) {
        EXPECT_TRUE((surface.pixel(At(x, 105)) & 0xFFFFFF) == 0xFFFFFF) << x << " white at the top";
        EXPECT_TRUE((surface.pixel(At(x, 195)) & 0xFFFFFF) == 0xFF0000) << x << " red at the bottom";
        EXPECT_EQ(surface.pixel(At(x, 150)), surface.pixel(At(200, 150))) << x << " one colour along a row";
    }
}

TEST_F(PaintTools, TheFillToolsLeaveAGroupsShapesAlone)
{
    SetFill(CFillStyle::LinearGradient, Blue);
    CElementInst* rectangle = Rectangle(100, 100, 300, 200);
    // Taken before grouping, since afterwards the frame's element is the group and its first
    // reference no longer leads straight to the shape.
    const int shapeId = rectangle->GetFirstRef()->m_id;
    SelectElements(rectangle->m_layerId, 1, &rectangle->m_elementId, 1);
    m_view->OnModifyGroup();
    ASSERT_EQ(Frame()->GetElements().GetHead()->GetKind(), int(CElementRef::Group));
    // A copy, not a reference: compared with the shape itself later, a reference would agree with
    // any change.
    const CFillGeometry before = FindShape(shapeId)->m_fillGeometry;
    const int fillBefore = FindShape(shapeId)->m_fillStyleId;
    const int steps = Steps(198);
    SetFill(CFillStyle::Solid, Red);
    UseTool(ToolPaintBucket);
    DragTo(150, 150, 250, 150);
    UseTool(ToolFillTransform);
    Click(200, 150);
    EXPECT_FALSE(m_view->GetPaintTool().GetFillTarget()) << "no handles on a group";
    // Pulls at the spot where the gradient's end handle would be, 100 right of the centre. With no
    // target there is nothing to grab, so the geometry must stay.
    DragTo(300, 150, 350, 150);
    const CShapeModel* inner = FindShape(shapeId);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->m_fillStyleId, fillBefore);
    EXPECT_EQ(inner->m_fillGeometry.second.x, before.second.x);
    EXPECT_EQ(inner->m_fillGeometry.scale, before.scale);
    EXPECT_EQ(Steps(198), steps);
}

TEST_F(PaintTools, TheInkBottlePaintsTheOutlineUnderThePressOnly)
{
    // The outline is drawn 4 wide in blue, then the line setting becomes 2 wide in red, so colour
    // and width both show whether the bottle has painted.
    GetWorkspace().SetCurrentLine(true, 4.0f, Blue, 100, false);
    CElementInst* rectangle = Rectangle(100, 100, 200, 180);
    GetWorkspace().SetCurrentLine(true, 2.0f, Red, 100, false);
    UseTool(ToolInkBottle);
    // The painting case has to stay last: the checks look at the outline's present style, not at a
    // change, so a miss after it would find the outline already red.
    const struct {
        const char* what;
        double x, y;
        bool paints;
    } cases[] = {
        {"inside the shape", 150, 140, false},
        {"beside the shape", 240, 140, false},
        {"on the left edge", 100, 140, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = Steps(235);
        Click(c.x, c.y);
        const CLineStyle* line = FindLineStyle(ShapeOf(rectangle)->m_lineStyleId);
        ASSERT_TRUE(line);
        EXPECT_EQ(Rgb(line->m_color) == int(Red), c.paints);
        EXPECT_EQ(line->m_width, c.paints ? 2.0f : 4.0f);
        EXPECT_EQ(Steps(235), before + (c.paints ? 1 : 0));
    }
    const int rectangleId = rectangle->m_elementId;
    UndoAndRefresh(m_document.get(), 1);
    const CElementInst* restored = Frame()->FindElement(rectangleId);
    ASSERT_TRUE(restored);
    EXPECT_EQ(Rgb(FindLineStyle(ShapeOf(restored)->m_lineStyleId)->m_color), int(Blue));
}

TEST_F(PaintTools, TheEyedropperTakesTheColourUnderThePointerAndHandsOverToThePaintBucket)
{
    // A wide line, so that a press on the left edge is surely on the stroke and not on the fill
    // beside it.
    GetWorkspace().SetCurrentLine(true, 8.0f, Blue, 100, false);
    SetFill(CFillStyle::Solid, Green);
    Rectangle(100, 100, 200, 180);
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 0));
    auto ownedBitmap = CreateBitmapItemFromImage(picture);
    // The movie becomes the owner on the next line; the plain pointer stays usable as long as the
    // movie keeps the bitmap.
    CBitmapItem* bitmap = ownedBitmap.get();
    m_document->GetMovie()->AddBitmap(std::move(ownedBitmap));
    CShapeModel* bitmapShape = CreateShapeFromBitmap(bitmap, *m_document->GetMovie());
    CElementInst* image = PlaceShape(*Frame(), bitmapShape->m_id);
    image->m_translateX = 400;
    image->m_translateY = 150;
    Rebuild();
    const struct {
        const char* what;
        double x, y;
        COLORREF color;
    } cases[] = {
        {"a stroke", 100, 140, Blue},
        {"a fill", 150, 140, Green},
        {"a bitmap fill", 400, 150, RGB(255, 255, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Red is none of the expected colours, so a pick that takes nothing fails. The tool must
        // be chosen again in each round because a pick switches to the Paint Bucket.
        SetFill(CFillStyle::Solid, Red);
        UseTool(ToolEyedropper);
        Click(c.x, c.y);
        // Whatever is under the pointer, the result is a plain colour: a stroke's colour goes into
        // the fill setting too, and a bitmap gives its colour at that point, not a bitmap fill.
        EXPECT_EQ(GetWorkspace().m_fillType, int(CFillStyle::Solid));
        EXPECT_EQ(GetWorkspace().m_fillColor, c.color);
        EXPECT_EQ(ToolType(), ToolPaintBucket);
    }
    // Escape picks nothing and goes back to the tool before.
    UseTool(ToolInkBottle);
    UseTool(ToolEyedropper);
    // The last click was on the yellow bitmap, so an unwanted pick by Escape would replace this
    // red.
    SetFill(CFillStyle::Solid, Red);
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    EXPECT_EQ(GetWorkspace().m_fillColor, Red);
    EXPECT_EQ(ToolType(), ToolTransform) << "an Ink Bottle comes back as the Transform tool";
}

// A 200 x 100 rectangle centred on (200, 150) with the fill type, picked by
// the Fill Transform tool with a click on its centre.
class FillTransform : public PaintTools
{
protected:
    CElementInst* Target(int fillType, double top)
    {
        // The rectangle takes its fill from the workspace, so the type must be set before drawing.
        // The check below is an EXPECT because gtest's ASSERT cannot be used in a function that
        // returns a value.
        SetFill(fillType, Red);
        CElementInst* element = Rectangle(100, top, 300, top + 100);
        UseTool(ToolFillTransform);
        Click(200, top + 50);
        EXPECT_TRUE(m_view->GetPaintTool().GetFillTarget());
        return element;
    }
    static const CFillGeometry& Geometry(const CElementInst* element) { return ShapeOf(element)->m_fillGeometry; }
};

TEST_F(FillTransform, LinearHandlesMoveScaleAndRotateTheGradient)
{
    // The end starts at (100, 0). Moving the centre by (20, 10) takes it along to (120, 10) with
    // scale and direction unchanged. Turned to (60, 60), its distance of 84.85 against 100 gives
    // 8485 and 45 degrees gives 7853. Pulling the start to (-50, 0) mirrors the end to (50, 0),
    // since the centre stays in the middle. A level axis is stored as rotation 3, not 0.
    const struct {
        const char* what;
        double x0, y0, x1, y1; // relative to the rectangle's centre
        double centreX, centreY, endX, endY;
        int scale, rotation;
    } cases[] = {
        {"the centre moved", 0, 0, 20, 10, 20, 10, 120, 10, 10000, 3},
        {"the end pulled out", 100, 0, 150, 0, 0, 0, 150, 0, 15000, 3},
        {"the end turned down", 100, 0, 60, 60, 0, 0, 60, 60, 8485, 7853},
        {"the end straight above", 100, 0, 0, -80, 0, 0, 0, -80, 8000, -15707},
        {"the start pulled left", -100, 0, -50, 0, 0, 0, 50, 0, 5000, 3},
    };
    // Each case draws a new rectangle 110 lower, leaving a gap of 10, so that a press at its
    // centre does not meet the rectangles before it.
    double top = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CElementInst* element = Target(CFillStyle::LinearGradient, top);
        // Counted after Target, so that the step asked for below is the drag's alone.
        const int before = Steps(198);
        const double cy = top + 50;
        DragTo(200 + c.x0, cy + c.y0, 200 + c.x1, cy + c.y1);
        const CFillGeometry& g = Geometry(element);
        EXPECT_NEAR(g.centre.x, c.centreX, 1e-9);
        EXPECT_NEAR(g.centre.y, c.centreY, 1e-9);
        EXPECT_NEAR(g.second.x, c.endX, 1e-9);
        EXPECT_NEAR(g.second.y, c.endY, 1e-9);
        EXPECT_EQ(g.scale, c.scale);
        EXPECT_EQ(g.rotation, c.rotation);
        EXPECT_EQ(Steps(198), before + 1);
        // The handles follow the fill after the repaint.
        const QPoint end = At(200 + c.endX, cy + c.endY);
        // Slot 0 is the end handle, kept in client pixels. One pixel of slack covers the fractions
        // that At cuts off.
        EXPECT_NEAR(m_view->GetPaintTool().GetFillHandles().Slot(0).x, end.x(), 1);
        EXPECT_NEAR(m_view->GetPaintTool().GetFillHandles().Slot(0).y, end.y(), 1);
        top += 110;
        // Without this the old handles would still be there to catch the next case's click.
        m_view->ClearFillTarget();
    }
}

TEST_F(FillTransform, RadialHandlesMoveScaleAndRotateTheGradient)
{
    // A handle's new distance is measured against its own starting one. The right handle moved
    // from (100, 0) to (0, 100) keeps its distance and makes a quarter turn, 15707. The bottom one
    // goes from 50 to 100 away, scale 20000, and from straight below to straight left, again a
    // quarter turn.
    const struct {
        const char* what;
        double x0, y0, x1, y1;
        double centreX, centreY;
        int scale, rotation;
    } cases[] = {
        {"the centre moved", 0, 0, 30, -10, 30, -10, 10000, 0},
        {"the right handle pulled out", 100, 0, 150, 0, 0, 0, 15000, 0},
        {"the right handle turned below the centre", 100, 0, 0, 100, 0, 0, 10000, 15707},
        {"the bottom handle pulled to the left", 0, 50, -100, 0, 0, 0, 20000, 15707},
    };
    double top = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CElementInst* element = Target(CFillStyle::RadialGradient, top);
        const double cy = top + 50;
        DragTo(200 + c.x0, cy + c.y0, 200 + c.x1, cy + c.y1);
        const CFillGeometry& g = Geometry(element);
        EXPECT_NEAR(g.centre.x, c.centreX, 1e-9);
        EXPECT_NEAR(g.centre.y, c.centreY, 1e-9);
        EXPECT_EQ(g.scale, c.scale);
        EXPECT_EQ(g.rotation, c.rotation);
        top += 110;
        m_view->ClearFillTarget();
    }
}

TEST_F(FillTransform, BitmapHandlesMoveScaleAndRotateTheBitmap)
{
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 0));
    auto ownedBitmap = CreateBitmapItemFromImage(picture);
    CBitmapItem* bitmap = ownedBitmap.get();
    m_document->GetMovie()->AddBitmap(std::move(ownedBitmap));
    // Corners of the bitmap's box, in stage units, after each drag. A turn
    // is measured from the corner, so the press lies on its diagonal.
    const struct {
        // The box starts as 150 to 250 by 120 to 180. Pulling the right edge leaves the left one
        // at 150. For the turn, (55, 33) lies just outside the corner (50, 30) on the same
        // diagonal, and (-33, 55) is that point a quarter turn on; corner 0 at (-50, -30) goes to
        // (30, -50), which is stage (230, 100). Moving and stretching get by without the matrix.
        const char* what;
        double x0, y0, x1, y1;
        double corners[4][2];
        bool matrix;
    } cases[] = {
        {"the centre moved", 0, 0, 20, 20, {{170, 140}, {270, 140}, {270, 200}, {170, 200}}, false},
        {"the right edge pulled out", 50, 0, 100, 0, {{150, 120}, {300, 120}, {300, 180}, {150, 180}}, false},
        {"a corner turned a quarter", 55, 33, -33, 55, {{230, 100}, {230, 200}, {170, 200}, {170, 100}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CShapeModel* shape = CreateShapeFromBitmap(bitmap, *m_document->GetMovie());
        CElementInst* element = PlaceShape(*Frame(), shape->m_id);
        element->m_translateX = 200;
        element->m_translateY = 150;
        Rebuild();
        UseTool(ToolFillTransform);
        Click(200, 150);
        ASSERT_TRUE(m_view->GetPaintTool().GetFillTarget());
        DragTo(200 + c.x0, 150 + c.y0, 200 + c.x1, 150 + c.y1);
        EXPECT_EQ(shape->m_bitmapMatrixOn != 0, c.matrix);
        // The box as the stage places it from the fill's centre and matrix.
        const CDisplayItem* item = ItemOf(element);
        ASSERT_TRUE(item);
        for (int i = 0; i < 4; ++i) {
            const CPointD& p = item->GetFirstContour()->m_view.box[i];
            // The reverse of At: client pixels back to stage units. The slack is one pixel and a
            // little for rounding.
            EXPECT_NEAR(p.x - 22 + 100, c.corners[i][0], 1.01) << "corner " << i;
            EXPECT_NEAR(p.y - 22 + 100, c.corners[i][1], 1.01) << "corner " << i;
        }
        // Cleared for the next case: one bitmap shape on the stage at a time.
        m_view->ClearFillTarget();
        Frame()->DeleteElements();
        Rebuild();
    }
}

TEST_F(FillTransform, TheCursorTellsFillsAndHandlesApart)
{
    SetFill(CFillStyle::Solid, Red);
    Rectangle(100, 300, 300, 400);
    // Target leaves the gradient picked with its handles out, which the first row needs: (300,
    // 150) is the end handle, 100 right of the centre.
    CElementInst* gradient = Target(CFillStyle::LinearGradient, 100);
    ASSERT_TRUE(gradient);
    const struct {
        const char* what;
        double x, y;
        int cursor;
    } cases[] = {
        {"the gradient's end handle", 300, 150, CursorFillHandle},
        {"the gradient's fill", 250, 120, CursorFillOver},
        {"a solid fill", 200, 350, CursorFill},
        {"nowhere", 500, 250, CursorFill},
    };
    for (const auto& c : cases) {
        Hover(c.x, c.y);
        EXPECT_EQ(m_view->Gesture().m_cursorId, c.cursor) << c.what;
    }
    // A solid fill leaves no target and shows no handles.
    Click(200, 350);
    EXPECT_FALSE(m_view->GetPaintTool().GetFillTarget());
}

TEST(FillEdits, TheLinearGradientTakesItsRotationFromTheAxis)
{
    // The width passed below is 200, so distances are measured against 100: (30, 40) is 50 away,
    // scale 5000, at 0.9272 radians. The rows with offsets of 0.4 and 0.5 show that such small
    // parts count as zero: (0.4, 50) is taken as straight down, and (0.5, -0.5) as no axis at all,
    // though still accepted. Left and right differ in the sign of the 3.
    const struct {
        const char* what;
        double x, y;
        int scale, rotation;
    } cases[] = {
        {"straight above", 0, -50, 5000, -15707},
        {"straight below", 0.4, 50, 5000, 15707},
        {"straight left", -50, 0.5, 5000, -3},
        {"straight right", 50, 0, 5000, 3},
        {"on the centre", 0.5, -0.5, 0, 0},
        {"a slant", 30, 40, 5000, 9272},
    };
    for (const auto& c : cases) {
        CFillGeometry g;
        ASSERT_TRUE(SetLinearGradient(g, 200, CPointD(c.x, c.y), nullptr)) << c.what;
        EXPECT_EQ(g.scale, c.scale) << c.what;
        EXPECT_EQ(g.rotation, c.rotation) << c.what;
    }
}

TEST(FillEdits, BoxesWithoutExtentChangeNothing)
{
    // A reference box without width would scale a linear gradient without
    // bound: the geometry stays as it was.
    for (double width : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN(), 1e-300}) {
        CFillGeometry g;
        // A mark unlike the defaults and the new end point, to show that a refused call writes
        // nothing. Of the widths, the NaN fails every ordered comparison, and 1e-300 is positive
        // yet would give a scale far beyond an int.
        g.second = CPointD(5, 6);
        EXPECT_FALSE(SetLinearGradient(g, width, CPointD(40, 30), nullptr)) << width;
        EXPECT_EQ(g.second.x, 5);
        EXPECT_EQ(g.scale, CFillGeometry::Unscaled);
        EXPECT_EQ(g.rotation, 0);
    }
    // A radial box without width gives no scale for its side handles, one
    // without height none for its top and bottom handles.
    CFillGeometry flat;
    // Four corners on one vertical line: no width, and a half height of 20.
    const double xs[4] = {0, 0, 0, 0}, ys[4] = {-20, -20, 20, 20};
    std::copy(xs, xs + 4, flat.boxX);
    std::copy(ys, ys + 4, flat.boxY);
    // The sevens stand for untouched outputs; a refused drag must leave the caller's values alone.
    // They are checked before the accepted call overwrites them.
    double scale = 7, angle = 7;
    EXPECT_FALSE(RadialHandleDrag(flat, 3, 40, 0, &scale, &angle));
    EXPECT_FALSE(RadialHandleDrag(flat, 1, -40, 5, &scale, &angle));
    EXPECT_EQ(scale, 7);
    // Handle 4 starts 20 below the centre and is pulled to 40 below, so the scale is 40 / 20 = 2
    // with no turn.
    EXPECT_TRUE(RadialHandleDrag(flat, 4, 0, 40, &scale, &angle));
    EXPECT_DOUBLE_EQ(scale, 2.0);
    EXPECT_DOUBLE_EQ(angle, 0.0);
    // What is not a number never reaches the stored integers.
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e12}) {
        // Converting an infinity or a NaN to an int is undefined in C++, and 1e12 in
        // ten-thousandths does not fit in one. Scale and angle are tried separately, each beside a
        // harmless partner.
        EXPECT_FALSE(SetRadialScaleRotation(flat, bad, 0)) << bad;
        EXPECT_FALSE(SetRadialScaleRotation(flat, 1, bad)) << bad;
    }
    EXPECT_EQ(flat.scale, CFillGeometry::Unscaled);
    EXPECT_EQ(flat.rotation, 0);
}

TEST_F(FillTransform, ARadialDragOnABoxWithoutWidthKeepsTheGradient)
{
    CElementInst* element = Target(CFillStyle::RadialGradient, 100);
    CFillGeometry& g = ShapeOf(element)->m_fillGeometry;
    // Flattens the four corners onto one x and keeps their heights, a box that the side handles
    // cannot be measured against.
    std::fill(g.boxX, g.boxX + 4, 0.0);
    Rebuild();
    // The drag starts 100 right of the centre, where the side handle stood before the box lost its
    // width.
    DragTo(300, 150, 380, 150);
    EXPECT_EQ(g.scale, CFillGeometry::Unscaled);
    EXPECT_EQ(g.rotation, 0);
}

} // namespace
