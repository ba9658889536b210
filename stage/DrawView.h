#pragma once

// The stage: the view that shows the current timeline of a movie on a
// 4000 x 4000 unit pasteboard, with rulers along the top and left edges and
// scroll bars along the right and bottom. It paints double-buffered: the
// background (pasteboard, stage rectangle, grid) is rendered only when the
// size, depth, zoom or scroll changes and is otherwise restored from its
// copy; the scene is drawn on top, the rulers added, and the composed
// picture copied to the window surface, where the overlays go.

#include "editing/EditingViews.h"
#include "editing/FillHandles.h"
#include "editing/MovieCommandIds.h"
#include "editing/ToolCommands.h"
#include "model/movie/TimelineIdentity.h"
#include "platform/ui/Frames.h"
#include "stage/PaintPipeline.h"
#include "stage/ShownDisplay.h"
#include "stage/StageBackground.h"
#include "stage/StageTextSession.h"
#include "stage/StageTool.h"
#include "stage/StageViewport.h"
#include "stage/surface/WindowSurface.h"
#include "stage/tools/GridSnap.h"
#include "stage/tools/PenPath.h"
#include "stage/tools/PenPointBuffer.h"

#include <QCursor>
#include <QImage>
#include <QRegion>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CDisplayItem;
class CEditScope;
class CElementInst;
class CMovieFrameBase;
class CPathContour;
class CPathSegment;
class CSelEntry;
struct CReshapeHit;
class CTimelineModel;
class QContextMenuEvent;
class QLabel;
class QMenu;
class CCustomScrollBar;

class CDrawView : public CView, public CStageViewBase, public CTextEditorHost, private IStagePainter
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
    // The timeline's zoom, scroll or layout changed: the next paint renders.
    void InvalidateView() { m_validTimeline = {}; }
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
    // The first view of a timeline, set when the view is shown or within
    // the paint that first draws the timeline; TRUE when a viewport was
    // stored or read.
    BOOL InitialFit(bool symbol);
    void LayoutScrollBars() override;
    void UpdateScrollBars();
    void OnHScroll(int code, int position);
    void OnVScroll(int code, int position);
    void OnViewRulers();
    // Snapping on (normal) from off, off from any other mode.
    void OnSnapToGrid();
    // Keeps a box (the text being edited) in view; TRUE when it scrolled.
    BOOL ScrollRectIntoView(int boxLeft, int boxTop, int boxRight, int boxBottom, int visibleLeft, int visibleTop,
                            int visibleRight, int visibleBottom) override;
    // Hand tool: the viewport at the press, then the pan to the drag point.
    void StartHandDrag(int x, int y);
    void TrackHandDrag(int x, int y);
    void PanToDragPoint();

    // Playback ticks on timer 1.
    void StopPlayback() override;
    int StartPlayTimer(int periodMs) override;

    // Tips come with their own work; the view answers them already.
    void InsertLineBreak() override;
    void UpdateToolCursor() override;
    void TakeFocus() override { setFocus(Qt::OtherFocusReason); }
    void ClearFillTarget() override
    {
        m_fillTarget = nullptr;
        m_fillHandles.Clear();
    }
    void BeginColorPick(int returnToolType, int returnToolSubKind) override;
    void GetClientSize(int* width, int* height) const override
    {
        *width = ClientSize().width();
        *height = ClientSize().height();
    }
    // Off hides a tip shown.
    void EnableTips(bool enable) override;
    void PlaceTipsAtTopOfMouse() override { m_tipsAtTop = true; }
    void PlaceTipsBelowMouse() override { m_tipsAtTop = false; }
    bool AreTipsEnabled() const { return m_tipsEnabled; }
    bool AreTipsAtTopOfMouse() const { return m_tipsAtTop; }
    // Where the last paint that drew the scene drew it (client pixels).
    const QRegion& GetLastSceneArea() const { return m_lastSceneArea; }
    // The last period that playback started with.
    int GetPlayPeriod() const { return m_playPeriod; }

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

    // Edit commands: each change is one undo step; a paste into a locked
    // layer tells the user and changes nothing.
    void OnEditCut();
    void OnEditCopy() override;
    void OnEditPaste() { PasteInto(false); }
    void OnEditPasteInPlace() { PasteInto(true); }
    void OnEditDelete();
    void OnEditDeselectAll();
    void PasteInto(bool inPlace);
    // The context menu (menu 309), each entry enabled by its update rule;
    // the caller owns the menu.
    QMenu* CreateEditMenu();
    void AddEditCommands();
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Selects the tool of a tools-pane button, unless a drag runs.
    void PressToolButton(int button);
    // Loads the cursor of a resource id when it is not the one shown.
    void SetStageCursor(int cursorId);

    // The tool as the view holds it: the sub-kind turns into its
    // constrained form while Shift is held during a drawing drag.
    int m_toolType = 0;
    int m_toolSubKind = 0;
    // The drag state machine (DragState in StageInput.h).
    bool m_commitOnEnd = false;
    // A guided element's grab point relative to its position, in stage
    // units, and the guide element and point (stage units) it snapped to.
    double m_grabOffsetX = 0, m_grabOffsetY = 0;
    bool m_guideSnapped = false;
    int m_guideLayerId = 0, m_guideFrame = 0, m_guideRef = 0;
    double m_guidePointX = 0, m_guidePointY = 0;
    // The star's first release point.
    int m_starPointX = 0, m_starPointY = 0;
    // The pencil's, the pen's, the polygon's and the star's points.
    CPenPointBuffer m_penPoints;
    CPenPath m_penPath{m_penPoints};
    int m_cornerRadius = 12;
    int m_polygonSides = 6;
    int m_starPoints = 5;
    // The element the last drawing drag placed, null when it drew nothing.
    CElementInst* m_drawnElement = nullptr;
    // What the tooltip shows over the hovered element.
    CString m_toolTipText;
    // The tooltip follows a hover: m_toolTipText shown after the mouse
    // rested at the point, hidden when it is empty or a drag or a text edit
    // runs.
    void TrackTip(int x, int y);
    void HideTip();
    // The tip's window once shown (null before), and whether a tip waits
    // for the mouse to rest.
    const QLabel* GetTipWindow() const { return m_tipWindow; }
    bool IsTipPending() const { return m_tipTimer.isActive(); }
    // The Fill Transform tool's target: its item as the last display build
    // made it (null without a target) and its handles.
    CDisplayItem* m_fillTarget = nullptr;
    CFillHandles m_fillHandles;
    // The tool the Eyedropper returns to.
    int m_returnToolType = ToolTransform, m_returnToolSubKind = 0;

    // ---- Tool dispatch ----
    // The press, moves and release go to the object of the tool in use.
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
    // The object of a tool family; null for a type without one.
    CStageTool* ToolFor(int toolType) const;
    CToolPoint MakeToolPoint(int x, int y, bool shift) const;
    // The drawing drag ends and what it drew is finished, as one step.
    void EndDrawing(bool penPath);
    // A drag's change is kept: the playhead's frame becomes a keyframe, the
    // change the scope's step, and the stage repaints.
    void KeepDragEdit(CEditScope& scope);
    // Moves the guided element's feedback point onto its motion guide when
    // one comes in reach; records the guide point.
    void SnapMoveToGuide(int* x, int* y);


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


    // Ruler drags: the stage's right and bottom edges and its corner (the
    // movie size) and the ruler guides, and the mouse marks in the rulers.
    // The mark under a client point (0 none, 1 corner, 2 right edge, 3
    // bottom edge, 4 vertical guide, 5 horizontal guide); sets the cursor,
    // and, while the left button is down (a press), m_rulerDrag and the
    // grabbed guide.
    int HitRulerMarks(int x, int y);
    // A move while m_rulerDrag is set: starts the drag (kinds times ten) or
    // moves its feedback.
    void TrackRulerDrag(int x, int y);
    // The release: a new movie size or the guide moved, added or removed.
    void EndRulerDrag(int x, int y);
    // Marks the mouse position in both rulers.
    void DrawRulerMarks(int x, int y);
    void DrawRulerDragFeedback();
    void TrackRulerDragFeedback(int x, int y);
    int m_rulerDrag = 0;
    // The guide a drag moves, (0, 0) for a new one, in units.
    int m_rulerGuideX = 0, m_rulerGuideY = 0;
    // Where the drag's feedback lines are, client pixels.
    int m_rulerPointX = 0, m_rulerPointY = 0;
    // The mouse marks and the ruler pixels under them.
    int m_rulerMarkX = -1, m_rulerMarkY = -1;
    QImage m_rulerMarkColumn, m_rulerMarkRow;
    bool m_rulerMarksSaved = false;
    int m_rulerCursor = 0;
    // Shows what was drawn on the window surface at once, without painting
    // the stage over it.
    void ShowSurface(const QRegion& region);
    // Drag feedback changed the surface only: the next paint shows it
    // without composing the stage again.
    bool m_showSurfaceOnly = false;

    // Selection: hit tests, frames, handles and drags
    // What lies under the point for the selection tools: the entry hit and
    // its code (1 inside, 2 a handle, 4 a path point, 6 the pivot, 0 an
    // entry without item); the code stays as given when nothing is hit.
    CSelEntry* HitSelectionHandle(int x, int y, int* code);
    BOOL HitPivot(int x, int y);
    CSelEntry* HitSelectionBox(int x, int y, BOOL* inside);
    CSelEntry* HitPathPoint(int x, int y);
    void BeginRubberBand(int x, int y);
    // Gives the mouse back when this view holds it: a grab left behind
    // sends every later click to the stage, the menu bar's among them.
    void ReleaseMouseGrab();
    void TrackRubberBand(int x, int y);
    // The band once: drawing it again erases it.
    void DrawRubberBand();
    void SelectByRubberBand();
    void SelectInRubberBand(int x0, int y0, int x1, int y1);
    void DrawDragOutlines();
    void TrackMoveDrag(int x, int y);
    void EndMoveDrag();
    void MoveSelectionByDrag();
    void DrawTransformFeedback(bool draw);
    void TrackTransformFeedback(int x, int y);
    void EndTransformDrag();
    void DrawPivotFeedback();
    void TrackPivotFeedback(int x, int y);
    // The Paint Bucket's gradient drag: the line, a dot at its start and a
    // square at the pointer.
    void DrawGradientLineFeedback();
    void TrackGradientLine(int x, int y);
    void EndPivotDrag();
    void MovePivotByDrag();
    void DrawPathPointFeedback();
    void TrackPathPointDrag(int x, int y);
    void SplitPathSegment();
    void DragPathPoint();
    void ComputeHitParam();
    // Tab (Shift+Tab backwards): the primary mark or the selected item
    // moves on.
    void CycleSelection();
    void CycleSelectionBy(bool backwards);
    void DeselectEntry(CSelEntry* entry);
    BOOL CanUseToolOnLayer(int toolType);
    void DrawSelectionFrames();
    // Exclusive-or drawing on the window surface, clipped to the stage.
    void BeginPreview();
    void EndPreview();

    CSelEntry* m_primaryEntry = nullptr;
    int m_handleType = 0;
    int m_cursorId = 292;
    int m_shownCursorId = 0;
    CDisplayItem* m_pressedItem = nullptr;
    int m_dragState = 0;
    bool m_dragging = false;
    // The selection's head as the view last read it.
    CSelEntry* m_selection = nullptr;
    QCursor m_cursor;
    // The last box or fill-handle hit; -1 for none.
    int m_hitIndex = -1;
    // What the Reshape tool grabbed (display segments of m_primaryEntry's
    // item) and the curve parameter of the press on it.
    CPathContour* m_hitContour = nullptr;
    CPathSegment* m_hitPoint = nullptr;
    CPathSegment* m_hitNextPoint = nullptr;
    int m_hitPointKind = 0;
    double m_hitParam = 0.0;
    COLORREF m_previewColor = RGB(255, 0, 255);
    Qt::PenStyle m_previewStyle = Qt::SolidLine;
    std::unique_ptr<CSurfaceDC> m_previewDC;
    // ---- Filled by the paint tools ----
    void ApplyInkBottle(int x, int y);
    bool ApplyPaintBucket(int x, int y);
    void PickFillForTransform(int x, int y);
    int HitFillHandle(int x, int y);
    bool HitBitmapFillBox(int x, int y);
    void ApplyGradientDrag();
    void DrawFillEditFeedback();
    void TrackFillEditDrag(int x, int y);
    void DragFillHandle();
    void PickColorUnderCursor(int x, int y);
    void ReturnToPreviousTool();
    // The fill target found again by its ids after a display build, with
    // its handles; drawn over the scene while the tool edits it.
    void BuildFillHandles();
    void DrawFillHandles();
    // The target's item in the current display, looked up by its ids.
    CDisplayItem* FillTargetItem() const;
    // The cursor over a handle of the fill target; 0 off its handles.
    int FillHandleCursor(int x, int y) const;
    // Text editing on the stage: the session owns the open edit; these are
    // its entry points.
    // An editor on the text the element shows, or (null element) on a new
    // box given in client pixels; true when an editor is open afterwards.
    // A new box (no element) of autoWidth grows with its text from left.
    bool OpenTextEditor(CElementInst* element, int left, int top, int right, int bottom, bool autoWidth = false);
    void OpenTextEditor(int left, int top, int right, int bottom, bool autoWidth)
    {
        OpenTextEditor(nullptr, left, top, right, bottom, autoWidth);
    }
    // The text element under the point: opens it with the caret at the
    // point, or moves the caret when it is the one open; another open text
    // is stored instead (with its undo step) and nothing opens.
    void EditTextAt(int x, int y);
    // Stores the open text, back to the Transform tool unless kept, with
    // its undo step; false when none was open.
    bool EndTextEditing() override;
    // The same, keeping the tool: another one is being chosen.
    bool EndTextEditingForTool() override;
    // Stores the open text and closes the editor, without an undo step;
    // the second then ends the drag state (the edit's ends with a step, a
    // tool chosen among them, go through it).
    void CommitTextEditor();
    void CommitTextEditorAndIdle();
    void StoreEditedText();
    // A typed character (keys and input-method text end here).
    void OnChar(char32_t character);
    // The text popup menu and the edit's own undo states.
    void OnTextCut();
    void OnTextCopy();
    void OnTextPaste();
    void OnTextDelete();
    void OnTextUndo();
    void OnTextRedo();
    bool OnUpdateTextUndo() const { return m_textSession.CanUndo(); }
    bool OnUpdateTextRedo() const { return m_textSession.CanRedo(); }
    // The rich-edit control's commands.
    void OnRichEditUndo();
    void OnRichEditCut();
    void OnRichEditCopy();
    void OnRichEditPaste();
    void OnRichEditClear();
    void OnRichEditSelectAll();
    void PushTextState() override;
    void ReportRefusedCharacters(const CString& message) override;
    CStageTextSession& GetTextSession() { return m_textSession; }
    const CStageTextSession& GetTextSession() const { return m_textSession; }
    void RegisterTextCommands();
    // The current timeline's viewport; false without a timeline.
    bool GetViewport(CStageViewport* viewport) const;
    // What the window shows, drawn on (feedback, the caret).
    QImage& SurfaceImage() { return m_surface.Image(); }
    // Back to the Transform tool unless the tool is kept.
    void BackToTransformTool();
    // Moves the selection by (dx, dy) units whatever the zoom.
    void NudgeSelection(int dx, int dy);

    // Playback and symbols
    // The playback timer's tick: shows the frame at the playhead, then moves
    // it on, loops or goes to the next scene as the movie's flags say.
    void timerEvent(QTimerEvent* event) override;
    void OnPlaybackTick();
    void OnEditSymbol();
    void OnModifyGroup();
    // UnGroup takes the one selected group apart into the current layer's
    // frame at the playhead; Break Apart takes apart every selected group
    // and text. Each is one undo step.
    void OnModifyUngroup();
    bool OnUpdateModifyUngroup() const;
    void OnModifyBreakApart();
    bool OnUpdateModifyBreakApart() const;
    // Opens the symbol the double-clicked item shows.
    void EditSymbolOfItem(CDisplayItem* item);
    // Shows the timeline that became current; nothing for null.
    void ShowTimeline(CTimelineModel* timeline);
    // Runs the Convert to Symbol dialog on the selection.
    void OnConvertToSymbol();
    // Runs the Replace Symbol dialog on the primary selected instance.
    void OnReplaceSymbol();
    bool OnUpdateReplaceSymbol() const;
    // Selects the primary selected instance's library symbol in the Library
    // pane; for exactly one selected element that is not a plain shape.
    void OnLocateInLibrary();
    bool OnUpdateLocateInLibrary() const;

    // Effects: the wizard of the program folder's effects on the selected
    // instance, the frames it needs made, and the selection's effects
    // removed; each change is one undo step. Config Effect is never enabled.
    void OnCreateEffect();
    void OnRemoveEffect();
    bool OnUpdateCreateEffect() const;
    bool OnUpdateRemoveEffect() const;
    bool OnUpdateConfigEffect() const { return false; }
    // The folder the effect modules are looked up in: the program folder
    // unless one was given (tests).
    void SetProgramFolder(const CString& folder) { m_programFolder = folder; }
    CString GetProgramFolder() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The steps of a paint.
    bool UpdateDisplayDepth() override;
    bool HasTimeline() const override;
    bool IsViewValid() const override;
    void SetViewValid() override { m_validTimeline = CurrentTimelineIdentity(); }
    bool HasStoredViewport() const override;
    bool IsTextEditorOpen() const override { return m_textEditor != nullptr; }
    QSize ClientSize() const override { return size(); }
    void ReadDesignOptions() override;
    void InitialFit() override;
    // The first fit, made when the view is shown: the scroll bars and the
    // zoom box it sets are then drawn in the first paint, where setting
    // them during it would ask for a second paint of the window.
    void FitBeforeFirstPaint();
    void ReallocateBuffers(QSize size) override;
    void RenderBackground() override;
    void RestoreBackground() override;
    void RebuildDisplay() override;
    void MoveDisplayToView() override;
    bool RepaintChanges(bool newBackground) override;
    // The picture moved by the scroll to the view, with the look's new
    // background, and the strips it exposed drawn; false when more than the
    // view's origin changed.
    bool ScrollPicture(const CBackgroundLook& look, const CViewTransform& view);
    // The scene drawn again over the background inside the area only.
    void RedrawArea(const QRect& area);
    void DrawScene() override;
    // The scene over the picture, only what touches the area when one is
    // given (see CSceneDrawer::SetArea).
    void DrawSceneOn(QImage& picture, const QRect* area);
    // Draws the rulers unless the picture shows them as they would be drawn.
    void DrawRulers() override;
    // The picture is drawn over in the area: rulers there must be drawn again.
    void CoverRulers(const QRect& area);
    void BlitAndOverlay() override;
    // The surface shows the picture: with the view's frame drawn into the
    // picture, it copies only where the two differ, or follows the picture;
    // otherwise it takes a copy of the rectangle and the frame drawn on it.
    void ShowPicture(const QRect& copied);
    // The composed picture to draw on inside `changed` (the surface may
    // share its pixels).
    QImage& Picture(const QRegion& changed);
    // A paint's work up to the copy to the widget: the stage composed on
    // the window surface.
    void ComposeSurface();
    void RepaintFromCache(int flags) override;
    void PaintOverlays() override;

    // The window surface at the client's size and the screen's pixel ratio;
    // true when it was made anew.
    bool ResizeSurface() { return m_surface.Resize(size(), devicePixelRatioF()); }
    // On a screen of more than one device pixel per client pixel the
    // rulers are drawn again over the copied picture at device pixels.
    void DrawRulersOnSurface();
    CTimelineModel* CurrentTimeline() const;
    CTimelineIdentity CurrentTimelineIdentity() const;
    void StoreViewport(const CStageViewport& viewport);
    // Stores a new zoom or scroll: the next paint renders the background
    // and rebuilds the display.
    void StoreForRendering(const CStageViewport& viewport);
    QSize MovieSize() const;
    CBackgroundLook MakeBackgroundLook() const;
    // Draws the background last rendered (m_background) over the area of
    // the picture, its pixels as a whole drawing leaves them.
    CGridState DrawBackground(QImage& picture, const QRect& area) const;
    void DrawViewFrameOnSurface();
    void DrawRulerGuides();
    // The stage area of the client, where feedback may be drawn.
    QRect StageClipRect() const;
    // Erases a figure of the drag, moves the current point, draws it again.
    template <class Draw>
    void MoveFeedback(int x, int y, Draw draw)
    {
        draw();
        m_dragX = x;
        m_dragY = y;
        draw();
    }
    // The dragged boxes of a handle drag, stored in the entries.
    void ComputeDraggedBoxes(bool proportional);
    CReshapeHit ReshapeHit() const;
    void KeepSelectionPointers();
    void Scroll(bool horizontal, int code, int position);
    void OnScrollAction(bool horizontal, int action);
    // The exclusive-or feedback pen on the window surface, clipped to the
    // drawing area; the widget shows the surface as it is at the next paint
    // (ShowFeedback shows the area drawn on since the last call, or the
    // whole drawing area).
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
    // A finished pen path: the playhead's frame becomes a keyframe first.
    void CompletePenPath();
    void FollowSelection();
    void EndZoomClick(double factor);
    // The tooltip of an element by its reference kind and symbol name.
    void SetToolTipFor(const CDisplayItem& item);

    std::unique_ptr<CStageTool> m_selectionTool;
    std::unique_ptr<CStageTool> m_drawingTool;
    std::unique_ptr<CStageTool> m_paintTool;
    std::unique_ptr<CStageTool> m_zoomHandTool;
    CWindowSurface m_surface;
    QImage m_offscreen;
    // The background the picture shows; any part of it is drawn again
    // under a scene drawn again there (as cheap as copying it from a picture
    // of its own, and without one).
    CBackgroundLook m_background;
    // False until the background is rendered into the current buffers.
    bool m_backgroundRendered = false;
    // What m_offscreen shows of the display: an edit is drawn again only
    // where it changed that.
    CShownDisplay m_shownDisplay;
    // The record before it, whose room the next one is written into.
    CShownDisplay m_spareDisplay;
    QRegion m_lastSceneArea;
    // Where the view's frame stands drawn in m_offscreen.
    QRegion m_frameInPicture;
    // What the rulers in m_offscreen show; none once the picture was drawn
    // over them.
    struct CRulersShown
    {
        QSize client;
        CStageViewport viewport;
        bool known = false;
        bool operator==(const CRulersShown&) const = default;
        // Whether the ruler along the axis shows the same in both.
        bool SameAlong(const CRulersShown& other, bool horizontal) const
        {
            const CStageViewport& a = viewport;
            const CStageViewport& b = other.viewport;
            return client == other.client && known == other.known && a.zoom == b.zoom
                && a.rulerWidth == b.rulerWidth
                && (horizontal ? a.stageX == b.stageX && a.originX == b.originX
                               : a.stageY == b.stageY && a.originY == b.originY);
        }
    };
    std::optional<CRulersShown> m_rulersShown;
    // The pixels of the rulers last drawn, by place, and what they show.
    std::vector<std::pair<QPoint, QImage>> m_rulerCopy;
    std::optional<CRulersShown> m_rulerCopyShows;
    // Where a part of the scene is drawn before it is copied in.
    QImage m_sceneScratch;
    int m_depth = 32;
    // The timeline the view's cache was built for, by identity.
    CTimelineIdentity m_validTimeline;
    // The timeline the picture was last drawn from: another one (a switch
    // of timeline or of movie) needs its display built and a new background.
    CTimelineIdentity m_shownTimeline;
    CCustomScrollBar* m_hScrollBar = nullptr;
    CCustomScrollBar* m_vScrollBar = nullptr;
    // A first fit made before any paint showed it, with the timeline it was
    // stored in: a resize before that paint fits again, unless the view was
    // set otherwise meanwhile.
    std::optional<std::pair<CTimelineIdentity, CStageViewport>> m_unshownFit;
    CMovieFrameBase* m_ownerFrame = nullptr;
    bool m_tipsEnabled = true;
    bool m_tipsAtTop = true;
    bool m_autoFit = true;
    int m_playPeriod = 0;
    // What drag feedback drew on the surface since it was last shown.
    QRect m_feedbackDirty;
    CString m_programFolder;
    CStageTextSession m_textSession{*this};
    void ShowTip();
    QLabel* m_tipWindow = nullptr;
    QTimer m_tipTimer;
    QPoint m_tipPoint;
    QString m_tipText;
};
