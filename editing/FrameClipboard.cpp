#include "editing/FrameClipboard.h"

#include "editing/ClipboardCommands.h"
#include "model/clipboard/ClipContents.h"
#include "model/clipboard/ClipExporter.h"
#include "model/clipboard/PasteMerger.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::vector<CFrameBlock> ByRow(std::vector<CFrameBlock> blocks)
{
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const CFrameBlock& a, const CFrameBlock& b) { return a.row < b.row; });
    return blocks;
}

// The layer a row shows, unless it is a folder.
CLayerModel* RowLayer(const CTimelineLayout& layout, int row)
{
    CLayerModel* layer = FindLayer(layout.GetRowLayerId(row));
    return layer && !layer->IsFolder() ? layer : nullptr;
}

// Replaces the target's elements and sound by the source's, pointed at the
// merged library items, with new element ids. Pasted into the movie they
// were copied from, they are copies of the copied elements, as a keyframe's
// copies are: their origin pairs them with the copied element's tween
// partners, so a frame pasted over itself leaves the tweens on both sides.
// Another movie's ids name nothing here.
void WriteContent(CFrameModel& target, const CFrameModel& source, CPasteMerger& merger, bool sameMovie)
{
    target.DeleteElements();
    target.m_dirty = true;
    if (const CFrameSound& sound = source.GetSound(); !sound.IsEmpty()) {
        target.m_sound = sound;
        target.m_sound.m_soundId = merger.MapSoundId(sound.m_soundId);
    }
    // AddElement places on top, so the source's list is walked bottom up.
    std::vector<const CElementInst*> elements;
    for (const CElementInst* e = source.GetElements().GetHead(); e; e = e->GetNext())
        elements.push_back(e);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        std::unique_ptr<CElementInst> copy = (*it)->Clone();
        if (sameMovie)
            copy->m_sourceElementId = (*it)->OriginForCopies();
        if (CElementRef* ref = copy->GetFirstRef())
            ref->m_id = merger.PasteElement(*copy);
        target.AddElement(std::move(copy));
    }
}

// A label names one frame of its timeline: a pasted copy of a label that
// another record holds comes without it. Moved frames bring their own.
void PasteLabel(CFrameModel& target, const CString& label, const CTimelineModel& timeline, bool fromMove)
{
    target.m_label.Empty();
    if (!label.IsEmpty() && (fromMove || timeline.FindFrameByLabel(label) == 0))
        target.m_label = label;
}

// The target becomes the source's keyframe, whole: settings, script, label
// and content. A plain source brings no script: it held its keyframe's copy.
void WriteKeyFrame(CFrameModel& target, const CFrameModel& source, CPasteMerger& merger,
                   const CTimelineModel& timeline, bool fromMove, bool sameMovie)
{
    target.MakeKeyFrame();
    source.CopyKeyFrameSettingsTo(target);
    PasteLabel(target, source.GetLabel(), timeline, fromMove);
    WriteContent(target, source, merger, sameMovie);
}

// Records from..to (those that exist) leave the layer. A plain frame after
// them whose keyframe left with them becomes a keyframe, so that it keeps
// what it shows. (RemoveFrame would keep a keyframe of the range and take
// a frame after it instead.)
void RemoveRecords(CLayerModel& layer, int from, int to)
{
    CFrameModel* record = layer.GetFrame(from);
    bool keyFrameLeft = false;
    for (int n = from; n <= to && record; ++n) {
        CFrameModel* next = record->GetNext();
        keyFrameLeft = keyFrameLeft || record->IsKeyFrame();
        layer.GetFrames().Detach(record);
        record = next;
    }
    if (record && keyFrameLeft && !record->IsKeyFrame()) {
        record->MakeKeyFrame();
        record->m_dirty = true;
    }
}

bool BothOrNeitherHaveElements(const CFrameModel* a, const CFrameModel* b)
{
    return a && b && a->IsEmpty() == b->IsEmpty();
}

} // namespace

bool CopyFrames(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, bool forMove)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    auto clip = std::make_unique<CFramesClip>();
    CClipExporter exporter(movie);
    for (const CFrameBlock& block : ByRow(blocks)) {
        const CLayerModel* layer = RowLayer(layout, block.row);
        if (!layer)
            continue;
        auto layerClip = std::make_unique<CLayerFramesClip>();
        layerClip->m_row = block.row;
        const int last = std::max(block.firstFrame, block.lastFrame);
        for (int n = std::min(block.firstFrame, block.lastFrame); n <= last; ++n) {
            const CFrameModel* record = layer->GetFrame(n);
            CFrameModel* copy = layerClip->Append(record ? record->Clone() : std::make_unique<CFrameModel>());
            if (!copy->GetSound().IsEmpty())
                exporter.AddItem(5, copy->GetSound().m_soundId);
            for (const CElementInst* e = copy->GetElements().GetHead(); e; e = e->GetNext())
                exporter.AddElement(*e);
        }
        clip->Append(std::move(layerClip));
    }
    if (clip->GetLayers().IsEmpty())
        return false;
    clip->m_bundle = std::make_unique<CClipBundle>();
    exporter.FillBundle(*clip->m_bundle);
    clip->m_bundle->m_sourceMovie = movie->m_movieNumber;
    CWorkspace& workspace = GetWorkspace();
    if (forMove)
        workspace.SetMoveFramesClip(std::move(clip), nullptr);
    else
        workspace.SetFramesClip(std::move(clip), nullptr);
    return true;
}

bool CanMoveFramesTo(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, int rowOffset,
                     int frameOffset)
{
    for (const CFrameBlock& block : blocks) {
        const CLayerModel* source = FindLayer(layout.GetRowLayerId(block.row));
        if (!source)
            continue;
        const CLayerModel* target = FindLayer(layout.GetRowLayerId(block.row + rowOffset));
        if (!target || target->IsFolder() != source->IsFolder()
            || std::min(block.firstFrame, block.lastFrame) + frameOffset < 1)
            return false;
    }
    return true;
}

bool PasteFrames(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, bool firstIsKey,
                 bool fromMove, int rowOffset, int frameOffset)
{
    CMovieModel* movie = GetCurrentMovie();
    const CFramesClip* clip = fromMove ? GetWorkspace().GetMoveFramesClip() : GetWorkspace().GetFramesClip();
    const CTimelineModel* timeline = GetCurrentTimeline();
    if (!fromMove)
        rowOffset = 0;
    if (!movie || !timeline || !clip || !clip->m_bundle || !CanMoveFramesTo(layout, blocks, rowOffset, frameOffset))
        return false;
    CPasteMerger merger(movie, clip->m_bundle.get());
    const bool sameMovie = clip->m_bundle->m_sourceMovie == movie->m_movieNumber;
    std::vector<const CModelList<CElementInst>*> pastedElements;
    for (const CLayerFramesClip* l = clip->GetLayers().GetHead(); l; l = l->GetNext())
        for (const CFrameModel* f = l->GetFrames().GetHead(); f; f = f->GetNext())
            pastedElements.push_back(&f->GetElements());
    if (!merger.HasTimelineIdsFor(pastedElements))
        return false;
    ClearSelection();
    bool pasted = false;
    const CLayerFramesClip* layerClip = clip->GetLayers().GetHead();
    for (const CFrameBlock& block : ByRow(blocks)) {
        // A block on a folder's row gave no layer clip, and takes none.
        if (!RowLayer(layout, block.row))
            continue;
        if (!layerClip)
            break;
        const CLayerFramesClip& source = *layerClip;
        layerClip = layerClip->GetNext();
        CLayerModel* layer = RowLayer(layout, block.row + rowOffset);
        const int u = std::min(block.firstFrame, block.lastFrame) + frameOffset;
        const int v = std::max(block.firstFrame, block.lastFrame) + frameOffset;
        while (layer->GetFrameCount() < u - 1)
            layer->InsertFrame(layer->GetFrameCount() + 1);
        CFrameModel* previous = layer->GetFrame(u - 1);
        int position = u;
        for (const CFrameModel* w = source.GetFrames().GetHead(); w; w = w->GetNext(), ++position) {
            // The clipboard's own records stay as copied.
            const bool key = w->IsKeyFrame() || (firstIsKey && w == source.GetFrames().GetHead());
            CFrameModel* target = position <= v ? layer->GetFrame(position) : nullptr;
            if (!target) {
                std::unique_ptr<CFrameModel> copy = w->Clone();
                copy->m_layerId = layer->m_id;
                copy->DeleteElements();
                target = layer->GetFrames().InsertAfter(previous, std::move(copy));
                PasteLabel(*target, w->GetLabel(), *timeline, fromMove);
            }
            // Written content must be a keyframe's, or the next tween
            // rebuild replaces it.
            if (key)
                WriteKeyFrame(*target, *w, merger, *timeline, fromMove, sameMovie);
            previous = target;
            layer->RenumberFrames();
        }
        RemoveRecords(*layer, position, v);
        layer->RenumberFrames();
        layer->RebuildTweens();
        pasted = true;
    }
    if (pasted)
        InvalidateCurrentTimeline();
    return pasted;
}

bool CutFrames(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks)
{
    if (!CopyFrames(layout, blocks, false))
        return false;
    ClearSelection();
    bool cut = false;
    for (const CFrameBlock& block : blocks) {
        CLayerModel* layer = RowLayer(layout, block.row);
        const int c = std::min(block.firstFrame, block.lastFrame);
        const int e = std::max(block.firstFrame, block.lastFrame);
        CFrameModel* first = layer ? layer->GetFrame(c) : nullptr;
        if (!first)
            continue;
        if (c > 1 && BothOrNeitherHaveElements(layer->GetFrame(c - 1), first))
            first->MakeKeyFrame();
        first->m_tweenState = 0;
        first->m_dirty = true;
        std::vector<CFrameModel*> cutKeyFrames{first};
        for (int n = c + 1; n <= e; ++n)
            if (CFrameModel* record = layer->GetFrame(n); record && record->IsKeyFrame()) {
                record->m_keyframe = 0;
                cutKeyFrames.push_back(record);
            }
        CFrameModel* after = layer->GetFrame(e + 1);
        if (after && BothOrNeitherHaveElements(layer->GetFrame(e), after)) {
            after->MakeKeyFrame();
            after->m_dirty = true;
        }
        // What the cut keyframes held went to the clipboard: no script,
        // sound or label stays behind to run twice or to keep a paste from
        // its label.
        for (CFrameModel* record : cutKeyFrames)
            record->ClearKeyFrameContent();
        layer->RenumberFrames();
        layer->UpdateTweens();
        cut = true;
    }
    if (cut)
        DeleteUnusedShapes();
    return cut;
}

bool MoveFrames(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, int rowOffset,
                int frameOffset)
{
    // Checked before the sources are emptied: a move lands whole or not at
    // all.
    if (!CanMoveFramesTo(layout, blocks, rowOffset, frameOffset) || !CopyFrames(layout, blocks, true))
        return false;
    bool firstIsKey = false;
    for (const CFrameBlock& block : blocks)
        if (const CLayerModel* layer = RowLayer(layout, block.row);
            layer && layer->GetFrame(std::min(block.firstFrame, block.lastFrame)))
            firstIsKey = true;
    for (const CFrameBlock& block : blocks) {
        CLayerModel* layer = RowLayer(layout, block.row);
        if (!layer)
            continue;
        const int last = std::max(block.firstFrame, block.lastFrame);
        for (int n = std::min(block.firstFrame, block.lastFrame); n <= last; ++n) {
            CFrameModel* record = layer->GetFrame(n);
            if (!record || !record->IsKeyFrame())
                continue;
            // The keyframe moves whole: what stayed would run, sound or
            // hold its label twice.
            record->ClearKeyFrameContent();
            if (n != 1)
                record->m_keyframe = 0;
        }
        // The frames the moved keyframes showed show the keyframe before
        // them now, also where the paste lands on another layer.
        layer->RebuildTweens();
    }
    return PasteFrames(layout, blocks, firstIsKey, true, rowOffset, frameOffset);
}
