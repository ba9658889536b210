// Positions along a motion guide: the guide element's contours, walked from
// the start element's snap point to the end element's, the shorter way round
// on a closed path. The walk works in stage pixels, so the view's origin and
// zoom do not change where the elements go.

#include "model/movie/LayerModel.h"

#include "model/geometry/DisplayItem.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/movie/TimelineModel.h"
#include "model/movie/TweenPairing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// How far a snap point may lie from the piece that holds it.
constexpr double kLineSnap = 0.001;
constexpr double kCurveSnap = 0.01;

// The guide as straight pieces in walking order, with the distance along the
// path at the start of each.
class GuidePolyline
{
public:
    explicit GuidePolyline(const CPathContour* first)
    {
        for (const CPathContour* c = first; c; c = c->GetNext())
            for (const CPathSegment* s = c->m_segments.GetHead(); s; s = s->GetNext())
                AddSegment(s->m_model, s->IsStraight());
        if (first && first->m_segments.GetHead()) {
            const CPointD& start = first->m_segments.GetHead()->m_model.start;
            const CPointD& end = first->m_segments.GetTail()->m_model.end;
            m_closed = std::fabs(start.x - end.x) < kCurveSnap && std::fabs(start.y - end.y) < kCurveSnap;
        }
    }

    double Length() const { return m_length; }
    bool IsClosed() const { return m_closed; }

    // The distance along the path of the first piece the point lies on.
    bool Locate(const CPointD& p, double* distance) const
    {
        for (const Piece& piece : m_pieces) {
            const double tolerance = piece.curved ? kCurveSnap : kLineSnap;
            if (DistanceToSegment(piece.from.x, piece.from.y, piece.to.x, piece.to.y, p.x, p.y) <= tolerance) {
                *distance = piece.at + std::min(std::hypot(p.x - piece.from.x, p.y - piece.from.y), piece.length);
                return true;
            }
        }
        return false;
    }

    // The point at the distance along the path, taken round a closed path.
    CPointD PointAt(double distance) const
    {
        if (m_closed && m_length > 0)
            distance = std::fmod(std::fmod(distance, m_length) + m_length, m_length);
        distance = std::clamp(distance, 0.0, m_length);
        const auto it = std::upper_bound(m_pieces.begin(), m_pieces.end(), distance,
                                         [](double d, const Piece& piece) { return d < piece.at; });
        const Piece& piece = it == m_pieces.begin() ? m_pieces.front() : *(it - 1);
        const double f = piece.length > 0 ? std::min((distance - piece.at) / piece.length, 1.0) : 0.0;
        return CPointD(piece.from.x + f * (piece.to.x - piece.from.x), piece.from.y + f * (piece.to.y - piece.from.y));
    }

    bool IsEmpty() const { return m_pieces.empty(); }

private:
    struct Piece
    {
        CPointD from, to;
        double at, length;
        bool curved;
    };

    void AddSegment(const CSegmentPoints& points, bool straight)
    {
        if (straight || points.points.size() < 2) {
            AddPiece(points.start, points.end, false);
            return;
        }
        for (size_t i = 1; i < points.points.size(); ++i)
            AddPiece(points.points[i - 1], points.points[i], true);
    }

    void AddPiece(const CPointD& from, const CPointD& to, bool curved)
    {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        m_pieces.push_back({from, to, m_length, length, curved});
        m_length += length;
    }

    std::vector<Piece> m_pieces;
    double m_length = 0.0;
    bool m_closed = false;
};

// The path an attachment names on a frame of the guide: the element of that
// id, else (a plain frame, whose copies a rebuild renews) the copy of it.
CElementInst* FindGuideElement(const CFrameModel* frame, int elementId)
{
    if (!frame)
        return nullptr;
    if (CElementInst* own = frame->FindElement(elementId))
        return own;
    return frame->GetElements().FindIf([elementId](const CElementInst& e) { return e.m_sourceElementId == elementId; });
}

GuidePolyline PathOf(CElementInst& path)
{
    return GuidePolyline(path.GetDisplayItem()->GetFirstContour());
}

bool LiesOn(CElementInst& path, const CPointD& point)
{
    double distance;
    return PathOf(path).Locate(point, &distance);
}

CPointD SnapPoint(const CElementInst& e)
{
    return CPointD(e.m_guidePointX, e.m_guidePointY);
}

// The paths the element may stand on at a frame of its guide: the path its
// attachment names (or that path's copy there); where that is gone, each
// path shown there that its snap point lies on, in stacking order.
std::vector<CElementInst*> AttachedPaths(const CLayerModel& guide, int frameNumber, const CElementInst& e)
{
    const CFrameModel* frame = guide.GetFrame(frameNumber);
    if (!frame)
        return {};
    if (CElementInst* named = FindGuideElement(frame, e.m_guideElementId))
        return {named};
    std::vector<CElementInst*> found;
    for (CElementInst* path = frame->GetElements().GetHead(); path; path = path->GetNext())
        if (LiesOn(*path, SnapPoint(e)))
            found.push_back(path);
    return found;
}

} // namespace

bool CLayerModel::FollowGuidePath(const CElementInst& s, const CElementInst& t, int n, double* xs, double* ys) const
{
    // Only the layer's own guide leads it: an attachment to a guide it no
    // longer follows is let go, as a rebuild after the change finds it.
    if (!t.IsGuideAttached() || s.m_guideLayerId != m_guideId || s.m_guideLayerId != t.m_guideLayerId
        || s.m_guideFrame == t.m_guideFrame || n < 2)
        return false;
    // The guide lies on this layer's own timeline, whichever one is current.
    const CLayerModel* guide = m_timeline ? m_timeline->FindLayer(s.m_guideLayerId) : nullptr;
    if (!guide)
        return false;
    // The first paths of the two ends that are copies of one another and
    // hold both snap points: the start's is walked.
    std::optional<GuidePolyline> path;
    double ds = 0, dt = 0;
    for (CElementInst* startPath : AttachedPaths(*guide, s.m_guideFrame, s)) {
        for (const CElementInst* endPath : AttachedPaths(*guide, t.m_guideFrame, t)) {
            if (!IsTweenPartner(*startPath, *endPath))
                continue;
            path.emplace(PathOf(*startPath));
            if (!path->IsEmpty() && path->Locate(SnapPoint(s), &ds) && path->Locate(SnapPoint(t), &dt))
                break;
            path.reset();
        }
        if (path)
            break;
    }
    if (!path)
        return false;

    // Always walk forward along the path, from whichever snap point comes
    // first; a walk from t's point is reversed at the end.
    double from = ds, run = dt - ds;
    bool fromEnd = false;
    if (ds > dt) {
        from = dt, run = ds - dt, fromEnd = true;
    }
    if (path->IsClosed() && path->Length() - run < run) {
        // The way through the path's end is shorter: it starts at the other
        // point and wraps.
        from += run;
        run = path->Length() - run;
        fromEnd = !fromEnd;
    }
    // Equal distances give a run of 0: every sample is the snap point, and
    // the element stays there.
    const double step = run / (n - 1);
    for (int i = 0; i < n; ++i) {
        const CPointD p = path->PointAt(from + i * step);
        xs[i] = p.x - s.m_transformPointX;
        ys[i] = p.y - s.m_transformPointY;
    }
    if (fromEnd) {
        std::reverse(xs, xs + n);
        std::reverse(ys, ys + n);
    }
    return true;
}

bool CLayerModel::AttachToGuideFrame(CElementInst& e, int frameNumber, bool samePath) const
{
    const CLayerModel* guide = m_timeline ? m_timeline->FindLayer(e.m_guideLayerId) : nullptr;
    if (guide)
        frameNumber = std::min(frameNumber, guide->GetFrameCount());
    const CFrameModel* frame = guide ? guide->GetFrame(frameNumber) : nullptr;
    if (!frame)
        return false;
    const std::vector<CElementInst*> named =
        samePath ? AttachedPaths(*guide, e.m_guideFrame, e) : std::vector<CElementInst*>();
    const auto copies = [&](const CElementInst& path) {
        return std::any_of(named.begin(), named.end(),
                           [&](const CElementInst* n) { return n == &path || IsTweenPartner(*n, path); });
    };
    const auto takes = [&](CElementInst& path) {
        return LiesOn(path, SnapPoint(e)) && (!samePath || copies(path));
    };
    // The path the attachment names comes first where the point lies on it.
    CElementInst* found = FindGuideElement(frame, e.m_guideElementId);
    if (found && !takes(*found))
        found = nullptr;
    for (CElementInst* path = frame->GetElements().GetHead(); path && !found; path = path->GetNext())
        if (takes(*path))
            found = path;
    if (!found)
        return false;
    e.m_guideFrame = frameNumber;
    e.m_guideElementId = GuidePathName(*frame, *found);
    return true;
}

int GuidePathName(const CFrameModel& frame, const CElementInst& path)
{
    // A plain frame's copy gets a new id each time its span is built again;
    // the id it was copied from names it for good.
    return !frame.IsKeyFrame() && path.m_sourceElementId != 0 ? path.m_sourceElementId : path.m_elementId;
}
