// Display lists of a timeline and the selection of its elements.

#include "model/movie/TimelineModel.h"

#include "model/geometry/ContourScope.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ItemToEdit.h"
#include "model/movie/MovieModel.h"
#include "model/geometry/ShapeModel.h"
#include "model/text/KeyframeText.h"
#include "model/text/TextField.h"
#include "model/document/Workspace.h"
#include "platform/TwoThreads.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Stricter than the test in HitTestVisibleLayers, which asks for visibility alone: a layer that is
// shown but not editable can be hit there, yet SelectAtPoint, SelectInRect and SelectAllInFrame
// pass it over.
bool IsVisibleAndEditable(const CLayerModel& layer)
{
    return layer.IsVisible() && layer.IsEditable();
}

// An entry names an item by its ids; the ids stay meaningful when the
// element behind an entry's item pointer is gone.
using ItemIds = std::tuple<int, int, int>;

// Both overloads give the ids in the same order, layer, frame, element, so an item and an entry
// compare equal exactly when the entry names that item.
ItemIds IdsOf(const CDisplayItem& item)
{
    return {item.m_layerId, item.m_frame, item.m_elementId};
}

ItemIds IdsOf(const CSelEntry& entry)
{
    return {entry.m_layerId, entry.m_frame, entry.m_elementId};
}

} // namespace

// Old items are not cleared here; RefreshDisplayLists and BuildKeyframeDisplayLists call
// ClearDisplayLists first. The scope must stay alive for the whole loop, so that all layers share
// what is built under it.
void CTimelineModel::BuildDisplayLists(int frame, bool finalView)
{
    // Symbols shown here are built once for all their instances, and add
    // nothing where they contain this timeline.
    CContourScope scope(*this);
    for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        layer->BuildDisplayList(frame, finalView);
}

void CTimelineModel::ClearDisplayLists()
{
    for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        layer->ClearDisplayList();
}

int CTimelineModel::RefreshDisplayLists(int frame, bool finalView)
{
    ClearDisplayLists();
    BuildDisplayLists(frame, finalView);
    return frame;
}

// Each layer first tries to bring its existing list up to the frame. Only a layer that reports
// false is cleared and built anew, so one such layer does not cost the others their lists.
void CTimelineModel::UpdateDisplayLists(int frame)
{
    CContourScope scope(*this);
    for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        if (!layer->UpdateDisplayList(frame, true)) {
            layer->ClearDisplayList();
            layer->BuildDisplayList(frame, true);
        }
}

// Builds the lists once for every frame number at which some layer has a record with content, then
// leaves all lists empty. A caller that needs a displayed frame afterwards has to build it again.
void CTimelineModel::BuildKeyframeDisplayLists()
{
    std::vector<int> numbers;
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext()) {
        if (layer->IsFolder() || layer->IsNoteLayer())
            continue;
        for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
            if (f->HasContent())
                numbers.push_back(f->m_number);
    }
    // Sorting brings equal numbers together, which unique needs. Layers with content at 1, 5 and
    // 1, 3 gather 1, 5, 1, 3 and end as 1, 3, 5, so frame 1 is built once.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (int n : numbers) {
        ClearDisplayLists();
        BuildDisplayLists(n, true);
    }
    ClearDisplayLists();
}

// Moves the listed items that are not yet at the view but leaves m_displayView and m_displayLeft
// alone. Callers update those afterwards, because the old values are read here to tell what kind
// of move it is.
void CTimelineModel::TakeListedItemsTo(const CViewTransform& view) const
{
    // Those a drawing or a reader placed already are passed over: after a
    // drawing of the whole scene, most.
    std::vector<CDisplayItem*> items;
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        layer->ForEachListedItem([&items, &view](CDisplayItem& item) {
            if (!item.IsAt(view))
                items.push_back(&item);
            // Returning false keeps the walk going; FindDisplayItem uses true to stop at an item.
            return false;
        });
    // Runs on two threads at once for a zoom, so it may touch nothing but the item it is given and
    // the view, which is only read.
    const auto move = [&view](CDisplayItem* item) { item->ToView(view); };
    // A move of whole pixels only shifts each item, which costs less than
    // handing half of them over; a zoom maps every point of a large display
    // anew, each item on its own, on two threads.
    const std::optional<CViewTransform>& from = m_displayLeft ? m_displayLeft : m_displayView;
    int dx = 0, dy = 0;
    if (from && WholePixelShift(*from, view, &dx, &dy))
        std::for_each(items.begin(), items.end(), move);
    else
        ForEachOnTwoThreads(items, MinSharedItems, move);
}

// Places every item now and ends any deferred move. The fields are set after the items have moved,
// since TakeListedItemsTo reads the previous view from them.
void CTimelineModel::TakeDisplayToView(const CViewTransform& view)
{
    TakeListedItemsTo(view);
    m_displayView = view;
    m_displayLeft.reset();
}

// Records a new view without moving the whole display. Returns false, with nothing changed, when
// the timeline is masked or no view is known yet; the caller then has to move the display another
// way. On true, unselected items may still stand at an older view until PlaceDisplayItem or
// PlaceDisplayItems takes them along.
bool CTimelineModel::DeferDisplayMove(const CViewTransform& view)
{
    if (m_masked || !m_displayView)
        return false;
    if (view == *m_displayView)
        return true;
    // Only the first deferred move sets this. Going from view A to B and then to C leaves
    // m_displayLeft at A and m_displayView at C, so the remaining items later go from A to C in
    // one step.
    if (!m_displayLeft)
        m_displayLeft = m_displayView;
    m_displayView = view;
    // Selected items follow at once. Entries whose item pointer is not set are skipped.
    for (const CSelEntry* entry = m_selection.GetHead(); entry; entry = entry->GetNext())
        if (entry->m_displayItem)
            entry->m_displayItem->ToView(view);
    return true;
}

// With no move pending, every item counts as placed and the item itself is not asked. The
// dereference relies on m_displayView being set whenever m_displayLeft is.
bool CTimelineModel::IsDisplayItemPlaced(const CDisplayItem& item) const
{
    return !m_displayLeft || item.IsAt(*m_displayView);
}

void CTimelineModel::PlaceDisplayItem(CDisplayItem& item) const
{
    if (m_displayLeft)
        item.ToView(*m_displayView);
}

// Finishes a deferred move for all items. m_displayLeft is reset last, because it marks the move
// as pending and is the starting view that TakeListedItemsTo reads.
void CTimelineModel::PlaceDisplayItems() const
{
    if (!m_displayLeft)
        return;
    TakeListedItemsTo(*m_displayView);
    m_displayLeft.reset();
}

// The order matters: pending items are placed while m_displayView still holds their target.
// Afterwards DeferDisplayMove returns false until TakeDisplayToView sets a view again.
void CTimelineModel::ForgetDisplayView() const
{
    PlaceDisplayItems();
    m_displayView.reset();
}

void CTimelineModel::InvalidateAllElements()
{
    for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        layer->InvalidateElements();
}

// Gives the union of the item bounds on visible layers. When there are no such items it returns
// false and leaves the four outputs untouched, so callers must check the result before reading
// them.
bool CTimelineModel::GetVisibleBounds(double* left, double* top, double* right, double* bottom) const
{
    bool found = false;
    double l = 0, t = 0, r = 0, b = 0;
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext()) {
        if (!layer->IsVisible())
            continue;
        layer->ForEachDisplayItem([&](const CDisplayItem& item) {
            double il, it, ir, ib;
            item.GetBounds(&il, &it, &ir, &ib);
            // The first item sets the box instead of being merged with the initial zeros. For one
            // item spanning 10 to 20, merging would give a left edge of 0 instead of 10.
            l = found ? std::min(l, il) : il;
            t = found ? std::min(t, it) : it;
            r = found ? std::max(r, ir) : ir;
            b = found ? std::max(b, ib) : ib;
            found = true;
            return false;
        });
    }
    if (found) {
        *left = l;
        *top = t;
        *right = r;
        *bottom = b;
    }
    return found;
}

// Appends new entries made from the ids, in the given order, none of them primary and without
// looking for duplicates. The given list must not be m_selection itself: clearing would empty it,
// and appending would lengthen the list being walked.
CSelEntry* CTimelineModel::SetSelection(const CModelList<CSelEntry>& entries, bool clear)
{
    if (clear)
        m_selection.DeleteAll();
    for (const CSelEntry* e = entries.GetHead(); e; e = e->GetNext())
        m_selection.Append(std::make_unique<CSelEntry>(e->m_layerId, e->m_frame, e->m_elementId, false));
    return m_selection.GetHead();
}

// The null result is the head of the now empty list, matching the other selection methods that
// return the head.
CSelEntry* CTimelineModel::ClearSelection()
{
    m_selection.DeleteAll();
    return nullptr;
}

// Returns one pointer per entry in list order, null where no item is found; ResolveSelection
// relies on this matching of positions. A short list searches per entry, a longer one goes through
// a map.
std::vector<CDisplayItem*> CTimelineModel::FindEntryItems(const CSelEntry* head) const
{
    std::vector<CDisplayItem*> found;
    // The loop may take one entry more than FewEntries, which is how a longer list is noticed
    // without counting it first. Exactly FewEntries results are complete and returned; one more
    // means the work starts over with the map.
    for (const CSelEntry* entry = head; entry && found.size() <= FewEntries; entry = entry->GetNext())
        found.push_back(FindDisplayItem(entry->m_layerId, entry->m_frame, entry->m_elementId));
    if (found.size() <= FewEntries)
        return found;
    found.clear();
    // Each selected layer's display list is read once into a map by frame and
    // element id, keeping the first item of each, as FindDisplayItem does.
    std::unordered_map<int, std::unordered_map<uint64_t, CDisplayItem*>> itemsByLayer;
    // Frame fills the high 32 bits and element id the low 32: frame 2, element 5 gives
    // 0x0000000200000005. Going through uint32_t keeps the sign bits of a negative id from
    // spilling into the frame half.
    auto key = [](int frame, int elementId) {
        return static_cast<uint64_t>(static_cast<uint32_t>(frame)) << 32 | static_cast<uint32_t>(elementId);
    };
    for (const CSelEntry* entry = head; entry; entry = entry->GetNext()) {
        const int layerId = entry->m_layerId;
        const auto emplaced = itemsByLayer.try_emplace(layerId);
        auto& items = emplaced.first->second;
        // Only the first entry of a layer reads its list. A layer that is not found keeps an empty
        // map, so its entries all come out null.
        if (emplaced.second) {
            if (const CLayerModel* layer = FindLayer(layerId)) {
                layer->ForEachDisplayItem([&](CDisplayItem& item) {
                    if (item.m_layerId == layerId)
                        items.try_emplace(key(item.m_frame, item.m_elementId), &item);
                    return false;
                });
            }
        }
        const auto item = items.find(key(entry->m_frame, entry->m_elementId));
        found.push_back(item == items.end() ? nullptr : item->second);
    }
    return found;
}

// Refreshes the item pointers of all entries and drops those without an item. Call it after the
// display lists were rebuilt and before using m_displayItem, since a rebuild can leave the old
// pointers stale.
const CModelList<CSelEntry>& CTimelineModel::ResolveSelection()
{
    const std::vector<CDisplayItem*> items = FindEntryItems(m_selection.GetHead());
    CSelEntry* entry = m_selection.GetHead();
    for (CDisplayItem* item : items) {
        // Read before the entry may leave the list, as its link cannot be relied on after that.
        CSelEntry* next = entry->GetNext();
        // An entry lives only while its element is drawn at the current frame.
        entry->m_displayItem = item;
        if (!item)
            m_selection.Detach(entry);
        entry = next;
    }
    return m_selection;
}

// Works from the frame records instead of display lists, so no list has to be built. Returns
// whether any entry was dropped; the item pointers of those kept are not refreshed.
bool CTimelineModel::KeepSelectionAtFrame(int frame)
{
    // The element ids of each selected layer's record at the frame, gathered
    // once for all the entries of the layer.
    std::unordered_map<int, std::unordered_set<int>> shown;
    const auto shownOn = [&](int layerId) -> const std::unordered_set<int>& {
        const auto [at, added] = shown.try_emplace(layerId);
        // The layer is looked up only when its set was just added. On later calls it is null and
        // the stored set is returned; a missing layer or record leaves the set empty, which drops
        // its entries.
        const CLayerModel* layer = added ? FindLayer(layerId) : nullptr;
        if (const CFrameModel* record = layer ? layer->GetFrame(frame) : nullptr)
            for (const CElementInst* e = record->GetElements().GetHead(); e; e = e->GetNext())
                at->second.insert(e->m_elementId);
        return at->second;
    };
    bool dropped = false;
    for (CSelEntry* entry = m_selection.GetHead(); entry;) {
        CSelEntry* next = entry->GetNext();
        if (entry->m_frame != frame || !shownOn(entry->m_layerId).count(entry->m_elementId)) {
            m_selection.Detach(entry);
            dropped = true;
        }
        entry = next;
    }
    return dropped;
}

// The entry must belong to m_selection. The result is the new head, null when the list became
// empty. No other entry is made primary in its place.
CSelEntry* CTimelineModel::RemoveSelectionEntry(CSelEntry* entry)
{
    m_selection.Detach(entry);
    return m_selection.GetHead();
}

CDisplayItem* CTimelineModel::FindDisplayItem(int layerId, int frame, int elementId) const
{
    const CLayerModel* layer = FindLayer(layerId);
    if (!layer)
        return nullptr;
    // Only the item found is placed: a search need not take every item it
    // passes to the view.
    CDisplayItem* found = layer->ForEachListedItem([&](const CDisplayItem& item) {
        return item.m_layerId == layerId && item.m_frame == frame && item.m_elementId == elementId;
    });
    if (found)
        PlaceDisplayItem(*found);
    return found;
}

// The first visible layer in list order with a hit wins. Locked layers count too, and the
// selection is not touched.
CDisplayItem* CTimelineModel::HitTestVisibleLayers(double x, double y) const
{
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext())
        if (layer->IsVisible())
            if (CDisplayItem* item = layer->HitTestDisplayList(x, y, nullptr))
                return item;
    return nullptr;
}

// Puts the new entry in front and makes it the only primary one. It does not look for an entry
// with the same ids; SelectAtPoint removes that first.
CSelEntry* CTimelineModel::PushPrimaryEntry(CDisplayItem* item, int kindBit)
{
    auto entry = std::make_unique<CSelEntry>(item->m_layerId, item->m_frame, item->m_elementId, true);
    entry->m_displayItem = item;
    entry->m_kindBit = static_cast<uint8_t>(kindBit);
    for (CSelEntry* e = m_selection.GetHead(); e; e = e->GetNext())
        e->m_primary = false;
    return m_selection.Prepend(std::move(entry));
}

CSelEntry* CTimelineModel::SelectAtPoint(double x, double y, bool replace)
{
    CDisplayItem* hit = nullptr;
    int kindBit = 0;
    for (const CLayerModel* layer = m_layers.GetHead(); layer && !hit; layer = layer->GetNext())
        if (IsVisibleAndEditable(*layer))
            hit = layer->HitTestDisplayList(x, y, &kindBit);
    // A miss returns null and keeps the selection, even with replace set; a caller that wants an
    // empty selection then calls ClearSelection.
    if (!hit)
        return nullptr;
    if (replace)
        m_selection.DeleteAll();
    else if (CSelEntry* same = m_selection.FindIf([hit](const CSelEntry& e) { return IdsOf(e) == IdsOf(*hit); }))
        m_selection.Detach(same);
    return PushPrimaryEntry(hit, kindBit);
}

// Adds to the selection and never removes from it. The corners may come in any order: (30, 5) and
// (10, 20) give x from 10 to 30 and y from 5 to 20.
CSelEntry* CTimelineModel::SelectInRect(const CPointD& corner1, const CPointD& corner2)
{
    const double minX = std::min(corner1.x, corner2.x);
    const double maxX = std::max(corner1.x, corner2.x);
    const double minY = std::min(corner1.y, corner2.y);
    const double maxY = std::max(corner1.y, corner2.y);
    // Holds the ids of old and newly added entries alike, so an item already selected is not added
    // twice and no entry list is searched per item.
    std::set<ItemIds> selected;
    for (const CSelEntry* e = m_selection.GetHead(); e; e = e->GetNext())
        selected.insert(IdsOf(*e));
    CSelEntry* added = nullptr;
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext()) {
        if (!IsVisibleAndEditable(*layer))
            continue;
        layer->ForEachDisplayItem([&](CDisplayItem& item) {
            double left, top, right, bottom;
            item.GetBounds(&left, &top, &right, &bottom);
            // The comparisons include equality, so an item that only touches the band's edge is
            // taken, and it need not lie wholly inside.
            const bool meets = minX <= right && minY <= bottom && left <= maxX && top <= maxY;
            if (meets && selected.insert(IdsOf(item)).second) {
                added = m_selection.Prepend(
                    std::make_unique<CSelEntry>(item.m_layerId, item.m_frame, item.m_elementId, false));
                added->m_displayItem = &item;
                added->m_kindBit = static_cast<uint8_t>(CFrameModel::KindMaskOf(item.m_kind));
            }
            return false;
        });
    }
    // The last one added is primary; marked once, for bands over thousands.
    if (added)
        for (CSelEntry* e = m_selection.GetHead(); e; e = e->GetNext())
            e->m_primary = e == added;
    return m_selection.GetHead();
}

// Replaces the selection with the items of each visible, editable layer whose record at
// m_currentFrame is a keyframe; other layers contribute nothing.
CSelEntry* CTimelineModel::SelectAllInFrame()
{
    m_selection.DeleteAll();
    for (const CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext()) {
        const CFrameModel* record = layer->GetFrame(m_currentFrame);
        if (!IsVisibleAndEditable(*layer) || !record || !record->IsKeyFrame())
            continue;
        layer->ForEachDisplayItem([this](CDisplayItem& item) {
            // The first entry made stays primary: later ones go in front of it.
            const bool first = m_selection.IsEmpty();
            m_selection.Prepend(std::make_unique<CSelEntry>(item.m_layerId, item.m_frame, item.m_elementId, first))
                ->m_displayItem = &item;
            return false;
        });
    }
    return m_selection.GetHead();
}

namespace {

// The current movie's shapes by id, read once for a whole selection.
std::unordered_map<int, CShapeModel*> ShapesById()
{
    std::unordered_map<int, CShapeModel*> shapes;
    // Without a current movie the map stays empty, so every CShapeStyleChanges::Find returns null
    // and no change is ever recorded.
    if (const CMovieModel* movie = GetCurrentMovie())
        for (CShapeModel* s = movie->GetShapes().GetHead(); s; s = s->GetNext())
            shapes.try_emplace(s->m_id, s);
    return shapes;
}

// The shapes an apply gave a new style and the styles they left. They are
// handled once the whole selection is done: the elements of every changed
// shape are found in one pass over the movie, each left style checked once.
class CShapeStyleChanges
{
public:
    // The member pointer picks which style field is compared and written, so line and fill share
    // this code. The shape map is read here, once, and must stay valid until Finish.
    explicit CShapeStyleChanges(int CShapeModel::*style) : m_style(style), m_shapes(ShapesById()) {}

    CShapeModel* Find(const CElementRef& ref) const
    {
        if (ref.m_kind != CElementRef::Shape)
            return nullptr;
        const auto found = m_shapes.find(ref.m_id);
        return found == m_shapes.end() ? nullptr : found->second;
    }
    // The element's shape is to take the style.
    void Change(CElementInst& element, CShapeModel& shape, int id) { m_pending.push_back({&element, &shape, id}); }
    // Still answers correctly after Finish, which leaves m_pending filled; both apply methods ask
    // it then.
    bool Any() const { return !m_pending.empty(); }
    // The changed shapes are first made their elements' own, all in one
    // walk of the movie.
    void Finish(bool (*removeIfUnused)(int), void (*beforeWrite)(const CElementInst&))
    {
        // This also guards the dereference of the current movie below: a pending change can only
        // come from a shape found in that movie.
        if (m_pending.empty())
            return;
        std::vector<CItemToEdit> items;
        // beforeWrite sees every element before the first shape is changed. It is called once per
        // pending change, so an element with two changed shapes is reported twice.
        for (const Pending& p : m_pending) {
            if (beforeWrite)
                beforeWrite(*p.element);
            items.push_back({p.element, CElementRef::Shape, p.shape->m_id});
        }
        OwnItemsToEdit(*GetCurrentMovie(), items);
        std::set<int> changed, leftStyles;
        for (const Pending& p : m_pending) {
            // The old style id has to be noted before the next line overwrites it.
            leftStyles.insert(p.shape->*m_style);
            p.shape->*m_style = p.style;
            changed.insert(p.shape->m_id);
        }
        // Runs only after all shapes have their new style, since until then a left style may still
        // be in use by a shape waiting its turn.
        if (removeIfUnused)
            for (int id : leftStyles)
                removeIfUnused(id);
        InvalidateShapeInstances(changed);
    }

private:
    struct Pending
    {
        CElementInst* element;
        CShapeModel* shape;
        int style;
    };
    int CShapeModel::*m_style;
    std::unordered_map<int, CShapeModel*> m_shapes;
    std::vector<Pending> m_pending;
};

} // namespace

// Goes by layer order, not selection order, and skips entries whose frame differs from the number
// of the layer's record at m_currentFrame. The visitor must leave the selection and the element in
// place, as both are used after it returns.
template <class Visit>
void CTimelineModel::ForEachSelectedElement(Visit visit)
{
    for (CLayerModel* layer = m_layers.GetHead(); layer; layer = layer->GetNext()) {
        CFrameModel* record = layer->GetFrame(m_currentFrame);
        if (!record)
            continue;
        for (const CSelEntry* entry = m_selection.GetHead(); entry; entry = entry->GetNext()) {
            if (entry->m_layerId != layer->m_id || entry->m_frame != record->m_number)
                continue;
            if (CElementInst* element = record->FindElement(entry->m_elementId)) {
                visit(*element);
                element->InvalidateDisplayItem();
            }
        }
    }
}

// The walk only records shapes whose line style differs; Finish writes them. When all already have
// the style, beforeWrite is not called and the result is false.
bool CTimelineModel::ApplyCurrentLineToSelection(void (*beforeWrite)(const CElementInst&))
{
    CShapeStyleChanges changes(&CShapeModel::m_lineStyleId);
    ForEachSelectedElement([&](CElementInst& element) {
        for (const CElementRef* ref = element.GetRefs().GetHead(); ref; ref = ref->GetNext()) {
            CShapeModel* shape = changes.Find(*ref);
            if (!shape)
                continue;
            const int lineId = GetCurrentLineStyleId();
            if (lineId != shape->m_lineStyleId)
                changes.Change(element, *shape, lineId);
        }
    });
    changes.Finish(RemoveLineStyleIfUnused, beforeWrite);
    return changes.Any();
}

// Shapes and text take different paths: shape changes are gathered and written by Finish, while
// text is recoloured during the walk. Text takes part only for a nonzero fill style with fill type
// 1, because glyphs hold a plain colour and alpha.
bool CTimelineModel::ApplyCurrentFillToSelection(void (*beforeWrite)(const CElementInst&))
{
    const int fillId = GetCurrentFillStyleId();
    bool textChanged = false;
    const bool solidFill = fillId != 0 && GetWorkspace().m_fillType == 1;
    CShapeStyleChanges changes(&CShapeModel::m_fillStyleId);
    ForEachSelectedElement([&](CElementInst& element) {
        for (const CElementRef* ref = element.GetRefs().GetHead(); ref; ref = ref->GetNext()) {
            if (ref->m_kind == CElementRef::Text) {
                const CTextField* shown = solidFill ? FindText(ref->m_id) : nullptr;
                const auto takesOtherFill = [](const CTextGlyph& g) {
                    return g.m_color != GetWorkspace().m_fillColor || g.m_alpha != GetWorkspace().m_fillAlpha;
                };
                // One glyph with another colour or alpha is enough to go on. Text that matches
                // throughout, or has no glyphs, is left alone, without calling beforeWrite or
                // asking for an editable text.
                if (!shown || !shown->GetGlyphs().FindIf(takesOtherFill))
                    continue;
                if (beforeWrite)
                    beforeWrite(element);
                // Writing goes to the text returned here, not to the one looked up for the test,
                // and its own id is used to invalidate the instances below.
                CTextField* text = TextToEdit(*GetCurrentMovie(), element);
                for (CTextGlyph* g = text->GetGlyphs().GetHead(); g; g = g->GetNext()) {
                    g->m_color = GetWorkspace().m_fillColor;
                    g->m_alpha = GetWorkspace().m_fillAlpha;
                }
                textChanged = true;
                InvalidateTextInstances(text->m_id);
                continue;
            }
            CShapeModel* shape = changes.Find(*ref);
            if (shape && shape->m_fillStyleId != fillId)
                changes.Change(element, *shape, fillId);
        }
    });
    // Choosing no fill keeps the old styles in the table.
    changes.Finish(fillId != 0 ? RemoveFillStyleIfUnused : nullptr, beforeWrite);
    return textChanged || changes.Any();
}
