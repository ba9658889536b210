/*
 * Checks how selection commands build the scene's selection list and how edits then act on it. The
 * typical test puts boxes on a bottom and a top layer, shows a frame, runs a command and compares
 * the list from its head, since both order and primary flags matter. Entries name a layer, a frame
 * and an element by id; resolving ties those ids to the drawn items and elements that moves and
 * handle drags work on. An edit can add copies or turn a frame into a keyframe, so results are
 * looked up again by id.
 */
#include "LayerBuilder.h"
#include "StageShapes.h"

#include "editing/SelectionCommands.h"
#include "editing/SelectionTargets.h"
#include "editing/TransformValues.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/FrameModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Adds a text form of the selection to the stage fixture: a primary element 12 followed by a plain
// element 11 reads "12*", "11". Entries and Id must format alike, because the tests compare the
// output of one with the other.
class Selection : public StageShapes
{
protected:
    // The element ids of the selection from the head, the primary one marked
    // with a star.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> ids;
        for (const CSelEntry* e = m_scene->GetSelection().GetHead(); e; e = e->GetNext())
            ids.push_back(std::to_string(e->m_elementId) + (e->m_primary ? "*" : ""));
        return ids;
    }
    static std::string Id(const CElementInst* e, bool primary = false)
    {
        return std::to_string(e->m_elementId) + (primary ? "*" : "");
    }
};

TEST_F(Selection, SelectAllTakesTheKeyframesOfSelectableLayersOnly)
{
    // K is a keyframe and a dot an in-between frame, so on frame 2 the bottom layer has no
    // keyframe of its own while the top layer does.
    BuildLayer(*m_bottom, "K.", 0);
    BuildLayer(*m_top, "KK", 0);
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* b = Box(m_top, 20, 0, 30, 10);
    // This box sits on the top layer's second keyframe, so selecting all on frame 1 must leave it
    // out.
    CElementInst* c = Box(m_top, 40, 0, 50, 10, 2);
    m_bottom->UpdateTweens();
    GoToFrame(1);
    SelectAllOnStage();
    // Top layer first; each new entry goes in front, so the first found stays
    // primary at the tail.
    EXPECT_EQ(Entries(), (std::vector<std::string>{Id(a), Id(b, true)}));
    // Frame 2 of the bottom layer is an in-between frame: not selected.
    GoToFrame(2);
    SelectAllOnStage();
    EXPECT_EQ(Entries(), (std::vector<std::string>{Id(c, true)}));
    // Hidden or locked layers are skipped.
    m_top->m_flags &= ~CLayerModel::Editable;
    // The list empties for two reasons at once: the top layer is no longer editable, and the
    // bottom layer is still on its in-between frame.
    SelectAllOnStage();
    EXPECT_TRUE(Entries().empty());
}

TEST_F(Selection, ClickingSelectsTheTopmostItemAndMakesItTheOnlyPrimary)
{
    CElementInst* under = Box(m_bottom, 0, 0, 100, 100);
    CElementInst* over = Box(m_top, 40, 40, 60, 60);
    CElementInst* aside = Box(m_bottom, 200, 0, 210, 10);
    GoToFrame(1);
    int part = 0, orientation = 0;
    // The point lies inside both large boxes, so the layer order decides. The fifth argument is
    // the add flag, which the calls below switch on and off.
    ASSERT_NE(SelectAtPoint(50, 50, &part, &orientation, false, true, true, false), nullptr);
    EXPECT_EQ(part, CDisplayItem::HitFill);
    EXPECT_EQ(Entries(), (std::vector<std::string>{Id(over, true)}));
    // Add: the earlier entry stays and loses the primary flag.
    SelectAtPoint(205, 5, nullptr, nullptr, true, true, true, false);
    EXPECT_EQ(Entries(), (std::vector<std::string>{Id(aside, true), Id(over)}));
    // Clicking an element already selected moves its entry to the head.
    SelectAtPoint(50, 50, nullptr, nullptr, true, true, true, false);
    // The two entries swap places and the star moves with the head; no second entry for the same
    // element appears.
    EXPECT_EQ(Entries(), (std::vector<std::string>{Id(over, true), Id(aside)}));
    // Without add, the selection is replaced; a miss leaves it empty.
    SelectAtPoint(10, 10, nullptr, nullptr, false, true, true, false);
    EXPECT_EQ(Entries(), (std::vector<std::string>{Id(under, true)}));
    EXPECT_EQ(SelectAtPoint(500, 500, nullptr, nullptr, false, true, true, false), nullptr);
    EXPECT_TRUE(Entries().empty());
    // A locked layer is passed over for the one below.
    m_top->m_flags &= ~CLayerModel::Editable;
    SelectAtPoint(50, 50, nullptr, nullptr, false, true, true, false);
    EXPECT_EQ(Entries(), (std::vector<std::string>{Id(under, true)}));
    // The plain hit test still finds the locked layer's item.
    const CDisplayItem* hit = HitTestDisplayItem(50, 50);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_elementId, over->m_elementId);
}

TEST_F(Selection, RectangleTakesTouchedBoxesAndTheLastFoundIsPrimary)
{
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* b = Box(m_top, 20, 0, 30, 10);
    Box(m_top, 100, 100, 110, 110);
    GoToFrame(1);
    // Drawn from the bottom-right; the rectangle ends where a's box begins.
    const CDisplayItem* item = FindDisplayItemById(m_bottom->m_id, 1, a->m_elementId);
    ASSERT_NE(item, nullptr);
    double left, top, right, bottom;
    item->GetBounds(&left, &top, &right, &bottom);
    // The corners come in reverse order, so the command has to sort them: x runs from a's right
    // bound to 25 and y from -20 to 5. It overlaps b but shares just an edge with a, which shows
    // that contact is enough. The top layer is searched first, so a is found last and becomes
    // primary.
    SelectInRectangle(CPointD(25, 5), CPointD(right, -20), false);
    EXPECT_EQ(Entries(), (std::vector<std::string>{Id(a, true), Id(b)}));
    // Adding again skips what is selected.
    SelectInRectangle(CPointD(0, 0), CPointD(30, 10), true);
    EXPECT_EQ(Entries(), (std::vector<std::string>{Id(a, true), Id(b)}));
}

TEST_F(Selection, TabCyclesByElementIdAndWraps)
{
    EXPECT_EQ(CountDisplayItems(), 0);
    int layer = 0, frame = 0, id = 0;
    EXPECT_FALSE(GetNextDisplayItem(&layer, &frame, &id));
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* b = Box(m_top, 20, 0, 30, 10);
    CElementInst* c = Box(m_bottom, 40, 0, 50, 10);
    GoToFrame(1);
    ASSERT_EQ(CountDisplayItems(), 3);
    struct Case
    {
        bool forward;
        const CElementInst* from;
        const CElementInst* to;
    };
    // The boxes were created in the order a, b, c, which is also the order of their ids, though b
    // lies on the other layer. Going forward from c wraps to a, and going back from a wraps to c.
    const Case cases[] = {{true, a, b}, {true, b, c}, {true, c, a}, {false, a, c}, {false, c, b}, {false, b, a}};
    for (const Case& k : cases) {
        id = k.from->m_elementId;
        // The id goes in as the item to start from and comes back as the one reached, with the
        // layer and frame that hold it.
        ASSERT_TRUE(k.forward ? GetNextDisplayItem(&layer, &frame, &id) : GetPrevDisplayItem(&layer, &frame, &id));
        EXPECT_EQ(id, k.to->m_elementId) << k.forward << " from " << k.from->m_elementId;
        EXPECT_EQ(layer, k.to->m_layerId);
        EXPECT_EQ(frame, 1);
    }
    // The last case stepped back from b, so layer, frame and id still name a here.
    ASSERT_NE(SelectDisplayItem(layer, frame, id), nullptr);
    EXPECT_EQ(Entries(), (std::vector<std::string>{Id(a, true)}));
    // An id that is not drawn yields null, and the old selection is gone all the same.
    EXPECT_EQ(SelectDisplayItem(layer, frame, 9999), nullptr);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(Selection, SelectByIdsSetsThePrimaryFlagsAsAsked)
{
    // No box is placed in this test: these commands make entries from bare ids without needing an
    // element behind them.
    const int ids[] = {7, 8};
    SelectElements(m_bottom->m_id, 1, ids, 2);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"7*", "8*"}));
    // A count of zero returns null and leaves the selection as it was, unlike a click that misses.
    EXPECT_EQ(SelectElements(m_bottom->m_id, 1, ids, 0), nullptr);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"7*", "8*"}));
    // Here the first id alone becomes primary, whereas SelectElements marks both of its ids.
    SelectElementRefs(m_bottom->m_id, 1, {9, 10});
    EXPECT_EQ(Entries(), (std::vector<std::string>{"9*", "10"}));
}

// A small selection is looked up entry by entry, a large one through
// indexes: both find each entry's own element and item on its own layer,
// and leave an entry of a deleted element unresolved.
TEST_F(Selection, TargetsResolveToTheEntriesElementsAndItemsWhateverTheSelectionsSize)
{
    std::vector<CElementInst*> boxes;
    // Even boxes go to the bottom layer and odd ones to the top, so even the selection of two
    // spans both layers.
    for (int i = 0; i < 12; ++i)
        boxes.push_back(Box(i % 2 ? m_top : m_bottom, i * 20, 0, i * 20 + 10, 10));
    for (size_t size : {size_t(2), boxes.size()}) {
        SCOPED_TRACE(size);
        Select(std::vector<CElementInst*>(boxes.begin(), boxes.begin() + size));
        // An entry whose element is gone, at the tail.
        m_scene->AddSelection(std::make_unique<CSelEntry>(m_bottom->m_id, 1, 9999, false));
        const std::vector<CSelectionTarget> targets = ResolveSelectionTargets(*m_scene, m_scene->GetSelection().GetHead());
        // An entry that can't be resolved still gets its place in the result, so targets and
        // entries keep the same index.
        ASSERT_EQ(targets.size(), size + 1);
        for (size_t i = 0; i < size; ++i) {
            const CSelectionTarget& t = targets[i];
            ASSERT_TRUE(t.IsResolved()) << i;
            EXPECT_EQ(t.element->m_elementId, t.entry->m_elementId);
            EXPECT_EQ(t.layer->m_id, t.entry->m_layerId);
            EXPECT_EQ(t.item->m_layerId, t.entry->m_layerId);
            EXPECT_EQ(t.item->m_elementId, t.entry->m_elementId);
            EXPECT_EQ(t.record, t.layer->GetFrame(1));
        }
        EXPECT_FALSE(targets.back().IsResolved());
        // This variant is all or nothing: the one stale entry makes the whole result empty.
        EXPECT_TRUE(ResolveAllSelectionTargets(*m_scene, m_scene->GetSelection().GetHead()).empty());
    }
}

TEST_F(Selection, MoveShiftsByThePixelsOverTheZoomOrMovesCopies)
{
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    // Plain ids are kept so that the element and its shape can be checked after the commands
    // without relying on the old pointer.
    const int id = a->m_elementId;
    const int shapeId = a->GetFirstRef()->m_id;
    Select({a});
    // The offsets are divided by the zoom of the entry's display item: 10 / 2 = 5 across and -4 /
    // 2 = -2 down.
    m_scene->ResolveSelection().GetHead()->m_displayItem->m_view.zoom = 2;
    MoveSelection(10, -4, false);
    EXPECT_DOUBLE_EQ(Resolve(m_bottom, id)->m_translateX, 5);
    EXPECT_DOUBLE_EQ(Resolve(m_bottom, id)->m_translateY, -2);

    Select({Resolve(m_bottom, id)});
    // Selecting afresh brings the zoom back to 1, so the copy lands at 5 + 3 = 8 and -2 + 4 = 2,
    // while the original stays at 5.
    MoveSelection(3, 4, true);
    const CFrameModel& record = *m_bottom->GetFrame(1);
    ASSERT_EQ(record.GetElementCount(), 2);
    // The copy is put at the head of the record, in front of the original.
    const CElementInst* copy = record.GetElements().GetHead();
    EXPECT_NE(copy->m_elementId, id);
    EXPECT_DOUBLE_EQ(copy->m_translateX, 8);
    EXPECT_DOUBLE_EQ(copy->m_translateY, 2);
    EXPECT_DOUBLE_EQ(Resolve(m_bottom, id)->m_translateX, 5);
    // The copy's shape is its own.
    EXPECT_NE(copy->GetFirstRef()->m_id, shapeId);
    EXPECT_NE(m_movie->FindShape(copy->GetFirstRef()->m_id), nullptr);
}

TEST_F(Selection, ChangesOnAnInBetweenFrameMakeItAKeyframeThatKeepsThem)
{
    struct Case
    {
        const char* what;
        // A plain function pointer accepts only lambdas without captures, so the commands reach
        // the selection through GetSelectionList.
        void (*command)();
    };
    const Case cases[] = {
        {"move", [] { MoveSelection(0, 30, false); }},
        {"handle drag", [] {
             for (CSelEntry* e = GetSelectionList(); e; e = e->GetNext())
                 for (int i = 0; i < 5; ++i)
                     e->m_dragY[i] = 30;
             // Equal offsets on all five points mean a move, not a scale; here 30 down.
             CommitSelectionPointEdits(1);
         }},
        {"typed y", [] {
             CTransformRequest request;
             // A fatal assertion returns from this lambda alone, and the loop below would carry
             // on. Measuring first fills in the current values, so that changing y leaves the
             // others as they are.
             ASSERT_TRUE(MeasureSelection(GetSelectionList(), &request.values));
             request.values.y += 30;
             ApplyTransformValues(request);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from a new layer, since the previous command has turned frame 2 into a
        // keyframe.
        m_bottom->GetFrames().DeleteAll();
        BuildLayer(*m_bottom, "K..K", 0);
        Box(m_bottom, 0, 0, 10, 10, 1);
        Box(m_bottom, 30, 0, 40, 10, 4);
        m_bottom->GetFrame(1)->m_tweenState = 2;
        m_bottom->UpdateTweens();
        // UpdateTweens has filled the in-between frames, so frame 2 has an element of its own to
        // select and to find again by this id.
        const int moved = m_bottom->GetFrame(2)->GetElements().GetHead()->m_elementId;
        Select({m_bottom->GetFrame(2)->GetElements().GetHead()}, 2);
        c.command();
        EXPECT_EQ(Pattern(*m_bottom), "KK.K") << c.what;
        // Marking the first keyframe dirty makes the tween run again. If frame 2 were still an
        // in-between frame, its content would be computed anew from frames 1 and 4, both at y 0,
        // and the 30 would be lost.
        m_bottom->GetFrame(1)->m_dirty = true;
        m_bottom->UpdateTweens();
        const CElementInst* after = m_bottom->GetFrame(2)->FindElement(moved);
        ASSERT_NE(after, nullptr) << c.what;
        EXPECT_NEAR(after->m_translateY, 30, 1e-9) << c.what;
    }
}

TEST_F(Selection, HandleCommitTable)
{
    // One row gives the drag offsets of the five points, whether the commit should report a
    // change, and the expected scale and translation. A negative sx is no mirrored scale: it marks
    // a row whose scale is checked against a lower bound.
    struct Case
    {
        const char* what;
        double dx[5], dy[5];
        bool changes;
        double sx, sy, tx, ty;
    };
    // A 100 x 50 box at the origin; the drag offsets are client pixels at
    // zoom 1.
    const Case cases[] = {
        {"under two pixels", {1.9, 1.9, 1.9, 1.9, 1.9}, {0, 0, 0, 0, 0}, false, 1, 1, 0, 0},
        {"moved", {10, 10, 10, 10, 10}, {6, 6, 6, 6, 6}, true, 1, 1, 10, 6},
        {"right edge out", {0, 50, 50, 0, 0}, {0, 0, 0, 0, 0}, true, -1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        m_bottom->GetFrame(1)->DeleteElements();
        CElementInst* box = Box(m_bottom, 0, 0, 100, 50);
        const int id = box->m_elementId;
        Select({box});
        // The entry must be resolved before the drag is set up, because the handle position read
        // below comes from its display item.
        CSelEntry* entry = m_scene->ResolveSelection().GetHead();
        std::copy(c.dx, c.dx + 5, entry->m_dragX);
        std::copy(c.dy, c.dy + 5, entry->m_dragY);
        // The box's frame corner (outside the artwork by the frame margin)
        // stays where the drag left it, so a scale moves the origin by the
        // margin's growth.
        const double corner0 = entry->m_displayItem->m_modelHandleX[0];
        m_journal.clear();
        EXPECT_EQ(CommitSelectionPointEdits(6), c.changes) << c.what;
        const CElementInst* after = Resolve(m_bottom, id);
        if (c.sx > 0) {
            EXPECT_NEAR(after->m_scaleX, c.sx, 1e-9) << c.what;
        } else {
            // Pulling the right edge of a bare 100 wide box out by 50 would give 1.5. The frame is
            // wider than the artwork by its margin, so the true factor is a little less.
            EXPECT_GT(after->m_scaleX, 1.4) << c.what;
        }
        EXPECT_NEAR(after->m_scaleY, c.sy, 1e-9) << c.what;
        // At scale 1 the correction is zero and tx is met directly. With a corner at -4 and a
        // scale of 1.5 the origin would have to move by 2, because -4 * 1.5 + 2 = -4 keeps the
        // corner in place.
        EXPECT_NEAR(after->m_translateX, c.tx - corner0 * (after->m_scaleX - 1), 1e-9) << c.what;
        EXPECT_NEAR(after->m_translateY, c.ty, 1e-9) << c.what;
    }
}

TEST_F(Selection, ResolvingKeepsTheDrawnEntriesInOrderAndDropsTheRest)
{
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* b = Box(m_top, 20, 0, 30, 10);
    CElementInst* c = Box(m_bottom, 40, 0, 50, 10);
    Select({c});
    // Entries naming no drawn item (another frame, an unknown layer, an
    // unknown element) between the drawn ones, and one element twice.
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_bottom->m_id, 2, a->m_elementId, false));
    m_scene->AddSelection(std::make_unique<CSelEntry>(b->m_layerId, 1, b->m_elementId, false));
    m_scene->AddSelection(std::make_unique<CSelEntry>(9999, 1, a->m_elementId, false));
    m_scene->AddSelection(std::make_unique<CSelEntry>(a->m_layerId, 1, a->m_elementId, false));
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_top->m_id, 1, 9999, false));
    m_scene->AddSelection(std::make_unique<CSelEntry>(a->m_layerId, 1, a->m_elementId, false));
    std::vector<std::string> resolved;
    for (const CSelEntry* e = m_scene->ResolveSelection().GetHead(); e; e = e->GetNext()) {
        EXPECT_EQ(e->m_displayItem, m_scene->FindDisplayItem(e->m_layerId, e->m_frame, e->m_elementId));
        // Ids are listed without the star, so c, which Select may have made primary, still
        // compares equal to a plain Id.
        resolved.push_back(std::to_string(e->m_elementId));
    }
    // Of the seven entries the three that name nothing drawn are dropped. Both entries of a
    // remain: resolving does not remove duplicates.
    EXPECT_EQ(resolved, (std::vector<std::string>{Id(c), Id(b), Id(a), Id(a)}));
}

TEST_F(Selection, HandleCommitChangesNothingWhenADraggedElementLeftItsRecord)
{
    CElementInst* a = Box(m_bottom, 0, 0, 10, 10);
    CElementInst* b = Box(m_bottom, 20, 0, 30, 10);
    const int idA = a->m_elementId;
    Select({a, b});
    // Resolving now, while both elements are in the record, ties the entries to their items before
    // b is taken away.
    m_scene->ResolveSelection();
    for (CSelEntry* e = m_scene->GetSelection().GetHead(); e; e = e->GetNext())
        std::fill(e->m_dragX, e->m_dragX + 5, 10.0);
    // The second element leaves its record while its item is still shown.
    std::unique_ptr<CElementInst> gone(m_bottom->GetFrame(1)->GetElements().Unlink(b));
    EXPECT_FALSE(CommitSelectionPointEdits(1));
    // The first element could have moved by 10, but one missing element cancels the commit for the
    // whole selection.
    EXPECT_EQ(Resolve(m_bottom, idA)->m_translateX, 0);
    EXPECT_EQ(gone->m_translateX, 0);
}

TEST_F(Selection, GoToSelectionShowsThePrimaryEntrysLayerAndFrame)
{
    BuildLayer(*m_top, "KKK", 0);
    CElementInst* box = Box(m_top, 0, 0, 10, 10, 3);
    m_scene->GetLayout().Rebuild(m_scene);
    // The test starts on the other layer, so that a call that does nothing can be told from one
    // that switches.
    m_scene->SetCurrentLayer(m_bottom->m_id);
    CSelEntry other(m_bottom->m_id, 1, 77, false);
    CSelEntry primary(m_top->m_id, 3, box->m_elementId, true);
    GoToSelection(&other);   // no primary entry: nothing
    EXPECT_EQ(m_scene->GetCurrentLayer(), m_bottom);
    m_scene->ClearSelection();
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_bottom->m_id, 1, 77, false));
    // The primary entry is second in the list, so the command has to search past the head to find
    // it.
    m_scene->AddSelection(std::make_unique<CSelEntry>(m_top->m_id, 3, box->m_elementId, true));
    GoToSelection(m_scene->GetSelection().GetHead());
    EXPECT_EQ(m_scene->GetCurrentLayer(), m_top);
    EXPECT_EQ(m_scene->GetCurrentFrame(), 3);
    EXPECT_EQ(m_scene->GetSelectedFrame(), 3);
    const auto& rows = m_scene->GetLayout().GetSelectedRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(m_scene->GetLayout().GetRowLayerId(rows.front().row), m_top->m_id);
    // Selecting the current layer's row leaves one row selected but resets the anchor.
    SelectCurrentLayerRow();
    EXPECT_EQ(m_scene->GetLayout().m_anchorRow, -1);
    ASSERT_EQ(m_scene->GetLayout().GetSelectedRows().size(), 1u);
}

} // namespace
