#include "stage/DrawView.h"
#include "stage/StageInput.h"

#include <QCursor>

namespace {

// The stage's cursor resources as Qt's standard shapes: every cursor id the
// stage sets is mapped here and nowhere else.
Qt::CursorShape StageCursorShape(int cursorId)
{
    switch (cursorId) {
    case CursorTextBoxResize: return Qt::SizeFDiagCursor;
    case 296: return Qt::SizeHorCursor;
    case 295: return Qt::SizeVerCursor;
    case 374: return Qt::SplitHCursor;
    case 375: return Qt::SplitVCursor;
    case CursorPivot: return Qt::CrossCursor;
    case CursorMovable: return Qt::SizeAllCursor;
    case CursorHand: return Qt::OpenHandCursor;
    case CursorInkOver:
    case CursorBucketOver:
    case CursorFillOver:
    case CursorFillHandle: return Qt::PointingHandCursor;
    case CursorInk:
    case CursorBucket:
    case CursorFill: return Qt::ForbiddenCursor;
    case 311:
    case 354:
    case 355: return Qt::PointingHandCursor;
    case CursorArrow:
    case CursorScrollArrow:
    default: return Qt::ArrowCursor;
    }
}

} // namespace

void CDrawView::SetStageCursor(int cursorId)
{
    m_cursorId = cursorId;
    if (cursorId == m_shownCursorId)
        return;
    m_shownCursorId = cursorId;
    setCursor(QCursor(StageCursorShape(cursorId)));
}
