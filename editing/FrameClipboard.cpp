#include "editing/FrameClipboard.h"

#include "editing/ClipboardCommands.h"
#include "editing/LayerClipWrite.h"
#include "model/clipboard/ClipContents.h"
#include "model/clipboard/ClipExporter.h"
#include "model/clipboard/PastedGuideFrames.h"
#include "model/clipboard/PasteMerger.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/ShownFrame.h"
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

bool BothOrNeitherHaveElements(const CFrameModel* a, const CFrameModel* b)
{
    return a && b && a->IsEmpty() == b->IsEmpty();
}

// A layer clip and the frames it replaces, on a layer or, where the rows
// ran out, on a new layer below them (null until it is made).
struct CClipTarget
{
    const CLayerFramesClip* clip = nullptr;
    CLayerModel* layer = nullptr;
    int first = 0, last = 0;
};

// The layer clips in order, one on each block's row moved by the offsets (a
// folder's row gave none and takes none), and those beyond the blocks on the
// rows below the last one, at the same frames: each on the next layer shown
// (a folder takes no frames; the layers of a collapsed one are not shown),
// or on a new layer where the rows ran out. Nothing of the clip is dropped.
std::vector<CClipTarget> ClipTargets(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks,
                                     const CFramesClip& clip, int rowOffset, int frameOffset)
{
    std::vector<CClipTarget> targets;
    const CLayerFramesClip* layerClip = clip.GetLayers().GetHead();
    int row = 0;
    for (const CFrameBlock& block : ByRow(blocks)) {
        if (!layerClip)
            break;
        if (!RowLayer(layout, block.row))
            continue;
        row = block.row + rowOffset;
        targets.push_back({layerClip, RowLayer(layout, row), std::min(block.firstFrame, block.lastFrame) + frameOffset,
                           std::max(block.firstFrame, block.lastFrame) + frameOffset});
        layerClip = layerClip->GetNext();
    }
    if (targets.empty())
        return targets;
    const int rows = static_cast<int>(layout.GetRows().size());
    for (; layerClip; layerClip = layerClip->GetNext()) {
        CLayerModel* below = nullptr;
        while (!below && ++row <= rows)
            if (CLayerModel* layer = RowLayer(layout, row); layer && !layer->m_hidden)
                below = layer;
        targets.push_back({layerClip, below, targets.back().first, targets.back().last});
    }
    return targets;
}

// The layers the rows below lacked, each made at the end of the list as
// Insert Layer makes one there. False, with none of them left, when the
// timeline takes no more layers (the user was told).
bool MakeMissingLayers(CTimelineModel& timeline, std::vector<CClipTarget>& targets)
{
    std::vector<int> made;
    for (CClipTarget& target : targets) {
        if (target.layer)
            continue;
        target.layer = timeline.MakeLayer(CString(), timeline.GetLayers().GetCount() + 1, false);
        if (!target.layer) {
            for (int id : made)
                timeline.DeleteLayer(id);
            return false;
        }
        made.push_back(target.layer->m_id);
    }
    return true;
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

namespace {

bool PasteClip(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, bool firstIsKey, bool fromMove,
               int rowOffset, int frameOffset, const CReleasedFrames* released)
{
    CMovieModel* movie = GetCurrentMovie();
    const CFramesClip* clip = fromMove ? GetWorkspace().GetMoveFramesClip() : GetWorkspace().GetFramesClip();
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!fromMove)
        rowOffset = 0;
    if (!movie || !timeline || !clip || !clip->m_bundle || !CanMoveFramesTo(layout, blocks, rowOffset, frameOffset))
        return false;
    CPasteMerger merger(movie, clip->m_bundle.get());
    std::vector<const CModelList<CElementInst>*> pastedElements;
    for (const CLayerFramesClip* l = clip->GetLayers().GetHead(); l; l = l->GetNext())
        for (const CFrameModel* f = l->GetFrames().GetHead(); f; f = f->GetNext())
            pastedElements.push_back(&f->GetElements());
    if (!merger.HasTimelineIdsFor(pastedElements))
        return false;
    std::vector<CClipTarget> targets = ClipTargets(layout, blocks, *clip, rowOffset, frameOffset);
    if (targets.empty() || !MakeMissingLayers(*timeline, targets))
        return false;
    ClearSelection();
    const CClipWrite write{*movie, merger, *timeline, fromMove, clip->m_bundle->m_sourceMovie == movie->m_movieNumber,
                           firstIsKey, released};
    std::vector<CPastedFrames> placed;
    for (const CClipTarget& target : targets) {
        WriteLayerClip(*target.layer, *target.clip, target.first, target.last, write);
        placed.push_back({target.clip, target.layer, target.first});
    }
    CarryGuideAttachments(placed);
    InvalidateCurrentTimeline();
    return true;
}

// The frames a drag of the blocks along their own rows lets go on each
// layer: those between where a block was and where it lands, and those the
// spans of its keyframes covered. The action they showed moved with the
// keyframes, so they belong to the keyframe before them now; no other
// frame becomes a keyframe to keep what it showed. A drag to other rows
// releases nothing: the rows left behind keep their pictures.
CReleasedFrames ReleasedByDrag(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, int rowOffset,
                               int frameOffset)
{
    CReleasedFrames released;
    if (rowOffset != 0)
        return released;
    for (const CFrameBlock& block : blocks) {
        const CLayerModel* layer = RowLayer(layout, block.row);
        if (!layer)
            continue;
        const int first = std::min(block.firstFrame, block.lastFrame);
        const int last = std::max(block.firstFrame, block.lastFrame);
        if (frameOffset > 0)
            released.Add(layer->m_id, last + 1, first + frameOffset - 1);
        else
            released.Add(layer->m_id, last + frameOffset + 1, first - 1);
        for (int n = first; n <= last; ++n)
            if (const CFrameModel* record = layer->GetFrame(n); record && record->IsKeyFrame()) {
                const CFrameModel* next = record->GetNextKeyFrame();
                released.Add(layer->m_id, n + 1, next ? next->m_number - 1 : layer->GetFrameCount());
            }
    }
    return released;
}

} // namespace

bool PasteFrames(const CTimelineLayout& layout, const std::vector<CFrameBlock>& blocks, bool firstIsKey,
                 bool fromMove, int rowOffset, int frameOffset)
{
    return PasteClip(layout, blocks, firstIsKey, fromMove, rowOffset, frameOffset, nullptr);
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
        CShownFrame after(*layer, e + 1);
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
        // What the cut keyframes held went to the clipboard: no script,
        // sound or label stays behind to run twice or to keep a paste from
        // its label.
        for (CFrameModel* record : cutKeyFrames)
            record->ClearKeyFrameContent();
        layer->RenumberFrames();
        layer->UpdateTweens();
        after.Keep(*layer, *GetCurrentMovie());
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
    const CReleasedFrames released = ReleasedByDrag(layout, blocks, rowOffset, frameOffset);
    for (const CFrameBlock& block : blocks) {
        CLayerModel* layer = RowLayer(layout, block.row);
        if (!layer)
            continue;
        const int last = std::max(block.firstFrame, block.lastFrame);
        CShownFrame after(*layer, last + 1);
        for (int n = std::min(block.firstFrame, block.lastFrame); n <= last; ++n) {
            CFrameModel* record = layer->GetFrame(n);
            if (!record || !record->IsKeyFrame())
                continue;
            // The keyframe moves whole: what stayed would run, sound or
            // hold its label twice, and frame 1, which stays a keyframe,
            // would show a broken tween over empty frames.
            record->ClearKeyFrameContent();
            if (n != 1)
                record->m_keyframe = 0;
            else
                record->m_tweenState = 0;
        }
        // The frames the moved keyframes showed show the keyframe before
        // them now, also where the paste lands on another layer; the frame
        // after them shows what it showed unless the drag released it.
        layer->RebuildTweens();
        if (!released.Holds(layer->m_id, last + 1))
            after.Keep(*layer, *GetCurrentMovie());
    }
    return PasteClip(layout, blocks, firstIsKey, true, rowOffset, frameOffset, &released);
}
