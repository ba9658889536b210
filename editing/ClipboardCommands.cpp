/*
 * Moves the selected elements into the workspace's clip, pastes clones of that clip into the
 * current layer, and detaches selected elements from their keyframes. Copying resolves the whole
 * selection first and replaces the clip as its last step. Pasting and deleting both change a
 * keyframe first and then update the layer's tweens, since the in-between frames are derived from
 * it. Deleting ends with a sweep over the movie's timelines that removes shapes no longer referred
 * to.
 */
#include "editing/ClipboardCommands.h"

#include "editing/CommandLayer.h"
#include "editing/EditingStrings.h"
#include "editing/FrameCommands.h"
#include "editing/SelectionCommands.h"
#include "model/clipboard/ClipContents.h"
#include "model/clipboard/ClipExporter.h"
#include "model/clipboard/PasteMerger.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// 1-based position in the list, 0 when absent.
template <class T>
int PositionOf(const CModelList<T>& list, const T* item)
{
    int n = 1;
    for (const T* p = list.GetHead(); p; p = p->GetNext(), ++n)
        if (p == item)
            return n;
    return 0;
}

struct CCopiedElement
{
    const CElementInst* element;
    int layerNumber;
    int listPosition;
};

// The keyframe's element that an entry selected: by its own id, else (an
// in-between copy was selected) the one it was copied from or that shares
// its origin.
CElementInst* FindOwnedElement(const CFrameModel& keyframe, int elementId, const CElementInst& selected)
{
    if (CElementInst* own = keyframe.FindElement(elementId))
        return own;
    // A selected copy with source 12 matches the keyframe's element 12, or else one that was
    // itself copied from 12. Source 0 means there is no link and has to stop here, or it would
    // match unrelated elements whose source is also 0.
    const int link = selected.m_sourceElementId;
    if (link == 0)
        return nullptr;
    return keyframe.GetElements().FindIf(
        [link](const CElementInst& e) { return e.m_elementId == link || e.m_sourceElementId == link; });
}

} // namespace

bool CopySelectionToClipboard()
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!movie || !timeline)
        return false;
    std::vector<CCopiedElement> copied;
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext()) {
        CLayerModel* layer = FindLayer(entry->m_layerId);
        CFrameModel* record = layer ? layer->GetFrame(entry->m_frame) : nullptr;
        CElementInst* element = record ? record->FindElement(entry->m_elementId) : nullptr;
        if (!element)
            return false;
        copied.push_back(
            {element, PositionOf(timeline->GetLayers(), layer), PositionOf(record->GetElements(), element)});
    }
    if (copied.empty())
        return false;
    // Back to front: higher layer numbers first, and within a layer the
    // later list position first.
    std::stable_sort(copied.begin(), copied.end(), [](const CCopiedElement& a, const CCopiedElement& b) {
        // Position 2 on layer 3 goes before position 1 on layer 3, and both go before anything on
        // layer 1.
        if (a.layerNumber != b.layerNumber)
            return a.layerNumber > b.layerNumber;
        return a.listPosition > b.listPosition;
    });
    auto clip = std::make_unique<CElementClip>();
    CClipExporter exporter(movie);
    for (const CCopiedElement& c : copied) {
        // The clip holds clones, so it stays as it is when the originals are edited or deleted.
        // The exporter gathers what they refer to during the same loop and fills the bundle once
        // at the end.
        clip->Append(c.element->Clone());
        exporter.AddElement(*c.element);
    }
    clip->m_bundle = std::make_unique<CClipBundle>();
    exporter.FillBundle(*clip->m_bundle);
    clip->m_bundle->m_sourceMovie = movie->m_movieNumber;
    GetWorkspace().SetElementClip(std::move(clip), movie);
    return true;
}

void CopySelection()
{
    CopySelectionToClipboard();
}

int PasteClipboard(bool inPlace)
{
    const CElementClip* clip = GetWorkspace().GetElementClip();
    CMovieModel* movie = GetCurrentMovie();
    CLayerModel* layer = GetCurrentLayer();
    if (!clip || !clip->m_bundle || clip->GetElements().IsEmpty() || !movie || !layer)
        return 0;
    CFrameModel* record = GetFrameRecord(true);
    if (!record) {
        AfxMessageBox(IDS_NO_CURRENT_FRAME, MB_ICONERROR);
        return 0;
    }
    CPasteMerger merger(movie, clip->m_bundle.get());
    // Tested before the selection is cleared and before an element is added, so a refusal leaves
    // both as they were.
    if (!merger.HasTimelineIdsFor({&clip->GetElements()}))
        return 0;
    ClearSelection();
    double stageX = 0, stageY = 0, originX = 0, originY = 0, zoom = 1;
    int ruler = 0;
    GetCurrentViewport(&stageX, &stageY, &originX, &originY, &zoom, &ruler);

    double meanX = 0, meanY = 0;
    for (const CElementInst* e = clip->GetElements().GetHead(); e; e = e->GetNext()) {
        meanX += e->m_translateX;
        meanY += e->m_translateY;
    }
    // The count is at least 1 here because an empty clip has already returned, so the divisions
    // below are defined.
    const int count = clip->GetElements().GetCount();
    meanX /= count;
    meanY /= count;
    // The halves are whole units, as the stage centre is.
    const double dx = stageX + movie->m_stageWidth / 2 - meanX;
    // The mean is taken over element positions, not over their outlines. Two elements at y 100 and
    // 200 have mean 150; with a stage height of 400 and stageY 0, dy is 50 and they land at 150
    // and 250, evenly around 200.
    const double dy = stageY + movie->m_stageHeight / 2 - meanY;

    std::vector<int> pastedIds;
    for (const CElementInst* e = clip->GetElements().GetHead(); e; e = e->GetNext()) {
        std::unique_ptr<CElementInst> copy = e->Clone();
        // The clone still carries the id from the clip, so its reference is pointed at the id the
        // merger returns for this movie.
        if (CElementRef* ref = copy->GetFirstRef())
            ref->m_id = merger.PasteElement(*copy);
        if (!inPlace) {
            copy->m_translateX += dx;
            copy->m_translateY += dy;
        }
        pastedIds.push_back(record->AddElement(std::move(copy))->m_elementId);
    }
    InvalidateCurrentTimeline();
    // The record has to be a keyframe before the tweens are updated. A rebuild overwrites
    // in-between frames, and the pasted elements would be lost with them.
    record->MakeKeyFrame();
    record->m_dirty = true;
    layer->UpdateTweens();
    SelectElements(layer->m_id, record->m_number, pastedIds.data(), int(pastedIds.size()));
    RedrawStage(true);
    return int(pastedIds.size());
}

int DeleteSelection()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return 0;
    int removed = 0;
    // Each layer is noted once and its tweens wait until the loop is over. Updating them earlier
    // could replace in-between copies that later selection entries still have to be resolved to.
    std::vector<CLayerModel*> layers;
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext()) {
        CLayerModel* layer = FindLayer(entry->m_layerId);
        CFrameModel* record = layer ? layer->GetFrame(entry->m_frame) : nullptr;
        CElementInst* selected = record ? record->FindElement(entry->m_elementId) : nullptr;
        CFrameModel* keyframe = selected ? FindLayerKeyFrame(layer, record) : nullptr;
        if (!keyframe)
            continue;
        if (CElementInst* own = FindOwnedElement(*keyframe, entry->m_elementId, *selected)) {
            keyframe->GetElements().Detach(own);
            ++removed;
        }
        keyframe->m_dirty = true;
        if (std::find(layers.begin(), layers.end(), layer) == layers.end())
            layers.push_back(layer);
    }
    for (CLayerModel* layer : layers)
        layer->UpdateTweens();
    // The entries name elements that have just been detached, so the selection cannot outlive
    // them.
    ClearSelection();
    timeline->ClearDisplayLists();
    // This has to follow the detaching, because a shape counts as shown while a keyframe element
    // still refers to it.
    DeleteUnusedShapes();
    return removed;
}

int DeleteSelectedElements()
{
    const int removed = DeleteSelection();
    MarkCurrentTweenDirty();
    RedrawStage(true);
    return removed;
}

bool CutSelection()
{
    // Nothing is removed that the clipboard did not take.
    if (!CopySelectionToClipboard())
        return false;
    // False can also come after a successful copy, when no selected element was found in its
    // keyframe. The clipboard has been replaced by then.
    return DeleteSelectedElements() > 0;
}

int DeleteUnusedShapes()
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return 0;
    std::set<int> shown;
    movie->ForEachTimeline([&shown](const CTimelineModel& timeline) {
        for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
            for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
                // Plain frames hold copies of their keyframe's elements, so the keyframes alone
                // tell which shapes are in use.
                if (!f->IsKeyFrame())
                    continue;
                for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
                    if (const CElementRef* ref = e->GetFirstRef(); ref && ref->m_kind == CElementRef::Shape)
                        shown.insert(ref->m_id);
            }
        return false;
    });
    // The ids are collected first, because deleting during the walk would remove the shape whose
    // GetNext leads on.
    std::vector<int> unused;
    for (const CShapeModel* shape = movie->GetShapes().GetHead(); shape; shape = shape->GetNext())
        if (!shown.count(shape->m_id))
            unused.push_back(shape->m_id);
    for (int id : unused)
        movie->DeleteShape(id);
    return int(unused.size());
}
