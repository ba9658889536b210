// The frame grid's commands: the frame commands of editing/FrameCommands.h
// on the layout as the grid shows it, the cell widths, and the context and
// corner menus that offer them with their update rules.

#include "timeline/TimeLineView.h"

#include "editing/CommandLayer.h"
#include "editing/FrameCommands.h"
#include "model/movie/TimelineLayout.h"
#include "platform/ui/CommandMenu.h"

#include <QMenu>

#include <iterator>
#include <utility>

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

} // namespace

// Binds each command id to its handler and to the rule that enables it. Both menus reach these
// bindings through OnCmdMsg, so a menu entry needs its id registered here to do anything in this
// view.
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
    OnCommand(ID_TIMELINE_COPY_FRAMES, [this] { CopySelectedFrames(PrepareLayout()); });
    OnCommand(ID_TIMELINE_PASTE_FRAMES, [this] { OnPasteFrames(); });

    // These five depend on the current layer alone; what is selected in the grid plays no part in
    // enabling them.
    for (UINT id : {ID_MOVIE_INSERT_FRAME, ID_MOVIE_INSERT_KEYFRAME, ID_MOVIE_INSERT_BLANK_KEYFRAME,
                    ID_MOVIE_CONVERT_TO_KEYFRAME, ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME})
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(CurrentLayerTakesFrames()); });
    const std::pair<UINT, bool (*)(const CTimelineLayout*)> selectionRules[] = {
        {ID_MOVIE_REMOVE_FRAMES, CanRemoveSelectedFrames},
        {ID_MOVIE_CLEAR_KEYFRAME, SelectionHoldsKeyFrame},
        {ID_MOVIE_CREATE_MOTION_TWEEN, CanCreateMotionTween},
        {ID_MOVIE_REMOVE_MOTION_TWEEN, CanRemoveMotionTween},
        {ID_TIMELINE_CUT_FRAMES, CanCopySelectedFrames},
        {ID_TIMELINE_COPY_FRAMES, CanCopySelectedFrames},
    };
    // The layout is looked up at each query and not captured, so a rule judges the selection as it
    // is when the menu asks.
    for (auto [id, rule] : selectionRules)
        OnUpdateCommand(id, [rule](CCmdUI& ui) { ui.Enable(rule(GetTimelineLayout())); });
    OnUpdateCommand(ID_TIMELINE_PASTE_FRAMES, [](CCmdUI& ui) { ui.Enable(CanPasteFrames()); });

    for (auto [id, width] : {std::pair{ID_TIMELINE_NARROW, NarrowCells},
                             std::pair{ID_TIMELINE_NORMAL, CTimelineLayout::DefaultCellWidth},
                             std::pair{ID_TIMELINE_WIDE, WideCells}}) {
        // The width is captured by value, as the loop's pair is gone by the time the command runs.
        OnCommand(id, [this, width] { SetCellWidth(width); });
        OnUpdateCommand(id, [width](CCmdUI& ui) {
            const CTimelineLayout* layout = GetTimelineLayout();
            ui.Enable(CanSetCellWidth());
            // The check follows the layout's actual width, so exactly the matching item is ticked,
            // and none while there is no layout.
            ui.SetCheck(layout && layout->m_cellWidth == width);
        });
    }
}

// Stores the new width and brings the view in line with it. When the width is not taken, nothing
// is redrawn.
void CTimeLineView::SetCellWidth(int width)
{
    if (!SetTimelineCellWidth(width))
        return;
    // Wider or narrower cells change how many frames fit across, so the bar is brought up to date
    // before the picture is rebuilt.
    UpdateHScrollBar();
    Refresh();
}

// The caller owns the menu and deletes it. Check marks are already set when it is returned, so a
// menu kept for later would show old states.
QMenu* CTimeLineView::CreateCellWidthMenu()
{
    return CreateCommandMenu(this, kCellWidthMenu, std::size(kCellWidthMenu),
                             [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); });
}

// Call OnRButtonUp for the clicked cell first, as contextMenuEvent does, so that the entries are
// enabled for, and act on, the frames under the mouse. The caller owns the menu.
QMenu* CTimeLineView::CreateFrameMenu()
{
    return CreateCommandMenu(this, kFrameMenu, std::size(kFrameMenu),
                             [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); });
}

void CTimeLineView::OnCutFrames()
{
    CutSelectedFrames(PrepareLayout());
}

// Like the other handlers here, it fetches the layout through PrepareLayout at the moment the
// command runs and leaves the edit and its undo step to the frame commands.
void CTimeLineView::OnPasteFrames()
{
    PasteOverSelectedFrames(PrepareLayout());
}

void CTimeLineView::OnRemoveFrames()
{
    RemoveSelectedFrames(PrepareLayout());
}

void CTimeLineView::OnClearKeyframe()
{
    ClearSelectedKeyframes(PrepareLayout());
}

void CTimeLineView::OnInsertFrame()
{
    InsertFrameAtSelection(PrepareLayout());
}

// Turns the selected frames into keyframes without lengthening the layer: with frames 3 to 5
// selected, K......... becomes K.KKK..... and still has ten frames.
void CTimeLineView::OnInsertKeyframe()
{
    InsertKeyframeAtSelection(PrepareLayout());
}

void CTimeLineView::OnInsertBlankKeyframe()
{
    InsertBlankKeyframeAtSelection(PrepareLayout());
}

void CTimeLineView::OnConvertToKeyframe()
{
    ConvertSelectionToKeyframes(PrepareLayout());
}

void CTimeLineView::OnConvertToBlankKeyframe()
{
    ConvertSelectionToBlankKeyframes(PrepareLayout());
}

// The menu offers this while CanCreateMotionTween accepts the layout, and the whole selection is
// handled as one undo step.
void CTimeLineView::OnCreateMotionTween()
{
    CreateSelectionMotionTweens(PrepareLayout());
}

void CTimeLineView::OnRemoveMotionTween()
{
    RemoveSelectionMotionTweens(PrepareLayout());
}
