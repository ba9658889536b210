#include "editing/CurrentStyles.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/FrameCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "veltharn/UndoCaptionIds.h"

namespace {

// A new current style reached the selection (when there is one): the stage
// shows it, and with record a changed element is the scope's step.
bool ShowStyleChange(CEditScope& scope, bool record, bool changed)
{
    scope.Refresh(EditRefresh::Stage);
    if (record && changed)
        scope.Changed();
    return changed;
}

// The paint tools write the playhead's frame of each element's own layer,
// which becomes a keyframe first, so that the writers give it shapes of its
// own.
void KeyFrameAtPlayhead(const CElementInst& element)
{
    EnsureKeyFrameAtPlayhead(element.m_layerId);
}

} // namespace

bool SetCurrentLineStyle(bool on, float width, COLORREF color, int alpha, bool record)
{
    CEditScope scope(UNDO_CAPTION_LINE);
    return ShowStyleChange(scope, record, GetWorkspace().SetCurrentLine(on, width, color, alpha, false));
}

bool SetCurrentFillStyle(int kind, COLORREF color, int alpha, int stopCount, const int ratios[],
                         const COLORREF colors[], int bitmapId, bool record)
{
    CEditScope scope(UNDO_CAPTION_FILL);
    return ShowStyleChange(
        scope, record, GetWorkspace().SetCurrentFill(kind, color, alpha, stopCount, ratios, colors, bitmapId, false));
}

bool ApplyLineStyleToSelection()
{
    const bool changed = GetWorkspace().ApplyCurrentLine(KeyFrameAtPlayhead);
    InvalidateCurrentTimeline();
    ClearSelection();
    RedrawStage(true);
    return changed;
}

bool ApplyFillStyleToSelection()
{
    return GetWorkspace().ApplyCurrentFill(KeyFrameAtPlayhead);
}
