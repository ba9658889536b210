#include "stage/DrawView.h"

#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"

// Selection hit tests and drags.
CSelEntry* CDrawView::HitSelectionHandle(int, int, int*) { return nullptr; }
BOOL CDrawView::HitPivot(int, int) { return FALSE; }
void CDrawView::BeginRubberBand(int, int) {}
void CDrawView::TrackRubberBand(int, int) {}
void CDrawView::SelectByRubberBand() {}
void CDrawView::DrawDragOutlines() {}
void CDrawView::TrackMoveDrag(int, int) {}
void CDrawView::EndMoveDrag() {}
void CDrawView::DrawTransformFeedback(bool) {}
void CDrawView::TrackTransformFeedback(int, int) {}
void CDrawView::EndTransformDrag() {}
void CDrawView::DrawPivotFeedback() {}
void CDrawView::TrackPivotFeedback(int, int) {}
void CDrawView::EndPivotDrag() {}
void CDrawView::DrawPathPointFeedback() {}
void CDrawView::TrackPathPointDrag(int, int) {}
void CDrawView::SplitPathSegment() {}
void CDrawView::DragPathPoint() {}
void CDrawView::ComputeHitParam() {}
void CDrawView::CycleSelection() {}
void CDrawView::DeselectEntry(CSelEntry*) {}
void CDrawView::DrawSelectionFrames() {}
void CDrawView::UpdateToolCursor() {}
// Until the selection work brings its own, the layer rule the drawing
// tools depend on: a hidden or locked layer takes only the tools that
// change nothing on it.
BOOL CDrawView::CanUseToolOnLayer(int toolType)
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    const CLayerModel* layer = timeline ? timeline->GetCurrentLayer() : nullptr;
    if (!layer || (layer->IsVisible() && layer->IsEditable()))
        return TRUE;
    return toolType == ToolTransform || toolType == ToolReshape || toolType == ToolZoomOut || toolType == ToolZoomIn
           || toolType == ToolHand || toolType == ToolEyedropper;
}

// Paint tools.
void CDrawView::ApplyInkBottle(int, int) {}
bool CDrawView::ApplyPaintBucket(int, int) { return false; }
void CDrawView::PickFillForTransform(int, int) {}
int CDrawView::HitFillHandle(int, int) { return -1; }
bool CDrawView::HitBitmapFillBox(int, int) { return false; }
void CDrawView::DrawGradientLineFeedback() {}
void CDrawView::TrackGradientLine(int, int) {}
void CDrawView::ApplyGradientDrag() {}
void CDrawView::DrawFillEditFeedback() {}
void CDrawView::TrackFillEditDrag(int, int) {}
void CDrawView::DragFillHandle() {}
void CDrawView::PickColorUnderCursor(int, int) {}

// Ruler drags.
int CDrawView::HitRulerMarks(int, int) { return m_rulerDrag = 0; }
void CDrawView::TrackRulerDrag(int, int) {}
void CDrawView::EndRulerDrag(int, int) {}
void CDrawView::DrawRulerMarks(int, int) {}

// Text editing.
void CDrawView::OpenTextEditor(int, int, int, int) {}
void CDrawView::EditTextAt(int, int) {}
void CDrawView::EditSymbolOfItem(CDisplayItem*) {}
void CDrawView::NudgeSelection(int, int) {}
