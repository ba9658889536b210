// The frame grid's commands on the selected frame blocks: inserting frames
// and keyframes, converting, clearing and removing them, cut, copy and paste
// of frames, motion tweens, the cell widths, their update rules, and the
// context and corner menus that offer them. Each command that changes the
// movie runs in one edit scope: one undo step, none when nothing changed.

#include "timeline/TimeLineView.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/FrameClipboard.h"
#include "editing/PaneCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "platform/ui/CommandMenu.h"
#include "veltharn/UndoCaptionIds.h"

#include <QMenu>

#include <algorithm>
#include <iterator>

namespace {

using E = CCommandMenuEntry;

// Menu 265.
const CCommandMenuEntry kFrameMenu[] = {
    {E::ItemOrNone, ID_MOVIE_CREATE_MOTION_TWEEN, "Create &Motion Tween"},
    {E::ItemOrNone, ID_MOVIE_REMOVE_MOTION_TWEEN, "Remove Motion Tw&een"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_MOVIE_INSERT_FRAME, "Insert &Frame"},
    {E::Item, ID_MOVIE_REMOVE_FRAMES, "&Remove Frames"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_MOVIE_INSERT_KEYFRAME, "Insert &Keyframe"},
    {E::Item, ID_MOVIE_INSERT_BLANK_KEYFRAME, "Insert &Blank Keyframe"},
    {E::Item, ID_MOVIE_CLEAR_KEYFRAME, "C&lear Keyframe"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_MOVIE_CONVERT_TO_KEYFRAME, "Co&nvert to Keyframe"},
    {E::Item, ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME, "Conver&t to Blank Keyframe"},
    {E::Separator, 0, nullptr},
    {E::Item, ID_TIMELINE_CUT_FRAMES, "C&ut Frames"},
    {E::Item, ID_TIMELINE_COPY_FRAMES, "&Copy Frames"},
    {E::Item, ID_TIMELINE_PASTE_FRAMES, "&Paste Frames"},
};

// Menu 275, the corner button's.
const CCommandMenuEntry kCellWidthMenu[] = {
    {E::Item, ID_TIMELINE_NARROW, "&Narrow"},
    {E::Item, ID_TIMELINE_NORMAL, "Nor&mal"},
    {E::Item, ID_TIMELINE_WIDE, "&Wide"},
};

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


bool CurrentLayerTakesFrames()
{
    const CLayerModel* layer = GetCurrentLayer();
    return layer && !layer->IsFolder();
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

bool CanRemoveFrames(const CTimelineLayout* layout)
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
// be another's now.
void FinishFrameCommand(CEditScope& scope, unsigned refresh)
{
    SetActionContext(2, true);
    scope.Changed(EditRefresh::Frames | refresh);
}

// After frames or keyframe content left: the shapes nothing shows are
// freed too.
void FinishRemoval(CEditScope& scope)
{
    DeleteUnusedShapes();
    FinishFrameCommand(scope, EditRefresh::Explorer);
}

} // namespace

void CTimeLineView::AddFrameCommands()
{
    OnCommand(ID_MOVIE_INSERT_FRAME, [this] { OnInsertFrame(); });
    OnCommand(ID_MOVIE_INSERT_KEYFRAME, [this] { OnInsertKeyframe(); });
    OnCommand(ID_MOVIE_INSERT_BLANK_KEYFRAME, [this] { OnInsertBlankKeyframe(); });
    OnCommand(ID_MOVIE_CONVERT_TO_KEYFRAME, [this] { OnConvertToKeyframe(); });
    OnCommand(ID_MOVIE_CREATE_MOTION_TWEEN, [this] { OnCreateMotionTween(); });
    OnCommand(ID_MOVIE_REMOVE_MOTION_TWEEN, [this] { OnRemoveMotionTween(); });
    OnCommand(ID_MOVIE_REMOVE_FRAMES, [this] { OnRemoveFrames(); });
    OnCommand(ID_MOVIE_CLEAR_KEYFRAME, [this] { OnClearKeyframe(); });
    OnCommand(ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME, [this] { OnConvertToBlankKeyframe(); });
    OnCommand(ID_TIMELINE_CUT_FRAMES, [this] { OnCutFrames(); });
    OnCommand(ID_TIMELINE_COPY_FRAMES, [this] { OnCopyFrames(); });
    OnCommand(ID_TIMELINE_PASTE_FRAMES, [this] { OnPasteFrames(); });

    for (UINT id : {ID_MOVIE_INSERT_FRAME, ID_MOVIE_INSERT_KEYFRAME, ID_MOVIE_INSERT_BLANK_KEYFRAME,
                    ID_MOVIE_CONVERT_TO_KEYFRAME, ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME})
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(CurrentLayerTakesFrames()); });
    OnUpdateCommand(ID_MOVIE_REMOVE_FRAMES, [](CCmdUI& ui) { ui.Enable(CanRemoveFrames(GetTimelineLayout())); });
    OnUpdateCommand(ID_MOVIE_CLEAR_KEYFRAME,
                    [](CCmdUI& ui) { ui.Enable(SelectionHoldsKeyFrame(GetTimelineLayout())); });
    OnUpdateCommand(ID_MOVIE_CREATE_MOTION_TWEEN, [](CCmdUI& ui) {
        ui.Enable(SomeBlockStartsOn(GetTimelineLayout(), [](const CFrameModel& f) { return f.m_tweenState == 0; }));
    });
    OnUpdateCommand(ID_MOVIE_REMOVE_MOTION_TWEEN, [](CCmdUI& ui) {
        ui.Enable(SomeBlockStartsOn(GetTimelineLayout(), [](const CFrameModel& f) { return f.m_tweenState != 0; }));
    });
    // One rectangle of whole rows, starting on an existing frame.
    auto canCopy = [](CCmdUI& ui) {
        const CTimelineLayout* layout = GetTimelineLayout();
        ui.Enable(layout && layout->IsSelectionRectangular() &&
                  SomeBlockStartsOn(layout, [](const CFrameModel&) { return true; }));
    };
    OnUpdateCommand(ID_TIMELINE_CUT_FRAMES, canCopy);
    OnUpdateCommand(ID_TIMELINE_COPY_FRAMES, canCopy);
    OnUpdateCommand(ID_TIMELINE_PASTE_FRAMES, [](CCmdUI& ui) {
        ui.Enable(CurrentLayerTakesFrames() && GetWorkspace().GetFramesClip() != nullptr);
    });

    // Button states keep their wide cells.
    for (auto [id, width] : {std::pair{ID_TIMELINE_NARROW, NarrowCells},
                             std::pair{ID_TIMELINE_NORMAL, CTimelineLayout::DefaultCellWidth},
                             std::pair{ID_TIMELINE_WIDE, WideCells}}) {
        OnCommand(id, [this, width] { SetCellWidth(width); });
        OnUpdateCommand(id, [width](CCmdUI& ui) {
            const CTimelineModel* timeline = GetCurrentTimeline();
            ui.Enable(timeline && !timeline->IsButton());
            ui.SetCheck(timeline && timeline->GetLayout().m_cellWidth == width);
        });
    }
}

void CTimeLineView::SetCellWidth(int width)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline || timeline->IsButton())
        return;
    timeline->GetLayout().m_cellWidth = width;
    timeline->GetLayout().Rebuild(timeline);
    UpdateHScrollBar();
    Refresh();
}

QMenu* CTimeLineView::CreateCellWidthMenu()
{
    return CreateCommandMenu(this, kCellWidthMenu, std::size(kCellWidthMenu),
                             [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); });
}

QMenu* CTimeLineView::CreateFrameMenu()
{
    return CreateCommandMenu(this, kFrameMenu, std::size(kFrameMenu),
                             [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); });
}

void CTimeLineView::OnCutFrames()
{
    CTimelineLayout* layout = PrepareLayout();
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

void CTimeLineView::OnCopyFrames()
{
    if (CTimelineLayout* layout = PrepareLayout())
        CopyFrames(*layout, layout->GetFrameSelection(), false);
}

void CTimeLineView::OnPasteFrames()
{
    CTimelineLayout* layout = PrepareLayout();
    if (!layout || layout->GetFrameSelection().empty())
        return;
    const std::vector<CFrameBlock> blocks = layout->GetFrameSelection();
    CEditScope scope(UNDO_CAPTION_PASTE_FRAMES);
    SetCurrentFrame(blocks.front().lastFrame);
    if (!PasteFrames(*layout, blocks, true, false, 0, 0))
        return;
    FinishFrameCommand(scope, EditRefresh::Explorer | EditRefresh::Library | EditRefresh::MoviesBar);
}

void CTimeLineView::OnRemoveFrames()
{
    CEditScope scope(UNDO_CAPTION_REMOVE_FRAMES);
    CTimelineLayout* layout = PrepareLayout();
    if (!layout || !ForEachBlock(*layout, [](CLayerModel& layer, int first, int last) {
            for (int n = first; n <= last; ++n)
                layer.RemoveFrame(first);
        }))
        return;
    if (GetFrameCount() < GetCurrentFrame())
        SetCurrentFrame(GetFrameCount());
    FinishRemoval(scope);
}

void CTimeLineView::OnClearKeyframe()
{
    CEditScope scope(UNDO_CAPTION_CLEAR_KEYFRAME);
    CTimelineLayout* layout = PrepareLayout();
    if (!layout || !ForEachBlock(*layout, [](CLayerModel& layer, int first, int last) {
            for (int n = first; n <= last; ++n)
                layer.ClearKeyFrame(n);
        }))
        return;
    FinishRemoval(scope);
}

template <class Operation>
bool CTimeLineView::RunOnSelectedFrames(Operation operation)
{
    CTimelineLayout* layout = PrepareLayout();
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

void CTimeLineView::OnInsertFrame()
{
    CEditScope scope(UNDO_CAPTION_INSERT_FRAME);
    if (RunOnSelectedFrames([](CLayerModel& layer, int n, int) { layer.InsertFrame(n); }))
        FinishFrameCommand(scope, EditRefresh::None);
}

void CTimeLineView::OnInsertKeyframe()
{
    CEditScope scope(UNDO_CAPTION_INSERT_KEYFRAME);
    if (RunOnSelectedFrames([](CLayerModel& layer, int n, int mode) { layer.InsertKeyFrame(n, mode); }))
        FinishFrameCommand(scope, EditRefresh::Explorer);
}

void CTimeLineView::OnInsertBlankKeyframe()
{
    CEditScope scope(UNDO_CAPTION_INSERT_BLANK_KEYFRAME);
    if (RunOnSelectedFrames([](CLayerModel& layer, int n, int mode) { layer.InsertBlankKeyFrame(n, mode); }))
        FinishFrameCommand(scope, EditRefresh::Explorer);
}

void CTimeLineView::OnConvertToKeyframe()
{
    CEditScope scope(UNDO_CAPTION_CONVERT_TO_KEYFRAME);
    if (RunOnSelectedFrames([](CLayerModel& layer, int n, int) { layer.ConvertToKeyFrame(n); }))
        FinishFrameCommand(scope, EditRefresh::Explorer);
}

void CTimeLineView::OnConvertToBlankKeyframe()
{
    CEditScope scope(UNDO_CAPTION_CONVERT_TO_BLANK_KEYFRAME);
    ClearSelection();
    if (RunOnSelectedFrames([](CLayerModel& layer, int n, int) { layer.ConvertToBlankKeyFrame(n); }))
        FinishRemoval(scope);
}

void CTimeLineView::OnCreateMotionTween()
{
    CEditScope scope(UNDO_CAPTION_CREATE_MOTION_TWEEN);
    CTimelineLayout* layout = PrepareLayout();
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

void CTimeLineView::OnRemoveMotionTween()
{
    CEditScope scope(UNDO_CAPTION_REMOVE_MOTION_TWEEN);
    CTimelineLayout* layout = PrepareLayout();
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
