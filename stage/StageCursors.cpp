#include "stage/StageCursors.h"

#include "stage/DrawView.h"
#include "stage/StageInput.h"

#include "editing/ToolCommands.h"
#include "model/movie/LayerModel.h"

// Every cursor id the stage sets is mapped here and nowhere else.
QCursor CursorForId(int id)
{
    switch (id) {
    case CursorTextBoxResize: // also scaling along the falling diagonal
    case 302:
        return QCursor(Qt::SizeFDiagCursor);
    case 294: // scale along the rising diagonal
    case 301:
        return QCursor(Qt::SizeBDiagCursor);
    case 295:
    case 375: // a horizontal ruler guide
        return QCursor(Qt::SizeVerCursor);
    case 296:
    case 374: // a vertical ruler guide
        return QCursor(Qt::SizeHorCursor);
    case 298: // rotate
        return QCursor(Qt::OpenHandCursor);
    case 299: // skew along a horizontal edge
        return QCursor(Qt::SplitHCursor);
    case 300:
        return QCursor(Qt::SplitVCursor);
    case CursorPivot:
        return QCursor(Qt::CrossCursor);
    case CursorMovable:
        return QCursor(Qt::SizeAllCursor);
    case 311: // Reshape tool, an anchor, a control point, a segment
    case 354:
    case 355:
        return QCursor(Qt::PointingHandCursor);
    case 356: // drawing tools
    case 357:
    case 366:
    case 367: // zoom in and out
    case 368:
    case 392: // eyedropper
        return QCursor(Qt::CrossCursor);
    case 358:
        return QCursor(Qt::IBeamCursor);
    case CursorHand:
        return QCursor(Qt::OpenHandCursor);
    case CursorInkOver:
    case CursorBucketOver:
    case CursorFillOver:
    case CursorFillHandle:
        return QCursor(Qt::PointingHandCursor);
    case CursorInk: // the paint tools away from any element, and a tool
    case CursorBucket: // that cannot work on the current layer
    case CursorFill:
    case 378:
    case 379:
    case 380:
    case 381:
        return QCursor(Qt::ForbiddenCursor);
    default: // the arrow, also over the scroll bars
        return QCursor(Qt::ArrowCursor);
    }
}

bool ToolWorksOnLayer(int toolType, const CLayerModel* layer)
{
    if (!layer || (layer->IsVisible() && layer->IsEditable()))
        return true;
    switch (toolType) {
    case ToolTransform:
    case ToolReshape:
    case ToolZoomOut:
    case ToolZoomIn:
    case ToolHand:
    case 176:
    case ToolEyedropper:
        return true;
    default:
        return false;
    }
}

int ToolCursorId(int toolType, int subKind, bool blocked, int current)
{
    auto pick = [blocked](int open, int closed) { return blocked ? closed : open; };
    switch (toolType) {
    case 0:
    case ToolTransform:
    case 176:
        return 292;
    case ToolReshape:
        return 311;
    case ToolDrawing:
        if (subKind == 6)
            return pick(357, 380);
        if (subKind == 7)
            return pick(366, 379);
        if (subKind == TextToolSubKind)
            return pick(358, 381);
        if (subKind < TextToolSubKind)
            return pick(356, 378);
        return current;
    case ToolInkBottle:
        return pick(363, 369);
    case ToolPaintBucket:
        return pick(364, 370);
    case ToolFillTransform:
        return 372;
    case ToolZoomOut:
        return 368;
    case ToolZoomIn:
        return 367;
    case ToolHand:
        return 361;
    case ToolEyedropper:
        return 392;
    default:
        return current;
    }
}

void CDrawView::SetStageCursor(int cursorId)
{
    m_gesture.m_cursorId = cursorId;
    if (cursorId == m_shownCursorId)
        return;
    m_shownCursorId = cursorId;
    setCursor(CursorForId(cursorId));
}
