#include "editing/CurrentStyles.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "veltharn/UndoCaptionIds.h"

namespace {

// A new current style reached the selection (when there is one): the stage
// shows it, and with record the change is one step.
void ShowStyleChange(bool record, int captionId)
{
    RedrawStage(true);
    if (record && GetWorkspace().HasSelection())
        AddHistory(captionId);
}

} // namespace

void SetCurrentLineStyle(bool on, float width, COLORREF color, int alpha, bool record)
{
    GetWorkspace().SetCurrentLine(on, width, color, alpha, false);
    ShowStyleChange(record, UNDO_CAPTION_LINE);
}

void SetCurrentFillStyle(int kind, COLORREF color, int alpha, int stopCount, const int ratios[],
                         const COLORREF colors[], int bitmapId, bool record)
{
    GetWorkspace().SetCurrentFill(kind, color, alpha, stopCount, ratios, colors, bitmapId, false);
    ShowStyleChange(record, UNDO_CAPTION_FILL);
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
