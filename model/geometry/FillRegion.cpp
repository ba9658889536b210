/*
 * Builds and maintains the tree of fill regions that a timeline shows. A region holds groups, and
 * a group either spans a run of contours or holds the regions of a nested symbol; a region's own
 * children are the layers it masks. BuildTimelineRegions copies the layers' trees and takes
 * unchanged groups over from the previous result, LinkRegionTree sets the links back to parents
 * and contours, and UpdateRegionVisibility then works out editing states and clips. Groups point
 * at contours without copying them, so the contours must outlive the tree.
 */
#include "model/geometry/FillRegion.h"

#include "model/movie/LayerModel.h"
#include "model/geometry/PathContour.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

// Contours from first through last along the chain.
template <class Visit>
void ForEachContour(CPathContour* first, const CPathContour* last, Visit visit)
{
    // The last contour is visited too. A null first visits nothing, and a last that isn't on the
    // chain lets the walk run to its end.
    for (CPathContour* c = first; c; c = c->GetNext()) {
        visit(*c);
        if (c == last)
            break;
    }
}

void Own(CFillRegion& region, CRegionGroup& group)
{
    for (auto& child : group.children)
        child->m_parent = &region;
    // Only a group without children claims its contours. With children, the contours belong to the
    // regions further in, and claiming them here would overwrite those links.
    if (group.children.empty())
        ForEachContour(group.first, group.last, [&region](CPathContour& c) { c.m_fillRegion = &region; });
}

// The entry at index i of a list that may be missing or shorter.
template <class List>
auto* At(List* list, size_t i)
{
    return list && i < list->size() ? (*list)[i].get() : nullptr;
}

} // namespace

uint64_t NewRegionGroupSerial()
{
    // Counting starts at 1, so 0 is never handed out as a serial, and the atomic keeps numbers
    // distinct across threads.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

bool CFillRegion::IsLayerEditable() const
{
    return (m_layerFlags & CLayerModel::Editable) != 0;
}

std::unique_ptr<CRegionGroup> CopyRegionGroup(const CRegionGroup& group)
{
    auto copy = std::make_unique<CRegionGroup>();
    copy->first = group.first;
    copy->last = group.last;
    // The copy remembers the serial of the group it was made from; CopyRegionGroupList compares it
    // later to see whether the copy can be kept.
    copy->source = group.serial;
    for (const auto& child : group.children)
        copy->children.push_back(CopyFillRegion(child.get()));
    return copy;
}

CRegionGroupList CopyRegionGroupList(const CRegionGroupList& groups, CRegionGroupList* reuse)
{
    CRegionGroupList copies;
    copies.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        // Old copies are matched by position and serial. Groups with serials 7, 8, 9 against old
        // sources 7, 5, 9 keep the first and third and copy the second anew. A kept group is moved
        // out, leaving a null in the old list, which is thereby used up.
        const CRegionGroup* kept = At(reuse, i);
        if (kept && kept->source == groups[i]->serial)
            copies.push_back(std::move((*reuse)[i]));
        else
            copies.push_back(CopyRegionGroup(*groups[i]));
    }
    return copies;
}

void AdoptRegionGroups(CFillRegion& region, CRegionGroupList groups)
{
    ReplaceRegionGroups(region, region.m_groups.size(), 0, std::move(groups));
}

// Replaces count groups starting at index at; both must lie within the list. Ownership is set
// first, while the new groups are still together in the argument.
void ReplaceRegionGroups(CFillRegion& region, size_t at, size_t count, CRegionGroupList groups)
{
    for (auto& group : groups)
        Own(region, *group);
    // As many as before go into their slots: a whole list patched one
    // element after another must not shift the rest each time.
    if (groups.size() == count) {
        std::move(groups.begin(), groups.end(), region.m_groups.begin() + std::ptrdiff_t(at));
        return;
    }
    auto first = region.m_groups.begin() + std::ptrdiff_t(at);
    first = region.m_groups.erase(first, first + std::ptrdiff_t(count));
    region.m_groups.insert(first, std::make_move_iterator(groups.begin()), std::make_move_iterator(groups.end()));
}

// A null region gives null. The parent is taken over unchanged from the source, so whoever hangs
// the copy into another tree has to set it, as the loop over the children does.
std::unique_ptr<CFillRegion> CopyFillRegion(const CFillRegion* region, CFillRegion* reuse)
{
    if (!region)
        return nullptr;
    auto copy = std::make_unique<CFillRegion>(region->m_layerFlags, region->m_layerType, region->m_finalView);
    copy->m_editing = region->m_editing;
    copy->m_parent = region->m_parent;
    AdoptRegionGroups(*copy, CopyRegionGroupList(region->m_groups, reuse ? &reuse->m_groups : nullptr));
    for (size_t i = 0; i < region->m_children.size(); ++i) {
        copy->m_children.push_back(CopyFillRegion(region->m_children[i].get(), At(reuse ? &reuse->m_children : nullptr, i)));
        copy->m_children.back()->m_parent = copy.get();
    }
    return copy;
}

// The earlier list comes by value because its groups are moved into the new one.
CFillRegionList BuildTimelineRegions(const CTimelineModel& timeline, CFillRegionList before)
{
    CFillRegionList regions;
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        // Masked layers are skipped here and picked up below as children of their mask.
        if (layer->IsFolder() || layer->m_type == CLayerModel::Masked || layer->IsNoteLayer())
            continue;
        // The index is the place the new region will take, not the layer's number, as skipped
        // layers leave no gap. If an added layer shifts the places, the serials no longer match
        // and the groups are simply copied.
        CFillRegion* reuse = At(&before, regions.size());
        std::unique_ptr<CFillRegion> copy = CopyFillRegion(layer->GetFillRegion(), reuse);
        if (!copy)
            continue;
        if (layer->m_type == CLayerModel::Mask) {
            for (const CLayerModel* m = timeline.GetLayers().GetHead(); m; m = m->GetNext()) {
                if (m->m_type != CLayerModel::Masked || m->m_maskId != layer->m_id)
                    continue;
                CFillRegion* reuseChild = reuse ? At(&reuse->m_children, copy->m_children.size()) : nullptr;
                if (std::unique_ptr<CFillRegion> child = CopyFillRegion(m->GetFillRegion(), reuseChild)) {
                    child->m_parent = copy.get();
                    copy->m_children.push_back(std::move(child));
                }
            }
        }
        regions.push_back(std::move(copy));
    }
    return regions;
}

void UpdateRegionVisibility(CFillRegion& region)
{
    region.m_clipState = CFillRegion::ClipNotComputed;
    region.m_editing = true;
    if (!region.m_children.empty()) {
        // One editable layer, the mask or any layer under it, keeps the set in editing, but only
        // if the region is in final view as well.
        bool anyEditable = region.IsLayerEditable();
        for (const auto& child : region.m_children)
            anyEditable = anyEditable || child->IsLayerEditable();
        if (!anyEditable || !region.m_finalView)
            region.m_editing = false;
        // The clip is made from the mask's own groups alone; the children are updated afterwards
        // and can carry masks of their own.
        region.m_clipState = MakeRegionClip(region);
        for (auto& child : region.m_children)
            UpdateRegionVisibility(*child);
    }
    for (auto& group : region.m_groups)
        for (auto& child : group->children)
            UpdateRegionVisibility(*child);
}

// A region with children is a mask, so the search goes down through groups only until it meets
// one.
bool HoldsMask(const CFillRegionList& regions)
{
    for (const auto& region : regions) {
        if (!region->m_children.empty())
            return true;
        for (const auto& group : region->m_groups)
            if (HoldsMask(group->children))
                return true;
    }
    return false;
}

void LinkRegionTree(CFillRegion& region)
{
    for (auto& child : region.m_children) {
        child->m_parent = &region;
        LinkRegionTree(*child);
    }
    for (auto& group : region.m_groups) {
        Own(region, *group);
        for (auto& child : group->children)
            LinkRegionTree(*child);
    }
}

void LinkRegionTreeList(CFillRegionList& regions)
{
    for (auto& region : regions)
        LinkRegionTree(*region);
}

// Matches only the first contour of a group without children; a contour further along the run
// finds nothing.
CRegionGroup* FindRegionGroupOfContour(const CFillRegionList& regions, const CPathContour* contour)
{
    for (const auto& region : regions) {
        for (const auto& group : region->m_groups) {
            if (group->children.empty() && group->first == contour)
                return group.get();
            if (CRegionGroup* found = FindRegionGroupOfContour(group->children, contour))
                return found;
        }
        if (CRegionGroup* found = FindRegionGroupOfContour(region->m_children, contour))
            return found;
    }
    return nullptr;
}

int MakeRegionClip(CFillRegion& region)
{
    // Every outline of every group joins the clip: the regions that the
    // contours carry, and runs of text contours traced as one path. A symbol
    // instance's group spans the symbol's contours too.
    std::vector<const CScanRegion*> outlines;
    // Owns the regions traced from text, since outlines holds bare pointers. They must live until
    // the union is made, and unique_ptr keeps their addresses fixed while the vector grows.
    std::vector<std::unique_ptr<CScanRegion>> textRuns;
    QPainterPath textRun;
    textRun.setFillRule(Qt::OddEvenFill);
    auto closeTextRun = [&]() {
        if (textRun.isEmpty())
            return;
        textRuns.push_back(std::make_unique<CScanRegion>(CScanRegion::FromPath(textRun)));
        outlines.push_back(textRuns.back().get());
        textRun = QPainterPath();
        textRun.setFillRule(Qt::OddEvenFill);
    };
    for (const auto& group : region.m_groups) {
        ForEachContour(group->first, group->last, [&](CPathContour& c) {
            if (c.IsText()) {
                bool traced = false;
                c.TraceGroupPath(textRun, &traced);
                return;
            }
            // A run ends at the first contour that isn't text and at the end of its group.
            // Overlaps within one path cancel out under odd-even filling, while separate regions
            // are united.
            closeTextRun();
            if (const CScanRegion* outline = c.GetRegion())
                outlines.push_back(outline);
        });
        closeTextRun();
    }
    region.m_region = CScanRegion::Union(outlines);
    // The count of outlines decides, not their area: a single empty outline still yields ClipMade.
    return outlines.empty() ? CFillRegion::ClipNone : CFillRegion::ClipMade;
}
