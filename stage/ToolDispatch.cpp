// The view's side of the tools: the press, moves and release handed to the
// object of the tool in use (StageTools.h), the hover's tip, and the ends of
// the drags that the tools share.

#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/DrawCommands.h"
#include "editing/EditScope.h"
#include "editing/FrameCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/ShapeGenerators.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/StringTable.h"
#include "stage/StageGlobals.h"
#include "stage/StageInput.h"
#include "stage/StageStrings.h"
#include "stage/tools/DrawingCommit.h"
#include "stage/tools/GridSnap.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>

void CDrawView::ReadCurrentTool()
{
    int radius = 0, sides = 0, points = 0;
    GetToolSettings(&m_gesture.m_toolType, &m_gesture.m_toolSubKind, &radius, &sides, &points);
    m_cornerRadius = radius;
    m_polygonSides = std::max(sides, 1);
    m_starPoints = ClampStarPoints(points);
}

CStageTool* CDrawView::ToolFor(int toolType) const
{
    switch (toolType) {
    case 0:
    case ToolTransform:
    case ToolReshape:
        return m_selectionTool.get();
    case ToolDrawing:
        return m_drawingTool.get();
    case ToolInkBottle:
    case ToolPaintBucket:
    case ToolFillTransform:
    case ToolEyedropper:
        return m_paintTool.get();
    case ToolZoomIn:
    case ToolZoomOut:
    case ToolHand:
        return m_zoomHandTool.get();
    default:
        return nullptr;
    }
}

CToolPoint CDrawView::MakeToolPoint(int x, int y, bool shift) const
{
    CToolPoint point;
    point.x = x;
    point.y = y;
    point.shift = shift;
    point.known = GetViewport(&point.viewport);
    point.viewport.rulerWidth = m_rulerWidth;
    return point;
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
    if (!m_gesture.m_dragging)
        ReadCurrentTool();
    CToolPoint point = MakeToolPoint(x, y, shift);
    point.pressState = m_gesture.m_dragState;
    m_gesture.m_dragState = DragIdle;
    m_gesture.m_pressedItem = nullptr;
    if (m_textEditor) {
        PressInTextEditor(x, y);
        return;
    }
    if (!CanUseToolOnLayer(m_gesture.m_toolType))
        return;
    if (CStageTool* tool = ToolFor(m_gesture.m_toolType))
        tool->Press(point);
}

void CDrawView::BeginDrawingDrag(int x, int y)
{
    SnapPoint(&x, &y);
    m_penPoints.SetCount(0);
    if (m_gesture.m_toolSubKind == DrawPen) {
        m_penPath.Begin(x, y);
        m_gesture.m_dragState = m_penPath.GetDragState();
    } else if (m_gesture.m_toolSubKind == DrawPencil) {
        m_penPoints.SetPoint(0, x, y);
        m_penPoints.SetCount(1);
    } else {
        m_penPoints.SetPoint(0, x, y);
        m_penPoints.SetPoint(1, x, y);
        m_penPoints.SetCount(2);
    }
    m_previewStyle = Qt::SolidLine;
    m_previewColor = RGB(255, 0, 255);
    m_gesture.m_dragStartX = m_gesture.m_dragX = x;
    m_gesture.m_dragStartY = m_gesture.m_dragY = y;
    m_gesture.m_dragging = true;
    m_gesture.m_commitOnEnd = true;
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
    if (!m_gesture.m_dragging) {
        TrackHover(x, y);
        TrackTip(x, y);
        return;
    }
    HideTip();
    if (CStageTool* tool = ToolFor(m_gesture.m_toolType))
        tool->Drag(MakeToolPoint(x, y, shift));
}

void CDrawView::TrackHover(int x, int y)
{
    // Only a hit test names what the tip shows; the other tools show none.
    m_toolTipText.Empty();
    CStageTool* tool = ToolFor(m_gesture.m_toolType);
    const int cursor = tool ? tool->HoverCursor(MakeToolPoint(x, y, false)) : m_gesture.m_cursorId;
    if (cursor == 0)
        return;
    const bool onBottomBar = x >= m_rulerWidth && x <= width() && y >= height() - ScrollBarThickness;
    const bool onRightBar = x >= width() - ScrollBarThickness && y >= m_rulerWidth && y <= height();
    SetStageCursor(onBottomBar || onRightBar ? int(CursorScrollArrow) : cursor);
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
    if (m_gesture.m_dragState == DragTextBoxResize && m_gesture.m_dragging) {
        m_gesture.m_dragging = false;
        m_gesture.m_dragState = DragIdle;
        Redraw();
        return;
    }
    if (m_textEditor) {
        if (m_gesture.m_dragState == DragTextSelection)
            RestartCaretTimer(400);
        m_gesture.m_dragState = DragIdle;
        return;
    }
    const bool wasDragging = m_gesture.m_dragging;
    CStageTool* tool = ToolFor(m_gesture.m_toolType);
    if (tool && !tool->Release(MakeToolPoint(x, y, false)))
        return;
    if (!tool)
        m_gesture.m_dragging = false;
    if (wasDragging)
        FollowSelection();
    // A drawing drag that goes on (the star after its first release, the
    // pen between clicks) keeps its state.
    if (!(m_gesture.m_toolType == ToolDrawing && m_gesture.m_dragging))
        m_gesture.m_dragState = DragIdle;
}

void CDrawView::EndDrawingDrag()
{
    if (m_gesture.m_dragging) {
        DrawShapeFeedback();
        ShowFeedback();
        m_gesture.m_dragging = false;
    }
    if (m_gesture.m_commitOnEnd)
        CommitShapeDrag();
    // The pen's placed segments stay on the surface until the stage is
    // painted again; a path that drew nothing clears them now.
    if (m_gesture.m_toolSubKind == DrawPen && !m_drawnElement)
        Redraw();
    m_gesture.m_commitOnEnd = false;
    m_penPath.End();
    m_gesture.m_dragState = DragIdle;
}

void CDrawView::FinishPenPath()
{
    // The feedback goes before the unfinished curve is dropped, so that it
    // is erased as it was drawn.
    if (m_gesture.m_dragging) {
        DrawShapeFeedback();
        ShowFeedback();
        m_gesture.m_dragging = false;
    }
    m_penPath.FinishPenPath();
    EndDrawing(true);
}

void CDrawView::EndRubberBand()
{
    const bool apply = m_gesture.m_dragState == DragRubberBand;
    m_gesture.m_dragging = false;
    ReleaseMouseGrab();
    if (apply)
        SelectByRubberBand();
    RefreshColorMixerFromSelection();
}

void CDrawView::EndPathPointPress()
{
    m_gesture.m_dragging = false;
    if (m_gesture.m_dragState == DragPathGrab) {
        SplitPathSegment();
        m_paintState.m_rebuildDisplay = true;
    }
}

void CDrawView::EndPathPointDrag()
{
    m_gesture.m_dragging = false;
    if (m_gesture.m_dragState == DragPathPointMoving) {
        DragPathPoint();
        m_paintState.m_rebuildDisplay = true;
    }
}

void CDrawView::EndGradientDrag()
{
    if (m_gesture.m_dragging) {
        if (m_gesture.m_dragState == DragGradient || m_gesture.m_dragState == DragGradientCancelled)
            DrawGradientLineFeedback();
        ReleaseMouseGrab();
        m_gesture.m_dragging = false;
    }
    if (m_gesture.m_dragState == DragFillPress || m_gesture.m_dragState == DragGradient) {
        ApplyGradientDrag();
        m_paintState.m_rebuildDisplay = true;
    }
    m_gesture.m_dragState = DragIdle;
}

void CDrawView::EndFillTransformDrag()
{
    if (m_gesture.m_dragging) {
        if (m_gesture.m_dragState != DragFillHandleGrab && m_gesture.m_dragState != DragBitmapBoxGrab)
            DrawFillEditFeedback();
        ReleaseMouseGrab();
        m_gesture.m_dragging = false;
    }
    if (m_gesture.m_dragState == DragFillHandleMoving || m_gesture.m_dragState == DragBitmapBox) {
        DragFillHandle();
        m_paintState.m_rebuildDisplay = true;
    }
    m_gesture.m_dragState = DragIdle;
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
    if (m_gesture.m_dragging) {
        InvalidateView();
        m_gesture.m_dragging = false;
    }
    if (m_gesture.m_dragState == DragZoomClick) {
        ZoomByFactor(factor);
        CMovieFrameBase* frame = GetActiveMovieFrameBase();
        if (CMoviesBarBase* bar = frame ? frame->GetMoviesBar() : nullptr) {
            CString text;
            text.Format("%d%%", GetZoomPercent());
            bar->SetZoomText(text.GetString());
        }
    }
    m_gesture.m_dragState = DragIdle;
}

void CDrawView::BeginColorPick(int returnToolType, int returnToolSubKind)
{
    m_returnToolType = returnToolType;
    m_returnToolSubKind = returnToolSubKind;
    m_gesture.m_dragState = DragColorPick;
}
