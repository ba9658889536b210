/*
 * Checks the tree of fill regions built from a timeline's layers, and the drawing and path
 * building that work on its contours. Masked layers become children of their mask's region, and
 * the groups in a region point at contours owned by the elements' display items. Control therefore
 * runs in a fixed order: change elements or layers, bring the display lists up to date, then call
 * BuildRegions. The remaining tests cover colours, strokes, the path cache of each thread, and
 * symbols that nest or contain themselves.
 */
#include "LayerBuilder.h"
#include "ShapeBuilder.h"
#include "TestMovie.h"

#include "model/geometry/ContourDrawing.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathCache.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineModel.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Opaque white. Pixels of an RGB32 image read back with full alpha, so they can be compared with
// this value directly.
constexpr QRgb Background = 0xFFFFFFFF;

// Opaque fills are drawn at 254 of 255: 100 percent times 2.55, truncated.
bool IsRed(QRgb pixel)
{
    // At 254 of 255 the white behind still adds 255 × 1/255 = 1 to green and blue, hence the
    // allowance of one step.
    return qRed(pixel) == 0xFF && qGreen(pixel) <= 1 && qBlue(pixel) <= 1;
}

// Builds layers, masks and symbols on the two-layer scene. The helpers put content on frame 1,
// which is also the frame the tests refresh.
class FillRegions : public ModelTwoLayerScene
{
protected:
    void SetUp() override
    {
        ModelTwoLayerScene::SetUp();
        m_fill = m_movie->GetFillStyles().AddSolid(0x0000FF, 100); // red
    }

    CElementInst* Place(CLayerModel* layer, std::unique_ptr<CShapeModel> shape, double x = 0, double y = 0)
    {
        CElementInst* element = PlaceShape(*layer->GetFrame(1), m_movie->AddShape(std::move(shape)));
        // Written straight to the fields, which is enough for an element whose display item has
        // not been built. Moving it later also takes InvalidateDisplayItem, as the tests on
        // rebuilding do.
        element->m_translateX = x;
        element->m_translateY = y;
        return element;
    }

    // An instance of the symbol on the layer.
    CElementInst* PlaceSymbol(CLayerModel* layer, const CTimelineModel* symbol, double x, double y)
    {
        auto element = std::make_unique<CElementInst>();
        element->AddRef(CElementRef::Graphic, symbol->m_id);
        element->m_translateX = x;
        element->m_translateY = y;
        return layer->GetFrame(1)->AddElement(std::move(element));
    }

    // A graphic symbol whose registration point is its origin.
    CTimelineModel* NewGraphic()
    {
        CTimelineModel* symbol = m_movie->NewTimeline(CTimelineModel::Graphic, "");
        // Contents are drawn relative to this point, so at the origin a symbol's shapes keep their
        // own coordinates.
        symbol->m_registrationX = symbol->m_registrationY = 0;
        return symbol;
    }

    // The top layer masks the bottom one.
    void MakeMask()
    {
        m_top->m_type = CLayerModel::Mask;
        m_bottom->m_type = CLayerModel::Masked;
        // The link runs from the masked layer to the mask, by id.
        m_bottom->m_maskId = m_top->m_id;
    }

    void SetLocked(CLayerModel* layer, bool locked)
    {
        // Locked means that the Editable bit is absent; the other flags of the layer are left as
        // they are.
        layer->m_flags = locked ? layer->m_flags & ~CLayerModel::Editable : layer->m_flags | CLayerModel::Editable;
    }

    // Draws the fills of every region group of the masked layers the way
    // the stage does: clipped by their mask unless it is being edited.
    QImage DrawMaskedLayers(const CFillRegionList& regions)
    {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Background);
        QPainter painter(&image);
        for (const auto& mask : regions)
            for (const auto& masked : mask->m_children)
                for (const auto& group : masked->m_groups)
                    for (const CPathContour* c = group->first; c;) {
                        // A run may end before the group does. DrawContourRun returns the last
                        // contour it drew, and the loop goes on with the next one until it reaches
                        // the group's last.
                        const CPathContour* last
                            = DrawContourRun(painter, c, group->last, mask->m_editing ? nullptr : &mask->m_region);
                        c = last == group->last ? nullptr : last->GetNext();
                    }
        return image;
    }

    int m_fill = 0;
};

// The two directions report an unknown kind differently: 0 from timeline to element, 0xFFFF from
// element to timeline. Callers cannot test both with the same value.
TEST(TimelineKinds, MapBothWays)
{
    const struct
    {
        int timeline, element;
    } pairs[] = {{1, 2}, {16, 3}, {17, 4}, {256, 8}};
    for (const auto& p : pairs) {
        EXPECT_EQ(TimelineKindToElementKind(p.timeline), p.element);
        EXPECT_EQ(ElementKindToTimelineKind(p.element), p.timeline);
    }
    EXPECT_EQ(TimelineKindToElementKind(0), 0);
    EXPECT_EQ(ElementKindToTimelineKind(1), 0xFFFF);
    EXPECT_EQ(ElementKindToTimelineKind(7), 0xFFFF);
}

TEST_F(FillRegions, MasksClipOnlyWhenTheyAndTheirLayersAreLocked)
{
    MakeMask();
    Place(m_top, MakeRectShape(0, 0, 40, 40, m_fill));
    Place(m_top, MakeRectShape(0, 60, 20, 80, m_fill));
    Place(m_bottom, MakeRectShape(0, 0, 100, 100, m_fill));
    // With true passed to the refresh, the mask clips only if both layers are locked. With false
    // it clips even though both are unlocked, as the last row shows.
    const struct
    {
        bool maskLocked, maskedLocked, finalView, clips;
    } cases[] = {
        {false, false, true, false},
        {true, false, true, false},
        {false, true, true, false},
        {true, true, true, true},
        {false, false, false, true},
    };
    for (const auto& c : cases) {
        SetLocked(m_top, c.maskLocked);
        SetLocked(m_bottom, c.maskedLocked);
        // The locks and the view flag have just changed, so the lists are refreshed before the
        // regions are built from them.
        m_scene->RefreshDisplayLists(1, c.finalView);
        const CFillRegionList& regions = m_scene->BuildRegions();
        ASSERT_EQ(regions.size(), 1u);
        const CFillRegion& mask = *regions.front();
        ASSERT_EQ(mask.m_children.size(), 1u);
        EXPECT_EQ(mask.m_children.front()->m_parent, &mask);
        EXPECT_EQ(mask.m_editing, !c.clips) << c.maskLocked << c.maskedLocked << c.finalView;
        // Both outlines of the mask make its clip.
        EXPECT_EQ(mask.m_clipState, CFillRegion::ClipMade);
        // (39, 39) lies in the mask's first box and (10, 70) in its second, so the clip joins
        // them. (50, 50) is covered only by the masked shape.
        EXPECT_TRUE(mask.m_region.Contains(39, 39));
        EXPECT_TRUE(mask.m_region.Contains(10, 70));
        EXPECT_FALSE(mask.m_region.Contains(50, 50));

        const QImage image = DrawMaskedLayers(regions);
        EXPECT_TRUE(IsRed(image.pixel(20, 20)));
        EXPECT_TRUE(IsRed(image.pixel(10, 70)));
        // (60, 60) is inside the masked 100 × 100 box but outside both mask boxes, so it stays
        // white exactly when the mask clips.
        EXPECT_EQ(image.pixel(60, 60) == Background, c.clips);
    }

    // Regions whose outlines went with rebuilt or deleted items are left out.
    m_top->GetFrame(1)->GetElements().GetHead()->InvalidateDisplayItem();
    // The element now has new contours, while the scene's lists still stem from the old ones. Only
    // the mask's item was replaced, but the masked layer's region goes as well, because it hangs
    // below the mask's.
    m_top->GetFrame(1)->GetElements().GetHead()->GetDisplayItem();
    EXPECT_TRUE(m_scene->BuildRegions().empty());
    m_scene->RefreshDisplayLists(1, true);
    EXPECT_EQ(m_scene->BuildRegions().size(), 1u);
    // Deleting the elements without a refresh must be noticed too: BuildRegions may not follow
    // contours that went with their items.
    m_top->GetFrame(1)->DeleteElements();
    m_bottom->GetFrame(1)->DeleteElements();
    const CFillRegionList& regions = m_scene->BuildRegions();
    ASSERT_EQ(regions.size(), 0u);
}

TEST_F(FillRegions, RegionTreesLinkContoursAndCopy)
{
    // A mask without masked layers: a region without children or clip.
    m_top->m_type = CLayerModel::Mask;
    CElementInst* element = Place(m_top, MakeRectShape(0, 0, 10, 10, m_fill));
    m_scene->RefreshDisplayLists(1, true);
    const CFillRegionList& regions = m_scene->BuildRegions();
    // Nothing is masked, so the bottom layer has a region of its own beside the mask's, even
    // though nothing was placed on it here.
    ASSERT_EQ(regions.size(), 2u);
    const CFillRegion& mask = *regions.front();
    EXPECT_TRUE(mask.m_children.empty());
    EXPECT_EQ(mask.m_clipState, CFillRegion::ClipNotComputed);
    EXPECT_EQ(mask.m_layerType, CLayerModel::Mask);

    CPathContour* contour = element->GetDisplayItem()->GetFirstContour();
    EXPECT_TRUE(contour->m_onMaskLayer);
    // The link goes both ways: the group names its contours, and the contour names the region it
    // was last put into.
    EXPECT_EQ(contour->m_fillRegion, &mask);
    CRegionGroup* group = FindRegionGroupOfContour(regions, contour);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->last, contour);
    EXPECT_EQ(FindRegionGroupOfContour(regions, nullptr), nullptr);

    // The copy has groups of its own but shares the contours, and it takes over their
    // m_fillRegion. Copying thus changes the contours of the region it was given, as the check on
    // the contour below shows.
    std::unique_ptr<CFillRegion> copy = CopyFillRegion(&mask);
    EXPECT_EQ(copy->m_layerType, mask.m_layerType);
    EXPECT_EQ(copy->m_layerFlags, mask.m_layerFlags);
    EXPECT_EQ(copy->m_groups.front()->first, contour);
    EXPECT_EQ(contour->m_fillRegion, copy.get());
    EXPECT_EQ(CopyFillRegion(nullptr), nullptr);
}

// The regions built again over the last build, and those a build from
// nothing makes, hold the same groups.
void ExpectSameTree(const CFillRegion& built, const CFillRegion& fresh)
{
    EXPECT_EQ(built.m_layerType, fresh.m_layerType);
    ASSERT_EQ(built.m_groups.size(), fresh.m_groups.size());
    // First and last are compared as addresses. Both trees point into the same display items, so
    // equal groups name the very same contours.
    for (size_t i = 0; i < built.m_groups.size(); ++i) {
        const CRegionGroup& group = *built.m_groups[i];
        EXPECT_EQ(group.first, fresh.m_groups[i]->first);
        EXPECT_EQ(group.last, fresh.m_groups[i]->last);
        ASSERT_EQ(group.children.size(), fresh.m_groups[i]->children.size());
        for (size_t j = 0; j < group.children.size(); ++j) {
            // A region nested in a group has the region that holds the group as its parent.
            EXPECT_EQ(group.children[j]->m_parent, &built);
            ExpectSameTree(*group.children[j], *fresh.m_groups[i]->children[j]);
        }
    }
    ASSERT_EQ(built.m_children.size(), fresh.m_children.size());
    for (size_t i = 0; i < built.m_children.size(); ++i) {
        EXPECT_EQ(built.m_children[i]->m_parent, &built);
        ExpectSameTree(*built.m_children[i], *fresh.m_children[i]);
    }
}

// The contours of the groups drawn alone point at the region they are in.
void ExpectContoursOwned(const CFillRegion& region)
{
    for (const auto& group : region.m_groups)
        if (group->children.empty()) {
            // Groups with children, such as those made by symbol instances, are passed over here.
            EXPECT_EQ(group->first->m_fillRegion, &region);
        }
    for (const auto& child : region.m_children)
        ExpectContoursOwned(*child);
}

// The addresses of a region's groups, for telling kept groups from new ones. A later build may
// drop a group, so they are meant for comparing, not for reading through.
std::vector<const CRegionGroup*> GroupsOf(const CFillRegion& region)
{
    std::vector<const CRegionGroup*> groups;
    for (const auto& group : region.m_groups)
        groups.push_back(group.get());
    return groups;
}

TEST_F(FillRegions, RegionsBuiltAgainAreWhatAFreshBuildMakes)
{
    MakeMask();
    Place(m_top, MakeRectShape(0, 0, 40, 40, m_fill));
    CElementInst* moved = Place(m_bottom, MakeRectShape(0, 0, 20, 20, m_fill));
    Place(m_bottom, MakeRectShape(30, 30, 60, 60, m_fill), 5, 5);
    CTimelineModel* graphic = NewGraphic();
    Place(graphic->GetLayers().GetHead(), MakeRectShape(0, 0, 10, 10, m_fill));
    PlaceSymbol(m_bottom, graphic, 70, 70);
    m_scene->UpdateDisplayLists(1);
    // Two shapes and one symbol instance, each with a group of its own.
    ASSERT_EQ(m_scene->BuildRegions().front()->m_children.front()->m_groups.size(), 3u);

    // The steps build on each other, and their order matters: the third deletes the elements of
    // the masked layer, including the one the first step moves.
    const struct
    {
        const char* what;
        std::function<void()> edit;
    } steps[] = {
        {"one moved",
         [&] {
             moved->m_translateX += 7;
             moved->InvalidateDisplayItem();
         }},
        {"one added", [&] { Place(m_bottom, MakeRectShape(0, 0, 8, 8, m_fill), 90, 10); }},
        {"the masked layer emptied", [&] { m_bottom->GetFrame(1)->DeleteElements(); }},
        {"unmasked",
         [&] {
             m_top->m_type = m_bottom->m_type = CLayerModel::Normal;
             Place(m_bottom, MakeRectShape(0, 0, 8, 8, m_fill), 20, 90);
         }},
    };
    for (const auto& step : steps) {
        // Adds the step's name to failures, including those reported from inside the recursive
        // helpers.
        SCOPED_TRACE(step.what);
        step.edit();
        m_scene->UpdateDisplayLists(1);
        const CFillRegionList& built = m_scene->BuildRegions();
        // Done before the build from nothing: a contour has room for a single region, and both
        // trees share the same contours.
        for (const auto& region : built)
            ExpectContoursOwned(*region);
        // Takes the same lists without the previous result, which makes it the reference for the
        // build that reuses it.
        const CFillRegionList fresh = BuildTimelineRegions(*m_scene);
        ASSERT_EQ(built.size(), fresh.size());
        for (size_t i = 0; i < built.size(); ++i)
            ExpectSameTree(*built[i], *fresh[i]);
    }
}

// Only the group of the item that changed is copied again.
TEST_F(FillRegions, ABuildAgainKeepsTheCopiesOfUnchangedItems)
{
    CElementInst* moved = Place(m_bottom, MakeRectShape(0, 0, 20, 20, m_fill));
    Place(m_bottom, MakeRectShape(30, 30, 60, 60, m_fill), 5, 5);
    m_scene->UpdateDisplayLists(1);
    // The bottom layer's region is the last one, and its two groups are remembered by address.
    const std::vector<const CRegionGroup*> before = GroupsOf(*m_scene->BuildRegions().back());
    moved->m_translateX += 7;
    moved->InvalidateDisplayItem();
    m_scene->UpdateDisplayLists(1);
    const std::vector<const CRegionGroup*> after = GroupsOf(*m_scene->BuildRegions().back());
    ASSERT_EQ(after.size(), 2u);
    // Exactly one of the two old groups must turn up again. A sum of 2 would mean that the move
    // was missed, 0 that everything was copied anew.
    EXPECT_EQ(std::count(after.begin(), after.end(), before[0]) + std::count(after.begin(), after.end(), before[1]), 1);
}

TEST_F(FillRegions, RingsKeepTheirHoleWhenDrawn)
{
    // An outer half-width of 40 and a hole of half-width 20, centred on (60, 60). (30, 60) is 30
    // from the centre and thus in the ring; (45, 45) is 15 away on both axes and thus in the hole.
    CElementInst* element = Place(m_top, MakeRingShape(40, 20, m_fill), 60, 60);
    const CPathContour* ring = element->GetDisplayItem()->GetFirstContour();
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Background);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&image);
        EXPECT_EQ(DrawContourRun(painter, ring, ring, nullptr), ring);
    }
    EXPECT_TRUE(IsRed(image.pixel(30, 60)));
    EXPECT_TRUE(IsRed(image.pixel(60, 30)));
    EXPECT_EQ(image.pixel(60, 60), Background);
    EXPECT_EQ(image.pixel(45, 45), Background);
    EXPECT_EQ(image.pixel(10, 10), Background);
}

TEST(ContourColours, TheTransformChainAndTheAlphaByte)
{
    // The fill holds alpha as a percentage in its top byte, above blue, green and red. For the
    // scaled red, 0x40 = 64, 64 × 50 / 100 + 10 = 42 = 0x2A. Two transforms of 50 percent turn
    // alpha 100 into 25. Red at 64 + 300 is held at 255, and an alpha byte of 127 at 100.
    const struct
    {
        const char* what;
        int fill;
        int alphaMultiplier[2];
        int redMultiplier, redOffset;
        int xforms;
        COLORREF color;
        int alpha;
    } cases[] = {
        {"plain", 0x32FF8040, {100, 100}, 100, 0, 0, 0xFF8040, 50},
        {"alpha byte above 100", 0x7F000000, {100, 100}, 100, 0, 0, 0, 100},
        {"half alpha", 0x32FF8040, {50, 100}, 100, 0, 1, 0xFF8040, 25},
        {"red scaled and moved", 0x64000040, {100, 100}, 50, 10, 1, 0x00002A, 100},
        {"chains multiply", 0x64000000, {50, 50}, 100, 0, 2, 0, 25},
        {"clamped", 0x64000040, {100, 100}, 100, 300, 1, 0x0000FF, 100},
    };
    for (const auto& c : cases) {
        CPathContour contour;
        contour.m_fill.m_color = c.fill;
        // Pushes as many transforms as the row asks for; the second alpha multiplier counts only
        // in the row with two.
        for (int i = 0; i < c.xforms; ++i) {
            auto* x = new CColorXform;
            x->alphaMultiplier = c.alphaMultiplier[i];
            x->redMultiplier = c.redMultiplier;
            x->redOffset = c.redOffset;
            contour.PushColorXform(x);
        }
        // Neither start value is an expected result, so an output that is left unwritten fails the
        // check.
        COLORREF color = 1;
        int alpha = -1;
        GetContourDrawColor(contour, &color, &alpha);
        EXPECT_EQ(color, c.color) << c.what;
        EXPECT_EQ(alpha, c.alpha) << c.what;
    }
}

TEST(ContourStrokes, AZeroWidthLineIsOnePixelWide)
{
    CPathContour contour;
    contour.m_stroked = 1;
    // There is no movie to look this id up in: it only has to be nonzero, while width and colour
    // come from m_line.
    contour.m_lineStyleId = 1;
    contour.m_line.m_width = 0;
    contour.m_line.m_color = 0x64FF0000; // blue
    auto* s = contour.m_segments.Append(new CPathSegment);
    s->m_view.start = CPointD(10, 10);
    s->m_view.end = CPointD(50, 10);
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Background);
    {
        QPainter painter(&image);
        DrawContourStroke(painter, contour);
    }
    // Pure blue without a trace of the white behind it, so a stroke at 100 percent is fully
    // opaque, unlike the fills.
    EXPECT_EQ(image.pixel(30, 10), qRgb(0, 0, 0xFF));
    // The rows above and below stay untouched, so the line is one pixel high and not spread by
    // smoothing.
    EXPECT_EQ(image.pixel(30, 9), Background);
    EXPECT_EQ(image.pixel(30, 11), Background);

    // Without a line style nothing is stroked.
    contour.m_lineStyleId = 0;
    image.fill(Background);
    {
        QPainter painter(&image);
        DrawContourStroke(painter, contour);
    }
    EXPECT_EQ(image.pixel(30, 10), Background);
}

TEST_F(FillRegions, EachThreadKeepsItsOwnPathCache)
{
    m_top->m_type = CLayerModel::Mask;
    Place(m_top, MakeRectShape(0, 0, 10, 10, m_fill));
    m_scene->RefreshDisplayLists(1, true);
    const CFillRegionList& regions = m_scene->BuildRegions();
    // Building a path leaves it in the calling thread's cache, which the next checks read.
    BuildRegionPath(*regions.front(), true);
    ASSERT_NE(GetPathCache(), nullptr);
    EXPECT_TRUE(GetPathCache()->path.contains(QPointF(5, 5)));
    EXPECT_FALSE(GetPathCache()->path.contains(QPointF(15, 5)));

    const CPathContour* first = regions.front()->m_groups.front()->first;
    bool emptyThere = false, builtThere = false;
    std::thread worker([&] {
        // Asked before the worker builds anything: the path that the main thread has cached must
        // not be visible here.
        emptyThere = GetPathCache() == nullptr;
        for (int i = 0; i < 100; ++i)
            BuildContourPath(first, first, true);
        // A hundred builds of the same contours with the same flag leave a single entry, so
        // repeated requests are answered from the cache.
        builtThere = GetPathCache() && !GetPathCache()->next;
        // Empties the worker's cache only; the main thread's is still there after the join.
        ClearPathCache();
    });
    worker.join();
    EXPECT_TRUE(emptyThere);
    EXPECT_TRUE(builtThere);
    ASSERT_NE(GetPathCache(), nullptr);
    // The contours are the same but the flag differs, and that makes a second entry: the flag is
    // part of what identifies a path.
    BuildContourPath(first, first, false);
    EXPECT_NE(GetPathCache()->next, nullptr);
    ClearPathCache();
    EXPECT_EQ(GetPathCache(), nullptr);
}

TEST_F(FillRegions, SymbolsDrawAroundTheirRegistrationPoint)
{
    CTimelineModel* graphic = NewGraphic();
    graphic->m_registrationX = graphic->m_registrationY = 10;
    Place(graphic->GetLayers().GetHead(), MakeRectShape(0, 0, 20, 20, m_fill), 5, 5);
    CElementInst* instance = PlaceSymbol(m_top, graphic, 100, 100);
    const std::shared_ptr<CDisplayItem>& item = instance->GetDisplayItem();
    const CPathContour* c = item->GetFirstContour();
    ASSERT_NE(c, nullptr);
    // The shape's 0, plus 5 for its element, minus 10 for the registration point, plus 100 for the
    // instance.
    EXPECT_EQ(c->m_segments.GetHead()->m_view.start.x, 95);
    EXPECT_EQ(c->m_segments.GetHead()->m_view.start.y, 95);
    // The bounds leave out the instance's own position: 0 + 5 − 10 = −5, and for the far edge 20 +
    // 5 − 10 = 15.
    EXPECT_EQ(instance->m_boundsTopLeft.x, -5);
    EXPECT_EQ(instance->m_boundsBottomRight.y, 15);
    EXPECT_EQ(item->m_mixed, 1);
    int part, orientation;
    // Hit testing takes stage coordinates. The drawn box spans 95 to 115 both ways, so (100, 100)
    // hits and (90, 90) misses.
    EXPECT_TRUE(item->HitTest(100, 100, &part, &orientation, true, false));
    EXPECT_FALSE(item->HitTest(90, 90, &part, &orientation, true, false));
    ASSERT_EQ(instance->GetRegionGroups().size(), 1u);
    EXPECT_EQ(instance->GetRegionGroups().front()->children.size(), 1u);
}

TEST_F(FillRegions, SymbolsThatContainThemselvesAddNothingInside)
{
    CTimelineModel* a = NewGraphic();
    CTimelineModel* b = NewGraphic();
    Place(a->GetLayers().GetHead(), MakeRectShape(0, 0, 10, 10, m_fill));
    // The direct loop: a shows itself. The instance of a placed in b closes a second, indirect
    // one.
    PlaceSymbol(a->GetLayers().GetHead(), a, 50, 0);
    PlaceSymbol(a->GetLayers().GetHead(), b, 0, 50);
    Place(b->GetLayers().GetHead(), MakeRectShape(0, 0, 5, 5, m_fill));
    PlaceSymbol(b->GetLayers().GetHead(), a, 20, 20);

    CElementInst* instance = PlaceSymbol(m_top, a, 0, 0);
    const CDisplayItem& item = *instance->GetDisplayItem();
    // a's rectangle and b's; the inner instances of a add nothing.
    EXPECT_EQ(item.m_contours.GetCount(), 2);
}

TEST_F(FillRegions, ATimelineDrawnOnTheStageIsNotDrawnInsideItself)
{
    CTimelineModel* a = NewGraphic();
    CTimelineModel* b = NewGraphic();
    CLayerModel* layerA = a->GetLayers().GetHead();
    Place(layerA, MakeRectShape(0, 0, 10, 10, m_fill));
    CElementInst* bInA = PlaceSymbol(layerA, b, 20, 0);
    Place(b->GetLayers().GetHead(), MakeRectShape(0, 0, 5, 5, m_fill));
    PlaceSymbol(b->GetLayers().GetHead(), a, 0, 20);

    a->RefreshDisplayLists(1, true);
    // Only b's own rectangle. The instance of a inside b would add another, but a is the timeline
    // being drawn.
    EXPECT_EQ(bInA->GetDisplayItem()->m_contours.GetCount(), 1);
    const CFillRegionList& regions = a->BuildRegions();
    ASSERT_EQ(regions.size(), 1u);
    // This layer is no mask, so the clip is made on request here; it lets the region be probed at
    // single points.
    EXPECT_EQ(MakeRegionClip(*regions.front()), CFillRegion::ClipMade);
    // b's rectangle starts at x = 20, so (22, 2) falls inside it; (2, 2) is in a's own.
    EXPECT_TRUE(regions.front()->m_region.Contains(22, 2));
    EXPECT_TRUE(regions.front()->m_region.Contains(2, 2));
    EXPECT_FALSE(regions.front()->m_region.Contains(2, 22));
}

TEST_F(FillRegions, NestedSymbolsAreBuiltOncePerCall)
{
    // Each level shows the next one twice; only the outermost draws. Built
    // once per instance and level this would take 2^24 builds.
    constexpr int Levels = 24;
    std::vector<CTimelineModel*> levels;
    for (int i = 0; i < Levels; ++i)
        levels.push_back(NewGraphic());
    // The last level shows nothing further, so the nesting ends there.
    for (int i = 0; i + 1 < Levels; ++i) {
        PlaceSymbol(levels[i]->GetLayers().GetHead(), levels[i + 1], 1, 0);
        PlaceSymbol(levels[i]->GetLayers().GetHead(), levels[i + 1], 0, 1);
    }
    Place(levels[0]->GetLayers().GetHead(), MakeRectShape(0, 0, 10, 10, m_fill));
    CElementInst* instance = PlaceSymbol(m_top, levels[0], 0, 0);
    EXPECT_EQ(instance->GetDisplayItem()->m_contours.GetCount(), 1);

    // Two levels that draw: every instance still gets its own copies.
    Place(levels[Levels - 1]->GetLayers().GetHead(), MakeRectShape(0, 0, 1, 1, m_fill));
    // Starts from the second-last level to keep the count small: two instances, each showing the
    // last level twice, give 2 × 2 = 4 contours.
    CTimelineModel* twice = NewGraphic();
    PlaceSymbol(twice->GetLayers().GetHead(), levels[Levels - 2], 0, 0);
    PlaceSymbol(twice->GetLayers().GetHead(), levels[Levels - 2], 10, 0);
    CElementInst* pair = PlaceSymbol(m_top, twice, 0, 0);
    const CDisplayItem& item = *pair->GetDisplayItem();
    ASSERT_EQ(item.m_contours.GetCount(), 4);
    // The first instance puts its copies at x = 1 and 0, the second at 11 and 10. Head and tail
    // would coincide if both instances shared one set of contours.
    EXPECT_NE(item.m_contours.GetHead()->m_segments.GetHead()->m_view.start.x,
              item.m_contours.GetTail()->m_segments.GetHead()->m_view.start.x);
}

} // namespace
