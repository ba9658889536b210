/*
 * Turns runs of contours into closed odd-even painter paths and keeps them in a linked list
 * private to the calling thread. Both builders empty the list if asked, gather segments through
 * AddContours and append one finished node at the tail, so nodes stand in build order. Coordinates
 * are truncated view points, so a path fits only the view its contours had when it was built.
 */
#include "model/geometry/PathCache.h"

#include "model/geometry/FillRegion.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/Truncation.h"

namespace {

thread_local std::unique_ptr<PathCacheNode> t_head;

bool Contributes(const CPathContour& c)
{
    return c.IsText() || c.IsFilled();
}

// Adds the segments of the contours from first through last as one figure:
// each segment is joined to it from its start.
void AddContours(QPainterPath& path, const CPathContour* first, const CPathContour* last)
{
    // Stays set from contour to contour: a gap between segments is bridged by a straight line,
    // where CPathContour::AddOutline would start a new figure.
    bool started = false;
    for (const CPathContour* c = first; c; c = c->GetNext()) {
        if (Contributes(*c)) {
            for (const CPathSegment* s = c->m_segments.GetHead(); s; s = s->GetNext()) {
                const QPointF start = TruncatedPoint(s->m_view.start);
                if (started)
                    path.lineTo(start);
                else
                    path.moveTo(start);
                started = true;
                if (s->IsStraight())
                    path.lineTo(TruncatedPoint(s->m_view.end));
                else
                    path.cubicTo(TruncatedPoint(s->m_view.cubic1), TruncatedPoint(s->m_view.cubic2),
                                 TruncatedPoint(s->m_view.end));
            }
        }
        if (c == last)
            break;
    }
}

void AppendClosed(QPainterPath path)
{
    path.closeSubpath();
    auto node = std::make_unique<PathCacheNode>();
    node->path = std::move(path);
    AddToPathCache(std::move(node));
}

} // namespace

const PathCacheNode* GetPathCache()
{
    return t_head.get();
}

void AddToPathCache(std::unique_ptr<PathCacheNode> node)
{
    // Drops whatever chain the node brings along, so that exactly one node is added.
    node->next.reset();
    std::unique_ptr<PathCacheNode>* slot = &t_head;
    while (*slot)
        slot = &(*slot)->next;
    *slot = std::move(node);
}

void ClearPathCache()
{
    // Iteratively, so that a long cache cannot exhaust the stack.
    while (t_head)
        t_head = std::move(t_head->next);
}

void BuildContourPath(const CPathContour* first, const CPathContour* last, bool clearCache)
{
    if (clearCache)
        ClearPathCache();
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    // Without contributing contours the path stays empty, yet a node is still added.
    AddContours(path, first, last);
    AppendClosed(std::move(path));
}

void BuildRegionPath(const CFillRegion& region, bool clearCache)
{
    if (clearCache)
        ClearPathCache();
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    bool any = false;
    for (const auto& group : region.m_groups) {
        // For a group that is not text, GetRegion may build a stale region here just to tell
        // whether there is a filled outline.
        if (!group->first || !(group->first->IsText() || group->first->GetRegion()))
            continue;
        any = true;
        // Each group's outline is a figure of its own.
        AddContours(path, group->first, group->last);
        path.closeSubpath();
    }
    if (any)
        AppendClosed(std::move(path));
}
