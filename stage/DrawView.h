#pragma once

// The stage: the view that shows the current timeline of a movie on a
// 4000 x 4000 unit pasteboard, with rulers along the top and left edges and
// scroll bars along the right and bottom. It paints double-buffered: the
// background (pasteboard, stage rectangle, grid) is rendered only when the
// size, depth, zoom or scroll changes and is otherwise restored from its
// copy; the scene is drawn on top, the rulers added, and the composed
// picture copied to the window surface, where the overlays go.

#include "editing/EditingViews.h"
#include "editing/MovieCommandIds.h"
#include "editing/ToolCommands.h"
#include "platform/ui/Frames.h"
#include "stage/PaintPipeline.h"
#include "stage/StageBackground.h"
#include "stage/StageViewport.h"
#include "stage/surface/WindowSurface.h"
#include "stage/tools/GridSnap.h"
#include "stage/tools/PenPath.h"
#include "stage/tools/PenPointBuffer.h"

#include <QImage>

#include <vector>

class CDisplayItem;
class CElementInst;
class CMovieFrameBase;
class CSelEntry;
class CTimelineModel;
class QScrollBar;

class CDrawView : public CView, public CStageViewBase, private IStagePainter
{
public:
    explicit CDrawView(QWidget* parent = nullptr);
    ~CDrawView() override;

    // The movie frame that holds the view.
    void SetOwnerFrame(CMovieFrameBase* frame) { m_ownerFrame = frame; }
    CMovieFrameBase* GetOwnerFrame() const { return m_ownerFrame; }

    // Marks the stage dirty and repaints it before returning.
    void Redraw() override;
    // Paints the window surface now and shows it.
    void UpdateNow();
    // What the window shows (client pixels).
    const QImage& GetSurface() const { return m_surface.Image(); }

    // Zoom: at a client point, by a factor (about the drag point), to a
    // percentage about the client centre (-1 answers the current one), the
    // stage fitted, all content shown.
    void ZoomAt(int x, int y, double zoom) override;
    void ZoomByFactor(double factor);
    void SetZoomPercent(int percent) override;
    int GetZoomPercent() const;
    void ZoomFitInWindow() override;
    void ZoomShowAll() override;
    void FitMovieInWindow();
    void SetAutoFit(bool autoFit) override { m_autoFit = autoFit; }
    // The first view of a timeline; TRUE when a viewport was stored or read.
    BOOL InitialFit(bool symbol);
    void LayoutScrollBars() override;
    void UpdateScrollBars();
    void OnHScroll(int code, int position);
    void OnVScroll(int code, int position);
    void OnViewRulers();
    // Keeps a box (the text being edited) in view; TRUE when it scrolled.
    BOOL ScrollRectIntoView(int boxLeft, int boxTop, int boxRight, int boxBottom, int visibleLeft, int visibleTop,
                            int visibleRight, int visibleBottom);
    // Hand tool: the viewport at the press, then the pan to the drag point.
    void StartHandDrag(int x, int y);
    void TrackHandDrag(int x, int y);
    void PanToDragPoint();

    // Playback ticks on timer 1.
    void StopPlayback() override;
    int StartPlayTimer(int periodMs) override;

    // In-place text editing, the copy command and tips come with their own
    // work; the view answers them already.
    bool EndTextEditing() override { return false; }
    void OnEditCopy() override {}
    void InsertLineBreak() override {}
    void UpdateToolCursor() override;
    void TakeFocus() override { setFocus(Qt::OtherFocusReason); }
    void ClearFillTarget() override { m_fillTarget = nullptr; }
    void BeginColorPick(int returnToolType, int returnToolSubKind) override;
    void EnableTips(bool enable) override { m_tipsEnabled = enable; }
    void PlaceTipsAtTopOfMouse() override { m_tipsAtTop = true; }
    void PlaceTipsBelowMouse() override { m_tipsAtTop = false; }
    bool AreTipsEnabled() const { return m_tipsEnabled; }
    bool AreTipsAtTopOfMouse() const { return m_tipsAtTop; }
    // How often the view was repainted at once (tests).
    int GetRedrawCount() const { return m_redrawCount; }
    // The last period that playback started with.
    int GetPlayPeriod() const { return m_playPeriod; }
    // Commands forwarded by the frame (Convert to Symbol), in order.
    std::vector<UINT> m_receivedCommands;

    // What a paint keeps besides the refresh state.
    bool m_optionsApplied = false;
    long long m_pixelBytes = -1;
    int m_rulerStep = 100;
    int m_rulerStepPixels = 100;
    double m_fitOriginX = 350.0, m_fitOriginY = 30.0;
    int m_fitMovieWidth = 400, m_fitMovieHeight = 300;
    CStageViewport m_panStartView;
    CGridState m_grid;
    // What snapping works with: the grid of the last background paint.
    CGridSnapState GetGridSnapState() const;
    int m_dragStartX = 0, m_dragStartY = 0;
    int m_dragX = 0, m_dragY = 0;
    bool m_stageActive = true;

    // ---- Mouse and keys (client pixels) ----
    // The widget's events end here; the handlers take the point and, for
    // keys, the Qt key and modifiers.
    void OnLButtonDown(int x, int y, bool shift);
    void OnMouseMove(int x, int y, bool shift);
    void OnLButtonUp(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnRButtonDown(int x, int y);
    void OnRButtonUp(int x, int y);
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void OnKeyUp(int key);
    void OnEditSelectAll();
    // Selects the tool of a tools-pane button, unless a drag runs.
    void PressToolButton(int button);
    // Loads the cursor of a resource id when it is not the one shown.
    void SetStageCursor(int cursorId);

    // The tool as the view holds it: the sub-kind turns into its
    // constrained form while Shift is held during a drawing drag.
    int m_toolType = 0;
    int m_toolSubKind = 0;
    // The drag state machine (DragState in StageInput.h).
    int m_dragState = 0;
    bool m_dragging = false;
    bool m_commitOnEnd = false;
    CDisplayItem* m_pressedItem = nullptr;
    CSelEntry* m_primaryEntry = nullptr;
    int m_handleType = 0;
    int m_cursorId = 292;
    int m_shownCursorId = 0;
    // A guided element's grab point relative to its position, in stage
    // units, and the guide point it snapped to.
    double m_grabOffsetX = 0, m_grabOffsetY = 0;
    bool m_guideSnapped = false;
    int m_guideRef = 0;
    double m_guidePointX = 0, m_guidePointY = 0;
    // The star's first release point.
    int m_starPointX = 0, m_starPointY = 0;
    // The pencil's, the pen's, the polygon's and the star's points.
    CPenPointBuffer m_penPoints;
    CPenPath m_penPath{m_penPoints};
    int m_cornerRadius = 12;
    int m_polygonSides = 6;
    int m_starPoints = 5;
    COLORREF m_previewColor = RGB(255, 0, 255);
    int m_previewStyle = 0;
    // The element the last drawing drag placed, null when it drew nothing.
    CElementInst* m_drawnElement = nullptr;
    // What the tooltip shows over the hovered element.
    CString m_toolTipText;
    // The paint tools' fill being edited, and the ruler drag's kind.
    void* m_fillTarget = nullptr;
    int m_rulerDrag = 0;
    // The tool the Eyedropper returns to.
    int m_returnToolType = ToolTransform, m_returnToolSubKind = 0;

    // ---- Tool dispatch ----
    void OnToolButtonDown(int x, int y, bool shift);
    void TrackToolDrag(int x, int y, bool shift);
    void TrackHover(int x, int y);
    CDisplayItem* HitTestHover(int x, int y);
    void FinishDrag(int x, int y);
    void BeginDrawingDrag(int x, int y);
    void EndDrawingDrag();
    void EndRubberBand();
    void EndPathPointPress();
    void EndPathPointDrag();
    void EndGradientDrag();
    void EndFillTransformDrag();
    void EndZoomInClick();
    void EndZoomOutClick();
    void FinishPenPath();
    void SnapPoint(int* x, int* y) const;
    // The workspace's tool and shape settings, taken when no drag runs.
    void ReadCurrentTool();

    // ---- Drawing-tool drags ----
    void DrawShapeFeedback();
    void TrackShapeDrag(int x, int y);
    void CommitShapeDrag();
    void BeginTextBoxDrag(int x, int y);
    void EndTextBoxDrag();
    void RedrawPenPath();
    // The pen's button came up: the segment is placed, the next one starts.
    void ReleasePenSegment(int x, int y);
    // Shift pressed or released during a drawing drag: the constrained
    // sub-kind and back.
    void ApplyShift(bool held);

    // ---- Filled by the selection tools ----
    CSelEntry* HitSelectionHandle(int x, int y, int* code);
    BOOL HitPivot(int x, int y);
    void BeginRubberBand(int x, int y);
    void TrackRubberBand(int x, int y);
    void SelectByRubberBand();
    void DrawDragOutlines();
    void TrackMoveDrag(int x, int y);
    void EndMoveDrag();
    void DrawTransformFeedback(bool draw);
    void TrackTransformFeedback(int x, int y);
    void EndTransformDrag();
    void DrawPivotFeedback();
    void TrackPivotFeedback(int x, int y);
    void EndPivotDrag();
    void DrawPathPointFeedback();
    void TrackPathPointDrag(int x, int y);
    void SplitPathSegment();
    void DragPathPoint();
    void ComputeHitParam();
    void CycleSelection();
    void DeselectEntry(CSelEntry* entry);
    BOOL CanUseToolOnLayer(int toolType);
    void DrawSelectionFrames();
    // ---- Filled by the paint tools ----
    void ApplyInkBottle(int x, int y);
    bool ApplyPaintBucket(int x, int y);
    void PickFillForTransform(int x, int y);
    int HitFillHandle(int x, int y);
    bool HitBitmapFillBox(int x, int y);
    void DrawGradientLineFeedback();
    void TrackGradientLine(int x, int y);
    void ApplyGradientDrag();
    void DrawFillEditFeedback();
    void TrackFillEditDrag(int x, int y);
    void DragFillHandle();
    void PickColorUnderCursor(int x, int y);
    // ---- Filled by the ruler drags ----
    int HitRulerMarks(int x, int y);
    void TrackRulerDrag(int x, int y);
    void EndRulerDrag(int x, int y);
    void DrawRulerMarks(int x, int y);
    // ---- Filled by text editing ----
    void OpenTextEditor(int left, int top, int right, int bottom);
    void EditTextAt(int x, int y);
    void EditSymbolOfItem(CDisplayItem* item);
    void NudgeSelection(int dx, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The steps of a paint.
    bool UpdateDisplayDepth() override;
    bool HasTimeline() const override;
    bool IsViewValid() const override;
    void SetViewValid() override { m_validTimeline = CurrentTimeline(); }
    bool HasStoredViewport() const override;
    bool IsTextEditorOpen() const override { return m_textEditor != nullptr; }
    QSize ClientSize() const override { return size(); }
    void ReadDesignOptions() override;
    void InitialFit() override;
    void ReallocateBuffers(QSize size) override;
    void RenderBackground() override;
    void RestoreBackground() override;
    void RebuildDisplay() override;
    void DrawScene() override;
    void DrawRulers() override;
    void BlitAndOverlay() override;
    void RepaintFromCache(int flags) override;
    void PaintOverlays() override;

    CTimelineModel* CurrentTimeline() const;
    // The current timeline's viewport; false without a timeline.
    bool GetViewport(CStageViewport* viewport) const;
    void StoreViewport(const CStageViewport& viewport);
    // Stores a new zoom or scroll: the next paint renders the background
    // and rebuilds the display.
    void StoreForRendering(const CStageViewport& viewport);
    QSize MovieSize() const;
    CBackgroundSpec MakeBackgroundSpec() const;
    void DrawViewFrameOnSurface();
    void DrawRulerGuides(CSurfaceDC& dc);
    // The timeline's zoom, scroll or layout changed: the next paint renders.
    void InvalidateView() { m_validTimeline = nullptr; }
    void Scroll(bool horizontal, int code, int position);
    void OnScrollAction(bool horizontal, int action);
    // The exclusive-or feedback pen on the window surface, clipped to the
    // drawing area; the widget shows the surface as it is at the next paint.
    void BeginPreview(CSurfaceDC& dc, COLORREF color, Qt::PenStyle style) const;
    void ShowFeedback();
    // What the feedback of the current state covers (client pixels).
    QRect FeedbackBounds() const;
    // The pen's figure from anchor `from` up to `to` (the rubber point's
    // slot for the segment in progress); the pulled handle's line when
    // asked.
    void DrawPenFigure(CSurfaceDC& dc, int from, int to, bool handleLines) const;
    // Where the pen's figure in progress starts: the finished segments
    // stay on the surface while the mouse moves.
    int PenFeedbackStart() const;
    // The drawing drag ends as a finished shape: the undo step, then the
    // Transform tool unless kept.
    void CompleteDrawing();
    void BackToTransformTool();
    void FollowSelection();
    void EndZoomClick(double factor);
    // The tooltip of an element by its reference kind and symbol name.
    void SetToolTipFor(const CDisplayItem& item);

    CWindowSurface m_surface;
    QImage m_offscreen;
    // The background of the whole client area, restored before each scene.
    QImage m_pixels;
    int m_depth = 32;
    const CTimelineModel* m_validTimeline = nullptr;
    // The timeline the picture was last drawn from: another one (a switch
    // of timeline or of movie) needs its display built and a new background.
    const CTimelineModel* m_shownTimeline = nullptr;
    QScrollBar* m_hScrollBar = nullptr;
    QScrollBar* m_vScrollBar = nullptr;
    CMovieFrameBase* m_ownerFrame = nullptr;
    bool m_tipsEnabled = true;
    bool m_tipsAtTop = true;
    bool m_autoFit = true;
    int m_redrawCount = 0;
    int m_playPeriod = 0;
    // Drag feedback changed the surface only: the next paint shows it
    // without composing the stage again.
    bool m_showSurfaceOnly = false;
    QRect m_feedbackDirty;
};
