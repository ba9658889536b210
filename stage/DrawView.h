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
#include "model/movie/TimelineIdentity.h"
#include "platform/ui/Frames.h"
#include "stage/DrawingTool.h"
#include "stage/PaintPipeline.h"
#include "stage/PaintTool.h"
#include "stage/RulerDrag.h"
#include "stage/SelectionTool.h"
#include "stage/ShownDisplay.h"
#include "stage/StageBackground.h"
#include "stage/StageInput.h"
#include "stage/StageRulers.h"
#include "stage/StageScrollBars.h"
#include "stage/StageTextSession.h"
#include "stage/StageTips.h"
#include "stage/StageTool.h"
#include "stage/StageViewport.h"
#include "stage/ZoomHandTool.h"
#include "stage/surface/WindowSurface.h"
#include "stage/tools/GridSnap.h"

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
class CSelEntry;
class CTimelineModel;
class QContextMenuEvent;
class QLabel;
class QMenu;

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
    // Zoom In, Zoom Out and the Hand.
    CZoomHandTool& GetZoomHandTool() { return *m_zoomHandTool; }
    void TrackHandDrag(int x, int y) { m_zoomHandTool->TrackHandDrag(x, y); }
    void PanToDragPoint() { m_zoomHandTool->PanToDragPoint(); }

    // Playback ticks on timer 1.
    void StopPlayback() override;
    int StartPlayTimer(int periodMs) override;

    // Tips come with their own work; the view answers them already.
    void InsertLineBreak() override;
    void UpdateToolCursor() override;
    void TakeFocus() override { setFocus(Qt::OtherFocusReason); }
    void ClearFillTarget() override { m_paintTool->ClearFillTarget(); }
    void BeginColorPick(int returnToolType, int returnToolSubKind) override
    {
        m_paintTool->BeginColorPick(returnToolType, returnToolSubKind);
    }
    void GetClientSize(int* width, int* height) const override
    {
        *width = ClientSize().width();
        *height = ClientSize().height();
    }
    // Off hides a tip shown.
    void EnableTips(bool enable) override { m_tips.Enable(enable); }
    void PlaceTipsAtTopOfMouse() override { m_tips.PlaceAtTop(true); }
    void PlaceTipsBelowMouse() override { m_tips.PlaceAtTop(false); }
    bool AreTipsEnabled() const { return m_tips.IsEnabled(); }
    bool AreTipsAtTopOfMouse() const { return m_tips.IsAtTop(); }
    // Where the last paint that drew the scene drew it (client pixels).
    const QRegion& GetLastSceneArea() const { return m_lastSceneArea; }
    // The last period that playback started with.
    int GetPlayPeriod() const { return m_playPeriod; }

    // The ruler's step in units, and the grid of the last background paint
    // (what snapping works with).
    int GetRulerStep() const { return m_rulers.GetStep(); }
    const CGridState& GetGrid() const { return m_grid; }
    // The grid snapping works with until the next background paint.
    void SetGrid(const CGridState& grid) { m_grid = grid; }
    CGridSnapState GetGridSnapState() const;
    // The gesture in progress, which the tool in use drives.
    CStageGesture& Gesture() { return m_gesture; }
    const CStageGesture& Gesture() const { return m_gesture; }
    // The cursor last loaded (a resource id) and its shape.
    int GetShownCursorId() const { return m_shownCursorId; }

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

    // The tip's window once shown (null before), and whether a tip waits
    // for the mouse to rest.
    const QLabel* GetTipWindow() const { return m_tips.GetWindow(); }
    bool IsTipPending() const { return m_tips.IsPending(); }

    // ---- Tool dispatch ----
    // The press, moves and release go to the object of the tool in use.
    void OnToolButtonDown(int x, int y, bool shift);
    void TrackToolDrag(int x, int y, bool shift);
    void TrackHover(int x, int y);
    CDisplayItem* HitTestHover(int x, int y);
    void FinishDrag(int x, int y);
    void BeginDrawingDrag(int x, int y) { m_drawingTool->BeginDrawingDrag(x, y); }
    void EndDrawingDrag() { m_drawingTool->EndDrawingDrag(); }
    void EndRubberBand() { m_selectionTool->EndRubberBand(); }
    void EndPathPointPress() { m_selectionTool->EndPathPointPress(); }
    void EndPathPointDrag() { m_selectionTool->EndPathPointDrag(); }
    void EndGradientDrag() { m_paintTool->EndGradientDrag(); }
    void EndFillTransformDrag() { m_paintTool->EndFillTransformDrag(); }
    void EndZoomInClick() { m_zoomHandTool->EndZoomClick(2.0); }
    void EndZoomOutClick() { m_zoomHandTool->EndZoomClick(0.5); }
    void FinishPenPath() { m_drawingTool->FinishPenPath(); }
    void SnapPoint(int* x, int* y) const;
    // The workspace's tool and shape settings, taken when no drag runs.
    void ReadCurrentTool();
    // The object of a tool family; null for a type without one.
    CStageTool* ToolFor(int toolType) const;
    CToolPoint MakeToolPoint(int x, int y, bool shift) const;
    // A drag changed the elements at the playhead (its write made their
    // frame a keyframe first): the change is the scope's step, and the
    // stage repaints.
    void KeepDragEdit(CEditScope& scope);


    // ---- Drawing-tool drags (CDrawingTool) ----
    CDrawingTool& GetDrawingTool() { return *m_drawingTool; }
    void DrawShapeFeedback() { m_drawingTool->DrawShapeFeedback(); }
    void TrackShapeDrag(int x, int y) { m_drawingTool->TrackShapeDrag(x, y); }
    void CommitShapeDrag() { m_drawingTool->CommitShapeDrag(); }
    void BeginTextBoxDrag(int x, int y) { m_drawingTool->BeginTextBoxDrag(x, y); }
    void EndTextBoxDrag() { m_drawingTool->EndTextBoxDrag(); }
    void RedrawPenPath() { m_drawingTool->RedrawPenPath(); }

    // ---- What the tool objects draw and read through ----
    // The exclusive-or feedback pen on the window surface, clipped to the
    // drawing area; the widget shows the surface as it is at the next paint
    // (ShowFeedback shows the area drawn on since the last call, or the
    // whole drawing area).
    void BeginPreview(CSurfaceDC& dc, COLORREF color, Qt::PenStyle style) const;
    void ShowFeedback();
    // The window surface the feedback and overlays are drawn on, and the
    // area feedback drew on.
    CWindowSurface& GetWindowSurface() { return m_surface; }
    void AddFeedbackArea(const QRect& area) { m_feedbackDirty |= area; }
    // The window surface at the client's size and the screen's pixel ratio;
    // true when it was made anew.
    bool ResizeSurface() { return m_surface.Resize(size(), devicePixelRatioF()); }
    // The stage area of the client, where feedback may be drawn.
    QRect StageClipRect() const;
    void BackToTransformTool();

    // Ruler drags (CRulerDrag): the stage's right and bottom edges and its
    // corner (the movie size) and the ruler guides, and the mouse marks in
    // the rulers.
    CRulerDrag& GetRulerDrag() { return m_rulerDrag; }
    int HitRulerMarks(int x, int y) { return m_rulerDrag.HitRulerMarks(x, y); }
    void TrackRulerDrag(int x, int y) { m_rulerDrag.TrackRulerDrag(x, y); }
    void EndRulerDrag(int x, int y) { m_rulerDrag.EndRulerDrag(x, y); }
    void DrawRulerMarks(int x, int y) { m_rulerDrag.DrawRulerMarks(x, y); }
    void DrawRulerDragFeedback() { m_rulerDrag.DrawRulerDragFeedback(); }
    void TrackRulerDragFeedback(int x, int y) { m_rulerDrag.TrackRulerDragFeedback(x, y); }
    // The timeline the view shows and its movie's stage size.
    CTimelineModel* CurrentTimeline() const;
    QSize MovieSize() const;
    // Shows what was drawn on the window surface at once, without painting
    // the stage over it.
    void ShowSurface(const QRegion& region);

    // Selection: Transform (and no tool) and Reshape; the view's entry
    // points go to the tool (SelectionTool.h).
    CSelectionTool& GetSelectionTool() { return *m_selectionTool; }
    CSelEntry* HitSelectionHandle(int x, int y, int* code) { return m_selectionTool->HitSelectionHandle(x, y, code); }
    BOOL HitPivot(int x, int y) { return m_selectionTool->HitPivot(x, y); }
    CSelEntry* HitSelectionBox(int x, int y, BOOL* inside) { return m_selectionTool->HitSelectionBox(x, y, inside); }
    CSelEntry* HitPathPoint(int x, int y) { return m_selectionTool->HitPathPoint(x, y); }
    void BeginRubberBand(int x, int y) { m_selectionTool->BeginRubberBand(x, y); }
    void TrackRubberBand(int x, int y) { m_selectionTool->TrackRubberBand(x, y); }
    void SelectByRubberBand() { m_selectionTool->SelectByRubberBand(); }
    void SelectInRubberBand(int x0, int y0, int x1, int y1) { m_selectionTool->SelectInRubberBand(x0, y0, x1, y1); }
    void DrawDragOutlines() { m_selectionTool->DrawDragOutlines(); }
    void TrackMoveDrag(int x, int y) { m_selectionTool->TrackMoveDrag(x, y); }
    void EndMoveDrag() { m_selectionTool->EndMoveDrag(); }
    void MoveSelectionByDrag() { m_selectionTool->MoveSelectionByDrag(); }
    void DrawTransformFeedback(bool draw) { m_selectionTool->DrawTransformFeedback(draw); }
    void TrackTransformFeedback(int x, int y) { m_selectionTool->TrackTransformFeedback(x, y); }
    void EndTransformDrag() { m_selectionTool->EndTransformDrag(); }
    void DrawPivotFeedback() { m_selectionTool->DrawPivotFeedback(); }
    void TrackPivotFeedback(int x, int y) { m_selectionTool->TrackPivotFeedback(x, y); }
    void EndPivotDrag() { m_selectionTool->EndPivotDrag(); }
    void MovePivotByDrag() { m_selectionTool->MovePivotByDrag(); }
    void DrawPathPointFeedback() { m_selectionTool->DrawPathPointFeedback(); }
    void TrackPathPointDrag(int x, int y) { m_selectionTool->TrackPathPointDrag(x, y); }
    void SplitPathSegment() { m_selectionTool->SplitPathSegment(); }
    void DragPathPoint() { m_selectionTool->DragPathPoint(); }
    void ComputeHitParam() { m_selectionTool->ComputeHitParam(); }
    // Tab (Shift+Tab backwards): the primary mark or the selected item
    // moves on.
    void CycleSelection();
    void DeselectEntry(CSelEntry* entry) { m_selectionTool->DeselectEntry(entry); }
    // Gives the mouse back when this view holds it: a grab left behind
    // sends every later click to the stage, the menu bar's among them.
    void ReleaseMouseGrab();
    // The Paint Bucket's gradient drag: the line, a dot at its start and a
    // square at the pointer.
    void DrawGradientLineFeedback() { m_paintTool->DrawGradientLineFeedback(); }
    void TrackGradientLine(int x, int y) { m_paintTool->TrackGradientLine(x, y); }
    BOOL CanUseToolOnLayer(int toolType);
    void DrawSelectionFrames() { m_selectionTool->DrawSelectionFrames(m_stageActive); }
    // Exclusive-or drawing on the window surface, clipped to the stage.
    void BeginPreview();
    void EndPreview();
    // Erases a figure of the drag, moves the current point, draws it again.
    template <class Draw>
    void MoveFeedback(int x, int y, Draw draw)
    {
        draw();
        m_gesture.m_dragX = x;
        m_gesture.m_dragY = y;
        draw();
    }
    // The current timeline's viewport; false without a timeline.
    bool GetViewport(CStageViewport* viewport) const;
    void StoreViewport(const CStageViewport& viewport);

    // The pen of the next BeginPreview, and the preview's surface between
    // BeginPreview and EndPreview.
    void SetPreviewPen(COLORREF color, Qt::PenStyle style)
    {
        m_previewColor = color;
        m_previewStyle = style;
    }
    COLORREF GetPreviewColor() const { return m_previewColor; }
    Qt::PenStyle GetPreviewStyle() const { return m_previewStyle; }
    CSurfaceDC& PreviewDC() { return *m_previewDC; }
    // ---- Paint tools (CPaintTool) ----
    CPaintTool& GetPaintTool() { return *m_paintTool; }
    void ApplyInkBottle(int x, int y) { m_paintTool->ApplyInkBottle(x, y); }
    bool ApplyPaintBucket(int x, int y) { return m_paintTool->ApplyPaintBucket(x, y); }
    void PickFillForTransform(int x, int y) { m_paintTool->PickFillForTransform(x, y); }
    int HitFillHandle(int x, int y) { return m_paintTool->HitFillHandle(x, y); }
    bool HitBitmapFillBox(int x, int y) { return m_paintTool->HitBitmapFillBox(x, y); }
    void ApplyGradientDrag() { m_paintTool->ApplyGradientDrag(); }
    void DrawFillEditFeedback() { m_paintTool->DrawFillEditFeedback(); }
    void TrackFillEditDrag(int x, int y) { m_paintTool->TrackFillEditDrag(x, y); }
    void DragFillHandle() { m_paintTool->DragFillHandle(); }
    void PickColorUnderCursor(int x, int y) { m_paintTool->PickColorUnderCursor(x, y); }
    void ReturnToPreviousTool() { m_paintTool->ReturnToPreviousTool(); }
    void BuildFillHandles() { m_paintTool->BuildFillHandles(); }
    void DrawFillHandles() { m_paintTool->DrawFillHandles(); }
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
    // tool chosen among them, go through it). True when the movie changed.
    bool CommitTextEditor();
    bool CommitTextEditorAndIdle();
    bool StoreEditedText();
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
    // What the window shows, drawn on (feedback, the caret).
    QImage& SurfaceImage() { return m_surface.Image(); }
    // The text session opens and closes the edit the view shows.
    void SetTextEditor(CTextEditor* editor) { m_textEditor = editor; }
    // Moves the selection by (dx, dy) units whatever the zoom.
    void NudgeSelection(int dx, int dy) { m_selectionTool->NudgeSelection(dx, dy); }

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
    // Opens the symbol the double-clicked element shows.
    void EditSymbolOfElement(const CPressedElement& pressed);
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

    CTimelineIdentity CurrentTimelineIdentity() const;
    // Stores a new zoom or scroll: the next paint renders the background
    // and rebuilds the display.
    void StoreForRendering(const CStageViewport& viewport);
    CBackgroundLook MakeBackgroundLook() const;
    // Draws the background last rendered (m_background) over the area of
    // the picture, its pixels as a whole drawing leaves them.
    CGridState DrawBackground(QImage& picture, const QRect& area) const;
    void DrawViewFrameOnSurface();
    void Scroll(bool horizontal, int code, int position);
    void FollowSelection();
    CStageGesture m_gesture;
    COLORREF m_previewColor = RGB(255, 0, 255);
    Qt::PenStyle m_previewStyle = Qt::SolidLine;
    std::unique_ptr<CSurfaceDC> m_previewDC;
    int m_shownCursorId = 0;
    // Drag feedback changed the surface only: the next paint shows it
    // without composing the stage again.
    bool m_showSurfaceOnly = false;
    CGridState m_grid;
    bool m_stageActive = true;
    std::unique_ptr<CSelectionTool> m_selectionTool;
    std::unique_ptr<CDrawingTool> m_drawingTool;
    std::unique_ptr<CPaintTool> m_paintTool;
    std::unique_ptr<CZoomHandTool> m_zoomHandTool;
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
    CStageRulers m_rulers;
    // Where a part of the scene is drawn before it is copied in.
    QImage m_sceneScratch;
    int m_depth = 32;
    // The timeline the view's cache was built for, by identity.
    CTimelineIdentity m_validTimeline;
    // The timeline the picture was last drawn from: another one (a switch
    // of timeline or of movie) needs its display built and a new background.
    CTimelineIdentity m_shownTimeline;
    CStageScrollBars m_scrollBars;
    // A first placement of a timeline's view that no paint has shown yet:
    // the view it stored and the view from the project file it was placed
    // from (none for a fresh fit). A resize before that paint places it again, unless the view
    // was set otherwise meanwhile.
    struct CUnshownFit
    {
        CTimelineIdentity timeline;
        CStageViewport placed;
        std::optional<CStageViewport> stored;
    };
    std::optional<CUnshownFit> m_unshownFit;
    CMovieFrameBase* m_ownerFrame = nullptr;
    bool m_autoFit = true;
    int m_playPeriod = 0;
    // What drag feedback drew on the surface since it was last shown.
    QRect m_feedbackDirty;
    CString m_programFolder;
    CStageTips m_tips{*this};
    CRulerDrag m_rulerDrag{*this};
    CStageTextSession m_textSession{*this};
};
