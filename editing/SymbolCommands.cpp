/*
 * Makes library symbols, from the selection, from nothing or as a copy of another symbol, and
 * answers what the selection allows. A symbol is two linked objects: a timeline with the content,
 * and a library entry whose first ref names that timeline's kind and id; the functions here keep
 * the two in step, also in name. WrapSelectionInSymbol calls ConvertToSymbol, which orders the
 * selection for ConvertSelectionToSymbol; that one copies the artwork, and WrapSelectionInSymbol
 * then places an instance and deletes the originals. Of these functions only CreateSymbol opens an
 * edit scope itself.
 */
#include "editing/SymbolCommands.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
#include "editing/EditScope.h"
#include "editing/EditingStrings.h"
#include "editing/FrameCommands.h"
#include "editing/LibraryItemCommands.h"
#include "editing/LibraryTreeCommands.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemRef.h"
#include "model/movie/ItemRefList.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Where a new symbol's content is centred.
constexpr double kSymbolRegistration = 2000.0;

// The limits start inverted, so the first joined element sets all four and IsEmpty holds until
// then. A box of zero width, left equal to right, is not empty.
struct SymbolBox
{
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();
    bool IsEmpty() const { return left > right; }
};

// The element's box in its timeline, from a display item built now when the
// cached one is stale or missing.
void JoinElementBox(CElementInst& element, SymbolBox& box)
{
    const std::shared_ptr<CDisplayItem>& item = element.GetDisplayItem();
    // An element without an item does not widen the box but is still converted; if none has an
    // item, the box stays empty.
    if (!item)
        return;
    box.left = std::min(box.left, item->m_boxLeft + element.m_translateX);
    box.top = std::min(box.top, item->m_boxTop + element.m_translateY);
    box.right = std::max(box.right, item->m_boxRight + element.m_translateX);
    box.bottom = std::max(box.bottom, item->m_boxBottom + element.m_translateY);
}

// The first element of the record whose id is still in the array; every slot
// with that id is cleared, so that an element is taken once.
CElementInst* TakeElement(const CFrameModel& record, std::vector<int>& elementIds)
{
    // The record's order decides, not the array's: with ids 7, 5 and a record that lists 5 before
    // 7, the first call returns 5 and the second 7. An id given twice yields its element once.
    for (CElementInst* e = record.GetElements().GetHead(); e; e = e->GetNext()) {
        if (std::find(elementIds.begin(), elementIds.end(), e->m_elementId) == elementIds.end())
            continue;
        std::replace(elementIds.begin(), elementIds.end(), e->m_elementId, 0);
        return e;
    }
    return nullptr;
}

bool HasSameContent(const CTimelineModel& a, const CTimelineModel& b)
{
    if (!a.IsSameHeader(b))
        return false;
    for (const CLayerModel *la = a.GetLayers().GetHead(), *lb = b.GetLayers().GetHead(); la && lb;
         la = la->GetNext(), lb = lb->GetNext()) {
        if (!la->IsEqual(*lb) || la->GetFrameCount() != lb->GetFrameCount())
            return false;
        for (const CFrameModel *fa = la->GetFrames().GetHead(), *fb = lb->GetFrames().GetHead(); fa && fb;
             fa = fa->GetNext(), fb = fb->GetNext()) {
            if (!fa->IsEqual(*fb))
                return false;
            for (const CElementInst *ea = fa->GetElements().GetHead(), *eb = fb->GetElements().GetHead(); ea && eb;
                 ea = ea->GetNext(), eb = eb->GetNext())
                if (!ea->IsEqual(*eb))
                    return false;
        }
    }
    return true;
}

// Another group of the movie with the same content as the new one.
const CTimelineModel* FindEqualGroup(const CMovieModel& movie, const CTimelineModel& group)
{
    // The new group is already in this list, so it has to be skipped or it would match itself.
    for (const CTimelineModel* t = movie.GetTimelineList(CTimelineModel::Group)->GetHead(); t; t = t->GetNext())
        if (t != &group && HasSameContent(*t, group))
            return t;
    return nullptr;
}

} // namespace

int AddSymbolToMovie(std::unique_ptr<CElementInst> entry)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return -1;
    // The movie takes the entry over; callers that kept a raw pointer to it go on using it after
    // this call.
    const int id = movie->AddLibrarySymbol(std::move(entry));
    RefreshLibraryPane();
    return id;
}

int ConvertToSymbol(int elementKind, const CString& name, double* centreX, double* centreY)
{
    std::vector<int> layers, frames, elements;
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext()) {
        layers.push_back(entry->m_layerId);
        frames.push_back(entry->m_frame);
        elements.push_back(entry->m_elementId);
    }
    // Highest layer id first, entries of one layer in selection order.
    for (size_t i = 0; i < layers.size(); ++i) {
        size_t best = i;
        for (size_t j = i + 1; j < layers.size(); ++j)
            if (layers[j] > layers[best])
                best = j;
        if (best != i) {
            // The three arrays are parallel and must be swapped together. Layer ids 3, 9, 5 become
            // 9, 3, 5 and then 9, 5, 3.
            std::swap(layers[i], layers[best]);
            std::swap(frames[i], frames[best]);
            std::swap(elements[i], elements[best]);
        }
    }
    return ConvertSelectionToSymbol(elementKind, name, layers.data(), frames.data(), elements.data(),
                                    static_cast<int>(layers.size()), centreX, centreY);
}

// Copies the listed elements into the first frame of a new symbol and returns the library entry's
// id, or -1. The originals stay where they are. The centre is written only once an element was
// found, so after -1 the caller's values may be unchanged.
int ConvertSelectionToSymbol(int elementKind, const CString& name, const int* layerIds, const int* frameNumbers,
                             const int* elementIds, int count, double* centreX, double* centreY)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* source = GetCurrentTimeline();
    if (count < 1 || !movie || !source || !CElementRef::IsSymbolKind(elementKind))
        return -1;
    CTimelineModel* symbol = movie->NewTimeline(ElementKindToTimelineKind(elementKind), name);
    if (!symbol)
        return -1;
    CLayerModel* target = symbol->GetLayers().GetHead();
    CFrameModel* targetFrame = target->GetFrames().GetHead();

    // A private copy, since TakeElement clears the ids it has used.
    std::vector<int> ids(elementIds, elementIds + count);
    std::vector<std::unique_ptr<CElementInst>> clones;
    SymbolBox box;
    for (int i = 0; i < count; ++i) {
        CLayerModel* layer = source->FindLayer(layerIds[i]);
        CFrameModel* record = layer ? layer->FindFrameByNumber(frameNumbers[i]) : nullptr;
        CElementInst* element = record ? TakeElement(*record, ids) : nullptr;
        if (!element)
            continue;
        JoinElementBox(*element, box);
        std::unique_ptr<CElementInst> clone = element->Clone();
        // The clone is cut loose from its old place: its registration moves to its own position,
        // it has no source element, and it takes the symbol's layer and frame.
        clone->m_registrationX = clone->m_translateX;
        clone->m_registrationY = clone->m_translateY;
        clone->m_sourceElementId = 0;
        clone->m_layerId = target->m_id;
        clone->m_frameNumber = targetFrame->m_number;
        clones.push_back(std::move(clone));
    }
    // Nothing was found, so the timeline made above is taken out of the movie again.
    if (clones.empty()) {
        movie->DeleteTimeline(symbol->m_id);
        return -1;
    }
    const double cx = box.IsEmpty() ? 0.0 : (box.left + box.right) / 2;
    const double cy = box.IsEmpty() ? 0.0 : (box.top + box.bottom) / 2;
    *centreX = cx;
    *centreY = cy;
    // Moves the box's centre to the registration point and keeps all distances: a box from 100 to
    // 300 has cx 200 and dx -1800, so an element at 150 goes to 1950, 50 left of 2000.
    const double dx = cx - kSymbolRegistration, dy = cy - kSymbolRegistration;
    symbol->m_registrationX = symbol->m_registrationY = kSymbolRegistration;
    // New elements enter at the head: the last added is the first listed.
    for (auto clone = clones.rbegin(); clone != clones.rend(); ++clone) {
        (*clone)->m_translateX -= dx;
        (*clone)->m_translateY -= dy;
        (*clone)->m_registrationX -= dx;
        (*clone)->m_registrationY -= dy;
        targetFrame->AddElement(std::move(*clone));
    }

    // A group equal to an existing one is not kept twice: the new timeline is deleted and the
    // existing group's entry returned. The comparison needs the elements in place, so it comes
    // after they are added. The centre is set by now, so the caller can put the existing group
    // where this artwork was.
    if (elementKind == CElementRef::Group)
        if (const CTimelineModel* same = FindEqualGroup(*movie, *symbol)) {
            movie->DeleteTimeline(symbol->m_id);
            const CElementInst* entry = movie->FindLibrarySymbolByRef(CElementRef::Group, same->m_id);
            return entry ? entry->m_elementId : -1;
        }

    auto made = std::make_unique<CElementInst>();
    CElementInst* entry = made.get();
    entry->AddRef(elementKind, symbol->m_id);
    entry->m_itemName = name;
    if (!box.IsEmpty()) {
        // The entry's bounds are relative to the box's centre: 100 to 300 is stored as -100 to
        // 100.
        entry->m_boundsTopLeft = CPointD(box.left - cx, box.top - cy);
        entry->m_boundsBottomRight = CPointD(box.right - cx, box.bottom - cy);
    }
    const int id = AddSymbolToMovie(std::move(made));
    // The name is read back from the entry after it was added, so that timeline and entry agree on
    // it.
    symbol->m_name = entry->m_itemName;
    return id;
}

// Gives the selected instance a symbol of its own: the library entry and its timeline are cloned
// under the new name and kind, and the instance and the new entry are pointed at the clone. The
// original symbol keeps its entry and timeline.
void DuplicateSelectedSymbol(int elementKind, const CString& name)
{
    CMovieModel* movie = GetCurrentMovie();
    const CSelEntry* head = GetSelectionList();
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* layer = head ? timeline->FindLayer(head->m_layerId) : nullptr;
    CFrameModel* record = layer ? layer->FindFrameByNumber(head->m_frame) : nullptr;
    const CElementInst* selected = record ? record->FindElement(head->m_elementId) : nullptr;
    // The change is made in the keyframe, and UpdateTweens at the end brings the layer's
    // in-between frames into line with it.
    CFrameModel* keyframe = selected ? FindLayerKeyFrame(layer, record) : nullptr;
    if (!movie || !keyframe)
        return;
    // The keyframe's own element: the selected one, or the one the selected
    // in-between copy was made from.
    CElementInst* element = keyframe->GetElements().FindIf([&](const CElementInst& e) {
        // Matches the same id, the source of the selected copy, or a shared source. A source id of
        // 0 means no source, so two elements that both have 0 are not taken for relatives.
        return e.m_elementId == head->m_elementId || e.m_elementId == selected->m_sourceElementId
            || (e.m_sourceElementId != 0 && e.m_sourceElementId == selected->m_sourceElementId);
    });
    const CElementInst* original = element ? movie->FindLibrarySymbolFor(*element) : nullptr;
    const CTimelineModel* symbol =
        original ? movie->FindTimeline(ElementKindToTimelineKind(element->GetKind()), element->GetFirstRef()->m_id)
                 : nullptr;
    if (!symbol)
        return;
    const int timelineKind = ElementKindToTimelineKind(elementKind);
    // For any other kind nothing is copied, and only the steps after this block run.
    if (elementKind == CElementRef::Button || elementKind == CElementRef::MovieClip
        || elementKind == CElementRef::Graphic) {
        std::unique_ptr<CTimelineModel> owned = symbol->Clone();
        // The kind is set before AddTimeline, as the movie lists its timelines by kind. It may
        // differ from the original's: a graphic can be duplicated as a button.
        owned->m_kind = timelineKind;
        CTimelineModel* copy = movie->AddTimeline(std::move(owned));
        if (!copy)
            return;
        std::unique_ptr<CElementInst> made = original->Clone();
        made->m_itemName = name;
        CElementInst* entry = made.get();
        movie->AddLibrarySymbol(std::move(made));
        copy->m_name = entry->m_itemName;
        // The cloned entry still names the original timeline, so its ref is redirected together
        // with the instance's.
        for (CElementInst* item : {element, entry}) {
            item->GetFirstRef()->m_kind = elementKind;
            item->GetFirstRef()->m_id = copy->m_id;
            item->m_itemName = entry->m_itemName;
        }
    }
    keyframe->m_dirty = true;
    layer->UpdateTweens();
}

// Replaces the selected artwork by one instance of a new symbol. The symbol is made first, while
// the artwork is still there to copy, and the instance is placed before the deletion, so that a
// failed placement does not cost the artwork.
int WrapSelectionInSymbol(int elementKind, const CString& name)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* layer = FindSelectionLayer();
    if (!timeline || !layer)
        return -1;
    std::vector<int> selectedLayerIds;
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext())
        if (GetSelectionEntryElement(entry)
            && std::find(selectedLayerIds.begin(), selectedLayerIds.end(), entry->m_layerId) == selectedLayerIds.end())
            selectedLayerIds.push_back(entry->m_layerId);
    double x = 0, y = 0;
    const int symbolId = ConvertToSymbol(elementKind, name, &x, &y);
    if (symbolId < 0)
        return -1;
    // The instance stands in for the artwork from the playhead's frame on,
    // which becomes a keyframe of the artwork's layer: the frames before it
    // keep the artwork.
    const CElementInst* instance = PlaceLibraryItem(symbolId, x, y, false, layer);
    // The symbol stays in the library and its id is returned although no instance was placed; the
    // deletion below is not reached.
    if (!instance) {
        AfxMessageBox(IDS_NO_CURRENT_FRAME, MB_ICONERROR);
        return symbolId;
    }
    // Only the id is kept, as the keyframe and delete steps below work on the frames' elements.
    const int instanceId = instance->m_elementId;
    // The artwork leaves the playhead's frame of each of its layers, made a
    // keyframe first, and no frame before it.
    for (int layerId : selectedLayerIds)
        EnsureKeyFrameAtPlayhead(layerId);
    DeleteSelection();
    SelectElements(layer->m_id, timeline->GetCurrentFrame(), &instanceId, 1);
    return symbolId;
}

// The library entry goes in first and the timeline takes its name; the ref that links them follows
// once the timeline has an id. The early returns leave without scope.Changed().
void CreateSymbol(int elementKind, const CString& name, int folderId)
{
    CEditScope scope(UNDO_CAPTION_NEW_SYMBOL);
    ClearSelection();
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !CElementRef::IsSymbolKind(elementKind))
        return;
    auto made = std::make_unique<CElementInst>();
    CElementInst* entry = made.get();
    entry->m_itemName = name;
    entry->m_reservedNumber = folderId;
    // The folder opens to show the new symbol's row.
    if (CLibFolder* folder = FindLibraryFolder(*movie, folderId))
        SetLibraryFolderClosed(*folder, false);
    const int libraryId = AddSymbolToMovie(std::move(made));
    CTimelineModel* symbol = movie->NewTimeline(ElementKindToTimelineKind(elementKind), entry->m_itemName);
    if (!symbol) {
        // AddSymbolToMovie has already refreshed the pane with the new entry, so the entry is
        // deleted and the pane refreshed once more.
        movie->DeleteLibrarySymbol(libraryId);
        RefreshLibraryPane();
        return;
    }
    entry->AddRef(elementKind, symbol->m_id);
    OpenTimeline(symbol->m_id, false, true);
    RefreshScenePanel();
    if (CStageViewBase* stage = GetCurrentStageView())
        stage->PaintState().m_fitted = false;
    RedrawStageAll(true);
    RedrawLayers();
    RedrawTimeline();
    RebuildMovieExplorer();
    RefreshLibraryPane();
    scope.Changed();
}

// Tests only for a single element that is no shape. CanEditSymbol is narrower and also turns down
// sounds and bitmaps.
bool IsOneSymbolSelected()
{
    const CSelEntry* head = GetSelectionList();
    if (!head || head->GetNext())
        return false;
    const CElementInst* element = GetSelectionEntryElement(head);
    return element && !element->IsShape();
}

bool CanReplaceSymbol()
{
    const CMovieModel* movie = GetCurrentMovie();
    // With fewer than two library symbols there is none to put in the selected one's place.
    return movie && movie->GetLibrarySymbols().GetCount() >= 2 && IsOneSymbolSelected();
}

bool CanEditSymbol()
{
    const CSelEntry* entry = GetSelectionList();
    if (!entry || entry->GetNext())
        return false;
    const CElementInst* element = GetSelectionEntryElement(entry);
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    // Here 0 stands for a missing element or a missing ref.
    const int kind = ref ? ref->m_kind : 0;
    return kind != 0 && kind != CElementRef::Shape && kind != CElementRef::Sound && kind != CElementRef::Bitmap;
}

void LocateSelectionInLibrary()
{
    const CElementInst* element = GetPrimarySelectedElement();
    const CElementInst* symbol = element ? FindLibrarySymbolFor(*element) : nullptr;
    CLibraryPaneBase* library = GetEditingPanes().library;
    // The pane is given the library entry's id, not the selected element's, and the kind from the
    // entry's first ref.
    if (symbol && symbol->GetFirstRef() && library)
        library->SelectItem(symbol->GetFirstRef()->m_kind, symbol->m_elementId);
}

// Appends the first entry marked primary to the list. Without a movie, a timeline or that entry's
// element it returns false and leaves the list as it was.
bool AddPrimarySelectedInstance(CItemRefList* instances)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = GetCurrentTimeline();
    const CSelEntry* primary = GetSelectionList();
    while (primary && !primary->m_primary)
        primary = primary->GetNext();
    CElementInst* element = primary ? GetSelectionEntryElement(primary) : nullptr;
    if (!movie || !timeline || !element)
        return false;
    // The instance is addressed where it was selected: the current layer's
    // playhead unless the selection lies elsewhere.
    const CLayerModel* layer = timeline->FindLayer(primary->m_layerId);
    // If the layer is not found, the ref is made with a null layer and a null record.
    instances->AddTail(CItemRef(movie, timeline, layer, layer ? layer->GetFrame(primary->m_frame) : nullptr, element));
    return true;
}
