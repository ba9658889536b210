#pragma once

// What the stage's cached picture shows: the timeline, frame and view it
// was drawn at, how its layers draw (order, visibility, masks), and each
// display item with the pixels it covers. Set against the display of now,
// it tells which pixels an edit changed: the items that left and came,
// whose bounds cover their old and new look, handles included.

#include "model/geometry/ViewTransform.h"
#include "swf/export/FlatIndex.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

class CDisplayItem;
class CPathContour;
class CRegionPrefetch;
class CTimelineModel;

class CShownDisplay
{
public:
    // Records the timeline's display as it stands (its items at the view,
    // its regions built) over what this record held, in the room it has: a
    // view records every repaint, into the record it no longer needs. The
    // bounds of items that `known` (another record) holds at the same view,
    // or a scroll away, are taken from it, and those the drawing's prefetch
    // measured from that.
    void Record(const CTimelineModel& timeline, const CViewTransform& view, const CShownDisplay* known,
                const CRegionPrefetch* measured = nullptr);
    // The pixels the item covers at its view, drawn at the zoom or selected.
    static QRect ItemBounds(const CDisplayItem& item, double zoom);

    // The pixels a repaint must redraw to show this display where the
    // picture shows `before`: empty when nothing changed, none when more
    // than items changed (another timeline, frame, view or layer state, or
    // items that changed their stacking order).
    std::optional<QRect> ChangedSince(const CShownDisplay& before) const;
    // The record taken to the view, a move of whole pixels away from its own
    // (a scroll), when the timeline still shows the display it records;
    // false, with the record unchanged, otherwise.
    bool Scroll(const CTimelineModel& timeline, const CViewTransform& view, int* dx, int* dy);

    // The contours of the timeline's items whose bounds meet the area, and
    // of those it does not know, each item taken to the view: all that a
    // drawing of the area must visit.
    std::unordered_set<const CPathContour*> ContoursMeeting(const CTimelineModel& timeline, const QRect& area) const;

    bool IsEmpty() const { return m_timeline == nullptr; }
    const CViewTransform& View() const { return m_view; }

private:
    // The same timeline, frame and layer states.
    bool SameFrame(const CShownDisplay& other) const;
    // The timeline shows the items recorded, in the same order.
    bool Shows(const CTimelineModel& timeline) const;
    const QRect* BoundsOf(uint64_t serial) const;
    // The same for a walk in step with the record, at position `at`: looked
    // up only where the walk and the record part.
    const QRect* BoundsNear(size_t at, uint64_t serial) const;
    // The position past the layer end at `at`, if one stands there.
    size_t PastLayerEnd(size_t at) const;

    const CTimelineModel* m_timeline = nullptr;
    int m_frame = 0;
    CViewTransform m_view;
    // Every region's layer state, depth first.
    std::vector<int> m_layers;
    // Item serials from the top layer down, each layer closed by a 0, with
    // each item's bounds beside it (an empty one beside a 0), so that a
    // scroll moves them in one pass; and where each serial stands.
    std::vector<uint64_t> m_order;
    std::vector<QRect> m_bounds;
    CFlatIndex<uint64_t, size_t> m_index;
};
