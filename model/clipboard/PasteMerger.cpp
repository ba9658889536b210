/*
 * Brings bundle items into the movie, mostly by searching it for an equal item and adding a clone
 * when none is found. PasteElement branches on the kind an element refers to; merging a symbol
 * rewrites its layers, which calls PasteElement again for each nested element, so the recursion
 * follows the nesting. The inherited id maps are the shared state: they lead from bundle id to
 * movie id, and 0 records an item that could not be merged. HasTimelineIdsFor runs the same
 * decisions without adding anything, so it belongs before the first merge.
 */
#include "model/clipboard/PasteMerger.h"

#include "model/clipboard/ClipContents.h"
#include "model/movie/ElementIds.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineModel.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

// The value the map remembers for the id, computing it on the first call.
template <class Compute>
int Remembered(CIdMapBase::IdMap& map, int id, Compute compute)
{
    // A remembered 0 counts as an answer too, so an item the bundle lacks is looked up once and
    // not retried.
    if (const auto it = map.find(id); it != map.end())
        return it->second;
    // The computation may itself add entries to this map, as nested symbols do, so the result is
    // stored through a fresh lookup and not through the iterator above.
    const int result = compute();
    map[id] = result;
    return result;
}

} // namespace

CPasteMerger::CPasteMerger(CMovieModel* target, const CClipBundle* bundle) : CIdMapBase(target), m_bundle(bundle)
{
}

CPasteMerger::~CPasteMerger() = default;

// Returns 0 when the element has no reference or its item cannot be merged. Shapes bypass the id
// maps: two elements showing shape 5 get two new shapes, while two showing text 5 share one
// result.
int CPasteMerger::PasteElement(const CElementInst& element)
{
    const CElementRef* ref = element.GetFirstRef();
    if (!ref)
        return 0;
    const int id = ref->m_id;
    switch (ref->m_kind) {
    case CElementRef::Shape: {
        // A pasted shape is always a new shape.
        const CShapeModel* shape = m_bundle->FindShape(id);
        if (!shape)
            return 0;
        std::unique_ptr<CShapeModel> copy = shape->Clone();
        // The visitor hands out each style id by reference, so the clone is rewritten in place and
        // names the movie's styles before it is added.
        copy->VisitStyleIds([this](bool isFill, int& styleId) {
            styleId = isFill ? MapFillStyle(styleId) : MapLineStyle(styleId);
        });
        return m_movie->AddShape(std::move(copy));
    }
    case CElementRef::Group:
    case CElementRef::Button:
    case CElementRef::MovieClip:
    case CElementRef::Graphic:
        return Remembered(*GetMap(ref->m_kind), id, [&] {
            return MergeSymbol(ref->m_kind, ElementKindToTimelineKind(ref->m_kind), id);
        });
    case CElementRef::Text: return Remembered(m_texts, id, [&] { return MergeText(id); });
    // Bitmaps and sounds of another movie have other ids there.
    case CElementRef::Bitmap: return MapBitmapId(id);
    case CElementRef::Sound: return MapSoundId(id);
    default: return id;
    }
}

bool CPasteMerger::CanMergeSymbol(int elementKind, int id) const
{
    // A group copied for the elements that an edit inside the group left as
    // they were has no library element: it merges by its timeline alone.
    return m_bundle->FindTimeline(id)
           && (elementKind == CElementRef::Group || m_bundle->FindElement(elementKind, id));
}

// Call only after CanMergeSymbol has agreed: the bundle's timeline is dereferenced without a
// check. Library elements are compared first, which spares the deep timeline comparison for those
// that already differ.
const CTimelineModel* CPasteMerger::FindSameSymbol(int elementKind, int timelineKind, int id)
{
    const CElementInst* bundleElement = m_bundle->FindElement(elementKind, id);
    const CTimelineModel* bundleTimeline = m_bundle->FindTimeline(id);
    if (!bundleElement)
        return nullptr;
    for (const CElementInst* e = m_movie->GetLibrarySymbols().GetHead(); e; e = e->GetNext()) {
        if (!IsSameElementContent(*e, *bundleElement))
            continue;
        const CTimelineModel* own = m_movie->FindTimeline(timelineKind, e->GetFirstRef()->m_id);
        if (own && IsSameTimeline(*own, *bundleTimeline) && !HoldsPasteTarget(*own))
            return own;
    }
    return nullptr;
}

// A group is drawn, exported and walked as a tree: one pasted into itself,
// or into a group it holds, becomes a copy of its content rather than the
// group itself, which would then hold itself.
bool CPasteMerger::HoldsPasteTarget(const CTimelineModel& own) const
{
    // With no current timeline the kind stays 0 and no group is refused. Other symbol kinds are
    // never refused here.
    const CTimelineModel* into = m_movie->GetCurrentTimeline();
    const int intoKind = into ? TimelineKindToElementKind(into->m_kind) : 0;
    return own.m_kind == CTimelineModel::Group && intoKind != 0 && own.ContainsSymbol(intoKind, into->m_id, *m_movie);
}

// Does not ask the map about the id itself; PasteElement does that before calling. Every way out
// leaves the result in the map, 0 for failure.
int CPasteMerger::MergeSymbol(int elementKind, int timelineKind, int id)
{
    IdMap& map = *GetMap(elementKind);
    const CElementInst* bundleElement = m_bundle->FindElement(elementKind, id);
    const CTimelineModel* bundleTimeline = m_bundle->FindTimeline(id);
    if (!CanMergeSymbol(elementKind, id))
        return map[id] = 0;
    if (const CTimelineModel* own = FindSameSymbol(elementKind, timelineKind, id))
        return map[id] = own->m_id;
    // Mapped before its content is merged, so that a symbol nested in itself
    // is found in the map. The content names the bundle's ids until it is
    // rewritten: it stays out of the movie meanwhile, where those ids would
    // pass for ids in use when the nested symbols take theirs.
    std::unique_ptr<CTimelineModel> clone = bundleTimeline->Clone();
    CModelList<CLayerModel> layers;
    // Takes the layers out of the clone, so the timeline joins the movie empty; they go back once
    // rewritten.
    layers.AppendList(clone->GetLayers());
    CTimelineModel* copy = m_movie->AddTimeline(std::move(clone));
    if (!copy)
        return map[id] = 0;
    // For example, if bundle clip 7 becomes timeline 12, an element inside it that shows clip 7
    // gets 12 from the map instead of starting another merge.
    map[id] = copy->m_id;
    RewriteLayers(layers);
    copy->GetLayers().AppendList(layers);
    GiveNewElementIds(*copy, *m_movie);
    if (bundleElement)
        AddLibraryElement(*bundleElement, copy->m_id);
    return copy->m_id;
}

// Walks the nesting with an explicit stack and counts each symbol once by kind and id, which also
// ends the walk for symbols that contain themselves. If the lists show clip 3 twice and clip 3
// holds graphic 4, neither matched in the movie, the count is 2.
bool CPasteMerger::HasTimelineIdsFor(const std::vector<const CModelList<CElementInst>*>& lists)
{
    std::vector<const CModelList<CElementInst>*> pending = lists;
    std::set<std::pair<int, int>> seen;
    uint64_t copies = 0;
    while (!pending.empty()) {
        const CModelList<CElementInst>* elements = pending.back();
        pending.pop_back();
        for (const CElementInst* e = elements->GetHead(); e; e = e->GetNext()) {
            const CElementRef* ref = e->GetFirstRef();
            // The kind test must come first, since the map is dereferenced for symbol kinds only.
            // A symbol already in its map was merged earlier and takes no further id.
            if (!ref || !CElementRef::IsSymbolKind(ref->m_kind) || !seen.insert({ref->m_kind, ref->m_id}).second
                || GetMap(ref->m_kind)->contains(ref->m_id))
                continue;
            // As MergeSymbol goes: a copy, with its content, of a symbol
            // that no symbol of the movie equals.
            if (!CanMergeSymbol(ref->m_kind, ref->m_id)
                || FindSameSymbol(ref->m_kind, ElementKindToTimelineKind(ref->m_kind), ref->m_id))
                continue;
            const CTimelineModel* bundleTimeline = m_bundle->FindTimeline(ref->m_id);
            ++copies;
            // Only a symbol that will be copied has its content queued; one that matches is reused
            // whole, so nothing nested in it is merged on its account.
            for (const CLayerModel* layer = bundleTimeline->GetLayers().GetHead(); layer; layer = layer->GetNext())
                for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
                    pending.push_back(&f->GetElements());
        }
    }
    return m_movie->HasTimelineIdsFor(copies);
}

// Unlike a group, a text needs its library element as well as its content; without either the
// result is 0. Reuse requires both to be equal.
int CPasteMerger::MergeText(int id)
{
    const CElementInst* bundleElement = m_bundle->FindElement(CElementRef::Text, id);
    const CTextField* bundleText = m_bundle->FindText(id);
    if (!bundleElement || !bundleText)
        return 0;
    for (const CElementInst* e = m_movie->GetLibrarySymbols().GetHead(); e; e = e->GetNext()) {
        if (!IsSameElementContent(*e, *bundleElement))
            continue;
        const CTextField* own = m_movie->FindText(e->GetFirstRef()->m_id);
        if (own && own->IsEqual(*bundleText))
            return own->m_id;
    }
    const int newId = m_movie->AddText(bundleText->Clone());
    AddLibraryElement(*bundleElement, newId);
    return newId;
}

// The bundle element must have a reference: the clone's first one is pointed at the new id before
// the movie takes the clone.
void CPasteMerger::AddLibraryElement(const CElementInst& bundleElement, int newId)
{
    std::unique_ptr<CElementInst> element = bundleElement.Clone();
    element->GetRefs().GetHead()->m_id = newId;
    m_movie->AddLibrarySymbol(std::move(element));
}

// The caller owns the copy; only the items it refers to are added to the movie, and no map records
// the timeline itself.
std::unique_ptr<CTimelineModel> CPasteMerger::CloneTimeline(const CTimelineModel& timeline)
{
    std::unique_ptr<CTimelineModel> copy = timeline.Clone();
    RewriteLayers(copy->GetLayers());
    GiveNewElementIds(*copy, *m_movie);
    return copy;
}

// Run this once per copy: it reads every id as a bundle id, so a second pass would map ids that
// already belong to the movie.
void CPasteMerger::RewriteLayers(CModelList<CLayerModel>& layers)
{
    for (CLayerModel* layer = layers.GetHead(); layer; layer = layer->GetNext())
        for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
            if (!f->m_sound.IsEmpty())
                f->m_sound.m_soundId = MapSoundId(f->m_sound.m_soundId);
            for (CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
                if (CElementRef* ref = e->GetRefs().GetHead())
                    ref->m_id = PasteElement(*e);
        }
}

int CPasteMerger::MapLineStyle(int id)
{
    return Remembered(m_lineStyles, id, [&] {
        const CLineStyle* style = m_bundle->FindLineStyle(id);
        return style ? m_movie->GetLineStyles().FindOrAddLike(style) : 0;
    });
}

int CPasteMerger::MapFillStyle(int id)
{
    return Remembered(m_fillStyles, id, [&] {
        const CFillStyle* style = m_bundle->FindFillStyle(id);
        if (!style)
            return 0;
        if (style->m_type != CFillStyle::Bitmap)
            return m_movie->GetFillStyles().FindOrAddLike(style, nullptr);
        // The bitmap of the target, tiled or fitted as the copied fill was.
        std::unique_ptr<CFillStyle> copy = style->Clone();
        const int bitmap = MapBitmapId(std::abs(style->m_bitmapId));
        // The sign says how the fill is laid out, the absolute value which bitmap it uses: -5 with
        // bitmap 5 merged as 9 becomes -9.
        copy->m_bitmapId = style->m_bitmapId < 0 ? -bitmap : bitmap;
        return m_movie->GetFillStyles().Add(std::move(copy));
    });
}

int CPasteMerger::MapBitmapId(int id)
{
    return Remembered(m_bitmaps, id, [&] {
        const CBitmapItem* bitmap = m_bundle->FindBitmap(id);
        return bitmap ? FindOrAddBitmap(*bitmap) : 0;
    });
}

int CPasteMerger::MapSoundId(int id)
{
    return Remembered(m_sounds, id, [&] {
        const CSoundItem* sound = m_bundle->FindSound(id);
        return sound ? FindOrAddSound(*sound) : 0;
    });
}

// Shares its map with MapBitmapId but takes the object directly, so the bitmap's id must come from
// the same numbering as the bundle's.
int CPasteMerger::MapBitmap(const CBitmapItem& bitmap)
{
    return Remembered(m_bitmaps, bitmap.m_id, [&] { return FindOrAddBitmap(bitmap); });
}

int CPasteMerger::MapSound(const CSoundItem& sound)
{
    return Remembered(m_sounds, sound.m_id, [&] { return FindOrAddSound(sound); });
}

// Matches by image, not by id, and leaves the map alone, so each direct call searches the movie
// again.
int CPasteMerger::FindOrAddBitmap(const CBitmapItem& bitmap)
{
    auto same = [&bitmap](const CBitmapItem& own) { return own.IsSameImage(bitmap); };
    if (const CBitmapItem* own = m_movie->GetBitmaps().FindIf(same))
        return own->m_id;
    return m_movie->AddBitmap(bitmap.Clone());
}

int CPasteMerger::FindOrAddSound(const CSoundItem& sound)
{
    auto same = [&sound](const CSoundItem& own) { return own.IsSameSound(sound); };
    if (const CSoundItem* own = m_movie->GetSounds().FindIf(same))
        return own->m_id;
    return m_movie->AddSound(sound.Clone());
}
