// Selecting and transforming on the stage: hit codes, cursors, the rubber
// band, Tab cycling, the drags' results in the model, the Reshape split and
// the exclusive-or feedback.

#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapePart.h"
#include "model/geometry/TransformBox.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/SelEntry.h"
#include "model/document/Workspace.h"
#include "stage/DrawView.h"
#include "stage/SceneDrawing.h"
#include "stage/StageCursors.h"
#include "stage/StageViewport.h"
#include "stage/tools/ReshapeGeometry.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Holds Shift (or Ctrl) down for the application while it lives.
class HeldKey
{
public:
    // The key event goes to a widget of this object's own, so the view under test receives no key
    // press. What reaches the view is the application's modifier state, which lasts until the
    // destructor runs. A block around the object therefore decides exactly which calls see the key
    // held.
    HeldKey(Qt::Key key, Qt::KeyboardModifier modifier) : m_key(key), m_modifier(modifier)
    {
        QTest::keyPress(&m_target, m_key, m_modifier);
    }
    // The release is sent with no modifier because the event's modifiers become the application's
    // state. With the old modifier passed again, later cases would still run as if Shift or Ctrl
    // were down.
    ~HeldKey() { QTest::keyRelease(&m_target, m_key, Qt::NoModifier); }

private:
    // Declared first, and so constructed before the constructor's body sends the press to it.
    QWidget m_target;
    Qt::Key m_key;
    Qt::KeyboardModifier m_modifier;
};

// Fixture that calls the view's gesture methods directly instead of sending mouse events. A test
// fills the Gesture() fields that a press would leave behind, then calls the Draw, Track and End
// methods in that order. The drag states used with them are 10 for a move, 20 for a handle drag
// and 60 for a pivot drag; 0 means no drag is under way.
class StageSelection : public ModelTwoLayerScene
{
protected:
    void SetUp() override
    {
        // The base runs first because it supplies m_movie and m_scene. The scene is made the
        // movie's current timeline before the view exists, so that the view's methods and the
        // tests work on the same selection.
        ModelTwoLayerScene::SetUp();
        m_movie->SetCurrentTimeline(m_scene);
        m_view = std::make_unique<CDrawView>();
        m_view->resize(600, 500);
        m_view->Gesture().m_toolType = ToolTransform;
    }
    void TearDown() override
    {
        // The view goes before the base tears the scene down, since its gesture holds plain
        // pointers to selection entries that belong to the scene.
        m_view.reset();
        ModelTwoLayerScene::TearDown();
    }

    // A filled box (l, t)-(r, b) in front of the record's elements.
    CElementInst* Box(CLayerModel* layer, double l, double t, double r, double b, int frame = 1)
    {
        // The shape is stored in the movie and the frame's element refers to it by id. Callers can
        // rely on the element having scale 1 and translation 0, so the bounds passed in are also
        // its place on the stage in units.
        auto shape = MakeRectShape(l, t, r, b, m_movie->GetFillStyles().AddSolid(0x123456, 100));
        return PlaceShape(*layer->GetFrame(frame), m_movie->AddShape(std::move(shape)));
    }
    // Replaces the selection with the given elements in list order and marks the one at index
    // primary. An empty list leaves nothing selected but still builds the display, which tests use
    // when they need only the items' positions.
    void Select(const std::vector<CElementInst*>& elements, int primary = 0, int frame = 1)
    {
        // The display has to exist before the entries are resolved, because ResolveSelection ties
        // each entry to its display item.
        Show(frame);
        m_scene->ClearSelection();
        for (size_t i = 0; i < elements.size(); ++i)
            m_scene->AddSelection(std::make_unique<CSelEntry>(elements[i]->m_layerId, frame, elements[i]->m_elementId,
                                                int(i) == primary));
        // Resolved before the gesture takes the list's head, so that the view starts from an entry
        // that already knows its display item.
        m_scene->ResolveSelection();
        m_view->Gesture().m_selection = m_scene->GetSelection().GetHead();
    }
    // Looks the item up anew on every call. Show builds the display again, so fetch the item after
    // a drag rather than keep a pointer from before it.
    CDisplayItem* Item(const CElementInst* e, int frame = 1) const
    {
        return m_scene->FindDisplayItem(e->m_layerId, frame, e->m_elementId);
    }
    // Returns a set, so comparisons ignore the order of the entries; tests that care about the
    // primary mark ask PrimaryId separately.
    std::set<int> SelectedIds() const
    {
        std::set<int> ids;
        for (const CSelEntry* e = m_scene->GetSelection().GetHead(); e; e = e->GetNext())
            ids.insert(e->m_elementId);
        return ids;
    }
    // Gives the first marked entry's element id, or -1 when no entry carries the mark.
    int PrimaryId() const
    {
        for (const CSelEntry* e = m_scene->GetSelection().GetHead(); e; e = e->GetNext())
            if (e->m_primary)
                return e->m_elementId;
        return -1;
    }
    // A press at (x, y) on a handle, a drag to (x1, y1) and the release.
    void HandleDrag(int x, int y, int x1, int y1)
    {
        int code = -1;
        // The hit test does more than answer: it also records the handle type in the selection
        // tool, which the drag below then uses. Code 2 means a handle was hit. A failed assertion
        // leaves only this helper, and the calling test goes on.
        ASSERT_NE(m_view->HitSelectionHandle(x, y, &code), nullptr);
        ASSERT_EQ(code, 2);
        m_view->Gesture().m_dragStartX = m_view->Gesture().m_dragX = x;
        m_view->Gesture().m_dragStartY = m_view->Gesture().m_dragY = y;
        // These two fields stand for the press. Without the state 20 the tracking and the release
        // would not be taken as a handle drag.
        m_view->Gesture().m_dragging = true;
        m_view->Gesture().m_dragState = 20;
        m_view->DrawTransformFeedback(true);
        // A stop halfway precedes the final point, so the result also shows that moves do not add
        // up: only the last position may count.
        m_view->TrackTransformFeedback((x + x1) / 2, (y + y1) / 2);
        m_view->TrackTransformFeedback(x1, y1);
        m_view->EndTransformDrag();
        // The drag changed the element, so the display is built again for the frame now current.
        // Display items fetched before this call must not be used after it.
        Show(m_scene->GetCurrentFrame());
    }

    // The frame's display as a stage at 200 % scrolled away from the
    // origin shows it, so that client pixels and units differ.
    void Show(int frame)
    {
        // The scene goes to the frame first, then the display is built for that same frame; the
        // two must agree for FindDisplayItem to find the frame's elements.
        GoToFrame(frame);
        BuildStageDisplay(*m_scene, frame, m_viewport);
    }

    // Created in SetUp and released in TearDown, so each test starts with a fresh gesture, tool
    // state and surface.
    std::unique_ptr<CDrawView> m_view;
    // The zoom of 2.0 is what the expected values rest on: 200 pixels of drag are 100 units on the
    // stage.
    CStageViewport m_viewport{0, 0, 60, 70, 2.0, 22};
};

// The element's own box (padded as the frame is) mapped by its matrix,
// computed here from the stored fields alone.
void ElementCorners(const CElementInst& e, const CDisplayItem& item, double xs[4], double ys[4])
{
    // The frame's handles sit slightly outside the shape, so the same margin is added here. With
    // no outline the pad is 0.1 units, and a box from 100 to 200 gives corners at 99.9 and 200.1.
    const double pad = item.m_outlineAllowance * 0.5 + 0.1;
    const double l = e.m_boundsTopLeft.x - pad, r = e.m_boundsBottomRight.x + pad;
    const double t = e.m_boundsTopLeft.y - pad, b = e.m_boundsBottomRight.y + pad;
    // Corners run top-left, top-right, bottom-right, bottom-left, the order of frame points 0 to
    // 3, so xs[i] can be compared directly with m_handleX[i].
    const double bx[4] = {l, r, r, l}, by[4] = {t, t, b, b};
    for (int i = 0; i < 4; ++i) {
        // The order matters: scale first, then the matrix, then the translation, and last the
        // view's zoom and scroll. Translating before the matrix would swing the element around the
        // origin.
        const double x = bx[i] * e.m_scaleX, y = by[i] * e.m_scaleY;
        // With m_matrixOn unset the stored matrix fields are ignored and the identity is used. The
        // sign before c belongs to the stored form: a quarter turn with a = 0, b = 1, c = 1, d = 0
        // sends (x, y) to (-y, x), which is clockwise with y pointing down.
        const double a = e.m_matrixOn ? e.m_a : 1, bb = e.m_matrixOn ? e.m_b : 0;
        const double c = e.m_matrixOn ? e.m_c : 0, d = e.m_matrixOn ? e.m_d : 1;
        xs[i] = item.m_view.ToViewX(a * x - c * y + e.m_translateX);
        ys[i] = item.m_view.ToViewY(bb * x + d * y + e.m_translateY);
    }
}

// Checks what a press at a given pixel means to each tool: the code returned, the handle type
// recorded and the cursor chosen. The transformation point is placed in the box's middle, far from
// all the handles, so that pivot and handle hits cannot be confused.
TEST_F(StageSelection, HitCodesHandlesAndCursorsOfTheSelectionTools)
{
    CElementInst* box = Box(m_bottom, 100, 100, 200, 160);
    box->m_transformPointX = 150;
    box->m_transformPointY = 130;
    Select({box});
    const CDisplayItem& item = *Item(box);
    const int px = int(item.m_pivotX), py = int(item.m_pivotY);
    const int l = int(item.m_handleX[0]), t = int(item.m_handleY[0]);
    const int r = int(item.m_handleX[2]), b = int(item.m_handleY[2]);
    struct Case
    {
        // A handle or cursor of -1 is not checked. The code -7 is the value put in before the
        // call, so a row expecting it expects a miss.
        int tool, x, y, code, handle, cursor;
    };
    // The recorded handle type is one more than the frame point hit: the bottom-right corner,
    // point 2, gives 3; the top middle, point 4, gives 5; the right middle, point 5, gives 6. The
    // pivot row shows that the pivot wins over the inside of the box.
    const Case cases[] = {
        {ToolTransform, px + 20, py + 10, 1, -1, -1},             // inside, away from the pivot
        {ToolTransform, px + 4, py - 4, 6, -1, -1},               // pivot within 5, though inside
        {ToolTransform, r, b, 2, 3, CursorScaleDiagonalDown},     // bottom-right corner
        {ToolTransform, (l + r) / 2, t, 2, 5, CursorScaleVertical},
        {ToolTransform, r, (t + b) / 2, 2, 6, CursorScaleHorizontal},
        {0, px + 1, py, 6, -1, -1},                               // the box test's pivot
        {ToolTransform, r + 60, b + 60, -7, -1, -1},              // nothing: code left alone
        {ToolReshape, int(item.m_handleX[0] + 0.2), t, 4, -1, 311},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " at " << c.x << "," << c.y);
        m_view->Gesture().m_toolType = c.tool;
        // Handle type and cursor are reset for every row, so a value left by the previous hit
        // cannot satisfy the checks.
        m_view->GetSelectionTool().SetHandleType(-1);
        m_view->Gesture().m_cursorId = -1;
        int code = -7;
        CSelEntry* entry = m_view->HitSelectionHandle(c.x, c.y, &code);
        EXPECT_EQ(code, c.code);
        // An entry must come back exactly when the code was written; a miss returns null and
        // leaves the caller's code as it was.
        EXPECT_EQ(entry != nullptr, c.code != -7);
        if (c.handle >= 0) {
            EXPECT_EQ(m_view->GetSelectionTool().GetHandleType(), c.handle);
        }
        if (c.cursor >= 0) {
            EXPECT_EQ(m_view->Gesture().m_cursorId, c.cursor);
        }
    }
    // The pivot test of the primary entry reaches 3 pixels.
    EXPECT_TRUE(m_view->HitPivot(px + 3, py - 3));
    // This reach is shorter than that of HitSelectionHandle, which above still answers 6 at 4
    // pixels away in both directions.
    EXPECT_FALSE(m_view->HitPivot(px + 4, py));
}

// Hits the middle of the top edge, well away from both anchors, and then asks again at the same
// pixel with the item's kind changed. The second miss can therefore come only from the kind, not
// from the position.
TEST_F(StageSelection, ReshapeHitFindsAnchorsAndSegmentsOfShapesOnly)
{
    CElementInst* box = Box(m_bottom, 100, 100, 200, 160);
    Select({box});
    const CDisplayItem& item = *Item(box);
    m_view->Gesture().m_toolType = ToolReshape;
    // The top edge's middle is the segment itself.
    const int x = int((item.m_handleX[0] + item.m_handleX[1]) / 2);
    // The y is taken from the segment's own view points because the frame's handles lie outside
    // the shape by the padding.
    const CPathSegment* top = item.GetFirstContour()->m_segments.GetHead();
    const int y = int(top->m_view.start.y);
    ASSERT_EQ(m_view->HitPathPoint(x, y), m_scene->GetSelection().GetHead());
    EXPECT_EQ(m_view->GetSelectionTool().GetReshapeHit().m_hitPointKind, HitSegmentBody);
    EXPECT_EQ(m_view->Gesture().m_cursorId, CDisplayItem::CursorSegment);
    EXPECT_NE(m_view->GetSelectionTool().GetReshapeHit().m_hitPoint, nullptr);
    // An item that shows no shape has no path points.
    Item(box)->m_kind = CElementRef::Graphic;
    EXPECT_EQ(m_view->HitPathPoint(x, y), nullptr);
}

// For each tool, option and lock state, one call of UpdateToolCursor has to set three things
// alike: the id in the gesture, the id the view reports as shown and the widget's Qt cursor.
TEST_F(StageSelection, ToolCursorsFollowTheToolAndTheLayersLock)
{
    struct Case
    {
        int type, subKind;
        bool locked;
        int cursor;
    };
    const Case cases[] = {
        {ToolTransform, 0, false, 292}, {ToolReshape, 0, true, 311},   {ToolDrawing, 6, false, 357},
        {ToolDrawing, 6, true, 380},    {ToolDrawing, 7, true, 379},   {ToolDrawing, 10, false, 358},
        {ToolDrawing, 2, true, 378},    {ToolPaintBucket, 0, true, 370}, {ToolPaintBucket, 0, false, 364},
        {ToolInkBottle, 0, true, 369},  {ToolFillTransform, 0, true, 372}, {ToolZoomIn, 0, true, 367},
        {ToolHand, 0, false, 361},      {ToolEyedropper, 0, true, 392},
    };
    CLayerModel* layer = m_scene->GetCurrentLayer();
    ASSERT_NE(layer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.subKind << (c.locked ? " locked" : ""));
        GetWorkspace().m_toolSettings.m_tool = c.type;
        GetWorkspace().m_toolSettings.m_toolOption = c.subKind;
        // A layer counts as locked here when it lacks the Editable flag. Visible stays set in both
        // cases, so a hidden layer plays no part in the result.
        layer->m_flags = c.locked ? CLayerModel::Visible : CLayerModel::Visible | CLayerModel::Editable;
        m_view->UpdateToolCursor();
        EXPECT_EQ(m_view->Gesture().m_cursorId, c.cursor);
        EXPECT_EQ(m_view->GetShownCursorId(), c.cursor);
        // Only the shape is compared, and Qt gives all bitmap cursors the same shape value. The
        // two id checks before it are what tell such cursors apart.
        EXPECT_EQ(m_view->cursor().shape(), CursorForId(c.cursor).shape());
    }
    // A constrained sub-kind keeps the cursor it had.
    GetWorkspace().m_toolSettings.m_tool = ToolDrawing;
    // Option 12 has no cursor of its own, so the expected 392 is the one left by the table's last
    // row. Adding a row after that one changes the value expected here.
    GetWorkspace().m_toolSettings.m_toolOption = 12;
    m_view->UpdateToolCursor();
    EXPECT_EQ(m_view->Gesture().m_cursorId, 392);
    // The workspace is shared and not part of the fixture, so the drawing tool chosen above is not
    // left active.
    GetWorkspace().m_toolSettings.m_tool = ToolTransform;
}

// The rows run in order on one selection, and the Shift row builds on what the row before it
// selected. Reordering them changes the expected sets.
TEST_F(StageSelection, RubberBandSelectsWhatTheBandMeetsAndShiftAdds)
{
    CElementInst* a = Box(m_bottom, 100, 100, 140, 140);
    CElementInst* b = Box(m_bottom, 200, 100, 240, 140);
    CElementInst* c = Box(m_top, 100, 250, 140, 290);
    Select({});
    const CDisplayItem& ia = *Item(a);
    const CDisplayItem& ib = *Item(b);
    const CDisplayItem& ic = *Item(c);
    // The coordinates are copied as whole pixels: the top-left corner of the first box and the
    // bottom-right corners of the other two. Band positions are then given relative to these.
    const int ax = int(ia.m_handleX[0]), ay = int(ia.m_handleY[0]);
    const int bx = int(ib.m_handleX[2]), by = int(ib.m_handleY[2]);
    const int cx = int(ic.m_handleX[2]), cy = int(ic.m_handleY[2]);
    struct Case
    {
        int x0, y0, x1, y1;
        bool shift;
        std::set<int> selected;
    };
    // Touching is enough. The third row's band reaches only 5 pixels inside the corner of a box 80
    // pixels wide, yet selects it. The same band without Shift replaces the selection, and the
    // last row's band over empty stage clears it.
    const Case cases[] = {
        {ax - 10, ay - 10, bx + 10, by + 10, false, {a->m_elementId, b->m_elementId}},
        {bx + 10, by + 10, ax - 10, ay - 10, false, {a->m_elementId, b->m_elementId}},   // dragged backwards
        {cx + 10, cy + 10, cx - 5, cy - 5, true, {a->m_elementId, b->m_elementId, c->m_elementId}},
        {cx + 10, cy + 10, cx - 5, cy - 5, false, {c->m_elementId}},
        {ax + 10, ay + 10, ax + 11, ay + 11, false, {a->m_elementId}},   // a click: under the point only
        {bx + 100, by + 100, bx + 150, by + 150, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x0 << "," << k.y0 << " to " << k.x1 << "," << k.y1);
        // Declared outside the if so that the key stays down until the end of the row, through the
        // selecting call as well as the tracking.
        std::unique_ptr<HeldKey> shift;
        if (k.shift)
            shift = std::make_unique<HeldKey>(Qt::Key_Shift, Qt::ShiftModifier);
        m_view->BeginRubberBand(k.x0, k.y0);
        m_view->TrackRubberBand(k.x1, k.y1);
        m_view->SelectByRubberBand();
        // Ended by hand so that the next row begins with no drag in progress.
        m_view->Gesture().m_dragging = false;
        EXPECT_EQ(SelectedIds(), k.selected);
    }
}

// With one element or none selected, cycling replaces the selection by the neighbour in id order.
// With several selected, the set stays and only the primary mark moves, in list order. Both ways
// wrap round at the ends.
TEST_F(StageSelection, TabMovesThePrimaryMarkOrSelectsTheNextId)
{
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* b = Box(m_top, 20, 0, 30, 10);
    CElementInst* c = Box(m_bottom, 40, 0, 50, 10);
    const int ia = a->m_elementId, ib = b->m_elementId, ic = c->m_elementId;
    // The expected neighbours depend on ids rising in the order of creation. The middle id belongs
    // to the other layer, so the cycle is shown to cross layers instead of staying within one.
    ASSERT_LT(ia, ib);
    ASSERT_LT(ib, ic);
    struct Case
    {
        std::vector<CElementInst*> selected;
        int primary;
        bool backwards;
        std::set<int> after;
        int afterPrimary;
    };
    const Case cases[] = {
        {{a}, 0, false, {ib}, ib},
        {{c}, 0, false, {ia}, ia},               // wraps to the lowest id
        {{b}, 0, true, {ia}, ia},
        {{a}, 0, true, {ic}, ic},                // wraps to the highest id
        {{}, 0, false, {ia}, ia},
        {{}, 0, true, {ic}, ic},
        {{a, b}, 1, false, {ia, ib}, ia},        // the last entry's mark goes to the first
        {{a, b}, 0, true, {ia, ib}, ib},         // the first entry's mark goes to the last
        {{a, b, c}, 0, false, {ia, ib, ic}, ib},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.selected.size() << " selected" << (k.backwards ? ", back" : ""));
        // Every row sets its own selection, so these rows, unlike the rubber band's, do not depend
        // on one another.
        Select(k.selected, k.primary);
        m_view->GetSelectionTool().CycleSelection(k.backwards);
        EXPECT_EQ(SelectedIds(), k.after);
        EXPECT_EQ(PrimaryId(), k.afterPrimary);
    }
    // Shift held is the backward direction.
    Select({b});
    {
        HeldKey shift(Qt::Key_Shift, Qt::ShiftModifier);
        // The view's method takes no direction and finds it from the held key, while the tool's
        // method called above is told it by its argument. From b, backwards, it arrives at a.
        m_view->CycleSelection();
    }
    EXPECT_EQ(SelectedIds(), std::set<int>{ia});
}

// Drags one frame point per row and checks the result twice: the stored scale against the expected
// factor, and the corners computed by ElementCorners against the place of release.
TEST_F(StageSelection, HandleDragsWriteMatricesWhoseCornersLandWhereReleased)
{
    struct Case
    {
        const char* name;
        int handle;   // the frame point grabbed, 0-7
        int dx, dy;
        bool rotate;
        double scaleX, scaleY;   // expected, 0 when not checked
    };
    // The box is 100 x 60 units, so 200 x 120 pixels at this zoom. Dragging the corner by (200,
    // 120) doubles both sides; 100 pixels on the right edge give 300 / 200 = 1.5; 60 pixels up on
    // the bottom edge give 60 / 120 = 0.5.
    const Case cases[] = {
        {"corner scale", 2, 200, 120, false, 2.0, 2.0},
        {"edge scale", 5, 100, 0, false, 1.5, 1.0},
        {"edge shrink", 6, 0, -60, false, 1.0, 0.5},
        {"flip across", 1, 0, 0, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each row starts from an unscaled box; otherwise the factors would multiply from row to
        // row.
        m_bottom->GetFrame(1)->DeleteElements();
        CElementInst* box = Box(m_bottom, 100, 100, 200, 160);
        Select({box});
        CDisplayItem* item = Item(box);
        const int x = int(std::lround(item->m_handleX[k.handle])), y = int(std::lround(item->m_handleY[k.handle]));
        // The positions are copied as numbers because HandleDrag builds the display again, after
        // which the item read here no longer serves.
        double before[8][2];
        for (int i = 0; i < 8; ++i) {
            before[i][0] = item->m_handleX[i];
            before[i][1] = item->m_handleY[i];
        }
        const double handleX = item->m_handleX[k.handle], handleY = item->m_handleY[k.handle];
        // A row with no movement takes this branch instead of the scale checks. It first makes a
        // real drag of 40 pixels, then repeats the press on a new box and moves by a single pixel.
        if (k.dx == 0 && k.dy == 0) {
            // A drag back to where it started changes nothing.
            HandleDrag(x, y, x + 40, y);
            // The box scaled by the first drag is thrown away, so the exact values checked below
            // belong to the second press alone.
            m_bottom->GetFrame(1)->DeleteElements();
            box = Box(m_bottom, 100, 100, 200, 160);
            Select({box});
            int code = 0;
            // Called for its side effect: it records the handle under the press for the drag that
            // follows. The code it returns is not looked at.
            m_view->HitSelectionHandle(x, y, &code);
            m_view->Gesture().m_dragStartX = m_view->Gesture().m_dragX = x;
            m_view->Gesture().m_dragStartY = m_view->Gesture().m_dragY = y;
            m_view->Gesture().m_dragging = true;
            m_view->Gesture().m_dragState = 20;
            m_view->TrackTransformFeedback(x + 1, y);
            m_view->EndTransformDrag();
            const CElementInst* same = m_bottom->GetFrame(1)->FindElement(box->m_elementId);
            // Compared exactly, without a tolerance. A scale by even one pixel would give about
            // 201.4 / 200.4, or 1.005, so the element must not have been written at all.
            EXPECT_EQ(same->m_scaleX, 1.0);
            EXPECT_EQ(same->m_translateX, 0.0);
            continue;
        }
        HandleDrag(x, y, x + k.dx, y + k.dy);
        const CElementInst* e = m_bottom->GetFrame(1)->FindElement(box->m_elementId);
        ASSERT_NE(e, nullptr);
        const CDisplayItem* after = Item(e);
        ASSERT_NE(after, nullptr);
        if (k.scaleX != 0) {
            // The factor may be stored in the scale or in the matrix, so their product is
            // compared, without its sign. The tolerance covers the padding: the frame is 200.4
            // pixels wide, and a drag of 200 gives 400.4 / 200.4 = 1.998.
            EXPECT_NEAR(std::fabs(e->m_scaleX * (e->m_matrixOn ? e->m_a : 1)), k.scaleX, 0.02);
            EXPECT_NEAR(std::fabs(e->m_scaleY * (e->m_matrixOn ? e->m_d : 1)), k.scaleY, 0.02);
        }
        // Inverse check: the element's corners under its new matrix lie
        // where the frame was released.
        double xs[4], ys[4];
        ElementCorners(*e, *after, xs, ys);
        double rx = handleX + k.dx, ry = handleY + k.dy;
        bool found = false;
        // Any of the four corners may be the one at the release point, so the check does not
        // depend on how scale and matrix share the result.
        for (int i = 0; i < 4; ++i)
            found = found || (std::fabs(xs[i] - rx) < 1.01 && std::fabs(ys[i] - ry) < 1.01);
        // Points 0 to 3 are corners and must land where released. Points 4 to 7 are edge middles,
        // where no corner is expected, so those rows are judged by the checks below.
        if (k.handle < 4) {
            EXPECT_TRUE(found) << "no corner at " << rx << "," << ry;
        }
        // The corners that were not dragged stay.
        if (k.handle == 2) {
            // Corner 2 scales away from the opposite corner 0. The edges behave likewise: point 5
            // carries corner 1 sideways while corner 0 keeps its x, and point 6 carries corner 2
            // vertically while corner 0 keeps its y.
            EXPECT_NEAR(xs[0], before[0][0], 1.01);
            EXPECT_NEAR(ys[0], before[0][1], 1.01);
        } else if (k.handle == 5) {
            EXPECT_NEAR(xs[1], before[1][0] + k.dx, 1.01);
            EXPECT_NEAR(xs[0], before[0][0], 1.01);
        } else if (k.handle == 6) {
            EXPECT_NEAR(ys[2], before[2][1] + k.dy, 1.01);
            EXPECT_NEAR(ys[0], before[0][1], 1.01);
        }
    }
}

// One rotate handle turns both selected elements. Each must receive the same angle about its own
// transformation point rather than about a common centre.
TEST_F(StageSelection, RotatingSeveralTurnsEachAboutItsPivotByOneAngle)
{
    CElementInst* a = Box(m_bottom, 100, 100, 200, 200);
    CElementInst* b = Box(m_top, 300, 100, 340, 140);
    // The first point is the centre of its box. The second, at (120, 120), lies 180 units left of
    // its box's left edge, so the turn is also tried about a point outside the element.
    a->m_transformPointX = a->m_transformPointY = 150;
    b->m_transformPointX = b->m_transformPointY = 120;
    Select({a, b}, 0);
    CDisplayItem* ia = Item(a);
    // The top-right rotate handle, turned a quarter about the pivot.
    const double cx = ia->m_pivotX, cy = ia->m_pivotY;
    const int x = int(ia->m_handleX[1]), y = int(ia->m_handleY[1]);
    // No hit test runs here, so the handle type and, below, the primary entry are set by hand, as
    // a press on the handle would leave them.
    m_view->GetSelectionTool().SetHandleType(FirstRotateHandle + 1);
    m_view->Gesture().m_dragStartX = m_view->Gesture().m_dragX = x;
    m_view->Gesture().m_dragStartY = m_view->Gesture().m_dragY = y;
    m_view->GetSelectionTool().SetPrimaryEntry(m_scene->GetSelection().GetHead());
    m_view->Gesture().m_dragging = true;
    m_view->Gesture().m_dragState = 20;
    // (x − cx, y − cy) turned a quarter clockwise on screen.
    const int qx = int(std::lround(cx - (y - cy))), qy = int(std::lround(cy + (x - cx)));
    m_view->DrawTransformFeedback(true);
    m_view->TrackTransformFeedback(qx, qy);
    m_view->EndTransformDrag();
    Show(1);
    const CElementInst* ea = m_bottom->GetFrame(1)->FindElement(a->m_elementId);
    const CElementInst* eb = m_top->GetFrame(1)->FindElement(b->m_elementId);
    ASSERT_TRUE(ea && eb);
    // ElementCorners and the products below mean something only if the matrix is in use; otherwise
    // a and b would be stored but without effect.
    ASSERT_TRUE(ea->m_matrixOn && eb->m_matrixOn);
    // Both matrices are the same quarter turn.
    EXPECT_NEAR(ea->m_scaleX * ea->m_a, eb->m_scaleX * eb->m_a, 0.02);
    // The product of scale and b is the sine part of the turn, so its size must be 1 for a
    // quarter. The products are compared because the scale is stored apart from the matrix.
    EXPECT_NEAR(ea->m_scaleX * ea->m_b, eb->m_scaleX * eb->m_b, 0.02);
    EXPECT_NEAR(std::fabs(ea->m_scaleX * ea->m_b), 1.0, 0.02);
    // A's corner 1 went where the mouse was released.
    double xs[4], ys[4];
    ElementCorners(*ea, *Item(ea), xs, ys);
    // The tolerance is wider than for the scales because the grabbed point was cut to whole
    // pixels, which shifts the angle a little.
    EXPECT_NEAR(xs[1], qx, 1.5);
    EXPECT_NEAR(ys[1], qy, 1.5);
}

// Each row names how far all four corners should move, in pixels, so a corner that should stay put
// is checked as strictly as one that should move.
TEST_F(StageSelection, SkewAndShiftDragsAsTheFrameShowedThem)
{
    struct Case
    {
        const char* name;
        // Handle type and frame point are given separately because a skew handle and an edge
        // handle can sit on the same point; the type decides what the drag does.
        int handle;   // the handle type dragged
        int point;    // the frame point it sits on
        int dx, dy;
        bool shift;
        // Expected movement of corners 0-3.
        double moved[4][2];
    };
    // The box is 100 x 60 units (padded by 0.1 on each side), twice that in
    // pixels.
    const Case cases[] = {
        {"skew top edge", FirstSkewHandle, 4, 30, 0, false, {{30, 0}, {30, 0}, {0, 0}, {0, 0}}},
        {"skew right edge", FirstSkewHandle + 1, 5, 0, 20, false, {{0, 0}, {0, 20}, {0, 20}, {0, 0}}},
        {"corner with Shift", FirstCornerHandle + 2, 2, 100, 0, true, {{0, 0}, {100, 0}, {100, 60}, {0, 60}}},
        {"edge with Shift", FirstEdgeHandle + 1, 5, 50, 7, true, {{0, 0}, {50, 0}, {50, 0}, {0, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        m_bottom->GetFrame(1)->DeleteElements();
        CElementInst* box = Box(m_bottom, 100, 100, 200, 160);
        Select({box});
        const CDisplayItem* item = Item(box);
        double before[4][2];
        for (int i = 0; i < 4; ++i) {
            before[i][0] = item->m_handleX[i];
            before[i][1] = item->m_handleY[i];
        }
        const int x = int(std::lround(item->m_handleX[k.point])), y = int(std::lround(item->m_handleY[k.point]));
        m_view->GetSelectionTool().SetHandleType(k.handle);
        m_view->GetSelectionTool().SetPrimaryEntry(m_scene->GetSelection().GetHead());
        m_view->Gesture().m_dragStartX = m_view->Gesture().m_dragX = x;
        m_view->Gesture().m_dragStartY = m_view->Gesture().m_dragY = y;
        m_view->Gesture().m_dragging = true;
        m_view->Gesture().m_dragState = 20;
        {
            // Shift is let go before EndTransformDrag, so the constrained result has to come from
            // the tracking and not from the state of the keyboard at the release.
            std::unique_ptr<HeldKey> shift;
            if (k.shift)
                shift = std::make_unique<HeldKey>(Qt::Key_Shift, Qt::ShiftModifier);
            m_view->DrawTransformFeedback(true);
            m_view->TrackTransformFeedback(x + k.dx, y + k.dy);
        }
        m_view->EndTransformDrag();
        Show(1);
        const CElementInst* e = m_bottom->GetFrame(1)->FindElement(box->m_elementId);
        double xs[4], ys[4];
        ElementCorners(*e, *Item(e), xs, ys);
        for (int i = 0; i < 4; ++i) {
            // Within 0.6 pixels, which leaves room for the padding: the corner with Shift grows by
            // 100 / 200.4 of 120.4, about 60.1 pixels, where the table says 60.
            EXPECT_NEAR(xs[i] - before[i][0], k.moved[i][0], 0.6) << "corner " << i;
            EXPECT_NEAR(ys[i] - before[i][1], k.moved[i][1], 0.6) << "corner " << i;
        }
    }
}

// A move released with Ctrl held must add a second element and leave the first untouched. The copy
// must also own a new shape, or reshaping one would change the other.
TEST_F(StageSelection, MoveWithCtrlLeavesTheElementAndMovesACopyWithItsOwnShape)
{
    CElementInst* box = Box(m_bottom, 100, 100, 200, 160);
    const int id = box->m_elementId;
    const int shapeId = box->GetFirstRef()->m_id;
    Select({box});
    const double zoom = Item(box)->m_view.zoom;
    m_view->Gesture().m_dragStartX = m_view->Gesture().m_dragX = 150;
    m_view->Gesture().m_dragStartY = m_view->Gesture().m_dragY = 130;
    m_view->Gesture().m_dragging = true;
    m_view->Gesture().m_dragState = 10;
    m_view->TrackMoveDrag(190, 130);
    {
        // Ctrl goes down only after the tracking, so it is the state at the release that decides
        // between moving and copying.
        HeldKey ctrl(Qt::Key_Control, Qt::ControlModifier);
        m_view->EndMoveDrag();
    }
    const CFrameModel& record = *m_bottom->GetFrame(1);
    ASSERT_EQ(record.GetElements().GetCount(), 2);
    EXPECT_EQ(record.FindElement(id)->m_translateX, 0);
    // The copy is expected at the head of the frame's list, and the check on the ids makes sure
    // this is not the original.
    const CElementInst* copy = record.GetElements().GetHead();
    ASSERT_NE(copy->m_elementId, id);
    // 40 pixels at a zoom of 2 are 20 units.
    EXPECT_DOUBLE_EQ(copy->m_translateX, 40 / zoom);
    EXPECT_NE(copy->GetFirstRef()->m_id, shapeId);
    EXPECT_NE(m_movie->FindShape(copy->GetFirstRef()->m_id), nullptr);
}

// A frame between two keyframes holds elements computed by the tween. Editing one must turn the
// frame into a keyframe, because a later update of the tween would otherwise overwrite the edit.
TEST_F(StageSelection, HandleDragOnATweenedInBetweenMakesItAKeyframeThatKeepsTheScale)
{
    // Keyframes at 1 and 4, with frames 2 and 3 between them. The boxes go into the two keyframes
    // before the tween is switched on, so UpdateTweens has both ends to work from.
    BuildLayer(*m_bottom, "K..K", 0);
    Box(m_bottom, 100, 100, 200, 160, 1);
    Box(m_bottom, 300, 100, 400, 160, 4);
    m_bottom->GetFrame(1)->m_tweenState = 2;
    m_bottom->UpdateTweens();
    // This element was not placed by the test; UpdateTweens put it there. Its id is kept, because
    // the edited element is looked up by the same id after the drag.
    const CElementInst* copy = m_bottom->GetFrame(2)->GetElements().GetHead();
    ASSERT_NE(copy, nullptr);
    const int id = copy->m_elementId;
    Show(2);
    m_scene->ClearSelection();
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_bottom->m_id, 2, id, true));
    m_view->Gesture().m_selection = m_scene->ResolveSelection().GetHead();
    const CDisplayItem* item = m_scene->FindDisplayItem(m_bottom->m_id, 2, id);
    ASSERT_NE(item, nullptr);
    HandleDrag(int(std::lround(item->m_handleX[5])), int(std::lround(item->m_handleY[5])),
               int(std::lround(item->m_handleX[5])) + 200, int(std::lround(item->m_handleY[5])));
    // Frame 2 has become a keyframe and the rest of the layer keeps its layout.
    EXPECT_EQ(Pattern(*m_bottom), "KK.K");
    // Marks the first keyframe as changed so that the tween is really computed again. The scale of
    // 2, from 200 pixels added to a width of 200, must survive that.
    m_bottom->GetFrame(1)->m_dirty = true;
    m_bottom->UpdateTweens();
    const CElementInst* kept = m_bottom->GetFrame(2)->FindElement(id);
    ASSERT_NE(kept, nullptr);
    EXPECT_NEAR(kept->m_scaleX, 2.0, 0.02);
}

// Three drags in a row on one box: a move, a move cancelled before its release and a drag of the
// transformation point. Each builds on the state the one before it left.
TEST_F(StageSelection, MoveAndPivotDragsMoveByTheDragInStageUnits)
{
    CElementInst* box = Box(m_bottom, 100, 100, 200, 160);
    Select({box});
    m_view->Gesture().m_dragStartX = m_view->Gesture().m_dragX = 150;
    m_view->Gesture().m_dragStartY = m_view->Gesture().m_dragY = 130;
    m_view->Gesture().m_dragging = true;
    m_view->Gesture().m_dragState = 10;
    m_view->DrawDragOutlines();
    m_view->TrackMoveDrag(170, 120);
    // The moves are measured from the press, not from one another: from (150, 130) to (180, 140)
    // is (30, 10) pixels, or (15, 5) units, and the stop at (170, 120) leaves no trace.
    m_view->TrackMoveDrag(180, 140);
    m_view->EndMoveDrag();
    // The release must clear both fields, or the next mouse move would continue a finished drag.
    EXPECT_FALSE(m_view->Gesture().m_dragging);
    EXPECT_EQ(m_view->Gesture().m_dragState, 0);
    const CElementInst* moved = m_bottom->GetFrame(1)->FindElement(box->m_elementId);
    const double zoom = m_viewport.zoom;
    EXPECT_DOUBLE_EQ(moved->m_translateX, 30 / zoom);
    EXPECT_DOUBLE_EQ(moved->m_translateY, 10 / zoom);

    // Escape cleared the state before the release: nothing moves.
    Show(1);
    // Show built new display items, so the selection is resolved again before the view uses it.
    m_view->Gesture().m_selection = m_scene->ResolveSelection().GetHead();
    m_view->Gesture().m_dragging = true;
    // With state 0 both the tracking and the release must do nothing, even though m_dragging is
    // set and the mouse goes far away.
    m_view->Gesture().m_dragState = 0;
    m_view->TrackMoveDrag(250, 250);
    m_view->EndMoveDrag();
    EXPECT_DOUBLE_EQ(m_bottom->GetFrame(1)->FindElement(box->m_elementId)->m_translateX, 30 / zoom);

    // The pivot drag moves the transformation point in element units.
    Show(1);
    m_view->Gesture().m_selection = m_scene->ResolveSelection().GetHead();
    const CDisplayItem* item = Item(box);
    ASSERT_TRUE(m_view->HitPivot(int(item->m_pivotX), int(item->m_pivotY)));
    // Remembered before the drag, because the drag writes into this same element and the results
    // are read through the same pointer.
    const double pivotX = moved->m_transformPointX, pivotY = moved->m_transformPointY;
    m_view->Gesture().m_dragStartX = m_view->Gesture().m_dragX = int(item->m_pivotX);
    m_view->Gesture().m_dragStartY = m_view->Gesture().m_dragY = int(item->m_pivotY);
    m_view->Gesture().m_dragging = true;
    m_view->Gesture().m_dragState = 60;
    m_view->DrawPivotFeedback();
    m_view->TrackPivotFeedback(m_view->Gesture().m_dragX - 20, m_view->Gesture().m_dragY + 8);
    m_view->EndPivotDrag();
    // The element has no scale or turn, so its own units are the stage's: -20 pixels are -10 units
    // and 8 pixels are 4.
    EXPECT_NEAR(moved->m_transformPointX, pivotX - 20 / zoom, 1e-9);
    EXPECT_NEAR(moved->m_transformPointY, pivotY + 8 / zoom, 1e-9);
    // The transformation point changed in the model only; the flag makes the next paint build the
    // display again with the pivot in its new place.
    EXPECT_TRUE(m_view->PaintState().m_rebuildDisplay);
}

// Snapping applies to the transformation point, not to the mouse. TrackMoveDrag may therefore
// store a drag position that differs from the one it was given, so that the pivot lands on a grid
// line.
TEST_F(StageSelection, MoveSnapsThePivotToTheGrid)
{
    CElementInst* box = Box(m_bottom, 100, 100, 200, 160);
    Select({box});
    CGridState grid;
    grid.snapMode = SnapExact;
    grid.stepX = grid.stepY = 24;
    grid.firstX = grid.firstY = 0;
    m_view->SetGrid(grid);
    const CDisplayItem* item = Item(box);
    const int px = int(item->m_pivotX), py = int(item->m_pivotY);
    // Pressing on the pivot itself keeps the numbers simple, but it is the difference between drag
    // position and start that is checked.
    m_view->Gesture().m_dragStartX = m_view->Gesture().m_dragX = px;
    m_view->Gesture().m_dragStartY = m_view->Gesture().m_dragY = py;
    for (int step : {3, 17, 29, 40}) {
        m_view->TrackMoveDrag(px + step, py + step / 2);
        // Pivot plus the stored movement gives where the pivot lands. Grid lines start at 0 and
        // lie 24 apart, so a remainder of 0 in both directions means it is on a crossing.
        const int landedX = px + m_view->Gesture().m_dragX - m_view->Gesture().m_dragStartX;
        const int landedY = py + m_view->Gesture().m_dragY - m_view->Gesture().m_dragStartY;
        EXPECT_EQ(landedX % 24, 0) << step;
        EXPECT_EQ(landedY % 24, 0) << step;
    }
}

// Drawing must only read the selection. An entry that has nothing to show under the Reshape tool
// is skipped, not removed, and the primary mark stays on the first entry.
TEST_F(StageSelection, FramesWithTheReshapeToolLeaveTheSelectionAlone)
{
    CElementInst* a = Box(m_bottom, 100, 100, 200, 160);
    CElementInst* b = Box(m_bottom, 300, 100, 400, 160);
    Select({a, b});
    // B shows as a text here.
    Item(b)->m_kind = CElementRef::Text;
    m_view->Gesture().m_toolType = ToolReshape;
    m_view->resize(600, 500);
    m_view->DrawSelectionFrames();
    EXPECT_EQ(SelectedIds(), (std::set<int>{a->m_elementId, b->m_elementId}));
    EXPECT_TRUE(m_scene->GetSelection().GetHead()->m_primary);
    EXPECT_FALSE(m_scene->GetSelection().GetHead()->GetNext()->m_primary);
    // Only the shape's path points were drawn.
    const QImage& surface = m_view->GetSurface();
    // Looks along seven pixels of one row, centred on the item's top-left frame point, for
    // anything that differs from a pixel at the left near the bottom, which serves as the empty
    // stage.
    auto drawn = [&](const CDisplayItem& item) {
        const QPoint p(int(item.m_handleX[0]) - 3, int(item.m_handleY[0]));
        for (int dx = 0; dx < 7; ++dx)
            if (surface.pixel(p.x() + dx, p.y()) != surface.pixel(0, surface.height() - 30))
                return true;
        return false;
    };
    EXPECT_TRUE(drawn(*Item(a)));
    EXPECT_FALSE(drawn(*Item(b)));
    // An entry whose element is not drawn now stays in the list as well.
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_bottom->m_id, 1, 99999, false));
    m_view->DrawSelectionFrames();
    // The entry with id 99999 matches no element, so it has no display item; drawing has to cope
    // with that and leave the count at 3.
    EXPECT_EQ(m_scene->GetSelection().GetCount(), 3);
}

// Adds shapes whose edges can be split and bent, and a Press that sets up the hit directly, so
// that the splitting is tested apart from the hit test.
class ReshapeSplit : public StageSelection
{
protected:
    // A shape of one part: a straight top edge (100,100)-(200,100), then a
    // curve back from (200,100) over control c to (100,100).
    CElementInst* CurveShape(const CPointD& c)
    {
        auto shape = std::make_unique<CShapeModel>();
        shape->m_fillStyleId = m_movie->GetFillStyles().AddSolid(0x123456, 100);
        // The two edges share the point (200, 100): an edge stores only its control and its end,
        // and starts where the one before it ends. The second ends at the part's start, which
        // closes the outline.
        auto* part = shape->AddPart(std::make_unique<CShapePart>());
        part->m_start = CPointD(100, 100);
        part->m_filled = 1;
        part->AddEdge(CShapeEdge::NewLine(100, 100, 200, 100));
        part->AddEdge(CShapeEdge::NewCurve(c.x, c.y, 100, 100));
        CElementInst* e = PlaceShape(*m_bottom->GetFrame(1), m_movie->AddShape(std::move(shape)));
        Select({e});
        return e;
    }
    // Returns the shape's first part as stored in the movie, so a reference taken once can show
    // later changes to its edges.
    const CShapePart& Part(const CElementInst* e) const
    {
        return *m_movie->FindShape(e->GetFirstRef()->m_id)->GetParts().GetHead();
    }
    void Press(const CDisplayItem& item, const CPathSegment& segment, int x, int y)
    {
        m_view->Gesture().m_toolType = ToolReshape;
        m_view->GetSelectionTool().SetPrimaryEntry(m_scene->GetSelection().GetHead());
        // The hit names the segment, its contour and the serial of the display item they belong
        // to. The segment must come from that same item, since all three are used together. The
        // position along the curve is left unset for the code under test to compute.
        CReshapeHit hit;
        hit.m_hitPoint = const_cast<CPathSegment*>(&segment);
        hit.m_hitContour = item.GetFirstContour();
        hit.m_hitPointKind = HitSegmentBody;
        hit.m_itemSerial = item.m_serial;
        m_view->GetSelectionTool().SetReshapeHit(hit);
        // Start and current position are equal, which is what makes this a click rather than a
        // drag.
        m_view->Gesture().m_dragStartX = m_view->Gesture().m_dragX = x;
        m_view->Gesture().m_dragStartY = m_view->Gesture().m_dragY = y;
    }
    // Looks at both the anchor and the control of every edge, since a division by zero in a split
    // could show in either.
    static bool AllFinite(const CShapePart& part)
    {
        for (const CShapeEdge* e = part.GetEdges().GetHead(); e; e = e->GetNext())
            if (!std::isfinite(e->m_anchor.x) || !std::isfinite(e->m_anchor.y) || !std::isfinite(e->m_control.x) ||
                !std::isfinite(e->m_control.y))
                return false;
        return true;
    }
};

// The click is off the edge, but the new point must lie on it: its x comes from the click and its
// y from the edge. The edge's two pieces must remain straight.
TEST_F(ReshapeSplit, AClickBelowAStraightEdgeAddsAPointOnItAtTheClicksX)
{
    CElementInst* e = CurveShape(CPointD(150, 180));
    const CDisplayItem& item = *Item(e);
    const CPathSegment& top = *item.GetFirstContour()->m_segments.GetHead();
    // The hit test's own answer for a press on the edge.
    const int x = int(top.m_view.start.x + 30), y = int(top.m_view.start.y);
    ASSERT_NE(m_view->HitPathPoint(x, y), nullptr);
    ASSERT_EQ(m_view->GetSelectionTool().GetReshapeHit().m_hitPointKind, HitSegmentBody);
    // The click itself lies 3 pixels below the edge.
    m_view->Gesture().m_dragStartY = m_view->Gesture().m_dragY = y + 3;
    m_view->Gesture().m_dragStartX = m_view->Gesture().m_dragX = x;
    m_view->SplitPathSegment();
    const CShapePart& part = Part(e);
    // Two edges before, three after: the split replaces one edge by two.
    ASSERT_EQ(part.GetEdges().GetCount(), 3);
    const CShapeEdge* first = part.GetEdges().GetHead();
    const CShapeEdge* added = first->GetNext();
    double lx = x, ly = y;
    // The expected x is the click taken back into shape units. It started 30 pixels from the left
    // end, so it is near 100 + 15 = 115.
    item.ScreenToLocal(&lx, &ly);
    EXPECT_NEAR(first->m_anchor.x, lx, 1e-9);
    EXPECT_NEAR(first->m_anchor.y, 100, 1e-9);
    // A straight edge keeps its control on its end point, so the shortened edge must have moved
    // both together.
    EXPECT_EQ(first->m_control.x, first->m_anchor.x);
    EXPECT_EQ(first->m_control.y, first->m_anchor.y);
    EXPECT_TRUE(added->IsStraight());
    EXPECT_EQ(added->m_anchor.x, 200);
    EXPECT_EQ(added->m_anchor.y, 100);
    // A press that became a drag splits nothing.
    m_view->Gesture().m_dragX += 2;
    m_view->SplitPathSegment();
    EXPECT_EQ(part.GetEdges().GetCount(), 3);
}

// Splitting a quadratic curve at its middle has a known answer, which the test compares with: the
// new point lies on the curve and each half's control is the midpoint of one former leg.
TEST_F(ReshapeSplit, AClickOnASymmetricCurveSplitsItWithControlsOnTheFormerLegs)
{
    CElementInst* e = CurveShape(CPointD(150, 200));
    const CDisplayItem& item = *Item(e);
    const CPathSegment& curve = *item.GetFirstContour()->m_segments.GetHead()->GetNext();
    ASSERT_FALSE(curve.IsStraight());
    const CSegmentPoints& v = curve.m_view;
    // The curve's middle: (s + 2c + e) / 4.
    const int x = int(std::lround((v.start.x + 2 * v.control.x + v.end.x) / 4));
    const int y = int(std::lround((v.start.y + 2 * v.control.y + v.end.y) / 4));
    Press(item, curve, x, y);
    m_view->SplitPathSegment();
    const CShapePart& part = Part(e);
    ASSERT_EQ(part.GetEdges().GetCount(), 3);
    const CShapeEdge* firstHalf = part.GetEdges().GetHead()->GetNext();
    const CShapeEdge* secondHalf = firstHalf->GetNext();
    EXPECT_FALSE(secondHalf->IsStraight());
    EXPECT_EQ(secondHalf->m_anchor.x, 100);
    EXPECT_EQ(secondHalf->m_anchor.y, 100);
    // Controls at the legs' midpoints: (200,100)-(150,200) and (150,200)-(100,100).
    EXPECT_NEAR(firstHalf->m_control.x, 175, 1.0);
    EXPECT_NEAR(firstHalf->m_control.y, 150, 1.0);
    EXPECT_NEAR(secondHalf->m_control.x, 125, 1.0);
    EXPECT_NEAR(secondHalf->m_control.y, 150, 1.0);
    // SplitPathSegment also leaves the position it found along the curve in the hit; Press did not
    // set it.
    EXPECT_NEAR(m_view->GetSelectionTool().GetReshapeHit().m_hitParam, 0.5, 0.02);
}

// Only the edge count and finite numbers are checked, not the exact points: such curves can make a
// split divide by zero, and one bad number would spoil the whole shape.
TEST_F(ReshapeSplit, DegenerateCurvesSplitWithoutNaNOrInfinity)
{
    struct Case
    {
        const char* name;
        CPointD control;
    };
    // A curve whose control lies on its chord (its tangent parallel to the
    // legs), and one whose tangent is vertical at the click.
    const Case cases[] = {{"flat", CPointD(150, 100)}, {"vertical tangent", CPointD(50, 150)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        m_bottom->GetFrame(1)->DeleteElements();
        CElementInst* e = CurveShape(k.control);
        const CDisplayItem& item = *Item(e);
        CPathSegment& curve = *item.GetFirstContour()->m_segments.GetHead()->GetNext();
        // Forces the segment to be treated as a curve. With its control on the chord it could
        // otherwise count as straight and never reach the calculation meant here.
        curve.m_straight = 0;
        const CSegmentPoints& v = curve.m_view;
        // The curve's middle in shape units is (150, 100) for the flat curve and (100, 125) for
        // the other.
        const int x = int(std::lround((v.start.x + 2 * v.control.x + v.end.x) / 4));
        const int y = int(std::lround((v.start.y + 2 * v.control.y + v.end.y) / 4));
        Press(item, curve, x, y);
        m_view->SplitPathSegment();
        EXPECT_EQ(Part(e).GetEdges().GetCount(), 3);
        EXPECT_TRUE(AllFinite(Part(e)));
    }
}

// Pulling the middle of a straight edge turns it into a curve that passes through the mouse, so
// the control has to travel twice as far as the mouse did.
TEST_F(ReshapeSplit, DraggingTheSegmentBendsItThroughThePoint)
{
    CElementInst* e = CurveShape(CPointD(150, 200));
    const CDisplayItem& item = *Item(e);
    const CPathSegment& top = *item.GetFirstContour()->m_segments.GetHead();
    const int x = int(std::lround((top.m_view.start.x + top.m_view.end.x) / 2)), y = int(top.m_view.start.y);
    Press(item, top, x, y);
    // The position along the edge has to be known before the drag, since the new control is worked
    // out from it. The press at the edge's middle gives 0.5.
    m_view->ComputeHitParam();
    EXPECT_NEAR(m_view->GetSelectionTool().GetReshapeHit().m_hitParam, 0.5, 0.02);
    m_view->DrawPathPointFeedback();
    m_view->TrackPathPointDrag(x, y - 40);
    // The second drawing takes away the outline that the tracking left, as the figures are drawn
    // by exclusive or; the model is changed only after that.
    m_view->DrawPathPointFeedback();
    m_view->DragPathPoint();
    const CShapeEdge* first = Part(e).GetEdges().GetHead();
    EXPECT_FALSE(first->IsStraight());
    // Through the point at t = 0.5: control = 2·p − (s + e) / 2.
    double lx = x, ly = y - 40;
    item.ScreenToLocal(&lx, &ly);
    // 40 pixels up are 20 units, so the point is at y = 80 and the control at 2 * 80 - 100 = 60.
    EXPECT_NEAR(first->m_control.y, 2 * ly - 100, 1.5);
}

// What an exclusive-or figure drew: the pen colour of each pixel it changed.
std::map<QRgb, int> PenColours(const QImage& before, const QImage& after, const QRect& area)
{
    // Exclusive or undoes itself: a white pixel under a yellow pen becomes blue, and white
    // combined with blue gives yellow again. Pixels that did not change give 0 and are not
    // counted, and the mask drops the alpha. Where two different pens cross, a mixed colour is
    // counted instead.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QRgb pen = (before.pixel(x, y) ^ after.pixel(x, y)) & 0xFFFFFF)
                ++counts[pen];
    return counts;
}

// The frame of a handle drag with its transformation point: a cross where a
// scale takes the point, a ring where a turn leaves it, and a dotted line to
// the nearest corner when the point lies outside the turned frame; drawn
// again, all of it goes.
TEST_F(StageSelection, TheDraggedFrameMarksItsTransformationPoint)
{
    constexpr QRgb Yellow = 0xFFFF00, Grey = 0x808080;
    struct Case
    {
        const char* what;
        // The handle type tells the drag what to do, while the point is where it is pressed; for
        // the left edge these are FirstEdgeHandle + 3 and point 7.
        int handle, point, dx, dy;
        double pivotX, pivotY; // in the element's own units
        bool turn, line;
    };
    const Case cases[] = {
        {"corner scale", FirstCornerHandle + 2, 2, 40, 20, 150, 130, false, false},
        {"edge scale", FirstEdgeHandle + 3, 7, -30, 0, 120, 110, false, false},
        {"turn about a point inside", FirstRotateHandle + 1, 1, 10, 30, 150, 130, true, false},
        {"turn about a point outside", FirstRotateHandle + 1, 1, 10, 30, 400, 130, true, true},
    };
    CElementInst* box = Box(m_bottom, 100, 100, 200, 160);
    box->m_translateX = 1800;
    box->m_translateY = 1850;
    Select({box});
    m_view->show();
    // The surface is compared pixel by pixel, so the window has to be on screen before anything is
    // painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->m_transformPointX = c.pivotX;
        box->m_transformPointY = c.pivotY;
        // The transformation point was written straight into the element, so its old display item
        // is out of date. It is dropped and the display rebuilt before the pivot and handles are
        // read.
        box->InvalidateDisplayItem();
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
        // The repaint made new display items; the entries are resolved again so that the feedback
        // works from the same item the test reads.
        m_view->Gesture().m_selection = m_scene->ResolveSelection().GetHead();
        m_view->GetSelectionTool().SetPrimaryEntry(m_view->Gesture().m_selection);
        const CDisplayItem& item = *Item(box);
        const int x = int(std::lround(item.m_handleX[c.point])), y = int(std::lround(item.m_handleY[c.point]));
        m_view->GetSelectionTool().SetHandleType(c.handle);
        m_view->Gesture().m_dragStartX = x;
        m_view->Gesture().m_dragStartY = y;
        m_view->Gesture().m_dragX = x + c.dx;
        m_view->Gesture().m_dragY = y + c.dy;
        // Copied, because the view goes on drawing into its own surface.
        const QImage before = m_view->GetSurface().copy();
        m_view->DrawTransformFeedback(true);
        const QImage drawn = m_view->GetSurface().copy();
        // Where the point is expected: a turn keeps it; a scale carries it
        // with the box, which keeps its top-left corner here.
        QPointF point(item.m_pivotX, item.m_pivotY);
        if (!c.turn) {
            // The point keeps its relative place in the box. In the corner row it is in the
            // middle, so a drag of (40, 20) moves it by (20, 10). In the left edge row it lies a
            // fifth of the way in and the right side stays, so -30 moves it by about -24.
            const double x0 = item.m_handleX[0], y0 = item.m_handleY[0];
            const double x2 = item.m_handleX[2], y2 = item.m_handleY[2];
            const double nx2 = c.point == 7 ? x2 : x2 + c.dx, ny2 = c.point == 7 ? y2 : y2 + c.dy;
            const double nx0 = c.point == 7 ? x0 + c.dx : x0;
            point = QPointF(nx0 + (point.x() - x0) * (nx2 - nx0) / (x2 - x0), y0 + (point.y() - y0) * (ny2 - y0) / (y2 - y0));
        }
        const QPoint at(int(point.x()), int(point.y()));
        // An 11 x 11 square around the expected point, large enough for the whole mark.
        const auto near = PenColours(before, drawn, QRect(at - QPoint(5, 5), QSize(11, 11)));
        EXPECT_GE(near.count(Yellow) ? near.at(Yellow) : 0, c.turn ? 12 : 14) << "the mark at the point";
        const auto all = PenColours(before, drawn, drawn.rect());
        // All the yellow on the surface must be the yellow near the point, so no second mark may
        // appear, for instance at the pivot's old place.
        EXPECT_EQ(all.count(Yellow) ? all.at(Yellow) : 0, near.count(Yellow) ? near.at(Yellow) : 0) << "one mark";
        EXPECT_EQ(all.count(Grey) > 0, c.line) << "the line to the nearest corner";
        if (c.line) {
            // It runs from the point toward the frame: the nearest corner is
            // one of the right-hand ones, beside the point.
            const auto between = PenColours(before, drawn, QRect(QPoint(int(item.m_handleX[1]) + 8, at.y() - 40),
                                                                 QPoint(at.x() - 6, at.y() + 40)));
            EXPECT_GT(between.count(Grey) ? between.at(Grey) : 0, 3);
        }
        m_view->DrawTransformFeedback(false);
        // The drag position has not changed between the two calls, which is what lets the second
        // drawing cancel the first.
        EXPECT_EQ(m_view->GetSurface(), before) << "erased without a trace";
    }
}

// Every feedback figure is drawn by exclusive or, so drawing it again from the same gesture must
// restore each pixel. A figure that fails this leaves marks on the stage during a drag.
TEST_F(StageSelection, FeedbackDrawnTwiceLeavesTheSurfaceAsItWas)
{
    CElementInst* a = Box(m_bottom, 100, 100, 200, 160);
    CElementInst* b = Box(m_top, 250, 120, 300, 200);
    // Where the first view shows the stage's top-left corner.
    for (CElementInst* e : {a, b}) {
        e->m_translateX = 1800;
        e->m_translateY = 1850;
    }
    Select({a, b}, 1);
    m_view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->Redraw();
    // The paint built the display anew: the entries look their items up again.
    m_view->Gesture().m_selection = m_scene->ResolveSelection().GetHead();
    const CDisplayItem& ia = *Item(a);
    m_view->Gesture().m_dragStartX = int(ia.m_pivotX);
    m_view->Gesture().m_dragStartY = int(ia.m_pivotY);
    // The drag is given some length so that the figures appear away from their starting place and
    // have something to show.
    m_view->Gesture().m_dragX = m_view->Gesture().m_dragStartX + 30;
    m_view->Gesture().m_dragY = m_view->Gesture().m_dragStartY + 20;
    const QImage before = m_view->GetSurface().copy();
    m_view->GetSelectionTool().SetHandleType(FirstCornerHandle + 2);
    // The figures share one gesture and one reference image. Each leaves the surface clean, so the
    // next can be compared with the same image.
    auto figures = std::vector<std::pair<const char*, std::function<void()>>>{
        {"outlines", [&] { m_view->DrawDragOutlines(); }},
        {"pivot", [&] {
             // The pivot figure needs a primary entry. The entry stays set for the figures that
             // come after it in the list.
             m_view->GetSelectionTool().SetPrimaryEntry(m_scene->GetSelection().GetHead());
             m_view->DrawPivotFeedback();
         }},
        {"frames", [&] { m_view->DrawTransformFeedback(true); }},
        {"gradient line", [&] { m_view->DrawGradientLineFeedback(); }},
    };
    for (auto& [name, draw] : figures) {
        SCOPED_TRACE(name);
        draw();
        // Without this check a figure that draws nothing would pass the comparison after the
        // second call.
        EXPECT_NE(m_view->GetSurface(), before);
        draw();
        EXPECT_EQ(m_view->GetSurface(), before);
    }
    // The rubber band from its start, two moves and the final erase.
    m_view->BeginRubberBand(int(ia.m_handleX[0]) - 10, int(ia.m_handleY[0]) - 10);
    EXPECT_NE(m_view->GetSurface(), before);
    m_view->TrackRubberBand(180, 170);
    m_view->TrackRubberBand(160, 190);
    // Beginning draws the band and each move replaces the old one with the new, so exactly one
    // band is left and this one call removes it.
    m_view->GetSelectionTool().DrawRubberBand();
    EXPECT_EQ(m_view->GetSurface(), before);
    // The band ends here without SelectByRubberBand, so the flag is cleared by hand.
    m_view->Gesture().m_dragging = false;
}

} // namespace

