#include "stage/DrawView.h"

// Nudging.
void CDrawView::NudgeSelection(int, int) {}
