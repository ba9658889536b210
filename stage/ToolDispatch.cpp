// What a press starts, a move updates and a release commits, by tool and
// drag state.

#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/DrawCommands.h"
#include "editing/EditingStrings.h"
#include "editing/EditScope.h"
#include "editing/FrameCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/ShapeGenerators.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "stage/StageGlobals.h"
#include "stage/StageInput.h"
#include "stage/StageStrings.h"
#include "stage/tools/DrawingCommit.h"
#include "stage/tools/GridSnap.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The only selected element when its layer is a guided layer.
CElementInst* SingleGuidedElement()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    const CSelEntry* head = timeline->GetSelection().GetHead();
    if (!head || head->GetNext())
        return nullptr;
    const CLayerModel* layer = timeline->FindLayer(head->m_layerId);
    return layer && layer->m_type == CLayerModel::Guided ? head->GetElement() : nullptr;
}

} // namespace

void CDrawView::ReadCurrentTool()
{
    int radius = 0, sides = 0, points = 0;
    GetToolSettings(&m_toolType, &m_toolSubKind, &radius, &sides, &points);
    m_cornerRadius = radius;
    m_polygonSides = std::max(sides, 1);
    m_starPoints = ClampStarPoints(points);
}

void CDrawView::SnapPoint(int* x, int* y) const
{
    const CGridSnapState grid = GetGridSnapState();
    if (grid.m_snapMode != SnapOff)
        SnapPointToGrid(grid, x, y);
}

void CDrawView::OnSnapToGrid()
{
    g_GridSnapMode = g_GridSnapMode == SnapOff || g_GridSnapMode == SnapLoose ? SnapNormal : SnapOff;
    RedrawStageAll(true);
}

void CDrawView::OnToolButtonDown(int x, int y, bool shift)
{
    if (!m_dragging)
        ReadCurrentTool();
    const int previousState = m_dragState;
    m_dragState = DragIdle;
    m_pressedItem = nullptr;
    if (m_textEditor) {
        PressInTextEditor(x, y);
        return;
    }
    if (!CanUseToolOnLayer(m_toolType))
        return;
    CTimelineModel* timeline = GetCurrentTimeline();
    switch (m_toolType) {
    case ToolDrawing:
        if (!m_dragging) {
            if (!HasFrameAtPlayhead()) {
                MessageBoxRequest box;
                box.text = LoadResString(IDS_NO_CURRENT_FRAME);
                box.caption = GetMessageBoxTitle();
                box.type = MB_OK | MB_ICONSTOP;
                box.hasOwner = true;
                ShowMessageBox(box);
                return;
            }
            SnapPoint(&x, &y);
            if (m_toolSubKind == DrawTextBox)
                BeginTextBoxDrag(x, y);
            else
                BeginDrawingDrag(x, y);
        } else if (m_toolSubKind == DrawPen) {
            // A full buffer ignores the press.
            SnapPoint(&x, &y);
            m_dragState = previousState;
            if (m_penPath.Press(x, y)) {
                m_dragStartX = x;
                m_dragStartY = y;
            }
            m_dragState = m_penPath.GetDragState();
        } else if (m_toolSubKind == DrawStar && m_penPoints.GetCount() > 2) {
            SnapPoint(&x, &y);
            FinishDrag(x, y);
        }
        return;
    case ToolTransform:
    case ToolReshape:
    case 0: {
        if (!timeline)
            return;
        for (CSelEntry* e = timeline->GetSelection().GetHead(); e; e = e->GetNext())
            e->m_primary = false;
        if (m_toolType == ToolReshape)
            PruneSelection();
        int code = 0;
        CSelEntry* entry = HitSelectionHandle(x, y, &code);
        bool startsNothing = false;
        if (entry) {
            m_pressedItem = entry->m_displayItem;
            if (shift && code != HitHandle && code != HitPath && code != HitPivotPoint) {
                DeselectEntry(entry);
                entry = nullptr;
                startsNothing = true;
            } else {
                m_dragState = (m_toolType == ToolReshape && code == HitPivotPoint) ? HitInside : code;
            }
        } else if (CSelEntry* hit = SelectAtPoint(x, y, nullptr, nullptr, shift, true, true, false)) {
            m_pressedItem = hit->m_displayItem;
            if (m_toolType == ToolReshape && m_pressedItem && m_pressedItem->m_kind != 0) {
                PruneSelection();
                startsNothing = true;
            } else {
                entry = hit;
                m_dragState = DragGrab;
                if (m_toolType == ToolTransform && HitPivot(x, y))
                    m_dragState = DragPivotGrab;
            }
        }
        if (entry) {
            for (CSelEntry* e = timeline->GetSelection().GetHead(); e; e = e->GetNext())
                e->m_primary = e == entry;
            m_primaryEntry = entry;
            // Handle and pivot drags measure from the press: a start left
            // from an earlier drag would throw them off the pointer.
            m_dragStartX = m_dragX = x;
            m_dragStartY = m_dragY = y;
            Redraw();
            m_dragging = true;
            return;
        }
        m_primaryEntry = timeline->GetSelection().GetHead();
        if (m_primaryEntry)
            m_primaryEntry->m_primary = true;
        Redraw();
        if (startsNothing)
            return;
        if (m_dragState == DragIdle)
            SetStageCursor(CursorArrow);
        m_dragStartX = m_dragX = x;
        m_dragStartY = m_dragY = y;
        BeginRubberBand(x, y);
        m_dragging = true;
        m_dragState = DragRubberBand;
        return;
    }
    case ToolInkBottle:
        ClearSelection();
        ApplyInkBottle(x, y);
        return;
    case ToolPaintBucket:
        ClearSelection();
        if (ApplyPaintBucket(x, y)) {
            m_dragStartX = m_dragX = x;
            m_dragStartY = m_dragY = y;
            m_dragging = true;
            m_dragState = DragFillPress;
        }
        return;
    case ToolFillTransform:
        if (!m_fillTarget) {
            ClearSelection();
            PickFillForTransform(x, y);
            Redraw();
            if (!m_fillTarget)
                return;
        }
        // A bitmap fill moves by its centre; its other handles are its box's.
        if (const int handle = HitFillHandle(x, y); handle == 0 || (handle > 0 && !m_fillHandles.IsBitmap())) {
            m_dragState = DragFillHandleGrab;
        } else if (HitBitmapFillBox(x, y)) {
            m_dragState = DragBitmapBoxGrab;
        } else {
            // Away from the handles: the fill under the point, or none.
            PickFillForTransform(x, y);
            const int picked = HitFillHandle(x, y);
            if (picked == 0 || (picked > 0 && !m_fillHandles.IsBitmap()))
                m_dragState = DragFillHandleGrab;
            Redraw();
        }
        m_dragging = m_dragState != DragIdle;
        return;
    case ToolZoomIn:
    case ToolZoomOut:
        m_dragStartX = m_dragX = x;
        m_dragStartY = m_dragY = y;
        m_dragging = true;
        m_dragState = DragZoomClick;
        return;
    case ToolHand:
        if (!m_dragging) {
            m_dragging = true;
            m_dragState = DragHandPress;
            SetStageCursor(CursorHand);
        }
        return;
    default:
        return;
    }
}

void CDrawView::BeginDrawingDrag(int x, int y)
{
    SnapPoint(&x, &y);
    m_penPoints.SetCount(0);
    if (m_toolSubKind == DrawPen) {
        m_penPath.Begin(x, y);
        m_dragState = m_penPath.GetDragState();
    } else if (m_toolSubKind == DrawPencil) {
        m_penPoints.SetPoint(0, x, y);
        m_penPoints.SetCount(1);
    } else {
        m_penPoints.SetPoint(0, x, y);
        m_penPoints.SetPoint(1, x, y);
        m_penPoints.SetCount(2);
    }
    m_previewStyle = Qt::SolidLine;
    m_previewColor = RGB(255, 0, 255);
    m_dragStartX = m_dragX = x;
    m_dragStartY = m_dragY = y;
    m_dragging = true;
    m_commitOnEnd = true;
    m_drawnElement = nullptr;
    ClearSelection();
    DrawShapeFeedback();
    ShowFeedback();
}

void CDrawView::TrackToolDrag(int x, int y, bool shift)
{
    if (m_textEditor) {
        HideTip();
        TrackTextEditorDrag(x, y);
        return;
    }
    if (!m_dragging) {
        TrackHover(x, y);
        TrackTip(x, y);
        return;
    }
    HideTip();
    switch (m_toolType) {
    case ToolDrawing:
        ApplyShift(shift);
        SnapPoint(&x, &y);
        TrackShapeDrag(x, y);
        return;
    case ToolTransform:
    case ToolReshape:
    case 0:
        switch (m_dragState) {
        case DragRubberBand:
            SetStageCursor(CursorArrow);
            m_dragX = x;
            m_dragY = y;
            TrackRubberBand(x, y);
            return;
        case DragGrab:
            if (CElementInst* guided = SingleGuidedElement()) {
                // The grab point relative to the element, in stage units
                // at any zoom.
                CStageViewport viewport;
                if (GetViewport(&viewport)) {
                    m_grabOffsetX = (x - m_rulerWidth) / viewport.zoom + viewport.originX - guided->m_translateX
                                    - guided->m_transformPointX;
                    m_grabOffsetY = (y - m_rulerWidth) / viewport.zoom + viewport.originY - guided->m_translateY
                                    - guided->m_transformPointY;
                }
            }
            m_dragState = DragMoving;
            m_dragStartX = m_dragX = x;
            m_dragStartY = m_dragY = y;
            DrawDragOutlines();
            return;
        case DragMoving:
            if (SingleGuidedElement()) {
                SnapPoint(&x, &y);
                if (x != m_dragX || y != m_dragY)
                    SnapMoveToGuide(&x, &y);
            }
            if (x != m_dragX || y != m_dragY) {
                m_dragX = x;
                m_dragY = y;
                TrackMoveDrag(x, y);
            }
            return;
        case DragHandleGrab:
            SnapPoint(&x, &y);
            m_dragState = DragTransforming;
            DrawTransformFeedback(true);
            return;
        case DragPathGrab:
            ComputeHitParam();
            SnapPoint(&x, &y);
            m_dragState = DragPathPointMoving;
            DrawPathPointFeedback();
            return;
        case DragPivotGrab:
            SnapPoint(&x, &y);
            m_dragState = DragPivot;
            DrawPivotFeedback();
            return;
        case DragTransforming:
            if (m_handleType < 13 || m_handleType > 16)
                SnapPoint(&x, &y);
            if (x != m_dragX || y != m_dragY)
                TrackTransformFeedback(x, y);
            return;
        case DragPathPointMoving:
            SnapPoint(&x, &y);
            if (x != m_dragX || y != m_dragY)
                TrackPathPointDrag(x, y);
            return;
        case DragPivot:
            SnapPoint(&x, &y);
            if (x != m_dragX || y != m_dragY)
                TrackPivotFeedback(x, y);
            return;
        default:
            return;
        }
    case ToolPaintBucket:
        if (m_dragState == DragFillPress) {
            m_dragState = DragGradient;
            m_dragStartX = m_dragX = x;
            m_dragStartY = m_dragY = y;
            if (isVisible())
                grabMouse();
            DrawGradientLineFeedback();
        } else if (m_dragState == DragGradient) {
            TrackGradientLine(x, y);
        }
        return;
    case ToolFillTransform:
        if (m_dragState == DragFillHandleGrab || m_dragState == DragBitmapBoxGrab) {
            m_dragState = m_dragState == DragFillHandleGrab ? DragFillHandleMoving : DragBitmapBox;
            m_dragStartX = m_dragX = x;
            m_dragStartY = m_dragY = y;
            if (isVisible())
                grabMouse();
            DrawFillEditFeedback();
        } else if (m_dragState == DragFillHandleMoving || m_dragState == DragBitmapBox) {
            TrackFillEditDrag(x, y);
        }
        return;
    case ToolHand:
        if (m_dragState == DragHandPress) {
            StartHandDrag(x, y);
            m_dragState = DragPanning;
            SetStageCursor(CursorHand);
        } else if (m_dragState == DragPanning) {
            SetStageCursor(CursorHand);
            m_rebuildDisplay = true;
            TrackHandDrag(x, y);
        }
        return;
    default:
        return;
    }
}

void CDrawView::TrackHover(int x, int y)
{
    // Only a hit test names what the tip shows; the other tools show none.
    m_toolTipText.Empty();
    int cursor = m_cursorId;
    switch (m_toolType) {
    case ToolInkBottle:
        cursor = HitTestHover(x, y) ? CursorInkOver : CursorInk;
        break;
    case ToolPaintBucket:
        cursor = HitTestHover(x, y) ? CursorBucketOver : CursorBucket;
        break;
    case ToolFillTransform:
        if (const int handleCursor = FillHandleCursor(x, y)) {
            cursor = handleCursor;
        } else if (const CDisplayItem* item = HitTestHover(x, y)) {
            // Over an open outline the cursor stays as it was.
            const CPathContour* contour = item->GetFirstContour();
            if (contour && contour->IsFilled())
                cursor = contour->m_fill.m_type >= CFillStyle::LinearGradient && contour->m_fill.m_type <= CFillStyle::Bitmap
                           ? CursorFillOver
                           : CursorFill;
        } else {
            cursor = CursorFill;
        }
        break;
    case ToolTransform:
    case ToolReshape:
    case 0: {
        const CDisplayItem* item = HitTestHover(x, y);
        cursor = item && item->m_kind == 0 ? CursorMovable : CursorArrow;
        break;
    }
    default:
        UpdateToolCursor();
        if (m_toolType == ToolEyedropper)
            return;
        cursor = m_cursorId;
        break;
    }
    const bool onBottomBar = x >= m_rulerWidth && x <= width() && y >= height() - ScrollBarThickness;
    const bool onRightBar = x >= width() - ScrollBarThickness && y >= m_rulerWidth && y <= height();
    if (onBottomBar || onRightBar)
        cursor = CursorScrollArrow;
    SetStageCursor(cursor);
}

CDisplayItem* CDrawView::HitTestHover(int x, int y)
{
    m_toolTipText.Empty();
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    CDisplayItem* item = HitTestDisplayItem(x, y);
    if (!item || m_textEditor)
        return item;
    SetToolTipFor(*item);
    const CLayerModel* layer = timeline->FindLayer(item->m_layerId);
    return layer && layer->IsVisible() && layer->IsEditable() ? item : nullptr;
}

void CDrawView::SetToolTipFor(const CDisplayItem& item)
{
    const CElementInst* element = FindElementOnFrame(item.m_layerId, item.m_frame, item.m_elementId);
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    if (!ref)
        return;
    const CElementInst* symbol = FindLibrarySymbolFor(*element);
    const CString name = symbol ? symbol->m_itemName : CString();
    UINT kindWord = 0;
    switch (ref->m_kind) {
    case CElementRef::Group: kindWord = IDS_TIP_GROUP; break;
    case CElementRef::Button: kindWord = IDS_TIP_BUTTON; break;
    case CElementRef::MovieClip: kindWord = IDS_TIP_MOVIE_CLIP; break;
    case CElementRef::Sound: kindWord = IDS_TIP_SOUND; break;
    case CElementRef::Bitmap: kindWord = IDS_TIP_IMAGE; break;
    case CElementRef::Text: kindWord = IDS_TIP_TEXT; break;
    case CElementRef::Graphic:
        m_toolTipText = FormatResString(IDS_TIP_INSTANCE_OF, name.GetString());
        return;
    default:
        return;
    }
    m_toolTipText = FormatResString(IDS_TIP_KIND_INSTANCE_OF, LoadResString(kindWord).GetString(), name.GetString());
}

void CDrawView::FollowSelection()
{
    GoToSelection(GetSelectionList());
    RedrawLayers();
    RedrawTimeline();
}

void CDrawView::CompleteDrawing()
{
    FinishDrawing(m_drawnElement);
    m_drawnElement = nullptr;
    BackToTransformTool();
}

void CDrawView::CompletePenPath()
{
    CEditScope scope(UNDO_CAPTION_DRAW);
    const CFrameModel* record = GetFrameRecord(true);
    const bool keyframe = record && record->IsKeyFrame();
    if (EnsureKeyFrameAtPlayhead() && !keyframe)
        scope.Changed(EditRefresh::Timeline);
    CompleteDrawing();
}

void CDrawView::EndDrawing(bool penPath)
{
    // The commit and its selection are one step.
    CEditScope scope(UNDO_CAPTION_DRAW);
    EndDrawingDrag();
    if (penPath)
        CompletePenPath();
    else
        CompleteDrawing();
}

void CDrawView::KeepDragEdit(CEditScope& scope)
{
    EnsureKeyFrameAtPlayhead();
    scope.Changed();
    Redraw();
}

void CDrawView::SnapMoveToGuide(int* x, int* y)
{
    m_guideSnapped = false;
    CStageViewport viewport;
    if (!GetViewport(&viewport))
        return;
    // The guide is searched for the element's pivot, in view pixels; the
    // grab offset is kept in stage units.
    const double offsetX = m_grabOffsetX * viewport.zoom, offsetY = m_grabOffsetY * viewport.zoom;
    double footX = 0, footY = 0;
    if (!SnapToMotionGuide(*x - offsetX, *y - offsetY, &footX, &footY, &m_guideLayerId, &m_guideFrame, &m_guideRef))
        return;
    *x = static_cast<int>(footX + offsetX + 0.5);
    *y = static_cast<int>(footY + offsetY + 0.5);
    // The element stores the point on the guide path in stage units.
    m_guidePointX = (footX - m_rulerWidth) / viewport.zoom + viewport.originX;
    m_guidePointY = (footY - m_rulerWidth) / viewport.zoom + viewport.originY;
    m_guideSnapped = true;
}

void CDrawView::BackToTransformTool()
{
    if (!m_keepTool)
        PressToolButton(TransformToolButton);
}

void CDrawView::FinishDrag(int x, int y)
{
    if (m_dragState == DragTextBoxResize && m_dragging) {
        m_dragging = false;
        m_dragState = DragIdle;
        Redraw();
        return;
    }
    if (m_textEditor) {
        if (m_dragState == DragTextSelection)
            RestartCaretTimer(400);
        m_dragState = DragIdle;
        return;
    }
    const bool wasDragging = m_dragging;
    if (m_dragging) {
        switch (m_toolType) {
        case ToolTransform:
        case ToolReshape:
        case 0:
            switch (m_dragState) {
            case DragRubberBand:
                EndRubberBand();
                Redraw();
                break;
            case DragPathGrab: {
                CEditScope scope(UNDO_CAPTION_ADD_ANCHOR_POINT);
                SnapPoint(&x, &y);
                m_dragStartX = m_dragX = x;
                m_dragStartY = m_dragY = y;
                EndPathPointPress();
                KeepDragEdit(scope);
                break;
            }
            case DragMoving: {
                CEditScope scope(UNDO_CAPTION_MOVE);
                if (CElementInst* guided = SingleGuidedElement()) {
                    guided->m_guideAttached = m_guideSnapped ? 1 : 0;
                    guided->m_guideLayerId = m_guideSnapped ? m_guideLayerId : 0;
                    guided->m_guideFrame = m_guideSnapped ? m_guideFrame : 0;
                    guided->m_guideElementId = m_guideSnapped ? m_guideRef : 0;
                    guided->m_guidePointX = m_guideSnapped ? m_guidePointX : -1.0;
                    guided->m_guidePointY = m_guideSnapped ? m_guidePointY : -1.0;
                }
                const bool moved = m_dragX != m_dragStartX || m_dragY != m_dragStartY;
                EndMoveDrag();
                if (moved)
                    KeepDragEdit(scope);
                else
                    Redraw();
                break;
            }
            case DragTransforming: {
                CEditScope scope(UNDO_CAPTION_TRANSFORM);
                EndTransformDrag();
                KeepDragEdit(scope);
                break;
            }
            case DragPathPointMoving: {
                CEditScope scope(UNDO_CAPTION_RESHAPE);
                EndPathPointDrag();
                KeepDragEdit(scope);
                break;
            }
            case DragPivot: {
                CEditScope scope(UNDO_CAPTION_MOVE_PIVOT);
                EndPivotDrag();
                KeepDragEdit(scope);
                break;
            }
            default:
                break;
            }
            m_dragging = false;
            break;
        case ToolDrawing:
            if (m_toolSubKind == DrawStar) {
                const long long dx = m_dragX - m_dragStartX, dy = m_dragY - m_dragStartY;
                const long long sx = m_starPointX - m_dragStartX, sy = m_starPointY - m_dragStartY;
                if (m_penPoints.GetCount() > 2) {
                    if (dx * dx + dy * dy != sx * sx + sy * sy)
                        EndDrawing(false);
                } else if (dx != 0 || dy != 0) {
                    // The first release fixes one radius; the drag goes on.
                    m_starPointX = m_dragX;
                    m_starPointY = m_dragY;
                    m_penPoints.SetCount(3);
                }
            } else if (m_toolSubKind == DrawTextBox) {
                // The box is erased as it was drawn before the release
                // point, snapped, spans it in whichever direction it was
                // dragged, each side raised to the smallest box's.
                EndTextBoxDrag();
                SnapPoint(&x, &y);
                const int left = std::min(m_dragStartX, x), top = std::min(m_dragStartY, y);
                m_dragX = left + std::max(std::abs(x - m_dragStartX), MinTextBoxSize);
                m_dragY = top + std::max(std::abs(y - m_dragStartY), MinTextBoxSize);
                OpenTextEditor(left, top, m_dragX, m_dragY);
                RebuildMovieExplorer();
            } else if (m_toolSubKind == DrawPen) {
                SnapPoint(&x, &y);
                ReleasePenSegment(x, y);
                return;
            } else {
                EndDrawing(false);
            }
            break;
        case ToolPaintBucket:
            if (m_dragState == DragGradient || m_dragState == DragFillPress) {
                CEditScope scope(UNDO_CAPTION_FILL);
                EndGradientDrag();
                KeepDragEdit(scope);
            }
            m_dragging = false;
            break;
        case ToolFillTransform:
            if (m_dragState == DragFillHandleGrab || m_dragState == DragFillHandleMoving || m_dragState == DragBitmapBoxGrab
                || m_dragState == DragBitmapBox) {
                CEditScope scope(UNDO_CAPTION_FILL);
                EndFillTransformDrag();
                KeepDragEdit(scope);
            }
            m_dragging = false;
            break;
        case ToolZoomOut:
        case ToolZoomIn:
            if (m_toolType == ToolZoomOut)
                EndZoomOutClick();
            else
                EndZoomInClick();
            Redraw();
            break;
        case ToolHand:
            m_dragging = false;
            SetStageCursor(CursorHand);
            break;
        default:
            m_dragging = false;
            break;
        }
    }
    if (wasDragging)
        FollowSelection();
    if (m_toolType == ToolEyedropper) {
        m_dragX = x;
        m_dragY = y;
        PickColorUnderCursor(x, y);
        PressToolButton(PaintBucketToolButton);
    }
    // A drawing drag that goes on (the star after its first release, the
    // pen between clicks) keeps its state.
    if (!(m_toolType == ToolDrawing && m_dragging))
        m_dragState = DragIdle;
}

void CDrawView::EndDrawingDrag()
{
    if (m_dragging) {
        DrawShapeFeedback();
        ShowFeedback();
        m_dragging = false;
    }
    if (m_commitOnEnd)
        CommitShapeDrag();
    // The pen's placed segments stay on the surface until the stage is
    // painted again; a path that drew nothing clears them now.
    if (m_toolSubKind == DrawPen && !m_drawnElement)
        Redraw();
    m_commitOnEnd = false;
    m_penPath.End();
    m_dragState = DragIdle;
}

void CDrawView::FinishPenPath()
{
    // The feedback goes before the unfinished curve is dropped, so that it
    // is erased as it was drawn.
    if (m_dragging) {
        DrawShapeFeedback();
        ShowFeedback();
        m_dragging = false;
    }
    m_penPath.FinishPenPath();
    EndDrawing(true);
}

void CDrawView::EndRubberBand()
{
    const bool apply = m_dragState == DragRubberBand;
    m_dragging = false;
    ReleaseMouseGrab();
    if (apply)
        SelectByRubberBand();
    RefreshColorMixerFromSelection();
}

void CDrawView::EndPathPointPress()
{
    m_dragging = false;
    if (m_dragState == DragPathGrab) {
        SplitPathSegment();
        m_rebuildDisplay = true;
    }
}

void CDrawView::EndPathPointDrag()
{
    m_dragging = false;
    if (m_dragState == DragPathPointMoving) {
        DragPathPoint();
        m_rebuildDisplay = true;
    }
}

void CDrawView::EndGradientDrag()
{
    if (m_dragging) {
        if (m_dragState == DragGradient || m_dragState == DragGradientCancelled)
            DrawGradientLineFeedback();
        ReleaseMouseGrab();
        m_dragging = false;
    }
    if (m_dragState == DragFillPress || m_dragState == DragGradient) {
        ApplyGradientDrag();
        m_rebuildDisplay = true;
    }
    m_dragState = DragIdle;
}

void CDrawView::EndFillTransformDrag()
{
    if (m_dragging) {
        if (m_dragState != DragFillHandleGrab && m_dragState != DragBitmapBoxGrab)
            DrawFillEditFeedback();
        ReleaseMouseGrab();
        m_dragging = false;
    }
    if (m_dragState == DragFillHandleMoving || m_dragState == DragBitmapBox) {
        DragFillHandle();
        m_rebuildDisplay = true;
    }
    m_dragState = DragIdle;
}

void CDrawView::EndZoomInClick()
{
    EndZoomClick(2.0);
}

void CDrawView::EndZoomOutClick()
{
    EndZoomClick(0.5);
}

void CDrawView::EndZoomClick(double factor)
{
    if (m_dragging) {
        InvalidateView();
        m_dragging = false;
    }
    if (m_dragState == DragZoomClick) {
        ZoomByFactor(factor);
        CMovieFrameBase* frame = GetActiveMovieFrameBase();
        if (CMoviesBarBase* bar = frame ? frame->GetMoviesBar() : nullptr) {
            CString text;
            text.Format("%d%%", GetZoomPercent());
            bar->SetZoomText(text.GetString());
        }
    }
    m_dragState = DragIdle;
}

void CDrawView::BeginColorPick(int returnToolType, int returnToolSubKind)
{
    m_returnToolType = returnToolType;
    m_returnToolSubKind = returnToolSubKind;
    m_dragState = DragColorPick;
}
