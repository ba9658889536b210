#pragma once

// The stage: the view that shows the current timeline of a movie on a
// 4000 x 4000 unit pasteboard, with rulers along the top and left edges and
// scroll bars along the right and bottom. It paints double-buffered: the
// background (pasteboard, stage rectangle, grid) is rendered only when the
// size, depth, zoom or scroll changes and is otherwise restored from its
// copy; the scene is drawn on top, the rulers added, and the composed
// picture copied to the window surface, where the overlays go.

#include "stage/PaintPipeline.h"
#include "stage/StageBackground.h"
#include "stage/StageViewport.h"
#include "stage/surface/WindowSurface.h"

#include <QImage>
#include <QWidget>

class CTextEditor;
class CTimelineModel;
class QScrollBar;

class CDrawView : public QWidget, public CStagePaintState, private IStagePainter
{
    Q_OBJECT

public:
    explicit CDrawView(QWidget* parent = nullptr);
    ~CDrawView() override;

    // Marks the stage dirty and repaints it before returning.
    void Redraw();
    // Paints the window surface now and shows it.
    void UpdateNow();
    // What the window shows (client pixels).
    const QImage& GetSurface() const { return m_surface.Image(); }

    // Zoom: at a client point, by a factor (about the drag point), to a
    // percentage about the client centre (-1 answers the current one), the
    // stage fitted, all content shown.
    void ZoomAt(int x, int y, double zoom);
    void ZoomByFactor(double factor);
    int SetZoomPercent(int percent);
    void ZoomFitInWindow();
    void ZoomShowAll();
    void FitMovieInWindow();
    // The first view of a timeline; TRUE when a viewport was stored or read.
    BOOL InitialFit(bool symbol);
    void LayoutScrollBars();
    void UpdateScrollBars();
    void OnHScroll(int code, int position);
    void OnVScroll(int code, int position);
    void OnViewRulers();
    // Hand tool: the viewport at the press, then the pan to the drag point.
    void StartHandDrag(int x, int y);
    void TrackHandDrag(int x, int y);
    void PanToDragPoint();

    // In-place text editing and tips come with their own work; the view
    // answers them already.
    void EndTextEditing() {}
    void EnableTips(bool on) { m_tipsEnabled = on; }

    unsigned m_timerId = 0;
    int m_rulerWidth = RulerThickness;
    CTextEditor* m_textEditor = nullptr;
    int m_rulerStep = 100;
    int m_rulerStepPixels = 100;
    double m_fitOriginX = 350.0, m_fitOriginY = 30.0;
    int m_fitMovieWidth = 400, m_fitMovieHeight = 300;
    CStageViewport m_panStartView;
    CGridState m_grid;
    int m_dragStartX = 0, m_dragStartY = 0;
    int m_dragX = 0, m_dragY = 0;
    bool m_stageActive = true;
    bool m_tipsEnabled = true;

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
};
