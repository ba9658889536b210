#include "editing/FrameCommands.h"

#include "editing/ChangedFrames.h"
#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/EditingStrings.h"
#include "editing/FrameClipboard.h"
#include "editing/PaneCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemToEdit.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <vector>

namespace {

// The keyframe starts a tween: its span is re-interpolated.
void MarkTweenStart(CFrameModel* keyframe)
{
    if (keyframe && keyframe->IsTweened())
        keyframe->m_dirty = true;
}

// The record becomes a keyframe whose span is built again; a tween of the
// keyframe before it now ends at the record and is built again up to it.
void MakeKeyFrame(CLayerModel& layer, CFrameModel& record)
{
    record.MakeKeyFrame();
    record.m_dirty = true;
    CFrameModel* before = layer.GetPrevKeyFrame(&record);
    MarkTweenStart(before ? before : layer.GetFrames().GetHead());
    layer.UpdateTweens();
}

// How near a guide must come, and the slack of the boxes tried, in pixels.
constexpr double kGuideReach = 11.0;
constexpr double kGuideBoxSlack = 3.0;

bool InGrownBox(double x, double y, std::initializer_list<CPointD> corners)
{
    double left = corners.begin()->x, right = left, top = corners.begin()->y, bottom = top;
    for (const CPointD& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return x >= left - kGuideBoxSlack && x <= right + kGuideBoxSlack && y >= top - kGuideBoxSlack
        && y <= bottom + kGuideBoxSlack;
}

// Keeps the foot on the piece when it is nearer than the best so far.
void TryGuidePiece(const CPointD& a, const CPointD& b, double x, double y, double* best, CPointD* foot)
{
    double fx = 0, fy = 0;
    const double distance = PerpendicularFoot(a.x, a.y, b.x, b.y, x, y, &fx, &fy);
    if (distance < *best) {
        *best = distance;
        *foot = {fx, fy};
    }
}

// The best foot point of one guide item; false when none comes in reach.
bool SnapToGuideItem(const CDisplayItem& item, double x, double y, CPointD* foot)
{
    double best = kGuideReach;
    bool found = false;
    for (const CPathContour* contour = item.GetFirstContour(); contour; contour = contour->GetNext()) {
        for (const CPathSegment* s = contour->m_segments.GetHead(); s; s = s->GetNext()) {
            const CSegmentPoints& p = s->m_view;
            const double before = best;
            if (s->IsStraight()) {
                if (InGrownBox(x, y, {p.start, p.end}))
                    TryGuidePiece(p.start, p.end, x, y, &best, foot);
            } else if (InGrownBox(x, y, {p.start, p.end, p.control})) {
                CPointD from = p.start;
                for (const CPointD& to : p.points) {
                    TryGuidePiece(from, to, x, y, &best, foot);
                    from = to;
                }
                TryGuidePiece(from, p.end, x, y, &best, foot);
            }
            found = found || best < before;
            if (best < 1.0)
                return true;
        }
    }
    return found;
}

int Low(const CFrameBlock& block)
{
    return std::min(block.firstFrame, block.lastFrame);
}

int High(const CFrameBlock& block)
{
    return std::max(block.firstFrame, block.lastFrame);
}

// The layer a block's row shows, unless it is a folder.
CLayerModel* BlockLayer(const CTimelineLayout& layout, const CFrameBlock& block)
{
    CLayerModel* layer = FindLayer(layout.GetRowLayerId(block.row));
    return layer && !layer->IsFolder() ? layer : nullptr;
}

// Runs the operation (layer, first frame, last frame) for each block whose
// row shows a layer that is not a folder; whether any did.
template <class Operation>
bool ForEachBlock(const CTimelineLayout& layout, Operation operation)
{
    bool any = false;
    for (const CFrameBlock& block : layout.GetFrameSelection())
        if (CLayerModel* layer = BlockLayer(layout, block)) {
            operation(*layer, Low(block), High(block));
            any = true;
        }
    return any;
}

// Some block's first frame exists on its layer and passes the test.
template <class Test>
bool SomeBlockStartsOn(const CTimelineLayout* layout, Test test)
{
    if (!layout)
        return false;
    for (const CFrameBlock& block : layout->GetFrameSelection()) {
        const CLayerModel* layer = BlockLayer(*layout, block);
        const CFrameModel* record = layer ? layer->GetFrame(Low(block)) : nullptr;
        if (record && test(*record))
            return true;
    }
    return false;
}

// The playhead and the selected frame go to the frame, in the layout and
// the timeline.
void SetCurrentAndSelectedFrame(CTimelineLayout& layout, int frame)
{
    layout.m_currentFrame = frame;
    layout.m_selectedFrame = frame;
    SetCurrentFrame(frame);
    SetSelectedFrame(frame);
}

// The stage, the frame panel and both rows follow a change of frames; the
// Actions pane loads again the script of the keyframe it shows, which may
// be another's now. The selection keeps only what the frame at the playhead
// shows now, before the panes read it.
void FinishFrameCommand(CEditScope& scope, unsigned refresh)
{
    if (CTimelineModel* timeline = GetCurrentTimeline())
        timeline->KeepSelectionAtFrame(timeline->GetCurrentFrame());
    SetActionContext(ActionContextKind::FrameGrid, true);
    scope.Changed(EditRefresh::Frames | refresh);
}

// After frames or keyframe content left: the shapes nothing shows are
// freed too.
void FinishRemoval(CEditScope& scope)
{
    DeleteUnusedShapes();
    FinishFrameCommand(scope, EditRefresh::Explorer);
}

// Runs operation(layer, frame, mode) over the selected blocks: once with
// mode 0 on a block of one frame, else on every frame with mode 1; the
// playhead goes to the last frame processed. False when no block lay on a
// layer.
template <class Operation>
bool RunOnSelectedFrames(CTimelineLayout* layout, Operation operation)
{
    if (!layout)
        return false;
    int lastFrame = 0;
    if (!ForEachBlock(*layout, [&](CLayerModel& layer, int first, int last) {
            if (first == last)
                operation(layer, first, 0);
            else
                for (int n = first; n <= last; ++n)
                    operation(layer, n, 1);
            lastFrame = std::max(lastFrame, last);
        }))
        return false;
    SetCurrentAndSelectedFrame(*layout, lastFrame);
    return true;
}

} // namespace

void MakeKeyFrameAt(int layerId, int frameNumber)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* layer = timeline ? timeline->FindLayer(layerId) : nullptr;
    if (CFrameModel* record = layer ? layer->FindFrameByNumber(frameNumber) : nullptr)
        MakeKeyFrame(*layer, *record);
}

CFrameModel* EnsureKeyFrameAtPlayhead(int layerId)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* layer = timeline ? timeline->FindLayer(layerId) : nullptr;
    CFrameModel* record = layer ? layer->GetFrame(timeline->GetCurrentFrame()) : nullptr;
    if (!record || record->IsKeyFrame())
        return record;
    layer->RenumberFrames();
    MakeKeyFrame(*layer, *record);
    return record;
}

void OwnShapeAtPlayhead(const CDisplayItem& item, int shapeId)
{
    CFrameModel* record = EnsureKeyFrameAtPlayhead(item.m_layerId);
    OwnShapeOfItem(item, shapeId);
    // A guide's shape is a path that its guided layers walk: the keyframe
    // is kept as changed, and the scope builds them again once the edit
    // wrote it.
    CLayerModel* layer = FindLayer(item.m_layerId);
    if (record && layer && layer->m_type == CLayerModel::Guide)
        KeepChangedFrames({{layer, record->m_number}});
}

CFrameModel* MarkCurrentTweenDirty()
{
    CLayerModel* layer = GetCurrentLayer();
    CFrameModel* record = layer ? GetFrameRecord(true) : nullptr;
    if (!record)
        return nullptr;
    CFrameModel* owner = layer->GetFrames().GetHead();
    for (CFrameModel* f = owner; f && f != record; f = f->GetNext())
        if (f->IsKeyFrame())
            owner = f;
    if (owner->IsKeyFrame())
        MarkTweenStart(owner);
    if (record->IsKeyFrame())
        MarkTweenStart(record);
    layer->UpdateTweens();
    return record;
}

void SetFrameSound(int soundId)
{
    CLayerModel* layer = GetCurrentLayer();
    if (!layer)
        return;
    CFrameModel* record = GetFrameRecord(true);
    CFrameModel* keyframe = record ? FindLayerKeyFrame(layer, record) : nullptr;
    if (!keyframe) {
        AfxMessageBox(IDS_NO_CURRENT_FRAME, MB_ICONERROR);
        return;
    }
    CFrameSound& sound = keyframe->m_sound;
    sound.Set(soundId, sound.m_sync, sound.m_loops, sound.m_effect);
    keyframe->m_dirty = true;
    layer->UpdateTweens();
}

bool SnapToMotionGuide(double x, double y, double* outX, double* outY, int* layerId, int* frameNumber,
                       int* elementId)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    const CSelEntry* head = GetSelectionList();
    CLayerModel* layer = head ? timeline->FindLayer(head->m_layerId) : nullptr;
    CLayerModel* guide = layer && layer->m_guideId ? timeline->FindLayer(layer->m_guideId) : nullptr;
    if (!guide)
        return false;
    CPointD foot;
    const CDisplayItem* hit =
        guide->ForEachDisplayItem([&](const CDisplayItem& item) { return SnapToGuideItem(item, x, y, &foot); });
    if (!hit)
        return false;
    *outX = foot.x;
    *outY = foot.y;
    *layerId = hit->m_layerId;
    *frameNumber = hit->m_frame;
    *elementId = hit->m_elementId;
    const CFrameModel* frame = guide->GetFrame(hit->m_frame);
    if (const CElementInst* path = frame ? frame->FindElement(hit->m_elementId) : nullptr)
        *elementId = GuidePathName(*frame, *path);
    return true;
}

void CutSelectedFrames(CTimelineLayout* layout)
{
    if (!layout)
        return;
    const std::vector<CFrameBlock> blocks = layout->GetFrameSelection();
    CEditScope scope(UNDO_CAPTION_CUT_FRAMES);
    // The cut frees the shapes that only the cut frames showed.
    if (!CutFrames(*layout, blocks))
        return;
    int last = 0;
    for (const CFrameBlock& block : blocks)
        last = std::max(last, High(block));
    SetCurrentAndSelectedFrame(*layout, std::min(last, GetFrameCount()));
    FinishFrameCommand(scope, EditRefresh::Explorer);
}

void CopySelectedFrames(const CTimelineLayout* layout)
{
    if (layout)
        CopyFrames(*layout, layout->GetFrameSelection(), false);
}

void PasteOverSelectedFrames(CTimelineLayout* layout)
{
    if (!layout || layout->GetFrameSelection().empty())
        return;
    const std::vector<CFrameBlock> blocks = layout->GetFrameSelection();
    CEditScope scope(UNDO_CAPTION_PASTE_FRAMES);
    SetCurrentFrame(blocks.front().lastFrame);
    CTimelineModel* timeline = GetCurrentTimeline();
    const int layers = timeline ? timeline->GetLayers().GetCount() : 0;
    if (!PasteFrames(*layout, blocks, true, false, 0, 0))
        return;
    // Layers added below for the clip's rows: the rows and the bars follow.
    if (timeline->GetLayers().GetCount() != layers) {
        layout->Rebuild(timeline);
        if (CTimelineViewBase* view = GetCurrentTimelineView())
            view->UpdateScrollBars();
    }
    FinishFrameCommand(scope, EditRefresh::Explorer | EditRefresh::Library | EditRefresh::MoviesBar);
}

void RemoveSelectedFrames(CTimelineLayout* layout)
{
    CEditScope scope(UNDO_CAPTION_REMOVE_FRAMES);
    if (!layout || !ForEachBlock(*layout, [](CLayerModel& layer, int first, int last) {
            for (int n = first; n <= last; ++n)
                layer.RemoveFrame(first);
        }))
        return;
    if (GetFrameCount() < GetCurrentFrame())
        SetCurrentFrame(GetFrameCount());
    FinishRemoval(scope);
}

void ClearSelectedKeyframes(CTimelineLayout* layout)
{
    CEditScope scope(UNDO_CAPTION_CLEAR_KEYFRAME);
    if (!layout || !ForEachBlock(*layout, [](CLayerModel& layer, int first, int last) {
            for (int n = first; n <= last; ++n)
                layer.ClearKeyFrame(n);
        }))
        return;
    FinishRemoval(scope);
}

void InsertFrameAtSelection(CTimelineLayout* layout)
{
    CEditScope scope(UNDO_CAPTION_INSERT_FRAME);
    if (RunOnSelectedFrames(layout, [](CLayerModel& layer, int n, int) { layer.InsertFrame(n); }))
        FinishFrameCommand(scope, EditRefresh::None);
}

void InsertKeyframeAtSelection(CTimelineLayout* layout)
{
    CEditScope scope(UNDO_CAPTION_INSERT_KEYFRAME);
    if (RunOnSelectedFrames(layout, [](CLayerModel& layer, int n, int mode) { layer.InsertKeyFrame(n, mode); }))
        FinishFrameCommand(scope, EditRefresh::Explorer);
}

void InsertBlankKeyframeAtSelection(CTimelineLayout* layout)
{
    CEditScope scope(UNDO_CAPTION_INSERT_BLANK_KEYFRAME);
    if (RunOnSelectedFrames(layout, [](CLayerModel& layer, int n, int mode) { layer.InsertBlankKeyFrame(n, mode); }))
        FinishFrameCommand(scope, EditRefresh::Explorer);
}

void ConvertSelectionToKeyframes(CTimelineLayout* layout)
{
    CEditScope scope(UNDO_CAPTION_CONVERT_TO_KEYFRAME);
    if (RunOnSelectedFrames(layout, [](CLayerModel& layer, int n, int) { layer.ConvertToKeyFrame(n); }))
        FinishFrameCommand(scope, EditRefresh::Explorer);
}

void ConvertSelectionToBlankKeyframes(CTimelineLayout* layout)
{
    CEditScope scope(UNDO_CAPTION_CONVERT_TO_BLANK_KEYFRAME);
    ClearSelection();
    if (RunOnSelectedFrames(layout, [](CLayerModel& layer, int n, int) { layer.ConvertToBlankKeyFrame(n); }))
        FinishRemoval(scope);
}

void CreateSelectionMotionTweens(CTimelineLayout* layout)
{
    CEditScope scope(UNDO_CAPTION_CREATE_MOTION_TWEEN);
    if (!layout || !ForEachBlock(*layout, [](CLayerModel& layer, int first, int last) {
            for (int n = first; n <= last; ++n) {
                const CFrameModel* record = layer.GetFrame(n);
                if (!record || record->m_tweenState != 0)
                    continue;
                // A keyframe that ends the tween before it stays its end.
                const CFrameModel* before = n > 1 ? layer.GetFrame(n - 1) : nullptr;
                if (record->IsKeyFrame() && before && before->m_tweenState != 0)
                    continue;
                layer.CreateMotionTween(n);
                CTimelineLayout::MarkTweenSpans(&layer);
            }
        }))
        return;
    FinishFrameCommand(scope, EditRefresh::None);
}

void RemoveSelectionMotionTweens(CTimelineLayout* layout)
{
    CEditScope scope(UNDO_CAPTION_REMOVE_MOTION_TWEEN);
    if (!layout || !ForEachBlock(*layout, [](CLayerModel& layer, int first, int last) {
            for (int n = first; n <= last; ++n) {
                const CFrameModel* record = layer.GetFrame(n);
                if (!record)
                    break;
                if (record->m_tweenState != 0)
                    layer.RemoveMotionTween(n);
            }
        }))
        return;
    FinishFrameCommand(scope, EditRefresh::None);
}

bool CurrentLayerTakesFrames()
{
    const CLayerModel* layer = GetCurrentLayer();
    return layer && !layer->IsFolder();
}

bool CanRemoveSelectedFrames(const CTimelineLayout* layout)
{
    if (!layout)
        return false;
    // The walk stops at a row without a layer.
    for (const CFrameBlock& block : layout->GetFrameSelection()) {
        const CLayerModel* layer = FindLayer(layout->GetRowLayerId(block.row));
        if (!layer)
            return false;
        if (layer->GetFrame(Low(block)))
            return true;
    }
    return false;
}

bool SelectionHoldsKeyFrame(const CTimelineLayout* layout)
{
    if (!layout)
        return false;
    for (const CFrameBlock& block : layout->GetFrameSelection()) {
        const CLayerModel* layer = BlockLayer(*layout, block);
        const CFrameModel* record = layer ? layer->GetFrame(Low(block)) : nullptr;
        for (int n = Low(block); record && n <= High(block); ++n, record = record->GetNext())
            if (record->IsKeyFrame())
                return true;
    }
    return false;
}

bool CanCreateMotionTween(const CTimelineLayout* layout)
{
    return SomeBlockStartsOn(layout, [](const CFrameModel& f) { return f.m_tweenState == 0; });
}

bool CanRemoveMotionTween(const CTimelineLayout* layout)
{
    return SomeBlockStartsOn(layout, [](const CFrameModel& f) { return f.m_tweenState != 0; });
}

bool CanCopySelectedFrames(const CTimelineLayout* layout)
{
    return layout && layout->IsSelectionRectangular() &&
           SomeBlockStartsOn(layout, [](const CFrameModel&) { return true; });
}

bool CanPasteFrames()
{
    return CurrentLayerTakesFrames() && GetWorkspace().GetFramesClip() != nullptr;
}

bool CanSetCellWidth()
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    return timeline && !timeline->IsButton();
}

bool SetTimelineCellWidth(int width)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!CanSetCellWidth())
        return false;
    timeline->GetLayout().m_cellWidth = width;
    timeline->GetLayout().Rebuild(timeline);
    return true;
}
