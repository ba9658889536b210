#pragma once

// What one thread is drawing: the timelines whose display lists or contours
// are being built, and the symbols already collected during the outermost
// build. A symbol met again inside itself adds nothing; one met again
// elsewhere is copied instead of rebuilt.

#include "model/geometry/FillRegion.h"
#include "model/movie/ModelList.h"
#include "model/geometry/PathContour.h"

#include <memory>

class CTimelineModel;

struct CCollectedSymbol
{
    CModelList<CPathContour> contours;
    CFillRegionList regions;
    double left = 0, top = 0, right = 0, bottom = 0;
    int allowance = 0;
};

class CContourScope
{
public:
    // Marks the timeline as being built for the scope's life; the symbols
    // collected are forgotten when the outermost scope ends.
    explicit CContourScope(const CTimelineModel& timeline);
    ~CContourScope();
    CContourScope(const CContourScope&) = delete;
    CContourScope& operator=(const CContourScope&) = delete;

    static bool IsBuilding(const CTimelineModel& timeline);
    static const CCollectedSymbol* FindCollected(const CTimelineModel& timeline);
    // Keeps the symbol's result until the outermost scope ends.
    static void StoreCollected(const CTimelineModel& timeline, std::unique_ptr<CCollectedSymbol> collected);

private:
    const CTimelineModel& m_timeline;
    bool m_marked;
};
