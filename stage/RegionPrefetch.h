#pragma once

// The fill regions a zoom left stale, built on the second thread ahead of
// the scene drawer. The drawer asks for them in its drawing order and finds
// most already built; one the thread has not reached it builds itself, so
// each is built once, by whichever comes first. The thread's work ends
// before the prefetch does: nothing else may change the contours meanwhile.

#include <QSize>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

class CPathContour;
class CScanRegion;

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

    // The groups, in the order the drawer reads them, on a canvas of the
    // size drawn at the zoom; a group that misses the canvas is left stale.
    CRegionPrefetch(std::vector<Group> groups, QSize canvas, double zoom);
    ~CRegionPrefetch();
    CRegionPrefetch(const CRegionPrefetch&) = delete;
    CRegionPrefetch& operator=(const CRegionPrefetch&) = delete;

    // Whether the group starting at the contour is one of the prefetch's.
    bool Holds(const CPathContour* first) const;
    // The region of a group it holds, waiting for the thread if it is
    // building it; null when the group misses the canvas or fills nothing.
    const CScanRegion* Region(const CPathContour* first);

private:
    enum State : uint8_t { Waiting, Building, Built };

    size_t IndexOf(const CPathContour* first) const;
    // Claims the group; false when the other side has it.
    bool Claim(size_t i);
    void Build(size_t i);
    void Run();

    std::vector<Group> m_groups;
    QSize m_canvas;
    double m_zoom;
    // Each group's state; its region is read only once the state is Built.
    std::unique_ptr<std::atomic<uint8_t>[]> m_states;
    std::vector<const CScanRegion*> m_regions;
    std::unordered_map<const CPathContour*, size_t> m_index;
    // Where the drawer's next question most likely falls.
    size_t m_next = 0;
    std::atomic<bool> m_stop{false};
    std::future<void> m_run;
};
