#include "stage/StageCursors.h"

QCursor CursorForId(int id)
{
    switch (id) {
    case 293: // scale along the falling diagonal
    case 302:
        return QCursor(Qt::SizeFDiagCursor);
    case 294: // scale along the rising diagonal
    case 301:
        return QCursor(Qt::SizeBDiagCursor);
    case 295:
        return QCursor(Qt::SizeVerCursor);
    case 296:
        return QCursor(Qt::SizeHorCursor);
    case 298: // rotate
        return QCursor(Qt::OpenHandCursor);
    case 299: // skew along a horizontal edge
        return QCursor(Qt::SplitHCursor);
    case 300:
        return QCursor(Qt::SplitVCursor);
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
    case 361:
        return QCursor(Qt::OpenHandCursor);
    case 363: // ink bottle and paint bucket
    case 364:
        return QCursor(Qt::PointingHandCursor);
    case 369: // a tool that cannot work on the current layer
    case 370:
    case 378:
    case 379:
    case 380:
    case 381:
        return QCursor(Qt::ForbiddenCursor);
    default: // 292 and the rest: the arrow
        return QCursor(Qt::ArrowCursor);
    }
}
