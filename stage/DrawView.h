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
#include "platform/ui/Frames.h"
#include "stage/PaintPipeline.h"
#include "stage/StageBackground.h"
#include "stage/StageViewport.h"
#include "stage/surface/WindowSurface.h"
#include "stage/tools/GridSnap.h"

#include <QImage>

#include <vector>

class CMovieFrameBase;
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
    void UpdateToolCursor() override {}
    void TakeFocus() override { setFocus(Qt::OtherFocusReason); }
    void ClearFillTarget() override {}
    void BeginColorPick(int, int) override {}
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
    COLORREF m_rulerMarkPixels[40] = {};
    bool m_rulerMarksSaved = false;
    int m_rulerCursor = 0;
    // Shows what was drawn on the window surface at once, without painting
    // the stage over it.
    void ShowSurface(const QRect& rect);
    bool m_showSurfaceOnly = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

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
};
