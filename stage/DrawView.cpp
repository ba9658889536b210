#include "stage/DrawView.h"

#include "model/document/CurrentMovie.h"
#include "model/document/OptionAccessors.h"
#include "model/geometry/PathCache.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "stage/Rulers.h"
#include "stage/SceneDrawing.h"
#include "stage/StageGlobals.h"
#include "stage/StageTextEdit.h"
#include "stage/surface/PixelCopy.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>

CDrawView::CDrawView(QWidget* parent)
    : CView(parent),
      m_selectionTool(std::make_unique<CSelectionTool>(*this)),
      m_drawingTool(std::make_unique<CDrawingTool>(*this)),
      m_paintTool(std::make_unique<CPaintTool>(*this)),
      m_zoomHandTool(std::make_unique<CZoomHandTool>(*this))
{
    m_paintState.m_needsRepaint = true;
    m_paintState.m_rebuildDisplay = true;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // The pen's rubber line follows the mouse between clicks.
    setMouseTracking(true);
    setMinimumSize(0, 0);
    OnCommand(ID_MOVIE_CONVERT_TO_SYMBOL, [this] { OnConvertToSymbol(); });
    OnCommand(ID_MOVIE_GROUP, [this] { OnModifyGroup(); });
    OnCommand(ID_MOVIE_EDIT_SYMBOL, [this] { OnEditSymbol(); });
    OnCommand(ID_STAGE_UNGROUP, [this] { OnModifyUngroup(); });
    OnUpdateCommand(ID_STAGE_UNGROUP, [this](CCmdUI& ui) { ui.Enable(OnUpdateModifyUngroup()); });
    OnCommand(ID_STAGE_BREAK_APART, [this] { OnModifyBreakApart(); });
    OnUpdateCommand(ID_STAGE_BREAK_APART, [this](CCmdUI& ui) { ui.Enable(OnUpdateModifyBreakApart()); });
    OnCommand(ID_STAGE_REPLACE_SYMBOL, [this] { OnReplaceSymbol(); });
    OnUpdateCommand(ID_STAGE_REPLACE_SYMBOL, [this](CCmdUI& ui) { ui.Enable(OnUpdateReplaceSymbol()); });
    OnCommand(ID_STAGE_LOCATE_IN_LIBRARY, [this] { OnLocateInLibrary(); });
    OnUpdateCommand(ID_STAGE_LOCATE_IN_LIBRARY, [this](CCmdUI& ui) { ui.Enable(OnUpdateLocateInLibrary()); });
    OnCommand(ID_STAGE_CREATE_EFFECT, [this] { OnCreateEffect(); });
    OnUpdateCommand(ID_STAGE_CREATE_EFFECT, [this](CCmdUI& ui) { ui.Enable(OnUpdateCreateEffect()); });
    OnCommand(ID_STAGE_REMOVE_EFFECT, [this] { OnRemoveEffect(); });
    OnUpdateCommand(ID_STAGE_REMOVE_EFFECT, [this](CCmdUI& ui) { ui.Enable(OnUpdateRemoveEffect()); });
    OnUpdateCommand(ID_STAGE_CONFIG_EFFECT, [this](CCmdUI& ui) { ui.Enable(OnUpdateConfigEffect()); });
    RegisterTextCommands();
    AddEditCommands();
    if (const CTimelineModel* timeline = CurrentTimeline())
        m_rulerWidth = timeline->m_rulerWidth;
    LayoutScrollBars();
}

CDrawView::~CDrawView() = default;

CTimelineModel* CDrawView::CurrentTimeline() const
{
    return GetCurrentTimeline();
}

CTimelineIdentity CDrawView::CurrentTimelineIdentity() const
{
    return CTimelineIdentity::Of(GetCurrentMovie(), CurrentTimeline());
}

bool CDrawView::GetViewport(CStageViewport* viewport) const
{
    const CTimelineModel* timeline = CurrentTimeline();
    if (!timeline)
        return false;
    *viewport = CStageViewport::Of(*timeline);
    return true;
}

void CDrawView::StoreViewport(const CStageViewport& viewport)
{
    CTimelineModel* timeline = CurrentTimeline();
    if (!timeline)
        return;
    const double before = CStageViewport::Of(*timeline).zoom;
    viewport.StoreIn(*timeline);
    if (viewport.zoom != before && m_zoomChanged)
        m_zoomChanged(viewport.zoom);
}

QSize CDrawView::MovieSize() const
{
    const CMovieModel* movie = GetCurrentMovie();
    return movie ? QSize(movie->m_stageWidth, movie->m_stageHeight) : QSize();
}

void CDrawView::Redraw()
{
    m_paintState.m_needsRepaint = true;
    UpdateNow();
}

void CDrawView::StopPlayback()
{
    if (m_timerId)
        killTimer(m_timerId);
    m_timerId = 0;
    m_paintState.m_playing = false;
}

int CDrawView::StartPlayTimer(int periodMs)
{
    if (m_timerId)
        killTimer(m_timerId);
    m_playPeriod = periodMs;
    m_timerId = startTimer(periodMs);
    return m_timerId;
}

void CDrawView::UpdateNow()
{
    // The scroll bars repaint themselves when they change: repainting them
    // with every stage paint costs more than the stage's own copy. A pending
    // request to show only the surface gives way to the whole paint.
    m_showSurfaceOnly = false;
    const QRegion stage = m_scrollBars.Uncovered(rect());
    if (!isVisible() || !updatesEnabled() || m_paintState.m_playing) {
        repaint(stage);
        return;
    }
    // Composed before the paint, the widget copies only what changed on
    // the surface: after an edit, a small part of it.
    ComposeSurface();
    ShowSurface(m_surface.Unshown() & stage);
}

void CDrawView::ComposeSurface()
{
    ResizeSurface();
    if (CurrentTimelineIdentity() != m_shownTimeline) {
        m_shownTimeline = CurrentTimelineIdentity();
        m_paintState.m_rebuildDisplay = true;
        m_paintState.m_backgroundMode = 3;
        m_paintState.m_needsRepaint = true;
        if (const CTimelineModel* timeline = CurrentTimeline())
            m_rulerWidth = timeline->m_rulerWidth;
    }
    PaintStage(m_paintState, *this);
}

void CDrawView::paintEvent(QPaintEvent* event)
{
    // Drag feedback drawn on the surface is shown as it is: composing the
    // stage again would wipe it. A request to show the surface always does
    // just that (every repaint request clears it first); other paints during
    // a drag compose only when a repaint was asked for.
    const bool feedbackOnly = (m_showSurfaceOnly || (m_gesture.m_dragging && !m_paintState.m_needsRepaint)) && !m_paintState.m_playing;
    m_showSurfaceOnly = false;
    m_unshownFit.reset();
    if (ResizeSurface() || !feedbackOnly)
        ComposeSurface();
    m_surface.Show(*this, event->region());
}

void CDrawView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_paintState.m_needsRepaint = true;
    LayoutScrollBars();
    if (m_unshownFit)
        FitBeforeFirstPaint();
}

void CDrawView::showEvent(QShowEvent* event)
{
    CView::showEvent(event);
    FitBeforeFirstPaint();
}

void CDrawView::focusOutEvent(QFocusEvent* event)
{
    CView::focusOutEvent(event);
    // A pop-up menu (the text menu among them) leaves the edit open, and so
    // does the text panel while the user works in it.
    if (event->reason() != Qt::PopupFocusReason && !IsTextPanelInUse())
        EndTextEditing();
    if (!m_gesture.m_dragging)
        ReleaseMouseGrab();
    m_stageActive = false;
    m_paintState.m_needsRepaint = true;
    m_showSurfaceOnly = false;
    update();
}

bool CDrawView::UpdateDisplayDepth()
{
    // X11 reports 24 for its 32-bit visuals: both are the 32-bit format.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int bits = screen ? screen->depth() : 32;
    const uint8_t depth = (bits == 32 || bits == 24) ? 32 : 16;
    if (depth == g_DisplayDepth && depth == m_depth)
        return false;
    g_DisplayDepth = depth;
    m_depth = depth;
    return true;
}

bool CDrawView::HasTimeline() const
{
    return CurrentTimeline() != nullptr;
}

bool CDrawView::IsViewValid() const
{
    return !m_validTimeline.IsEmpty() && m_validTimeline == CurrentTimelineIdentity();
}

bool CDrawView::HasStoredViewport() const
{
    const CTimelineModel* timeline = CurrentTimeline();
    return timeline && timeline->m_viewSet;
}

void CDrawView::ReadDesignOptions()
{
    m_tips.SetEnabled(GetOptionShowDesignWindowTips());
}

void CDrawView::InitialFit()
{
    const CTimelineModel* timeline = CurrentTimeline();
    InitialFit(timeline && timeline->m_kind != CTimelineModel::Scene);
}

void CDrawView::FitBeforeFirstPaint()
{
    CTimelineModel* timeline = CurrentTimeline();
    if (!timeline)
        return;
    const CTimelineIdentity identity = CurrentTimelineIdentity();
    if (m_unshownFit && m_unshownFit->timeline == identity && m_unshownFit->placed == CStageViewport::Of(*timeline)) {
        // Placed at another size and not shown yet: placed again at this one.
        if (m_unshownFit->stored) {
            m_unshownFit->stored->StoreIn(*timeline);
            timeline->m_viewFromFile = true;
        } else {
            timeline->m_viewSet = false;
        }
    } else if (m_paintState.m_fitted && timeline->m_viewSet && !timeline->m_viewFromFile) {
        return;
    }
    m_unshownFit.reset();
    const bool placing = !timeline->m_viewSet || timeline->m_viewFromFile;
    std::optional<CStageViewport> stored;
    if (timeline->m_viewFromFile)
        stored = CStageViewport::Of(*timeline);
    if (!InitialFit(timeline->m_kind != CTimelineModel::Scene))
        return;
    m_paintState.m_fitted = true;
    if (placing)
        m_unshownFit = CUnshownFit{identity, CStageViewport::Of(*timeline), stored};
}

BOOL CDrawView::InitialFit(bool symbol)
{
    CTimelineModel* timeline = CurrentTimeline();
    const QSize movie = MovieSize();
    if (!timeline || movie.isEmpty())
        return FALSE;
    CStageViewport viewport = CStageViewport::Of(*timeline);
    if (!timeline->m_viewSet) {
        viewport.rulerWidth = m_rulerWidth;
        viewport.InitialFit(size(), movie, symbol);
        StoreViewport(viewport);
    } else if (timeline->m_viewFromFile && !symbol) {
        viewport.ShowStage(size(), movie);
        StoreViewport(viewport);
    }
    timeline->m_viewFromFile = false;
    m_rulerWidth = viewport.rulerWidth;
    UpdateScrollBars();
    m_paintState.m_needsRepaint = true;
    m_paintState.m_rebuildDisplay = true;
    m_paintState.m_backgroundMode = 3;
    m_showSurfaceOnly = false;
    InvalidateView();
    return TRUE;
}

void CDrawView::ReallocateBuffers(QSize client)
{
    const QImage::Format format = m_depth == 32 ? QImage::Format_RGB32 : QImage::Format_RGB16;
    m_offscreen = QImage(client.expandedTo(QSize(1, 1)), format);
    m_frameInPicture = QRegion();
    // Made again at the new size when a partial repaint first needs it.
    m_sceneScratch = QImage();
    m_backgroundRendered = false;
    m_shownDisplay = CShownDisplay();
    m_spareDisplay = CShownDisplay();
    m_rulers.Reset();
}

CBackgroundLook CDrawView::MakeBackgroundLook() const
{
    CBackgroundLook look;
    CStageViewport viewport;
    viewport.rulerWidth = m_rulerWidth;
    if (GetViewport(&viewport))
        look.symbol = CurrentTimeline()->m_kind != CTimelineModel::Scene;
    look.viewport = viewport;
    if (const CMovieModel* movie = GetCurrentMovie()) {
        look.movie = QSize(movie->m_stageWidth, movie->m_stageHeight);
        look.background = movie->m_backgroundColor;
        look.showBorder = movie->m_showStageBorder;
        look.borderColor = movie->m_stageBorderColor;
    }
    look.gridShown = g_GridShow != 0;
    look.gridColor = g_GridColor;
    look.gridSpacingX = g_GridSpacingX;
    look.gridSpacingY = g_GridSpacingY;
    look.gridSnapMode = g_GridSnapMode;
    return look;
}

CGridState CDrawView::DrawBackground(QImage& picture, const QRect& area) const
{
    if (picture.depth() == 32)
        return DrawGridPixels(CPixelCanvas::Of(picture), m_background, area);
    QPainter dc(&picture);
    dc.setClipRect(area);
    return DrawGridGdi(dc, picture.size(), m_background);
}

void CDrawView::RenderBackground()
{
    m_background = MakeBackgroundLook();
    m_backgroundRendered = true;
    RestoreBackground();
}

CGridSnapState CDrawView::GetGridSnapState() const
{
    CGridSnapState snap;
    snap.m_gridStepX = m_grid.stepX;
    snap.m_gridStepY = m_grid.stepY;
    snap.m_gridFirstX = m_grid.firstX;
    snap.m_gridFirstY = m_grid.firstY;
    snap.m_snapMode = m_grid.snapMode;
    return snap;
}

void CDrawView::RestoreBackground()
{
    if (!m_backgroundRendered) {
        RenderBackground();
        return;
    }
    m_grid = DrawBackground(Picture(m_offscreen.rect()), m_offscreen.rect());
    m_rulers.Forget();
}

void CDrawView::RebuildDisplay()
{
    CTimelineModel* timeline = CurrentTimeline();
    CStageViewport viewport;
    if (!timeline || !GetViewport(&viewport))
        return;
    BuildStageDisplay(*timeline, timeline->GetCurrentFrame(), viewport);
    GetSelection();
    BuildFillHandles();
}

void CDrawView::MoveDisplayToView()
{
    CTimelineModel* timeline = CurrentTimeline();
    CStageViewport viewport;
    if (!timeline || !GetViewport(&viewport))
        return;
    MoveStageDisplay(*timeline, viewport);
    BuildFillHandles();
}

bool CDrawView::RepaintChanges(bool newBackground)
{
    const CTimelineModel* timeline = CurrentTimeline();
    CStageViewport viewport;
    if (!m_backgroundRendered || !timeline || !GetViewport(&viewport))
        return false;
    if (newBackground) {
        const CBackgroundLook look = MakeBackgroundLook();
        if (!(look == m_background))
            return ScrollPicture(look, viewport.ToViewTransform());
    }
    // At another view (a zoom) every pixel changes: the whole scene is
    // drawn, and recorded there.
    if (!(m_shownDisplay.View() == viewport.ToViewTransform()))
        return false;
    m_spareDisplay.Record(*timeline, viewport.ToViewTransform(), &m_shownDisplay);
    const std::optional<QRect> changed = m_spareDisplay.ChangedSince(m_shownDisplay);
    if (!changed)
        return false;
    std::swap(m_shownDisplay, m_spareDisplay);
    const QRect area = *changed & m_offscreen.rect();
    m_lastSceneArea = area;
    RedrawArea(area);
    return true;
}

namespace {

// The rectangles to draw a region in. Every drawn rectangle walks the whole
// display, which costs more than drawing a few thousand pixels: parts that
// lie close (the picture's outer column and the box beside it, after a
// scroll) are drawn as one rectangle when it adds few pixels.
std::vector<QRect> DrawingAreas(const QRegion& region)
{
    constexpr long long MaxAddedPixels = 128 * 128;
    const auto pixels = [](const QRect& r) { return (long long)r.width() * r.height(); };
    std::vector<QRect> areas(region.begin(), region.end());
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i)
            for (size_t j = i + 1; j < areas.size() && !merged; ++j) {
                const QRect both = areas[i] | areas[j];
                if (pixels(both) - pixels(areas[i]) - pixels(areas[j]) > MaxAddedPixels)
                    continue;
                areas[i] = both;
                areas.erase(areas.begin() + j);
                merged = true;
            }
    }
    return areas;
}

} // namespace

bool CDrawView::ScrollPicture(const CBackgroundLook& look, const CViewTransform& view)
{
    CBackgroundLook unmoved = look;
    unmoved.viewport.originX = m_background.viewport.originX;
    unmoved.viewport.originY = m_background.viewport.originY;
    if (!(unmoved == m_background))
        return false;
    int dx = 0, dy = 0;
    if (!m_shownDisplay.Scroll(*CurrentTimeline(), view, &dx, &dy))
        return false;
    // The background is drawn anew in the exposed strips only.
    m_background = look;
    // The rulers are drawn again over their bands and their corner box,
    // where the view's frame lies too: only the scene between them moves.
    // Nor do the picture's outer rows and columns, where the background
    // stops the stage at the picture's edge.
    const QRect area = m_offscreen.rect().adjusted(m_rulerWidth, m_rulerWidth, 0, 0);
    const QRect inner = m_offscreen.rect().adjusted(1, 1, -1, -1);
    const QRegion scene = QRegion(area & inner) - RulerCornerBox(m_offscreen.size());
    ShiftPixels(Picture(area), area, dx, dy);
    m_rulers.Cover(area, m_offscreen.size(), m_rulerWidth);
    const QRegion exposed = QRegion(area) - (scene.translated(dx, dy) & inner);
    m_lastSceneArea = exposed;
    for (const QRect& strip : DrawingAreas(exposed))
        RedrawArea(strip);
    return true;
}

void CDrawView::RedrawArea(const QRect& area)
{
    if (area.isEmpty())
        return;
    // The scene is drawn over the background on a scratch picture whose
    // area alone is taken over: the drawing may touch pixels around it.
    if (m_sceneScratch.size() != m_offscreen.size() || m_sceneScratch.format() != m_offscreen.format())
        m_sceneScratch = QImage(m_offscreen.size(), m_offscreen.format());
    m_grid = DrawBackground(m_sceneScratch, area);
    DrawSceneOn(m_sceneScratch, &area);
    CopyPixels(Picture(area), m_sceneScratch, area);
    m_rulers.Cover(area, m_offscreen.size(), m_rulerWidth);
}

void CDrawView::DrawScene()
{
    m_lastSceneArea = m_offscreen.rect();
    DrawSceneOn(Picture(m_offscreen.rect()), nullptr);
    m_rulers.Forget();
}

void CDrawView::DrawSceneOn(QImage& picture, const QRect* area)
{
    const CTimelineModel* timeline = CurrentTimeline();
    CStageViewport viewport;
    if (!timeline || !GetViewport(&viewport)) {
        m_shownDisplay = CShownDisplay();
        return;
    }
    const CPixelCanvas canvas = CPixelCanvas::Of(picture);
    QPainter dc(&picture);
    CSceneDrawer drawer(canvas, dc, viewport.zoom);
    if (area)
        drawer.SetArea(*area, m_shownDisplay.ContoursMeeting(*timeline, *area));
    drawer.Draw(*timeline, viewport);
    ClearPathCache();
    if (!area) {
        // The drawing placed the items it drew; the record reads every item.
        timeline->PlaceDisplayItems();
        m_spareDisplay.Record(*timeline, viewport.ToViewTransform(), &m_shownDisplay, drawer.Prefetched());
        std::swap(m_shownDisplay, m_spareDisplay);
    }
}

void CDrawView::DrawRulers()
{
    CStageViewport viewport;
    const bool known = GetViewport(&viewport);
    viewport.rulerWidth = m_rulerWidth;
    m_rulers.Draw(m_offscreen, viewport, known, [this](const QRegion& area) -> QImage& { return Picture(area); });
}

void CDrawView::BlitAndOverlay()
{
    // The copy covers the mouse marks: there is nothing to put back.
    m_rulerDrag.ForgetMarks();
    ShowPicture(QRect(0, 0, width() - ScrollBarThickness, height() - ScrollBarThickness));
    PaintOverlays();
}

void CDrawView::ShowPicture(const QRect& copied)
{
    // The text editor keeps the surface's address to draw its caret on it.
    if (!m_textEditor && m_surface.CanFollow(m_offscreen)) {
        const QRegion frame = ViewFrameArea(size(), m_rulerWidth);
        if (frame != m_frameInPicture) {
            QPainter dc(&Picture(frame));
            DrawViewFrame(dc, size(), m_rulerWidth);
            m_frameInPicture = frame;
        }
        // After an edit the surface copies only what changed and what the
        // overlays covered, rather than the whole picture when the overlays
        // are drawn over it again.
        if (!m_surface.CatchUp(m_offscreen))
            m_surface.Follow(m_offscreen);
        return;
    }
    m_surface.Blit(m_offscreen, copied);
    CStageViewport viewport;
    const bool known = GetViewport(&viewport);
    m_rulers.DrawOnSurface(m_surface.Image(), m_offscreen.size(), m_rulerWidth, known ? &viewport : nullptr);
    DrawViewFrameOnSurface();
}

QImage& CDrawView::Picture(const QRegion& changed)
{
    if (m_frameInPicture.intersects(changed))
        m_frameInPicture = QRegion();
    m_surface.Release(m_offscreen, changed);
    return m_offscreen;
}

void CDrawView::RepaintFromCache(int flags)
{
    if (m_offscreen.isNull())
        return;
    if (flags == -1) {
        // The rulers are copied over the mouse marks.
        m_rulerDrag.ForgetMarks();
        DrawRulers();
        ShowPicture(m_offscreen.rect());
    } else {
        m_surface.Blit(m_offscreen, QRect(m_rulerWidth, m_rulerWidth, width() - m_rulerWidth - ScrollBarThickness,
                                          height() - m_rulerWidth - ScrollBarThickness));
        DrawViewFrameOnSurface();
    }
    // The copy covered the overlays, an open text among them.
    PaintOverlays();
}

void CDrawView::PaintOverlays()
{
    DrawSelectionFrames();
    DrawFillHandles();
    if (m_textEditor) {
        m_textEditor->SetSurface(&m_surface.Image());
        m_textEditor->Draw();
        return;
    }
    const CTimelineModel* timeline = CurrentTimeline();
    CStageViewport viewport;
    // Drawing on the surface takes it off the picture it may follow.
    if (m_rulerWidth > 0 && timeline && timeline->GetGuides().GetHead() && GetViewport(&viewport))
        CStageRulers::DrawGuides(m_surface, *timeline, viewport, size());
}

void CDrawView::DrawViewFrameOnSurface()
{
    CSurfaceDC dc(m_surface.Image());
    DrawViewFrame(dc, size(), m_rulerWidth);
}
