#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/FillRegion.h"
#include "model/movie/ElementInst.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"

#include <gtest/gtest.h>

namespace {

// Two layers with filled boxes on frame 1.
class ModelSelection : public ModelTwoLayerScene
{
protected:
    void SetUp() override
    {
        ModelTwoLayerScene::SetUp();
        m_low = Place(m_bottom, 0, 0, 10, 10);
        m_high = Place(m_top, 5, 5, 15, 15);
        m_aside = Place(m_top, 50, 50, 60, 60);
    }

    // A filled box (l, t, r, b) on frame 1 of the layer.
    CElementInst* Place(CLayerModel* layer, double l, double t, double r, double b)
    {
        auto shape = MakeRectShape(l, t, r, b, m_movie->GetFillStyles().AddSolid(0x123456, 100));
        return PlaceShape(*layer->GetFrame(1), m_movie->AddShape(std::move(shape)));
    }

    void Draw(int frame = 1) { GoToFrame(frame); }

    std::vector<int> Selected() const
    {
        std::vector<int> ids;
        for (const CSelEntry* e = m_scene->GetSelection().GetHead(); e; e = e->GetNext())
            ids.push_back(e->m_elementId);
        return ids;
    }
    int Primary() const
    {
        const CSelEntry* e = m_scene->GetSelection().FindIf([](const CSelEntry& s) { return s.m_primary; });
        return e ? e->m_elementId : 0;
    }

    CElementInst* m_low = nullptr;
    CElementInst* m_high = nullptr;
    CElementInst* m_aside = nullptr;
};

TEST_F(ModelSelection, ClicksAddMoveAndReplaceButNeverDeselect)
{
    Draw();
    EXPECT_EQ(m_scene->SelectAtPoint(100, 100, true), nullptr);
    EXPECT_TRUE(Selected().empty());
    CSelEntry* entry = m_scene->SelectAtPoint(7, 7, true);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_elementId, m_high->m_elementId);
    EXPECT_EQ(entry->m_layerId, m_top->m_id);
    EXPECT_EQ(entry->m_frame, 1);
    EXPECT_EQ(entry->m_kindBit, 1);
    EXPECT_EQ(entry->m_displayItem, m_high->GetDisplayItem().get());
    // A click on nothing keeps the selection.
    EXPECT_EQ(m_scene->SelectAtPoint(100, 100, false), nullptr);
    EXPECT_EQ(Selected(), std::vector<int>{m_high->m_elementId});
    m_scene->SelectAtPoint(55, 55, false);
    EXPECT_EQ(Selected(), (std::vector<int>{m_aside->m_elementId, m_high->m_elementId}));
    EXPECT_EQ(Primary(), m_aside->m_elementId);
    m_scene->SelectAtPoint(6, 6, false);
    EXPECT_EQ(Selected(), (std::vector<int>{m_high->m_elementId, m_aside->m_elementId}));
    EXPECT_EQ(Primary(), m_high->m_elementId);
    m_scene->SelectAtPoint(55, 55, true);
    EXPECT_EQ(Selected(), std::vector<int>{m_aside->m_elementId});
}

// The top layer's element covers the bottom one's at (7, 7).
TEST_F(ModelSelection, HiddenAndLockedLayersAreNotSelectedFrom)
{
    const struct
    {
        bool visible;
        bool editable;
        bool clickTop;
        bool hitTestTop;
    } cases[] = {{true, true, true, true}, {true, false, false, true}, {false, true, false, false}};
    for (const auto& c : cases) {
        m_scene->SetLayerVisible(m_top, c.visible);
        m_scene->SetLayerEditable(m_top, c.editable);
        Draw();
        m_scene->ClearSelection();
        CSelEntry* entry = m_scene->SelectAtPoint(7, 7, true);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_elementId, (c.clickTop ? m_high : m_low)->m_elementId);
        CDisplayItem* hit = m_scene->HitTestVisibleLayers(7, 7);
        EXPECT_EQ(hit, (c.hitTestTop ? m_high : m_low)->GetDisplayItem().get());
        m_scene->ClearSelection();
        m_scene->SelectInRect({0, 0}, {100, 100});
        EXPECT_EQ(Selected().size(), c.clickTop ? 3u : 1u);
    }
}

TEST_F(ModelSelection, ARubberBandThatTouchesABoxSelectsIt)
{
    Draw();
    m_scene->SelectInRect({60, 70}, {70, 60});
    EXPECT_EQ(Selected(), std::vector<int>{m_aside->m_elementId});
    m_scene->SelectInRect({15.0001, 16}, {20, 20});
    EXPECT_EQ(Selected().size(), 1u);
    // Items already selected stay once; the last one added is primary.
    m_scene->SelectInRect({-5, -5}, {15, 15});
    EXPECT_EQ(Selected(), (std::vector<int>{m_low->m_elementId, m_high->m_elementId, m_aside->m_elementId}));
    EXPECT_EQ(Primary(), m_low->m_elementId);
    EXPECT_EQ(m_scene->GetSelection().GetHead()->m_kindBit, 1);
}

TEST_F(ModelSelection, SelectAllTakesKeyframesOfTheCurrentFrameOnly)
{
    m_bottom->InsertFrame(2);
    m_top->InsertFrame(2);
    m_bottom->ConvertToKeyFrame(2);
    Draw(2);
    m_scene->SelectAllInFrame();
    // The top layer shows only in-between copies at frame 2.
    ASSERT_EQ(Selected().size(), 1u);
    const CElementInst* onTwo = m_bottom->GetFrame(2)->GetElements().GetHead();
    EXPECT_EQ(Selected()[0], onTwo->m_elementId);

    Draw(1);
    m_scene->SelectAllInFrame();
    EXPECT_EQ(Selected().size(), 3u);
    // The first entry made (the top layer's topmost item) is primary and
    // ends up last.
    EXPECT_TRUE(m_scene->GetSelection().GetTail()->m_primary);
    EXPECT_EQ(m_scene->GetSelection().GetTail()->m_elementId, m_aside->m_elementId);
}

TEST_F(ModelSelection, ResolvingDropsEntriesOfDeletedElements)
{
    Draw();
    m_scene->SelectInRect({0, 0}, {100, 100});
    // The element goes while the display list still names its item.
    CFrameModel* record = m_top->GetFrame(1);
    delete record->GetElements().Unlink(m_aside);
    EXPECT_EQ(m_scene->HitTestVisibleLayers(55, 55), nullptr);
    const CModelList<CSelEntry>* selection = GetSelection();
    ASSERT_EQ(selection->GetCount(), 2);
    for (const CSelEntry* e = selection->GetHead(); e; e = e->GetNext())
        EXPECT_NE(e->m_displayItem, nullptr);
    EXPECT_EQ(m_scene->RemoveSelectionEntry(selection->GetHead())->m_elementId, m_high->m_elementId);
}

TEST_F(ModelSelection, EntriesNameTheirElementInTheCurrentTimeline)
{
    Draw();
    const CSelEntry* entry = m_scene->SelectAtPoint(7, 7, true);
    EXPECT_EQ(entry->GetElement(), m_high);
    CSelEntry stale(m_top->m_id, 2, m_high->m_elementId, false);
    EXPECT_EQ(stale.GetElement(), nullptr);
    m_movie->NewScene("");
    EXPECT_EQ(entry->GetElement(), nullptr);
}

TEST_F(ModelSelection, CopiesOfASelectionKeepOnlyTheIds)
{
    Draw();
    m_scene->SelectAtPoint(7, 7, true);
    std::unique_ptr<CTimelineModel> copy(m_scene->Clone());
    const CSelEntry* entry = copy->GetSelection().GetHead();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_elementId, m_high->m_elementId);
    EXPECT_FALSE(entry->m_primary);
    EXPECT_EQ(entry->m_displayItem, nullptr);
    EXPECT_EQ(entry->m_kindBit, 0);
}

TEST_F(ModelSelection, LineAndFillGoToTheSelectedShapes)
{
    Draw();
    m_scene->SelectAtPoint(7, 7, true);
    CShapeModel* selected = m_movie->FindShape(m_high->GetRefs().GetHead()->m_id);
    CShapeModel* other = m_movie->FindShape(m_low->GetRefs().GetHead()->m_id);
    const int otherLine = other->m_lineStyleId;
    const int oldFill = selected->m_fillStyleId;
    GetWorkspace().SetCurrentLine(true, 3.0f, 0x00FF00, 100, false);
    EXPECT_EQ(selected->m_lineStyleId, GetCurrentLineStyleId());
    EXPECT_EQ(other->m_lineStyleId, otherLine);
    EXPECT_FALSE(m_high->IsDisplayValid());
    EXPECT_TRUE(m_low->IsDisplayValid());
    // No fill leaves the old style in the table.
    GetWorkspace().SetCurrentFill(0, 0, 100, 0, nullptr, nullptr, 0, false);
    EXPECT_EQ(selected->m_fillStyleId, 0);
    EXPECT_NE(m_movie->GetFillStyles().Find(oldFill), nullptr);
    GetWorkspace().SetCurrentFill(1, 0x0000FF, 100, 0, nullptr, nullptr, 0, false);
    EXPECT_EQ(selected->m_fillStyleId, GetCurrentFillStyleId());
    EXPECT_NE(selected->m_fillStyleId, 0);
}

TEST_F(ModelSelection, OnlyTheCurrentFrameRecordIsRestyled)
{
    m_top->InsertFrame(2);
    m_top->ConvertToKeyFrame(2);
    Draw(1);
    m_scene->SelectAtPoint(7, 7, true);
    const CElementInst* later = m_top->GetFrame(2)->GetElements().GetTail();
    ASSERT_EQ(later->GetRefs().GetHead()->m_id, m_high->GetRefs().GetHead()->m_id);
    // The entry names frame 1; at frame 2 nothing it names is there.
    m_scene->SetCurrentFrame(2);
    CShapeModel* shape = m_movie->FindShape(m_high->GetRefs().GetHead()->m_id);
    const int before = shape->m_lineStyleId;
    GetWorkspace().SetCurrentLine(true, 7.0f, 0x00FF00, 100, false);
    EXPECT_EQ(shape->m_lineStyleId, before);
}

TEST_F(ModelSelection, RubberBandOnATimelineThatIsNotCurrent)
{
    Draw();
    m_movie->NewScene("");
    ASSERT_NE(m_movie->GetCurrentTimeline(), m_scene);
    m_scene->SelectInRect({0, 0}, {20, 20});
    ASSERT_EQ(m_scene->GetSelection().GetCount(), 2);
    EXPECT_EQ(m_scene->GetSelection().GetHead()->m_kindBit, 1);
}

TEST_F(ModelSelection, DisplayListsAndBounds)
{
    double l = 0, t = 0, r = 0, b = 0;
    EXPECT_FALSE(m_scene->GetVisibleBounds(&l, &t, &r, &b));
    Draw();
    // Item boxes stand 0.6 outside the shapes: half the one-pixel outline
    // allowance and 0.1.
    ASSERT_TRUE(m_scene->GetVisibleBounds(&l, &t, &r, &b));
    EXPECT_EQ(std::vector<double>({l, t, r, b}), std::vector<double>({-0.6, -0.6, 60.6, 60.6}));
    m_scene->SetLayerVisible(m_top, false);
    ASSERT_TRUE(m_scene->GetVisibleBounds(&l, &t, &r, &b));
    EXPECT_EQ(std::vector<double>({l, t, r, b}), std::vector<double>({-0.6, -0.6, 10.6, 10.6}));
    // A note layer and a folder are left out of final views only.
    m_top->ToggleNoteLayer();
    EXPECT_EQ(m_top->BuildDisplayList(1, true), nullptr);
    EXPECT_NE(m_top->BuildDisplayList(1, false), nullptr);
    // Edits drop the list: its items may belong to deleted elements.
    m_top->ClearKeyFrame(1);
    EXPECT_TRUE(m_top->IsDisplayListEmpty());
    m_scene->BuildKeyframeDisplayLists();
    EXPECT_TRUE(m_bottom->IsDisplayListEmpty());
    EXPECT_TRUE(m_low->IsDisplayValid());
}

// A list brought up to date in place takes again only the elements whose
// items changed, with their outline groups in their places, and ends as a
// full build would; what it cannot patch it leaves to a full build.
TEST_F(ModelSelection, DisplayListsArePatchedWhereOnlyItemsChanged)
{
    m_top->BuildDisplayList(1, true);
    auto items = [this] {
        std::vector<const CDisplayItem*> list;
        m_top->ForEachDisplayItem([&list](const CDisplayItem& item) {
            list.push_back(&item);
            return false;
        });
        return list;
    };
    auto groups = [this] {
        std::vector<const CRegionGroup*> list;
        for (const auto& group : m_top->GetFillRegion()->m_groups)
            list.push_back(group.get());
        return list;
    };
    auto spans = [&] {
        std::vector<std::pair<const CPathContour*, const CPathContour*>> list;
        for (const CRegionGroup* group : groups())
            list.emplace_back(group->first, group->last);
        return list;
    };
    const auto itemsBefore = items();
    const auto groupsBefore = groups();
    ASSERT_EQ(groupsBefore.size(), 2u);
    EXPECT_TRUE(m_top->UpdateDisplayList(1, true));
    EXPECT_EQ(items(), itemsBefore);
    EXPECT_EQ(groups(), groupsBefore);

    // The first element moved, then given a second shape (a second group).
    m_high->m_translateX += 5;
    m_high->InvalidateDisplayItem();
    EXPECT_TRUE(m_top->UpdateDisplayList(1, true));
    // The frame lists its elements from the top.
    const size_t moved = items()[0]->m_elementId == m_high->m_elementId ? 0 : 1, kept = 1 - moved;
    ASSERT_EQ(items()[moved]->m_elementId, m_high->m_elementId);
    EXPECT_NE(items()[moved], itemsBefore[moved]);
    EXPECT_EQ(items()[kept], itemsBefore[kept]);
    EXPECT_EQ(groups()[kept], groupsBefore[kept]);
    EXPECT_EQ(groups()[moved]->first, items()[moved]->GetFirstContour());
    EXPECT_EQ(items()[moved]->GetFirstContour()->m_fillRegion, m_top->GetFillRegion());
    m_high->AddRef(CElementRef::Shape, m_movie->AddShape(MakeRectShape(20, 20, 30, 30, 0)));
    m_high->InvalidateDisplayItem();
    EXPECT_TRUE(m_top->UpdateDisplayList(1, true));
    ASSERT_EQ(groups().size(), 3u);
    EXPECT_EQ(groups()[kept == 0 ? 0 : 2], groupsBefore[kept]);
    const auto patched = spans();
    m_top->BuildDisplayList(1, true);
    EXPECT_EQ(spans(), patched);

    // A hidden layer, another frame, a new element: built anew.
    m_scene->SetLayerVisible(m_top, false);
    EXPECT_FALSE(m_top->UpdateDisplayList(1, true));
    m_top->BuildDisplayList(1, true);
    EXPECT_FALSE(m_top->UpdateDisplayList(2, true));
    EXPECT_FALSE(m_top->UpdateDisplayList(1, false));
    Place(m_top, 70, 70, 80, 80);
    EXPECT_FALSE(m_top->UpdateDisplayList(1, true));
}

} // namespace

namespace {

// A move of the display deferred by a scroll or a zoom: whatever reads the
// items through the lists or the selection finds them at the new view;
// lists built anew start from the items' own places; masks are not
// deferred.
TEST_F(ModelSelection, ADeferredMovePlacesItemsWhenTheyAreRead)
{
    Draw();
    const CViewTransform at{0, 0, 0, 0, 2.0, 20};
    CViewTransform scrolled = at;
    scrolled.originX -= 15; // 30 pixels right
    scrolled.originY += 5;  // 10 pixels up
    EXPECT_FALSE(m_scene->DeferDisplayMove(scrolled)) << "the display was never taken to a view";
    m_scene->TakeDisplayToView(at);
    const CDisplayItem* aside = m_scene->FindDisplayItem(m_top->m_id, 1, m_aside->m_elementId);
    ASSERT_TRUE(aside);
    const double left = aside->m_handleX[0], top = aside->m_handleY[0];
    // The selection's own pointers see their item moved at once.
    ASSERT_TRUE(m_scene->SelectAtPoint(at.ToViewX(7), at.ToViewY(7), true));
    const CDisplayItem* selected = m_scene->GetSelection().GetHead()->m_displayItem;
    const double selectedLeft = selected->m_handleX[0];
    ASSERT_TRUE(m_scene->DeferDisplayMove(scrolled));
    EXPECT_EQ(selected->m_handleX[0], selectedLeft + 30);
    EXPECT_EQ(aside->m_handleX[0], left) << "an item nobody read stays where it was";
    EXPECT_EQ(m_scene->FindDisplayItem(m_top->m_id, 1, m_aside->m_elementId), aside);
    EXPECT_EQ(aside->m_handleX[0], left + 30);
    EXPECT_EQ(aside->m_handleY[0], top - 10);
    // Hit tests read every item at the new view.
    const CDisplayItem* hit = m_scene->HitTestVisibleLayers(scrolled.ToViewX(2), scrolled.ToViewY(2));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->m_elementId, m_low->m_elementId);

    // Lists built anew (a symbol's contours, another frame) hold items at
    // their own places, which no earlier scroll moves.
    CViewTransform further = scrolled;
    further.originY += 5;
    ASSERT_TRUE(m_scene->DeferDisplayMove(further));
    m_scene->InvalidateAllElements();
    m_scene->RefreshDisplayLists(1, true);
    const CDisplayItem* fresh = m_scene->FindDisplayItem(m_top->m_id, 1, m_aside->m_elementId);
    ASSERT_TRUE(fresh);
    EXPECT_NEAR(fresh->m_handleX[0], 49.4, 1e-9);
    EXPECT_FALSE(m_scene->DeferDisplayMove(further)) << "the view of the new lists is not known";

    // A zoom, then a fraction of a pixel: each item is mapped anew when
    // read, as if taken to the view at once.
    m_scene->ResolveSelection();
    m_scene->TakeDisplayToView(at);
    CViewTransform zoomed = at;
    zoomed.zoom = 3;
    zoomed.originX += 0.25;
    ASSERT_TRUE(m_scene->DeferDisplayMove(scrolled));
    ASSERT_TRUE(m_scene->DeferDisplayMove(zoomed));
    EXPECT_FALSE(m_scene->IsDisplayItemPlaced(*fresh));
    EXPECT_NEAR(fresh->m_handleX[0], at.ToViewX(fresh->m_modelHandleX[0]), 1e-9) << "not read yet";
    EXPECT_EQ(m_scene->FindDisplayItem(m_top->m_id, 1, m_aside->m_elementId), fresh);
    EXPECT_TRUE(m_scene->IsDisplayItemPlaced(*fresh));
    EXPECT_NEAR(fresh->m_handleX[0], zoomed.ToViewX(fresh->m_modelHandleX[0]), 1e-9);
    EXPECT_NEAR(fresh->m_handleY[0], zoomed.ToViewY(fresh->m_modelHandleY[0]), 1e-9);
    m_top->m_type = CLayerModel::Mask;
    m_bottom->m_type = CLayerModel::Masked;
    m_bottom->m_maskId = m_top->m_id;
    m_scene->RefreshDisplayLists(1, true);
    m_scene->TakeDisplayToView(at);
    m_scene->BuildRegions();
    EXPECT_FALSE(m_scene->DeferDisplayMove(scrolled)) << "a mask's clip is made from the items";
}

} // namespace
