// A symbol's timeline drawn as one set of contours, and the fill regions of
// a timeline.

#include "model/movie/TimelineModel.h"

#include "model/geometry/ContourScope.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/JoinedBounds.h"

#include <map>
#include <memory>

namespace {

using ContourMap = std::map<const CPathContour*, CPathContour*>;

// Points the groups of the regions at the copies of their contours.
void RemapGroups(CFillRegionList& regions, const ContourMap& copies)
{
    // A contour that is not in the map keeps its pointer, so lists that mix remapped and other
    // groups are fine.
    auto remap = [&copies](CPathContour*& contour) {
        if (const auto it = copies.find(contour); it != copies.end())
            contour = it->second;
    };
    for (auto& region : regions) {
        for (auto& group : region->m_groups) {
            remap(group->first);
            remap(group->last);
            RemapGroups(group->children, copies);
        }
        RemapGroups(region->m_children, copies);
    }
}

// Copies of the contours appended to `to`, and of the regions with their
// groups pointed at the copies.
void CopyContoursAndRegions(const CPathContour* first, const CFillRegionList& regions, CModelList<CPathContour>& to,
                            CFillRegionList* toRegions)
{
    // All contours are copied before any group is remapped, because a region's groups may name any
    // of them.
    ContourMap copies;
    for (const CPathContour* c = first; c; c = c->GetNext()) {
        CPathContour* copy = to.Append(new CPathContour);
        copy->CopyFrom(*c);
        copies[c] = copy;
    }
    for (const auto& region : regions)
        toRegions->push_back(CopyFillRegion(region.get()));
    // The copied regions still point at the source contours here. Regions that the list held
    // before are walked too, but their contours are not in the map.
    RemapGroups(*toRegions, copies);
    LinkRegionTreeList(*toRegions);
}

} // namespace

const CFillRegionList& CTimelineModel::BuildRegions()
{
    // The old regions are handed to the builder, and m_regions is refilled with its result.
    m_regions = BuildTimelineRegions(*this, std::move(m_regions));
    MakeRegionClips();
    LinkRegionTreeList(m_regions);
    return m_regions;
}

void CTimelineModel::MakeRegionClips()
{
    for (auto& region : m_regions)
        UpdateRegionVisibility(*region);
    m_masked = HoldsMask(m_regions);
}

CPathContour* CTimelineModel::CollectContours(CModelList<CPathContour>& contours, double* left, double* top,
                                              double* right, double* bottom, int* allowance, CFillRegionList* regions)
{
    // A timeline that is already being built adds nothing, and the output values stay untouched,
    // as they do for a timeline without contours.
    if (CContourScope::IsBuilding(*this))
        return nullptr;
    // Gives the caller copies and leaves the collected symbol intact for later calls. The old tail
    // is noted before appending, since the first new contour follows it: with three contours there
    // and two added, the fourth is returned.
    auto give = [&](const CCollectedSymbol& done) -> CPathContour* {
        if (done.contours.IsEmpty())
            return nullptr;
        CPathContour* tail = contours.GetTail();
        CopyContoursAndRegions(done.contours.GetHead(), done.regions, contours, regions);
        *left = done.left, *top = done.top, *right = done.right, *bottom = done.bottom;
        *allowance = done.allowance;
        return tail ? tail->GetNext() : contours.GetHead();
    };
    if (const CCollectedSymbol* done = CContourScope::FindCollected(*this))
        return give(*done);

    CContourScope scope(*this);
    auto done = std::make_unique<CCollectedSymbol>();
    // Every layer drops its elements' state and display list first, so that the contours below
    // come from lists built anew.
    for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext()) {
        layer->InvalidateElements();
        layer->ClearDisplayList();
    }
    BuildDisplayLists(1, false);
    CFillRegionList built = BuildTimelineRegions(*this);

    JoinedBounds bounds;
    ContourMap copies;
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext()) {
        if (layer->IsFolder() || layer->IsNoteLayer())
            continue;
        layer->ForEachDisplayItem([&](const CDisplayItem& item) {
            for (const CPathContour* c = item.GetFirstContour(); c; c = c->GetNext()) {
                CPathContour* copy = done->contours.Append(new CPathContour);
                copy->CopyFrom(*c);
                // The copy names the same region as its source. The groups point the other way,
                // from region to contour, and need the map.
                copy->m_fillRegion = c->m_fillRegion;
                copies[c] = copy;
            }
            // Item boxes are relative to the item, so its translation is added. The allowance kept
            // is that of the last item for which Join returned true.
            if (bounds.Join(item.m_translateX + item.m_boxLeft, item.m_translateY + item.m_boxTop,
                            item.m_translateX + item.m_boxRight, item.m_translateY + item.m_boxBottom))
                done->allowance = item.m_outlineAllowance;
            return false;
        });
    }
    // From here on the regions refer to the collected copies and no longer to the display items'
    // contours.
    RemapGroups(built, copies);
    // Moves the registration point to the origin: with m_registrationX at 100, a point at x 120
    // goes to 20. The bounds below shift by the same amount.
    for (CPathContour* c = done->contours.GetHead(); c; c = c->GetNext())
        c->Translate(-m_registrationX, -m_registrationY);
    done->left = bounds.left - m_registrationX, done->right = bounds.right - m_registrationX;
    done->top = bounds.top - m_registrationY, done->bottom = bounds.bottom - m_registrationY;
    done->regions = std::move(built);
    // The caller's copies are made before done is moved away into the store.
    CPathContour* first = give(*done);
    CContourScope::StoreCollected(*this, std::move(done));
    return first;
}
