/*
 * Keeps the current tool and its options in the workspace and passes them on to the stage view,
 * the panes and, for some options, the current movie. Tool keys and buttons go through
 * PressToolKey and PressToolsPaneButton: where a tools pane exists it is pressed and does the
 * rest, otherwise the button is looked up in the table and SelectTool runs directly. SelectTool
 * trims the selection before it stores the new tool, and refreshes panes and stage after that.
 * Movie and stage view may both be absent; a tool choice still reaches the workspace.
 */
#include "editing/ToolCommands.h"

#include "editing/ColorMixerCommands.h"
#include "editing/CommandLayer.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

namespace {

// The workspace's tool settings and the current movie's copy.
template <class Change>
void ChangeToolSettings(Change change)
{
    // The same change runs on both copies; without a movie only the workspace takes it.
    change(GetWorkspace().m_toolSettings);
    if (CMovieModel* movie = GetCurrentMovie())
        change(movie->m_toolSettings);
}

struct ButtonTool
{
    int button;
    int type;
    int subKind;
};

// The lock button, 1103, has no row, so ToolForButton answers false for it and SelectTool is not
// run.
constexpr ButtonTool kButtonTools[] = {
    {1088, ToolTransform, 0},
    {1089, ToolReshape, 0},
    {1090, ToolDrawing, 1},
    {1091, ToolDrawing, 6},
    {1092, ToolDrawing, 8},
    {ShapeToolButton, ToolDrawing, RectangleToolSubKind},
    {1094, ToolDrawing, 7},
    {1095, ToolDrawing, TextToolSubKind},
    {1096, ToolInkBottle, 0},
    {1097, ToolPaintBucket, 0},
    {1098, ToolFillTransform, 0},
    {1099, ToolEyedropper, 0},
    {1100, ToolZoomIn, 0},
    {1101, ToolZoomOut, 0},
    {HandToolButton, ToolHand, 0},
};

} // namespace

bool ToolForButton(int buttonId, int* type, int* subKind)
{
    for (const ButtonTool& entry : kButtonTools) {
        if (entry.button == buttonId) {
            *type = entry.type;
            *subKind = entry.subKind;
            return true;
        }
    }
    // No match leaves *type and *subKind as the caller set them.
    return false;
}

void SelectTool(int type, int subKind, bool clearSelection, bool repaint)
{
    int previousType = 0, previousSubKind = 0, param = 0;
    // Read before SetCurrentTool overwrites it: the Eyedropper at the end needs the tool to go
    // back to. The three parameters are not needed and share one variable.
    GetToolSettings(&previousType, &previousSubKind, &param, &param, &param);
    const bool editsTexts = type == ToolTransform || (type == ToolDrawing && subKind == TextToolSubKind);
    if (!editsTexts)
        RemoveTextsFromSelection();
    if (type == ToolReshape)
        PruneSelection();
    GetWorkspace().SetCurrentTool(type, subKind);
    if (clearSelection)
        ClearSelection();
    // The panes follow the selection the tool left; the text tool makes the
    // stage the target, with the text panel.
    if (type == ToolDrawing && subKind == TextToolSubKind)
        SetActionContext(ActionContextKind::Stage);
    else
        NotifyActionContext();
    CStageViewBase* stage = GetCurrentStageView();
    // Without a stage the tool is still stored; only cursor, fill target, repaint and focus are
    // skipped.
    if (!stage)
        return;
    stage->UpdateToolCursor();
    // A fill target belongs to Fill Transform, so a change to another tool drops it.
    if (type != ToolFillTransform)
        stage->ClearFillTarget();
    if (repaint)
        stage->Redraw();
    stage->TakeFocus();
    if (type == ToolEyedropper)
        stage->BeginColorPick(previousType, previousSubKind);
}

void GetToolSettings(int* type, int* subKind, int* param1, int* param2, int* param3)
{
    const CToolSettings& settings = GetWorkspace().m_toolSettings;
    *type = settings.m_tool;
    *subKind = settings.m_toolOption;
    *param1 = settings.m_shapeToolParam1;
    *param2 = settings.m_shapeToolParam2;
    *param3 = settings.m_shapeToolParam3;
}

void SetShapeDrawingMode(int mode)
{
    GetWorkspace().SetToolSubMode(mode);
    if (CStageViewBase* stage = GetCurrentStageView())
        stage->SetDrawMode(mode);
}

void SetKeepToolMode(bool keep)
{
    GetWorkspace().SetToolLocked(keep);
    if (CStageViewBase* stage = GetCurrentStageView()) {
        // The stage follows the stored flag rather than toggling, so a
        // repeated call cannot leave the two apart.
        stage->SetToolKept(keep);
        stage->TakeFocus();
    }
}

void SetShapeToolParam1(int value)
{
    ChangeToolSettings([value](CToolSettings& settings) { settings.m_shapeToolParam1 = value; });
}

void SetShapeToolParam2(int value)
{
    ChangeToolSettings([value](CToolSettings& settings) { settings.m_shapeToolParam2 = value; });
}

void SetShapeToolParam3(int value)
{
    ChangeToolSettings([value](CToolSettings& settings) { settings.m_shapeToolParam3 = value; });
}

void ToggleKeepToolMode()
{
    SetKeepToolMode(!GetWorkspace().m_toolSettings.m_keepTool);
}

void SyncKeepToolMode()
{
    CToolsPaneBase* tools = GetEditingPanes().tools;
    if (const CMovieModel* movie = GetCurrentMovie()) {
        // The workspace's flag follows too: the lock toggles from it.
        const bool keep = movie->m_toolSettings.m_keepTool;
        SetKeepToolMode(keep);
        if (tools)
            tools->ShowKeepTool(keep);
    }
    // The Transform button is pressed even without a movie; only the lock depends on one.
    if (tools)
        tools->PressButton(TransformToolButton);
}

void ResetToolsForNewMovie()
{
    ForgetColorMixerBitmap();
    if (CToolsPaneBase* tools = GetEditingPanes().tools)
        tools->PressButton(TransformToolButton);
}

void MoveGuide(int oldX, int oldY, int newX, int newY)
{
    if (CTimelineModel* timeline = GetCurrentTimeline())
        timeline->MoveGuide(oldX, oldY, newX, newY);
}

const ToolKey* FindToolKey(char key)
{
    // Exact match: a lower-case letter finds nothing.
    for (const ToolKey& entry : kToolKeys)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

void PressToolsPaneButton(int button)
{
    int type = 0, subKind = 0;
    // Without a pane the table stands in; the selection is kept and the stage repainted.
    if (CToolsPaneBase* tools = GetEditingPanes().tools)
        tools->PressButton(button);
    else if (ToolForButton(button, &type, &subKind))
        SelectTool(type, subKind, false, true);
}

void PressToolKey(const ToolKey& entry)
{
    CToolsPaneBase* tools = GetEditingPanes().tools;
    // The lock is tested first, since its entry has shape kind 0 and would otherwise reach the
    // plain buttons, where without a pane nothing answers it.
    if (entry.button == LockToolButton) {
        if (tools)
            tools->PressButton(LockToolButton);
        else
            ToggleKeepToolMode();
    } else if (entry.shapeKind != 0) {
        // Without a pane the shape kind gives the sub-kind: polygon, kind 3, becomes 2 - 1 + 3 =
        // 4.
        if (tools)
            tools->SelectShapeKind(entry.shapeKind);
        else
            SelectTool(ToolDrawing, RectangleToolSubKind - 1 + entry.shapeKind, false, true);
    } else {
        PressToolsPaneButton(entry.button);
    }
}
