// The stage's mouse and keys on a real view over a real movie: each drawing
// tool's gesture and the element it leaves, Escape, the star's clicks, the
// Shift constraints, the pen's buffer, and the presses that draw nothing.

#include "editing/EditingFixture.h"

#include "editing/CommandLayer.h"
#include "editing/FrameCommands.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/PackedEdges.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "stage/DrawView.h"
#include "stage/StageInput.h"
#include "stage/tools/DrawingCommit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Plays mouse, key and wheel events into a CDrawView over a test movie and checks what they leave
// behind: elements, history steps, selection, tool, gesture state and pixels. StageInput holds the
// view; its helpers turn stage units into client pixels through m_zoom, send Qt events straight to
// the view, and read results back from frame 1 of the current layer and from the journal. A
// finished drawing hands the stage back to the Transform tool unless the lock is on, so tools are
// picked again between gestures. The two parameterised suites at the end change the movie in the
// middle of a mouse sequence and rely partly on the sanitizers for their verdict.
struct Box
{
    // Held in order, left below right and top below bottom, whichever way the gesture ran: a drag
    // from (220, 230) to (120, 160) is expected as {120, 160, 220, 230}.
    double left, top, right, bottom;
};

// Client (22, 22) is stage (100, 100); a client pixel is 1 / zoom units.
class StageInput : public EditingFixture
{
protected:
    // The base fixture comes first, as the document and the timeline and layer views it provides
    // are used below. The view must exist and be exposed before it is made current, zoomed and
    // redrawn.
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_view = std::make_unique<CDrawView>();
        m_view->resize(640, 480);
        m_view->show();
        // Showing a window is asynchronous in Qt; without the wait the first events and redraws
        // could come before the window is up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        SetCurrentViews(m_view.get(), &m_timeline, &m_layers);
        // The lock is the workspace's, which outlives a test: each starts
        // with it off.
        SetKeepToolMode(false);
        // Runs after the view is created, since SetZoom redraws it, and resets m_zoom together
        // with the viewport so that Client agrees with what the view shows.
        SetZoom(1.0);
        m_view->setFocus();
        m_view->activateWindow();
    }
    void TearDown() override
    {
        // The current views are raw pointers, so they are cleared while m_view still exists; the
        // other way round they would point at a destroyed view until the next SetUp.
        SetCurrentViews(nullptr, nullptr, nullptr);
        m_view.reset();
        EditingFixture::TearDown();
    }

    // Sets the helper's zoom and the view's in one step. Client computes from m_zoom, so a zoom
    // changed by other means, such as a click with the zoom tool, leaves Client at the old scale
    // until this is called again.
    void SetZoom(double zoom)
    {
        m_zoom = zoom;
        // The 100, 100 and 22 are the same numbers that Client uses; change them in both places or
        // the gestures miss their targets.
        SetCurrentViewport(0, 0, 100, 100, zoom, 22);
        m_view->Redraw();
    }
    QPoint Client(double sx, double sy) const
    {
        // At zoom 2 stage 150 becomes (150 - 100) * 2 + 22 = 122. The cast drops the fraction, so
        // a gesture can land up to a pixel off the stage point asked for, which is why the tests
        // compare with a tolerance. Stage points below 100 may give negative pixels, and those are
        // sent all the same.
        return QPoint(int((sx - 100) * m_zoom) + 22, int((sy - 100) * m_zoom) + 22);
    }

    // Events go through sendEvent, so the view has handled one before the call returns and a test
    // can check the outcome on the next line.
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // In Qt, buttons() holds what is down after the event, so a release reports none. Moves
        // pass NoButton and so report none either, even within a drag: the gestures here depend on
        // the view remembering its own press.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, p, m_view->mapToGlobal(p), button, buttons, mods);
        QApplication::sendEvent(m_view.get(), &event);
    }
    void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, mods);
    }
    // Takes no modifiers: a Shift drag ends with a release that reports Shift up, and the
    // constrained shape has to survive that.
    void Release(QPoint p) { Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton); }
    void Move(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseMove, p, Qt::NoButton, mods);
    }
    // A press, moves in steps to the end, a release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Press(from, mods);
        // Step i lies i / 8 of the way, rounded to whole pixels, and the eighth lands exactly on
        // the end. From (300, 300) to (260, 280) the first step is (295, 297).
        for (int i = 1; i <= 8; ++i)
            Move(from + (to - from) * i / 8, mods);
        Release(to);
    }
    void Click(QPoint p)
    {
        Press(p);
        Release(p);
    }
    // The sequence Qt delivers for a double click: a full press and release, then
    // MouseButtonDblClick in place of a second press, then a release. The first press therefore
    // acts on the tool as a normal click before the double click arrives.
    void DoubleClick(QPoint p)
    {
        Press(p);
        Release(p);
        Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        Release(p);
    }
    // Sent to the view itself, so it arrives there whichever widget has the focus.
    void Key(char key) { QTest::keyClick(m_view.get(), key); }
    // Presses a tool key and checks that the tool settings follow. A failed ASSERT in here returns
    // from PickTool alone; the calling test goes on with whatever tool is current.
    void PickTool(char key)
    {
        Key(key);
        // The entry is used without a null check, so the key must be one that the tool key table
        // holds.
        const ToolKey* entry = FindToolKey(key);
        int type = 0, subKind = 0, p = 0;
        ASSERT_TRUE(ToolForButton(entry->button, &type, &subKind)) << key;
        // Keys that share a button are told apart by shapeKind, counted from 1: kind 1 gives
        // RectangleToolSubKind itself, kind 2 the one after it. For kind 0 the button's own
        // sub-kind stands.
        if (entry->shapeKind != 0)
            subKind = RectangleToolSubKind - 1 + entry->shapeKind;
        int currentType = 0, currentSubKind = 0;
        // The three p arguments take settings that don't matter here; they share one variable
        // because its value is not read.
        GetToolSettings(&currentType, &currentSubKind, &p, &p, &p);
        ASSERT_EQ(currentType, type) << key;
        ASSERT_EQ(currentSubKind, subKind) << key;
    }

    // Frame 1 of the current layer, wherever the playhead is. Tests that move to another frame
    // still see the first keyframe through Elements(), and a change of current layer changes what
    // it lists.
    CFrameModel* Frame() const { return GetCurrentTimeline()->GetCurrentLayer()->GetFrame(1); }
    std::vector<CElementInst*> Elements() const
    {
        std::vector<CElementInst*> all;
        // Keeps the list's own order, in which a new drawing comes first: front() is the latest
        // element and back() the earliest.
        for (CElementInst* e = Frame()->GetElements().GetHead(); e; e = e->GetNext())
            all.push_back(e);
        return all;
    }
    // Counts the journal entries that a finished drawing leaves. Moves and reshapes are journalled
    // under other numbers, so they don't add to it; clearing m_journal sets the count back to 0.
    int DrawSteps() const { return int(std::count(m_journal.begin(), m_journal.end(), "AddHistory192")); }
    static const CShapeModel* ShapeOf(const CElementInst* element)
    {
        // Looks no further than the element's first ref, which is enough for drawings made of a
        // single shape.
        return element ? FindShape(element->GetFirstRef()->m_id) : nullptr;
    }
    // The element's box in stage units.
    static Box BoxOf(const CElementInst* element)
    {
        // The element must have a shape behind it, as the pointer is used unchecked; tests first
        // assert that the element was drawn.
        const CShapeModel* shape = ShapeOf(element);
        // The shape's extent gives the size and the element's translation the centre. A shape 100
        // wide on an element at x 170 spans 120 to 220.
        const double w = shape->m_right - shape->m_left, h = shape->m_bottom - shape->m_top;
        return {element->m_translateX - w / 2, element->m_translateY - h / 2, element->m_translateX + w / 2,
                element->m_translateY + h / 2};
    }
    int ToolType() const
    {
        int type = 0, subKind = 0, p = 0;
        GetToolSettings(&type, &subKind, &p, &p, &p);
        return type;
    }

    // Owned by the fixture and made anew for each test; it must stop being the current view before
    // it is reset.
    std::unique_ptr<CDrawView> m_view;
    double m_zoom = 1.0;
};

TEST_F(StageInput, TheToolKeysSelectTheirToolsOnTheStage)
{
    // Every entry goes through PickTool's own checks, so a key added to the table is covered
    // without a change here.
    for (const ToolKey& entry : kToolKeys) {
        // The Eyedropper picks and returns at once; the lock is no tool.
        if (entry.key != 'B' && entry.button != LockToolButton)
            PickTool(entry.key);
    }
    EXPECT_FALSE(m_view->IsToolKept());
    Key('E');
    EXPECT_TRUE(m_view->IsToolKept());
    Key('E');
    EXPECT_FALSE(m_view->IsToolKept());
}

TEST_F(StageInput, TheLockKeyTurnsOverTheLockTheWorkspaceHolds)
{
    // The lock was set while another stage was current: this one still holds
    // the old flag, and the key releases the lock rather than setting it.
    SetKeepToolMode(true);
    // Makes the two flags disagree: the workspace says locked, the view says not. A toggle working
    // from the view's flag would set the lock again; the expectations below hold only if it works
    // from the workspace's.
    m_view->SetToolKept(false);
    Key('E');
    EXPECT_FALSE(GetWorkspace().m_toolSettings.m_keepTool);
    EXPECT_FALSE(m_document->GetMovie()->m_toolSettings.m_keepTool);
    EXPECT_FALSE(m_view->IsToolKept());
    Key('E');
    EXPECT_TRUE(GetWorkspace().m_toolSettings.m_keepTool);
    EXPECT_TRUE(m_view->IsToolKept());
}

TEST_F(StageInput, EachDrawingToolLeavesItsElementWhereItWasDrawn)
{
    // Stage-unit gestures; each tool draws one element with one undo step
    // and hands the stage back to the Transform tool.
    const struct {
        const char* what;
        char key;
        double x0, y0, x1, y1;
        Box box;
        // Edges of the shape's first part, which tells the tools apart where the boxes could not:
        // a rectangle and an oval can fill the same box, but have 4 and 8 edges.
        int edges;
    } cases[] = {
        {"line", 'N', 120, 130, 220, 180, {120, 130, 220, 180}, 1},
        {"rectangle dragged up and left", 'R', 220, 230, 120, 160, {120, 160, 220, 230}, 4},
        {"oval", 'O', 130, 140, 190, 200, {130, 140, 190, 200}, 8},
        {"rounded rectangle", 'D', 120, 120, 220, 200, {120, 120, 220, 200}, 12},
        {"pencil along a straight run", 'Y', 120, 150, 260, 150, {120, 150, 260, 150}, 1},
    };
    // All ten drawings go into the same movie, so the checks compare with the counts taken just
    // before each drag and not with fixed numbers.
    for (double zoom : {1.0, 2.0}) {
        SetZoom(zoom);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at zoom " << zoom);
            // Picked anew on each pass, because the drawing before it switched to the Transform
            // tool.
            PickTool(c.key);
            const size_t before = Elements().size();
            const int steps = DrawSteps();
            Drag(Client(c.x0, c.y0), Client(c.x1, c.y1));
            ASSERT_EQ(Elements().size(), before + 1);
            const CElementInst* element = Elements().front();
            const CShapeModel* shape = ShapeOf(element);
            ASSERT_TRUE(shape);
            const Box b = BoxOf(element);
            // One client pixel in stage units, 1 at zoom 1 and 0.5 at zoom 2, as the mouse can't
            // point more finely than that.
            const double tolerance = 1.0 / zoom;
            EXPECT_NEAR(b.left, c.box.left, tolerance);
            EXPECT_NEAR(b.top, c.box.top, tolerance);
            EXPECT_NEAR(b.right, c.box.right, tolerance);
            EXPECT_NEAR(b.bottom, c.box.bottom, tolerance);
            EXPECT_EQ(shape->GetParts().GetHead()->GetEdges().GetCount(), c.edges);
            EXPECT_EQ(DrawSteps(), steps + 1);
            EXPECT_EQ(ToolType(), ToolTransform);
            const CSelEntry* selected = GetSelectionList();
            ASSERT_TRUE(selected);
            EXPECT_EQ(selected->m_elementId, element->m_elementId) << "the new element is selected";
        }
    }
}

TEST_F(StageInput, ADrawingIsOneStepThatUndoRemovesAndAClickDrawsNoStep)
{
    // After the reset the history holds one entry, the state itself. A recorded drawing makes it
    // two, so a size of 1 after the click means that nothing was recorded.
    m_document->ResetHistory();
    m_document->SetModifiedFlag(false);
    PickTool('R');
    Click(Client(150, 150));
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(m_document->GetHistory().size(), 1u) << "a click without a move draws nothing";
    EXPECT_FALSE(m_document->IsModified());

    // The tool is picked again so that this drag doesn't depend on which tool the empty click left
    // current.
    PickTool('R');
    Drag(Client(150, 150), Client(200, 220));
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(DrawSteps(), 1);
    EXPECT_EQ(m_document->GetHistory().size(), 2u);
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_TRUE(Elements().empty());
    RedoAndRefresh(m_document.get(), 1);
    EXPECT_EQ(Elements().size(), 1u);
}

TEST_F(StageInput, APolygonIsCentredOnThePressPoint)
{
    SetZoom(2.0);
    PickTool('L');
    // Press at x 200, release at x 240: the radius is 40, so the hexagon spans 160 to 240. A box
    // stretched between press and release would start at 200 instead.
    Drag(Client(200, 200), Client(240, 200));
    ASSERT_EQ(Elements().size(), 1u);
    const Box b = BoxOf(Elements().front());
    EXPECT_NEAR(b.right, 240, 0.5) << "the first vertex is the release point";
    EXPECT_NEAR(b.left, 160, 0.5) << "a hexagon reaches as far the other way";
    EXPECT_EQ(ShapeOf(Elements().front())->GetParts().GetHead()->GetEdges().GetCount(), 6);
}

TEST_F(StageInput, AStarNeedsASecondClickAtAnotherRadius)
{
    // The star is centred on the press at (250, 250). The first drag gives radius 40; a point at
    // (250, 210) is 40 away again, one at (250, 230) is 20 away and completes the two radii.
    PickTool('S');
    // The first drag fixes one radius; the drag goes on.
    Drag(Client(250, 250), Client(290, 250));
    EXPECT_TRUE(Elements().empty());
    EXPECT_TRUE(m_view->Gesture().m_dragging);
    EXPECT_EQ(DrawSteps(), 0) << "an unfinished star records nothing";
    // A click at the same distance does not finish it.
    Move(Client(250, 210));
    Click(Client(250, 210));
    EXPECT_TRUE(Elements().empty());
    EXPECT_TRUE(m_view->Gesture().m_dragging);
    // A click at another distance does.
    Move(Client(250, 230));
    Click(Client(250, 230));
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_FALSE(m_view->Gesture().m_dragging);
    // Five points, with an outer and an inner vertex for each, give 10 edges.
    EXPECT_EQ(ShapeOf(Elements().front())->GetParts().GetHead()->GetEdges().GetCount(), 10);
    const Box b = BoxOf(Elements().front());
    // The farther click is outer point 0, straight right of the centre;
    // the two points at 144 degrees reach left to 40 cos 36 degrees.
    EXPECT_NEAR(b.right, 290, 0.5);
    EXPECT_NEAR(b.left, 250 - 32.36, 0.5);
    EXPECT_EQ(DrawSteps(), 1);
}

TEST_F(StageInput, APenPathGoesOnUntilADoubleClick)
{
    PickTool('P');
    Click(Client(150, 150));
    Move(Client(250, 150));
    Click(Client(250, 150));
    // The two clicks have placed one segment, yet neither an element nor a history step exists:
    // the path stays in the tool until it is ended.
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(DrawSteps(), 0);
    Move(Client(250, 250));
    // The press that opens the double click places the third corner at (250, 250) and the double
    // click itself ends the path, so the box reaches 250 both ways and there is a single step.
    DoubleClick(Client(250, 250));
    ASSERT_EQ(Elements().size(), 1u);
    const Box b = BoxOf(Elements().front());
    EXPECT_NEAR(b.left, 150, 1);
    EXPECT_NEAR(b.top, 150, 1);
    EXPECT_NEAR(b.right, 250, 1);
    EXPECT_NEAR(b.bottom, 250, 1);
    EXPECT_EQ(DrawSteps(), 1);
    EXPECT_EQ(ToolType(), ToolTransform);
}

TEST_F(StageInput, ARightClickEndsAPenPathAndDropsTheUnfinishedCurve)
{
    PickTool('P');
    Click(Client(150, 150));
    Move(Client(250, 150));
    Click(Client(250, 150));
    // A press pulled into a curve handle, ended by the right button.
    Press(Client(250, 250));
    Move(Client(280, 290));
    // The left button has not been released at this point, so the curve to (250, 250) is still
    // being shaped and is not yet part of the path.
    Mouse(QEvent::MouseButtonPress, Client(280, 290), Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, Client(280, 290), Qt::RightButton);
    ASSERT_EQ(Elements().size(), 1u);
    const Box b = BoxOf(Elements().front());
    // The dropped curve would have pulled the bottom down to 250 or so; the segment that stays
    // runs level at 150.
    EXPECT_NEAR(b.bottom, 150, 1) << "only the finished straight segment is left";
    EXPECT_EQ(DrawSteps(), 1);
}

TEST_F(StageInput, EscapeDropsAShapeButKeepsAPenPathWithItsUndoStep)
{
    PickTool('R');
    Press(Client(150, 150));
    Move(Client(200, 220));
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    // The button comes up after Escape has ended the gesture; this late release must not draw the
    // rectangle after all.
    Release(Client(200, 220));
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(DrawSteps(), 0);
    EXPECT_FALSE(m_view->Gesture().m_dragging);

    // Cleared so that the modified flag checked below can come only from the pen path.
    m_document->SetModifiedFlag(false);
    PickTool('P');
    Click(Client(150, 150));
    Move(Client(250, 150));
    Click(Client(250, 150));
    // A rubber line to (250, 200) is pending when Escape comes; the segment from (150, 150) to
    // (250, 150) is already placed and is what gets built.
    Move(Client(250, 200));
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    ASSERT_EQ(Elements().size(), 1u) << "the path so far is built";
    EXPECT_EQ(DrawSteps(), 1) << "and undoable";
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_FALSE(m_view->Gesture().m_dragging);
    EXPECT_EQ(ToolType(), ToolDrawing) << "Escape keeps the pen";
}

TEST_F(StageInput, ShiftConstrainsLinesRectanglesAndOvals)
{
    SetZoom(2.0);
    const struct {
        const char* what;
        char key;
        double x1, y1;
        // Drags start at (150, 150). A line to (250, 95) goes 100 across and 55 up, about 29
        // degrees, so it turns to 45 and keeps the longer extent, ending at (250, 50). A rectangle
        // to (120, 80) is 30 by 70 and takes the longer side, 70, towards the mouse, which gives
        // 80 to 150 both ways.
        Box box;
    } cases[] = {
        {"a line at 10 degrees ends horizontal", 'N', 250, 133, {150, 150, 250, 150}},
        {"a line at 30 degrees ends on the diagonal", 'N', 250, 95, {150, 50, 250, 150}},
        {"a rectangle up and left becomes a square", 'R', 120, 80, {80, 80, 150, 150}},
        {"an oval becomes a circle", 'O', 200, 170, {150, 150, 200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PickTool(c.key);
        Drag(Client(150, 150), Client(c.x1, c.y1), Qt::ShiftModifier);
        ASSERT_FALSE(Elements().empty());
        const Box b = BoxOf(Elements().front());
        EXPECT_NEAR(b.left, c.box.left, 0.5);
        EXPECT_NEAR(b.top, c.box.top, 0.5);
        EXPECT_NEAR(b.right, c.box.right, 0.5);
        EXPECT_NEAR(b.bottom, c.box.bottom, 0.5);
    }
    // Shift released before the end: the plain rectangle.
    PickTool('R');
    Press(Client(150, 150));
    Move(Client(200, 170), Qt::ShiftModifier);
    // The same point again without Shift: the constraint follows the modifier of the latest move
    // and isn't fixed when the gesture begins. The height is then 20, where the square would have
    // 50.
    Move(Client(200, 170));
    Release(Client(200, 170));
    const Box b = BoxOf(Elements().front());
    EXPECT_NEAR(b.bottom - b.top, 20, 0.5);
}

TEST_F(StageInput, APenPressThatCannotFitIsIgnored)
{
    PickTool('P');
    Click(Client(150, 150));
    // The buffer filled up to where a new segment no longer fits.
    CPenPointBuffer& points = m_view->GetDrawingTool().GetPenPoints();
    // Two free slots remain, too few for a new segment. The count comes from the capacity, so the
    // test still fills the buffer if its size changes.
    const int full = points.GetCapacity() - 2;
    // Starts at 1 because the click above placed point 0. The remainders of 7 and 5 make
    // neighbouring points differ, so the path has no segments of zero length.
    for (int i = 1; i < full; ++i) {
        ASSERT_TRUE(points.SetPoint(i, 150 + i % 7, 150 + i % 5));
        ASSERT_TRUE(points.SetFlag(i, CPenPointBuffer::StraightFlag));
    }
    points.SetCount(full);
    Move(Client(300, 300));
    Press(Client(300, 300));
    Move(Client(320, 330));
    Release(Client(320, 330));
    // The move and release after the refused press must not add a point either, so the count is
    // checked after the whole gesture.
    EXPECT_EQ(points.GetCount(), full) << "the press took no point";
    DoubleClick(Client(320, 330));
    EXPECT_EQ(Elements().size(), 1u) << "the path up to the full buffer is built";
}

TEST_F(StageInput, AWheelScrollDuringAPenPathDrawsThePathAgain)
{
    QApplication::setWheelScrollLines(1);
    // One notch of the wheel towards the user: Qt gives angles in eighths of a degree, and 120 is
    // 15 degrees. With one scroll line set above, the notch scrolls by the least amount.
    const auto wheel = [this] {
        const QPointF at(300, 200);
        QWheelEvent event(at, m_view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view.get(), &event);
    };
    // The pixel on a line against the one four pixels beside it.
    const auto drawn = [this](QPoint on, QPoint beside) {
        // The neighbour is taken across the line, below a level line or to the right of an upright
        // one, so it lies off the line and a drawn line shows as a difference in colour.
        const QImage& surface = m_view->GetSurface();
        return surface.pixel(on) != surface.pixel(on + beside);
    };
    PickTool('P');
    // These are client pixels, not passed through Client, because the checks read the surface at
    // the same coordinates.
    const QPoint a(150, 150), b(300, 150), c(300, 300);
    Click(a);
    Move(b);
    Click(b);
    Move(c);
    // Midpoints: (225, 150) on the placed segment from a to b, and (300, 225) on the rubber line
    // from b to c, both well away from the corners.
    const QPoint placed((a.x() + b.x()) / 2, a.y()), rubber(b.x(), (b.y() + c.y()) / 2);
    ASSERT_TRUE(drawn(placed, {0, 4}));
    ASSERT_TRUE(drawn(rubber, {4, 0}));
    wheel();
    EXPECT_TRUE(drawn(placed, {0, 4})) << "the placed segment is drawn again";
    EXPECT_TRUE(drawn(rubber, {4, 0})) << "and the rubber line";
    Move(QPoint(400, 300));
    // The new rubber line runs from (300, 150) to (400, 300) and passes x 350 at height 225, so
    // the pixel at (300, 225) is bare if the old line was erased.
    EXPECT_FALSE(drawn(rubber, {4, 0})) << "the next move erases the rubber line it drew";
    EXPECT_TRUE(drawn(placed, {0, 4}));
    DoubleClick(QPoint(400, 300));
    ASSERT_EQ(Elements().size(), 1u);
    // With the path finished a scroll draws none of it over the stage.
    PickTool('P');
    wheel();
    const QImage scrolled = m_view->GetSurface().copy();
    // A full redraw is the reference: path remains painted by the scroll would make the two
    // surfaces differ.
    m_view->Redraw();
    EXPECT_TRUE(m_view->GetSurface() == scrolled);
}

TEST_F(StageInput, APressWithoutAFrameOrOnALockedLayerDrawsNothing)
{
    // Collects the message boxes raised during the test, so that none has to be answered and their
    // texts and types can be checked.
    CMessageBoxCapture boxes;
    PickTool('R');
    CTimelineModel* timeline = GetCurrentTimeline();
    // The playhead is put past the frames of a layer that has frame 1 and no frame 5.
    timeline->SetCurrentFrame(5);
    Drag(Client(150, 150), Client(200, 200));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0],
              CString("There is no current frame to draw into. Please insert a frame or some frames first."));
    // The mask 0xF0 keeps the icon bits of a message box type and leaves the buttons out of the
    // comparison.
    EXPECT_EQ(boxes.Requests()[0].type & 0xF0, MB_ICONSTOP);
    EXPECT_FALSE(m_view->Gesture().m_dragging);
    // Back to a frame that exists; otherwise the passes below would be refused for the missing
    // frame and say nothing about the layer.
    timeline->SetCurrentFrame(1);
    EXPECT_TRUE(Elements().empty());

    for (const bool hide : {true, false}) {
        CLayerModel* layer = timeline->GetCurrentLayer();
        if (hide)
            timeline->SetLayerVisible(layer, false);
        else
            timeline->SetLayerEditable(layer, false);
        PickTool('R');
        Drag(Client(150, 150), Client(200, 200));
        EXPECT_TRUE(Elements().empty()) << (hide ? "hidden" : "locked");
        EXPECT_FALSE(m_view->Gesture().m_dragging);
        // Both flags are restored, whichever was changed, so that the second pass tests the locked
        // layer and not a hidden one.
        timeline->SetLayerVisible(layer, true);
        timeline->SetLayerEditable(layer, true);
    }
    EXPECT_EQ(boxes.Texts().size(), 1u) << "the layer refuses silently";
    EXPECT_EQ(DrawSteps(), 0);
}

TEST_F(StageInput, TheKeptToolStaysAndSelectAllTakesEveryDrawing)
{
    // With the lock on, a single PickTool serves both drags.
    Key('E');
    PickTool('O');
    Drag(Client(150, 150), Client(200, 200));
    Drag(Client(250, 150), Client(300, 200));
    EXPECT_EQ(ToolType(), ToolDrawing);
    ASSERT_EQ(Elements().size(), 2u);
    const int steps = int(m_journal.size());
    QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
    int selected = 0;
    for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext())
        ++selected;
    EXPECT_EQ(selected, 2);
    // Looks just at the entries added since the drawings. rfind with position 0 returns 0 exactly
    // when the text begins with AddHistory, so a history step of whatever number fails the test.
    for (size_t i = steps; i < m_journal.size(); ++i)
        EXPECT_NE(m_journal[i].rfind("AddHistory", 0), 0u) << "Select All records no step";
}

TEST_F(StageInput, ARightClickTakesTheTransformToolAndSelectsTheElementUnderIt)
{
    Key('E');
    PickTool('R');
    Drag(Client(150, 150), Client(200, 200));
    Drag(Client(250, 150), Client(300, 200));
    ASSERT_EQ(Elements().size(), 2u);
    // The display items are rebuilt so that the right click finds the two rectangles as they now
    // stand.
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();
    // The rectangle drawn first is last in the list. Point (175, 175) is its centre, and the
    // second rectangle, from x 250 on, doesn't reach it.
    const CElementInst* first = Elements().back();
    Mouse(QEvent::MouseButtonPress, Client(175, 175), Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, Client(175, 175), Qt::RightButton);
    EXPECT_EQ(ToolType(), ToolTransform) << "not held by the keep-tool lock";
    const CSelEntry* selected = GetSelectionList();
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->m_elementId, first->m_elementId);
    EXPECT_FALSE(selected->GetNext()) << "the hit element alone";
    // A miss keeps the selection.
    Mouse(QEvent::MouseButtonPress, Client(400, 400), Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, Client(400, 400), Qt::RightButton);
    ASSERT_TRUE(GetSelectionList());
    EXPECT_EQ(GetSelectionList()->m_elementId, first->m_elementId);
}

// The drawing area of a surface picture: the rulers beside it show the
// mouse marks, which move with the mouse.
QImage DrawingArea(const CDrawView& view)
{
    const QImage& surface = view.GetSurface();
    const int r = view.GetRulerWidth();
    // QImage::copy takes a width and a height, not a far corner: the width loses the ruler on the
    // left and the scroll bar on the right, the height the ruler above and the bar below.
    return surface.copy(r, r, surface.width() - r - ScrollBarThickness, surface.height() - r - ScrollBarThickness);
}

TEST_F(StageInput, DragFeedbackIsDrawnOnTheSurfaceAndErasedExactly)
{
    PickTool('R');
    m_view->Redraw();
    // Two pictures are kept: the whole surface for single pixels in client coordinates, and the
    // drawing area for the exact comparison at the end, which the mouse marks in the rulers would
    // spoil.
    const QImage before = m_view->GetSurface().copy();
    const QImage beforeArea = DrawingArea(*m_view);
    Press(Client(150, 150));
    Move(Client(200, 180));
    Move(Client(220, 190));
    const QImage during = m_view->GetSurface().copy();
    // The box reaches one pixel past the current point, as its outline is
    // drawn around the pixels it spans.
    const QPoint right = Client(220, 170) + QPoint(1, 0), earlier = Client(200, 170) + QPoint(1, 0);
    EXPECT_NE(during.pixel(right), before.pixel(right)) << "the right side of the box";
    EXPECT_EQ(during.pixel(earlier), before.pixel(earlier)) << "the earlier box is gone";
    QTest::keyClick(m_view.get(), Qt::Key_Escape);
    EXPECT_TRUE(DrawingArea(*m_view) == beforeArea) << "nothing of the feedback is left";
}

TEST_F(StageInput, ATextBoxIsAtLeastTwentyPixelsAndLeavesNoOutline)
{
    PickTool('T');
    m_view->Redraw();
    const QImage before = DrawingArea(*m_view);
    const QPoint press = Client(150, 150);
    Press(press);
    // 5 pixels wide is under the minimum of 20 and gets widened; 40 high is over it and stays as
    // drawn.
    Move(press + QPoint(5, 40));
    EXPECT_FALSE(DrawingArea(*m_view) == before) << "the outline shows";
    Release(press + QPoint(5, 40));
    EXPECT_EQ(m_view->Gesture().m_dragX, press.x() + 20) << "5 pixels wide opens 20";
    EXPECT_EQ(m_view->Gesture().m_dragY, press.y() + 40);
    EXPECT_FALSE(m_view->Gesture().m_dragging);
    // The open text's box shows where the outline was; around it the stage
    // is as it was, and inside it no dot of the outline is left.
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    const QImage shown = DrawingArea(*m_view);
    const int r = m_view->GetRulerWidth();
    // The editor's box is in view coordinates, while the picture begins at the ruler's inner
    // corner, hence the shift by the ruler width.
    const QRect box = m_view->GetTextEditor()->ScreenBox().boundingRect().translated(-r, -r);
    // Four pixels of margin leave room for the border the open editor draws around its box.
    const QRect around = box.adjusted(-4, -4, 4, 4);
    bool asBefore = true;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!around.contains(x, y) && shown.pixel(x, y) != before.pixel(x, y))
                asBefore = false;
    EXPECT_TRUE(asBefore) << "the outline is gone";
    // The colour in the middle of the box serves as the reference for its empty ground.
    const QColor inside = shown.pixelColor(box.center());
    // Walks down the column 5 pixels right of the press, where the right side of the outline stood
    // during the drag. The top and bottom rows are left out because the editor's own border lies
    // there.
    for (int y = box.top() + 2; y < box.bottom() - 1; ++y)
        EXPECT_EQ(shown.pixelColor(press.x() + 5 - r, y), inside) << "no dot of the outline at " << y;
    EXPECT_TRUE(Elements().empty());
    EXPECT_EQ(DrawSteps(), 0) << "the text records its own step when it is committed";
}

TEST_F(StageInput, ShiftHoldsAPencilRunStraight)
{
    PickTool('Y');
    Press(Client(150, 150));
    // Five level moves with no modifier give the run a direction before Shift takes hold of it.
    for (int x = 160; x <= 200; x += 10)
        Move(Client(x, 150));
    // Held: the run stays on the line however the mouse strays.
    Move(Client(220, 151), Qt::ShiftModifier);
    Move(Client(260, 170), Qt::ShiftModifier);
    // The release is 20 units below the line and reports no Shift. The run still ends at x 260 and
    // stays at height 150.
    Release(Client(260, 170));
    ASSERT_EQ(Elements().size(), 1u);
    const Box b = BoxOf(Elements().front());
    EXPECT_NEAR(b.right, 260, 0.5);
    EXPECT_NEAR(b.bottom, 150, 0.5);
}

TEST_F(StageInput, AGuidedElementIsGrabbedInStageUnitsAtAnyZoom)
{
    SetZoom(2.0);
    PickTool('R');
    Drag(Client(200, 200), Client(260, 240));
    ASSERT_EQ(Elements().size(), 1u);
    const CElementInst* element = Elements().front();
    // The layer becomes Guided but names no guide layer, so the drag takes the guided path and has
    // nothing to snap to.
    GetCurrentTimeline()->GetCurrentLayer()->m_type = CLayerModel::Guided;
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();
    PickTool('V');
    // Grabbed 10 units right of and 5 below the element's centre.
    const double cx = element->m_translateX + element->m_transformPointX;
    const double cy = element->m_translateY + element->m_transformPointY;
    Press(Client(cx + 10, cy + 5));
    ASSERT_EQ(m_view->Gesture().m_dragState, DragGrab);
    // The first move starts the move from the press, where it was grabbed.
    Move(Client(cx + 12, cy + 5));
    EXPECT_EQ(m_view->Gesture().m_dragState, DragMoving);
    // The offset is 10 and not 12, since it is measured at the press and not at the first move. At
    // zoom 2 the press is 20 pixels from the centre, so an offset kept in pixels would fail here.
    EXPECT_NEAR(m_view->GetSelectionTool().GetGrabOffsetX(), 10, 0.5);
    EXPECT_NEAR(m_view->GetSelectionTool().GetGrabOffsetY(), 5, 0.5);
    Move(Client(cx + 20, cy + 5));
    Release(Client(cx + 20, cy + 5));
    EXPECT_FALSE(element->IsGuideAttached()) << "no guide point to attach to";
}

TEST_F(StageInput, EditsOnAnInBetweenFrameMakeItAKeyframe)
{
    CLayerModel* layer = GetCurrentTimeline()->GetCurrentLayer();
    PickTool('R');
    Drag(Client(150, 150), Client(200, 200));
    ASSERT_EQ(Elements().size(), 1u);
    const double startX = Elements().front()->m_translateX;
    // Makes frames that repeat keyframe 1; both 3 and 5, used below, are among them and hold no
    // elements of their own.
    layer->InsertFrames(2, 4);
    ASSERT_FALSE(layer->GetFrame(3)->IsKeyFrame());

    // A move of the in-between copy keeps the first keyframe as it was.
    GetCurrentTimeline()->SetCurrentFrame(3);
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();
    PickTool('V');
    Drag(Client(165, 170), Client(205, 170));
    ASSERT_TRUE(layer->GetFrame(3)->IsKeyFrame());
    // The move runs from the press, the whole 40 units.
    EXPECT_NEAR(layer->GetFrame(3)->GetElements().GetHead()->m_translateX, startX + 40, 0.5);
    // Elements() reads frame 1 although the playhead is at 3, so this shows that the original was
    // not moved along with the copy.
    EXPECT_DOUBLE_EQ(Elements().front()->m_translateX, startX);
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "AddHistory205"), 1);

    // A pen path finished by a double click.
    GetCurrentTimeline()->SetCurrentFrame(5);
    ASSERT_FALSE(layer->GetFrame(5)->IsKeyFrame());
    PickTool('P');
    Click(Client(150, 250));
    Move(Client(250, 250));
    DoubleClick(Client(250, 250));
    EXPECT_TRUE(layer->GetFrame(5)->IsKeyFrame());
    // The rectangle and the pen path. The move in between was journalled as AddHistory205 and
    // doesn't count here.
    EXPECT_EQ(DrawSteps(), 2);
}

TEST_F(StageInput, AGuidedElementSnapsToItsGuideAndTheReleaseStoresIt)
{
    SetZoom(2.0);
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* guide = timeline->GetCurrentLayer();
    PickTool('N');
    Drag(Client(120, 200), Client(260, 200));
    ASSERT_EQ(guide->GetFrame(1)->GetElements().GetCount(), 1);
    CLayerModel* guided = timeline->InsertLayer("Guided", 0, false);
    ASSERT_TRUE(guided);
    // Drawing and Elements() both work on the current layer, so from here on they mean the guided
    // one.
    timeline->SetCurrentLayer(guided->m_id);
    PickTool('R');
    Drag(Client(140, 140), Client(160, 160));
    ASSERT_EQ(Elements().size(), 1u);
    CElementInst* element = Elements().front();
    // The layers get their types and the link after both shapes are drawn, so the drawing itself
    // runs on plain layers.
    guide->m_type = CLayerModel::Guide;
    guided->m_type = CLayerModel::Guided;
    guided->m_guideId = guide->m_id;
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();

    PickTool('V');
    const double cx = element->m_translateX + element->m_transformPointX;
    const double cy = element->m_translateY + element->m_transformPointY;
    // The element is grabbed 6 units right of and 6 below the pivot, away
    // from it; the pivot is let go 1 unit (2 pixels) above the guide,
    // within reach.
    Press(Client(cx + 6, cy + 6));
    Move(Client(cx + 7, cy + 6));
    // The mouse goes to height 205 and the pivot is 6 above it, at 199, one unit short of the
    // guide at 200. Across, the pivot lands at cx + 64 - 6 = cx + 58, which is the guide point
    // expected below.
    Move(Client(cx + 64, 205));
    EXPECT_TRUE(m_view->GetSelectionTool().IsGuideSnapped());
    Release(Client(cx + 64, 205));
    ASSERT_TRUE(element->IsGuideAttached());
    EXPECT_EQ(element->m_guideLayerId, guide->m_id);
    EXPECT_EQ(element->m_guideFrame, 1);
    EXPECT_EQ(element->m_guideElementId, guide->GetFrame(1)->GetElements().GetHead()->m_elementId);
    EXPECT_NEAR(element->m_guidePointX, cx + 58, 0.5);
    EXPECT_NEAR(element->m_guidePointY, 200, 0.5);
    // The pivot moved from 199 to 200: the snap shifts the element itself and doesn't merely store
    // the guide point.
    EXPECT_NEAR(element->m_translateY + element->m_transformPointY, 200, 0.5);

    // Let go out of reach, the attachment is cleared.
    const double ny = element->m_translateY + element->m_transformPointY;
    // The pivot is now at cx + 58, so this press is 5 right of and 5 below it. Let go at ny - 40,
    // the pivot ends 45 units above the guide, far out of reach.
    Press(Client(cx + 63, ny + 5));
    Move(Client(cx + 64, ny + 5));
    Move(Client(cx + 64, ny - 40));
    EXPECT_FALSE(m_view->GetSelectionTool().IsGuideSnapped());
    Release(Client(cx + 64, ny - 40));
    EXPECT_FALSE(element->IsGuideAttached());
    // A layer id of 0 and a guide point of -1 are the values of an element attached to nothing.
    EXPECT_EQ(element->m_guideLayerId, 0);
    EXPECT_DOUBLE_EQ(element->m_guidePointX, -1.0);
}

// An imported shape keeps its edges packed; the Reshape tool bends one of
// them like any other, and undo gives back the shape as imported.
TEST_F(StageInput, AReshapeOfAPackedShapeBendsItsEdgeAndUndoes)
{
    // A 100-unit square around its element's centre, in twips.
    CPackedEdgesWriter writer;
    // A twip is a twentieth of a unit, so 1000 here is the 50 given as the shape's bounds below.
    // The path returns to its start, which closes the square.
    writer.Start(-1000, -1000);
    writer.Line(1000, -1000);
    writer.Line(1000, 1000);
    writer.Line(-1000, 1000);
    writer.Line(-1000, -1000);
    auto shape = std::make_unique<CShapeModel>();
    // The bounds are written by hand, in units, and must agree with the packed edges.
    shape->m_left = shape->m_top = -50;
    shape->m_right = shape->m_bottom = 50;
    shape->m_fillStyleId = m_document->GetMovie()->GetFillStyles().AddSolid(0x336699, 100);
    CShapePart* part = shape->AddPart(std::make_unique<CShapePart>());
    part->m_start = CPointD(-50, -50);
    part->m_filled = 1;
    part->SetPackedEdges(writer.Finish());
    auto element = std::make_unique<CElementInst>();
    // The movie takes over the shape. The raw pointer part stays good, as moving the unique_ptr
    // doesn't move the shape it owns.
    element->AddRef(CElementRef::Shape, m_document->GetMovie()->AddShape(std::move(shape)));
    element->m_translateX = element->m_translateY = 200;
    Frame()->AddElement(std::move(element));
    m_document->ResetHistory();
    // Cleared after the setup, so that the steps counted below come from the reshape.
    m_journal.clear();
    ASSERT_TRUE(part->HasPackedEdges()) << "recording the state walks the edges without unpacking";
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();

    PickTool('A');
    Click(Client(200, 200));
    // The element is at 200 and the square reaches 50 up, so (200, 150) is the middle of the top
    // edge. It is pulled 30 units further up.
    Drag(Client(200, 150), Client(200, 120));
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "AddHistory196"), 1);
    ASSERT_EQ(Elements().size(), 1u);
    const CShapePart* bent = ShapeOf(Elements().front())->GetParts().GetHead();
    EXPECT_FALSE(bent->HasPackedEdges());
    ASSERT_EQ(bent->GetEdgeCount(), 4);
    // The head is the first line the writer was given, from (-1000, -1000) to (1000, -1000), which
    // is the top.
    EXPECT_FALSE(bent->GetEdges().GetHead()->IsStraight()) << "the top edge bends";

    ASSERT_TRUE(m_document->Undo(1));
    ASSERT_EQ(Elements().size(), 1u);
    // The expected square is built from plain edges. After the undo the shape is fetched anew
    // through the element and compared as a chain of edges, so the check doesn't depend on how
    // they are stored.
    CShapePart square;
    square.m_start = CPointD(-50, -50);
    square.m_filled = 1;
    // Five corners for four edges, the first repeated last, so that corner i + 1 exists for every
    // edge.
    const CPointD corners[] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -50}};
    for (int i = 0; i < 4; ++i)
        square.AddEdge(CShapeEdge::NewLine(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y));
    EXPECT_TRUE(ShapeOf(Elements().front())->GetParts().GetHead()->IsEqualChain(&square));
}

TEST_F(StageInput, ZoomClicksAndTheHandMoveTheView)
{
    PickTool('Z');
    Click(Client(200, 200));
    EXPECT_EQ(m_view->GetZoomPercent(), 200);
    PickTool('U');
    Click(Client(200, 200));
    EXPECT_EQ(m_view->GetZoomPercent(), 100);

    // The zoom tool changed the view behind m_zoom's back; this puts a known zoom and origin back
    // before the pan is measured.
    SetZoom(2.0);
    PickTool('H');
    Drag(QPoint(300, 300), QPoint(260, 280));
    double sx, sy, ox, oy, zoom;
    int ruler;
    ASSERT_TRUE(GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler));
    // The pan runs from the first move, (295, 297): 35 pixels left are
    // 17.5 units at 200 %.
    EXPECT_DOUBLE_EQ(ox, 117.5);
    // The same sum downwards: from 297 to 280 are 17 pixels, 8.5 units at 200 %, added to the
    // origin of 100.
    EXPECT_DOUBLE_EQ(oy, 108.5);
    EXPECT_FALSE(m_view->Gesture().m_dragging);
    EXPECT_EQ(DrawSteps(), 0);
}

// A group pressed, then an edit that rebuilds the stage's items (Break
// Apart, F6 on the frame), then a double-click on a ruler: the rulers take
// the press, so the double-click acts on nothing and reads nothing of the
// items the edit freed (the sanitizers see any such read).
struct RulerDoubleClick
{
    const char* name;
    // A plain function pointer, so an edit can't carry state of its own and reaches the movie
    // through the view or the current timeline.
    void (*edit)(CDrawView&);
    // A client pixel less than 22 from the left or top edge, which puts it inside a ruler.
    QPoint ruler;
};

void BreakApart(CDrawView& view)
{
    view.OnModifyBreakApart();
}

void ConvertThirdFrameToKeyframe(CDrawView&)
{
    CTimelineLayout* layout = GetTimelineLayout();
    // The layout is built from the timeline as it stands, with the frames the test inserted,
    // before frames are selected on it. The old selection is cleared so that just the third frame
    // is converted.
    layout->Rebuild(GetCurrentTimeline());
    layout->ClearFrameSelection();
    layout->AddFrameRange(0, 1, 1, 3, 3);
    ConvertSelectionToKeyframes(layout);
}

class StageRulerDoubleClick : public StageInput, public ::testing::WithParamInterface<RulerDoubleClick>
{
};

TEST_P(StageRulerDoubleClick, ActsOnNothingAPressBeforeFound)
{
    CLayerModel* layer = GetCurrentTimeline()->GetCurrentLayer();
    PickTool('R');
    Drag(Client(150, 150), Client(200, 200));
    Drag(Client(250, 150), Client(300, 200));
    m_view->OnEditSelectAll();
    m_view->OnModifyGroup();
    layer->InsertFrames(2, 4);
    // Frame 3 repeats the keyframe and is not one itself, which gives the F6 case something to
    // convert.
    GetCurrentTimeline()->SetCurrentFrame(3);
    m_view->PaintState().m_rebuildDisplay = true;
    m_view->Redraw();
    PickTool('V');
    // Makes the view find and remember the group under the mouse; the edit that follows then frees
    // the items behind what it found.
    Click(Client(175, 175));
    ASSERT_TRUE(GetSelectionList()) << "the group is pressed";
    GetParam().edit(*m_view);
    m_view->Redraw();
    // Opening a group would make the group's timeline the current one, so an unchanged pointer
    // shows that none was opened.
    const CTimelineModel* scene = GetCurrentTimeline();
    DoubleClick(GetParam().ruler);
    EXPECT_EQ(GetCurrentTimeline(), scene) << "no group opened";
}

// Test names come from the name field, which must therefore be unique and hold letters and digits
// alone, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(, StageRulerDoubleClick,
                         ::testing::Values(RulerDoubleClick{"BreakApartLeftRuler", BreakApart, QPoint(5, 200)},
                                           RulerDoubleClick{"BreakApartTopRuler", BreakApart, QPoint(200, 5)},
                                           RulerDoubleClick{"F6LeftRuler", ConvertThirdFrameToKeyframe, QPoint(5, 200)},
                                           RulerDoubleClick{"F6TopRuler", ConvertThirdFrameToKeyframe, QPoint(200, 5)}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Two rectangles drawn and selected, one pressed with a selection tool and
// dragged; mid-drag a key or command changes the selection or the elements
// (freeing the entries and display items the press found), then the drag
// goes on and ends. The drag reads only what the edit left: the sanitizers
// see any read of what it freed.
struct SelectionDrag
{
    const char* name;
    char tool;
    // Client pixels at zoom 1, that is stage units less 78: (72, 72) is stage (150, 150).
    QPoint press;
    // The drag state expected after two moves; it guards against a press that misses its handle
    // and starts another kind of drag.
    int moving;
};

struct EditDuringDrag
{
    const char* name;
    void (*edit)(CDrawView&, CUntitledDoc&);
};

class StageEditDuringDrag : public StageInput,
                            public ::testing::WithParamInterface<std::tuple<SelectionDrag, EditDuringDrag>>
{
};

TEST_P(StageEditDuringDrag, TheDragReadsOnlyWhatTheEditLeft)
{
    const auto& [drag, edit] = GetParam();
    PickTool('R');
    Drag(Client(150, 150), Client(200, 200));
    Drag(Client(250, 150), Client(300, 200));
    PickTool(drag.tool);
    // Select All runs after the tool is picked, and the redraw shows the handles of that selection
    // before the press goes for one of them.
    m_view->OnEditSelectAll();
    m_view->Redraw();
    Press(drag.press);
    Move(drag.press + QPoint(3, 4));
    Move(drag.press + QPoint(6, 8));
    // Checked before the edit: without the drag under way, the edit would free nothing the drag
    // relies on and the test would pass for no reason.
    ASSERT_EQ(m_view->Gesture().m_dragState, drag.moving) << "the press starts the drag named";
    // The edit runs between two moves with the button still down. The two moves and the release
    // after it make the drag go on with what remains.
    edit.edit(*m_view, *m_document);
    Move(drag.press + QPoint(9, 12));
    Move(drag.press + QPoint(12, 16));
    Release(drag.press + QPoint(12, 16));
    // Whatever the edit did, the release must leave no gesture open; the redraw after it then
    // walks the display once more for the sanitizers.
    EXPECT_FALSE(m_view->Gesture().m_dragging);
    m_view->Redraw();
}

// All four press on the first rectangle, 150 to 200 both ways: (82, 107) is inside it at stage
// (160, 185), (97, 97) its centre, (72, 72) its top left corner and (97, 72) the middle of its top
// edge.
const SelectionDrag kSelectionDrags[] = {
    {"Move", 'V', QPoint(82, 107), DragMoving},
    {"Pivot", 'V', QPoint(97, 97), DragPivot},
    {"Corner", 'V', QPoint(72, 72), DragTransforming},
    {"Reshape", 'A', QPoint(97, 72), DragPathPointMoving},
};

// Lambdas without captures, so they convert to the function pointer in EditDuringDrag. Some edits
// come in as keys through the view, others as direct calls.
const EditDuringDrag kEditsDuringDrag[] = {
    {"DeleteKey", [](CDrawView& v, CUntitledDoc&) { QTest::keyClick(&v, Qt::Key_Delete); }},
    {"CutKey", [](CDrawView& v, CUntitledDoc&) { QTest::keyClick(&v, Qt::Key_X, Qt::ControlModifier); }},
    {"ArrowKey", [](CDrawView& v, CUntitledDoc&) { QTest::keyClick(&v, Qt::Key_Right); }},
    {"Undo", [](CDrawView&, CUntitledDoc& d) { UndoAndRefresh(&d, 1); }},
    {"BreakApart", [](CDrawView& v, CUntitledDoc&) { v.OnModifyBreakApart(); }},
    {"Group", [](CDrawView& v, CUntitledDoc&) { v.OnModifyGroup(); }},
    {"DeselectAll", [](CDrawView& v, CUntitledDoc&) { v.OnEditDeselectAll(); }},
    {"Playhead",
     [](CDrawView&, CUntitledDoc&) {
         // The frames are inserted first so that frame 3 exists when the playhead goes there.
         GetCurrentTimeline()->GetCurrentLayer()->InsertFrames(2, 4);
         GoToFrame(3);
         RedrawStage(true);
     }},
};

// Each of the four drags meets each of the eight edits, 32 tests in all; a new row in either table
// is combined with the whole of the other.
INSTANTIATE_TEST_SUITE_P(, StageEditDuringDrag,
                         ::testing::Combine(::testing::ValuesIn(kSelectionDrags), ::testing::ValuesIn(kEditsDuringDrag)),
                         [](const auto& info) {
                             // The two names are joined, as in MoveDeleteKey, so a failure tells
                             // both the drag and the edit.
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

} // namespace
