#pragma once

// What a zoom left to a drawing of the whole scene, done on the second
// thread ahead of the scene drawer: the display items placed at the view
// the display moved to, and the fill regions built that the move left
// stale. The drawer asks for them in its drawing order and finds most done;
// what the thread has not reached it does itself, so that each is done
// once, by whichever comes first. Once ahead of the drawer, the thread
// measures the items for the record of what the drawing shows. The drawing
// waits for the thread's work to end: nothing else may change the display
// meanwhile.

#include "swf/export/FlatIndex.h"

#include <QRect>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <utility>
#include <vector>

class CDisplayItem;
class CPathContour;
class CScanRegion;
class CTimelineModel;

class CRegionPrefetch
{
public:
    // An outline group: its region lies on its first contour.
    struct Group
    {
        const CPathContour* first;
        const CPathContour* last;
    };

    // Fewer groups than this are built by the drawer alone: starting the
    // thread would cost more than it saves.
    static constexpr size_t MinGroups = 16;

    // The groups of the timeline's display, in the order the drawer reads
    // them, on a canvas of the size drawn at the zoom; a group that misses
    // the canvas is left stale.
    CRegionPrefetch(const CTimelineModel& timeline, std::vector<Group> groups, QSize canvas, double zoom);
    ~CRegionPrefetch();
    CRegionPrefetch(const CRegionPrefetch&) = delete;
    CRegionPrefetch& operator=(const CRegionPrefetch&) = delete;

    // The item of the contour placed at the display's view, waiting for the
    // thread if it is placing it; before anything of the item is read.
    void Place(const CPathContour* contour);
    // Whether the group starting at the contour is one of the prefetch's.
    bool Holds(const CPathContour* first) const;
    // The region of a group it holds, its item placed, waiting for the
    // thread if it is building it; null when the group misses the canvas or
    // fills nothing.
    const CScanRegion* Region(const CPathContour* first);
    // Waits for the thread to end its work.
    void Join();
    // Once joined: the item's bounds as a record of the drawing takes them
    // (see CShownDisplay::ItemBounds), or null when the thread did not
    // measure them.
    const QRect* MeasuredBounds(const CDisplayItem& item) const;

private:
    enum State : uint8_t { Waiting, Working, Done };
    using States = std::unique_ptr<std::atomic<uint8_t>[]>;

    size_t IndexOf(const CPathContour* first) const;
    // Claims the job and does it; false when the other side has it. A job
    // that throws is given back.
    template <class Job>
    static bool TryDo(std::atomic<uint8_t>& state, Job job);
    // The job done here unless the other side has it, else waited for.
    template <class Job>
    static void DoOnce(std::atomic<uint8_t>& state, Job job);
    static void Finish(std::atomic<uint8_t>& state, State to);
    static bool IsDone(const std::atomic<uint8_t>& state);
    void PlaceItem(size_t item) const;
    void Build(size_t i);
    // Whether the item is placed and all its regions built: nothing of it
    // changes until the drawing ends.
    bool IsReady(size_t item) const;
    void Run();

    const CTimelineModel& m_timeline;
    std::vector<Group> m_groups;
    QSize m_canvas;
    double m_zoom;
    // Each group's state; its region is read only once the state is Done.
    States m_states;
    std::vector<const CScanRegion*> m_regions;
    // The items of the groups (each group's in m_groupItems), in the order
    // first reached, with their states. Only these does the thread place.
    std::vector<CDisplayItem*> m_items;
    std::vector<size_t> m_groupItems;
    States m_itemStates;
    // Items by serial, and each item's groups: those of item i stand in
    // m_itemGroups from m_itemGroupsAt[i] to m_itemGroupsAt[i + 1].
    CFlatIndex<uint64_t, size_t> m_itemIndex;
    std::vector<size_t> m_itemGroupsAt;
    std::vector<size_t> m_itemGroups;
    // Groups of contours that belong to no item, by their first contour.
    std::vector<std::pair<const CPathContour*, size_t>> m_itemless;
    // Written by the thread alone, read once it is joined.
    std::vector<QRect> m_bounds;
    std::vector<uint8_t> m_measured;
    // Where the drawer's next question most likely falls, and the item it
    // last had placed.
    size_t m_next = 0;
    size_t m_nextItem = 0;
    const CDisplayItem* m_placed = nullptr;
    std::future<void> m_run;
};
