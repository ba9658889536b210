#pragma once

// Fill regions: per layer and per timeline, a tree that collects the closed
// outlines of the elements at a frame, so that a mask layer's outlines can
// clip the layers it masks. A mask's region holds the regions of its masked
// layers as children; a group names a run of contours of one display item,
// and for a symbol instance the symbol's own regions as its children.

#include "model/geometry/ScanRegion.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFillRegion;
class CPathContour;
class CTimelineModel;

using CFillRegionList = std::vector<std::unique_ptr<CFillRegion>>;

// A number no other group was made with: a copy tells by it which group it
// copies (an address may be taken again by a later group).
uint64_t NewRegionGroupSerial();

struct CRegionGroup
{
    // The run of contours of one display item, not owned: valid while the
    // item lives.
    CPathContour* first = nullptr;
    CPathContour* last = nullptr;
    CFillRegionList children;
    const uint64_t serial = NewRegionGroupSerial();
    // The serial of the group this is a copy of; 0 when made afresh.
    uint64_t source = 0;
};

using CRegionGroupList = std::vector<std::unique_ptr<CRegionGroup>>;

class CFillRegion
{
public:
    enum ClipState { ClipNotComputed = 0, ClipMade = 1, ClipNone = 2 };

    CFillRegion() = default;
    CFillRegion(int layerFlags, int layerType, bool finalView)
        : m_finalView(finalView), m_layerType(layerType), m_layerFlags(layerFlags)
    {
    }
    CFillRegion(const CFillRegion&) = delete;
    CFillRegion& operator=(const CFillRegion&) = delete;

    bool IsLayerEditable() const;
    // Calls visit(contour) for each contour of each childless group below.
    template <class Visit>
    void ForEachGroupContour(Visit visit) const;

    // In the final view (stage, export) a mask clips only while it and all
    // its masked layers are locked; outside it a mask always clips.
    bool m_finalView = false;
    int m_layerType = 0;
    CFillRegion* m_parent = nullptr;
    // The masked content is drawn without clipping.
    bool m_editing = true;
    int m_clipState = ClipNotComputed;
    int m_layerFlags = 0;
    // The union of the outlines, in view pixels.
    CScanRegion m_region;
    CFillRegionList m_children;
    CRegionGroupList m_groups;
};

// Deep copies: groups keep their contours and own copies of their child
// regions; a region copy starts without a clip.
// Copies in `reuse` at the same place that copy the same group are taken
// over instead of being made again.
std::unique_ptr<CFillRegion> CopyFillRegion(const CFillRegion* region, CFillRegion* reuse = nullptr);
std::unique_ptr<CRegionGroup> CopyRegionGroup(const CRegionGroup& group);
CRegionGroupList CopyRegionGroupList(const CRegionGroupList& groups, CRegionGroupList* reuse = nullptr);
// Hands the groups to the region: their child regions get it as parent,
// the contours of childless groups get it as their owner.
void AdoptRegionGroups(CFillRegion& region, CRegionGroupList groups);
// The same in place of the count groups from index at.
void ReplaceRegionGroups(CFillRegion& region, size_t at, size_t count, CRegionGroupList groups);

// Copies of the regions of the timeline's layers from the top, without
// folders, masked layers and note layers; a mask's copy gets copies of its
// masked layers' regions as children. The group copies of `before` (the
// timeline's regions as last built) are taken over where their groups stand
// unchanged at the same place.
CFillRegionList BuildTimelineRegions(const CTimelineModel& timeline, CFillRegionList before = {});
// Whether a mask (a region with masked children) lies anywhere in the tree.
bool HoldsMask(const CFillRegionList& regions);
// Decides whether a mask clips and computes its clip, down the tree.
void UpdateRegionVisibility(CFillRegion& region);
void LinkRegionTree(CFillRegion& region);
void LinkRegionTreeList(CFillRegionList& regions);
// The childless group whose first contour is the contour, depth first.
CRegionGroup* FindRegionGroupOfContour(const CFillRegionList& regions, const CPathContour* contour);
// Unites the outlines of the region's groups into its clip; returns the
// clip state.
int MakeRegionClip(CFillRegion& region);
