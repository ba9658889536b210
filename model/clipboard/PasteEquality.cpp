// Deep equality of a target timeline and a bundle timeline: whether a paste
// may reuse a library item instead of adding the copied one.

#include "model/clipboard/PasteMerger.h"

#include "model/clipboard/ClipContents.h"
#include "model/movie/MovieModel.h"
#include "model/movie/StyleTable.h"
#include "model/movie/TimelineKinds.h"

#include <cstdlib>
#include <vector>

namespace {

// The style ids a shape names, in visiting order, for comparing two shapes.
std::vector<std::pair<bool, int>> NamedStyles(const CShapeModel& shape)
{
    std::vector<std::pair<bool, int>> ids;
    shape.VisitStyleIds([&ids](bool isFill, int id) { ids.emplace_back(isFill, id); });
    return ids;
}

} // namespace

bool CPasteMerger::IsSameTimeline(const CTimelineModel& target, const CTimelineModel& bundle)
{
    const std::pair<int, int> pair(target.m_id, bundle.m_id);
    if (m_comparing.contains(pair))
        return true;
    if (!target.IsSameHeader(bundle))
        return false;
    m_comparing.insert(pair);
    bool same = true;
    const CLayerModel* t = target.GetLayers().GetHead();
    const CLayerModel* b = bundle.GetLayers().GetHead();
    for (; same && t && b; t = t->GetNext(), b = b->GetNext())
        same = t->IsEqual(*b) && IsSameFrames(*t, *b);
    m_comparing.erase(pair);
    return same;
}

bool CPasteMerger::IsSameFrames(const CLayerModel& target, const CLayerModel& bundle)
{
    if (target.GetFrameCount() != bundle.GetFrameCount())
        return false;
    const CFrameModel* t = target.GetFrames().GetHead();
    const CFrameModel* b = bundle.GetFrames().GetHead();
    for (; t && b; t = t->GetNext(), b = b->GetNext()) {
        if (!t->IsEqual(*b) || !IsSameSoundOf(*t, *b))
            return false;
        const CElementInst* te = t->GetElements().GetHead();
        const CElementInst* be = b->GetElements().GetHead();
        for (; te && be; te = te->GetNext(), be = be->GetNext()) {
            if (!IsSameElementContent(*te, *be))
                return false;
            const int targetId = te->GetFirstRef()->m_id;
            const int bundleId = be->GetFirstRef()->m_id;
            const int kind = be->GetFirstRef()->m_kind;
            bool same = true;
            if (kind == CElementRef::Shape) {
                same = IsSameShapeContent(targetId, bundleId);
            } else if (CElementRef::IsSymbolKind(kind)) {
                const int timelineKind = ElementKindToTimelineKind(kind);
                const CTimelineModel* own = m_movie->FindTimeline(timelineKind, targetId);
                const CTimelineModel* copied = m_bundle->FindTimeline(bundleId);
                same = own && copied && copied->m_kind == timelineKind
                    && IsSameLibraryElement(kind, targetId, bundleId) && IsSameTimeline(*own, *copied);
            } else if (kind == CElementRef::Bitmap) {
                same = IsSameBitmap(targetId, bundleId);
            } else if (kind == CElementRef::Text) {
                const CTextField* own = m_movie->FindText(targetId);
                const CTextField* copied = m_bundle->FindText(bundleId);
                same = own && copied && IsSameLibraryElement(kind, targetId, bundleId) && own->IsEqual(*copied);
            }
            if (!same)
                return false;
        }
    }
    return true;
}

// The frames' sounds: both none, or the same settings of the same sound.
bool CPasteMerger::IsSameSoundOf(const CFrameModel& target, const CFrameModel& bundle) const
{
    const CFrameSound& ownSound = target.GetSound();
    const CFrameSound& copiedSound = bundle.GetSound();
    if (ownSound.IsEmpty() || copiedSound.IsEmpty())
        return ownSound.IsEmpty() && copiedSound.IsEmpty();
    const CSoundItem* own = m_movie->FindSound(ownSound.m_soundId);
    const CSoundItem* copied = m_bundle->FindSound(copiedSound.m_soundId);
    return ownSound.IsSameSettings(copiedSound) && own && copied && own->IsSameSound(*copied);
}

// The same geometry, and styles of the same content wherever the shapes
// name styles (bitmap fills: the same image).
bool CPasteMerger::IsSameShapeContent(int targetId, int bundleId) const
{
    const CShapeModel* own = m_movie->FindShape(targetId);
    const CShapeModel* copied = m_bundle->FindShape(bundleId);
    if (!own || !copied || !own->IsEqual(*copied))
        return false;
    const auto ownStyles = NamedStyles(*own);
    const auto copiedStyles = NamedStyles(*copied);
    if (ownStyles.size() != copiedStyles.size())
        return false;
    for (size_t i = 0; i < ownStyles.size(); ++i) {
        const auto [isFill, ownId] = ownStyles[i];
        const int copiedId = copiedStyles[i].second;
        if (isFill != copiedStyles[i].first)
            return false;
        if (!isFill) {
            if (!IsSameStyle(m_movie->GetLineStyles().Find(ownId), m_bundle->FindLineStyle(copiedId)))
                return false;
            continue;
        }
        if (!IsSameFill(m_movie->GetFillStyles().Find(ownId), m_bundle->FindFillStyle(copiedId)))
            return false;
    }
    return true;
}

// Both absent, or equal; bitmap fills of two movies name their bitmaps by
// different ids: the images must be the same, tiled or fitted alike.
bool CPasteMerger::IsSameFill(const CFillStyle* own, const CFillStyle* copied) const
{
    if (!own || !copied || own->m_type != CFillStyle::Bitmap || copied->m_type != CFillStyle::Bitmap)
        return IsSameStyle(own, copied);
    CFillStyle probe;
    probe.CopyFrom(*copied);
    probe.m_bitmapId = copied->m_bitmapId < 0 ? -std::abs(own->m_bitmapId) : std::abs(own->m_bitmapId);
    return own->IsEqual(probe) && IsSameBitmap(std::abs(own->m_bitmapId), std::abs(copied->m_bitmapId));
}

// Nested items carry their linkage on their library elements.
bool CPasteMerger::IsSameLibraryElement(int kind, int targetId, int bundleId) const
{
    const CElementInst* own = m_movie->FindLibrarySymbolByRef(kind, targetId);
    const CElementInst* copied = m_bundle->FindElement(kind, bundleId);
    if (!own || !copied)
        return !own && !copied;
    return IsSameElementContent(*own, *copied);
}

bool CPasteMerger::IsSameBitmap(int targetId, int bundleId) const
{
    const CBitmapItem* own = m_movie->FindBitmap(targetId);
    const CBitmapItem* copied = m_bundle->FindBitmap(bundleId);
    return own && copied && own->IsSameImage(*copied);
}

// Equal look, and the same names, scripts, registration point, position,
// linkage and effect: a paste that reused an element differing in any of
// these would lose what was copied.
bool CPasteMerger::IsSameElementContent(const CElementInst& target, const CElementInst& bundle) const
{
    return target.IsEqual(bundle) && target.m_instanceName == bundle.m_instanceName
        && target.m_instanceScript == bundle.m_instanceScript && target.m_registrationX == bundle.m_registrationX
        && target.m_registrationY == bundle.m_registrationY && target.m_translateX == bundle.m_translateX
        && target.m_translateY == bundle.m_translateY && target.m_linkage.IsEqual(bundle.m_linkage)
        && target.m_effect.IsEqual(bundle.m_effect);
}
