#include "stage/DrawView.h"

// Paint tools.
void CDrawView::ApplyInkBottle(int, int) {}
bool CDrawView::ApplyPaintBucket(int, int) { return false; }
void CDrawView::PickFillForTransform(int, int) {}
int CDrawView::HitFillHandle(int, int) { return -1; }
bool CDrawView::HitBitmapFillBox(int, int) { return false; }
void CDrawView::ApplyGradientDrag() {}
void CDrawView::DrawFillEditFeedback() {}
void CDrawView::TrackFillEditDrag(int, int) {}
void CDrawView::DragFillHandle() {}
void CDrawView::PickColorUnderCursor(int, int) {}

// Nudging.
void CDrawView::NudgeSelection(int, int) {}
