// The stage's Group, UnGroup and Break Apart, and the arrow-key nudge: the
// command layer changes the movie, the view takes its pointers into the
// selection anew.

#include "stage/DrawView.h"

#include "editing/ModifyCommands.h"

void CDrawView::OnModifyGroup()
{
    if (ModifyGroup())
        m_selectionTool->KeepSelectionPointers();
}

bool CDrawView::OnUpdateModifyUngroup() const
{
    return CanUngroup();
}

void CDrawView::OnModifyUngroup()
{
    if (ModifyUngroup())
        m_selectionTool->KeepSelectionPointers();
}

bool CDrawView::OnUpdateModifyBreakApart() const
{
    return CanBreakApart();
}

void CDrawView::OnModifyBreakApart()
{
    if (ModifyBreakApart())
        m_selectionTool->KeepSelectionPointers();
}
