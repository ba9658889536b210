#pragma once

// Outlines of fill regions kept as painter paths, so that a redraw builds
// each outline once. Each thread has its own cache: import work builds
// outlines off the UI thread while the stage keeps its own.

#include <QPainterPath>

#include <memory>

class CFillRegion;
class CPathContour;

struct PathCacheNode
{
    QPainterPath path;
    // Not 0 when the path could not be built whole.
    int status = 0;
    std::unique_ptr<PathCacheNode> next;
};

// The first node of this thread's cache, or null.
const PathCacheNode* GetPathCache();
void AddToPathCache(std::unique_ptr<PathCacheNode> node);
void ClearPathCache();
// One odd-even path of the text and filled contours from first through
// last, appended to the cache (cleared first when asked).
void BuildContourPath(const CPathContour* first, const CPathContour* last, bool clearCache);
// The same over the outlines of the region's groups; nothing when no group
// has an outline.
void BuildRegionPath(const CFillRegion& region, bool clearCache);
