#include "editing/CurrentStyles.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "veltharn/UndoCaptionIds.h"

namespace {

// A new current style reached the selection (when there is one): the stage
// shows it, and with record the change is the scope's step.
void ShowStyleChange(CEditScope& scope, bool record)
{
    scope.Refresh(EditRefresh::Stage);
    if (record && GetWorkspace().HasSelection())
        scope.Changed();
}

} // namespace

void SetCurrentLineStyle(bool on, float width, COLORREF color, int alpha, bool record)
{
    CEditScope scope(UNDO_CAPTION_LINE);
    GetWorkspace().SetCurrentLine(on, width, color, alpha, false);
    ShowStyleChange(scope, record);
}

void SetCurrentFillStyle(int kind, COLORREF color, int alpha, int stopCount, const int ratios[],
                         const COLORREF colors[], int bitmapId, bool record)
{
    CEditScope scope(UNDO_CAPTION_FILL);
    GetWorkspace().SetCurrentFill(kind, color, alpha, stopCount, ratios, colors, bitmapId, false);
    ShowStyleChange(scope, record);
}

void ApplyLineStyleToSelection()
{
    GetWorkspace().ApplyCurrentLine();
    InvalidateCurrentTimeline();
    ClearSelection();
    RedrawStage(true);
}

void ApplyFillStyleToSelection()
{
    GetWorkspace().ApplyCurrentFill();
}
