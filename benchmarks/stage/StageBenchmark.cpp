// The stage view painting a frame of many circles of mixed fills (solid,
// translucent, linear and radial gradients; every other one stroked) at
// 1280 x 800, each beside its floor in the same run: a full repaint beside
// QPainter filling the same paths in the same order into an image of the
// same size; a scroll step, the placing of the items it left, the nudge of
// one circle and the edit of one shape among 500 keyframes beside a full
// repaint. And the parts: the display rebuilt, the
// scene drawn, a repaint from the cache, a zoom step, and one mouse move of
// a drawing drag.

#include "model/document/Workspace.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/CurrentStyles.h"
#include "editing/ToolCommands.h"
#include "model/geometry/PathSegment.h"
#include "model/movie/FillStyle.h"
#include "stage/tools/ReshapeGeometry.h"
#include "ShownStage.h"
#include "stage/DrawView.h"
#include "stage/SceneDrawing.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double Radius = 12;

// A circle of radius r around the shape's origin, of eight curves, with the
// fill's gradient spanning it.
std::unique_ptr<CShapeModel> Circle(double r, int fillId, int lineId)
{
    auto shape = std::make_unique<CShapeModel>();
    shape->m_fillStyleId = fillId;
    shape->m_lineStyleId = lineId;
    auto* part = shape->AddPart(std::make_unique<CShapePart>());
    part->m_start = CPointD(r, 0);
    part->m_filled = 1;
    for (int i = 1; i <= 8; ++i) {
        const double a = i * M_PI / 4, middle = a - M_PI / 8;
        const double k = r / std::cos(M_PI / 8);
        part->AddEdge(CShapeEdge::NewCurve(k * std::cos(middle), k * std::sin(middle), r * std::cos(a),
                                           r * std::sin(a)));
    }
    CFillGeometry& g = shape->m_fillGeometry;
    g.centre = CPointD(0, 0);
    g.second = CPointD(r, 0);
    g.third = CPointD(0, r);
    const double bx[4] = {-r, r, r, -r}, by[4] = {-r, -r, r, r};
    std::copy(bx, bx + 4, g.boxX);
    std::copy(by, by + 4, g.boxY);
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        // Anchors on the circle, controls just outside it.
        const double k = i % 2 ? r / std::cos(M_PI / 8) : r;
        g.ellipseX[i] = k * std::cos(a);
        g.ellipseY[i] = k * std::sin(a);
    }
    return shape;
}

// The gradients' two stops.
constexpr QRgb GradientFrom = qRgba(0xFF, 0, 0, 255), GradientTo = qRgba(0, 0, 0xFF, 255);

// How the circles lie: on the stage, every other stroked with a 1-pixel
// line; or spread over the whole 1280 x 800 view, every fourth stroked with
// a 2-pixel line.
enum class Layout { OnStage, OverTheView };

struct StageScene
{
    // percent: the zoom; 0 fits the stage in the 1280 x 800 window (about
    // 250 %).
    explicit StageScene(int shapes, int percent = 100, Layout layout = Layout::OnStage)
    {
        movie = new CMovieModel;
        GetWorkspace().AddMovie(movie);
        CTimelineModel* scene = movie->NewScene("");
        movie->SetCurrentTimeline(scene);
        view = ShowStageForBenchmark();
        if (percent == 0)
            view->ZoomFitInWindow();
        else
            view->SetZoomPercent(percent);
        // Colours as the fill table keeps them: 0xBBGGRR, alpha 64 (100 %).
        const CGradientStop stops[2] = {{0, 0x640000FF}, {255, 0x64FF0000}};
        const int fills[4] = {
            movie->GetFillStyles().AddSolid(0x00FF00, 100),
            movie->GetFillStyles().AddSolid(0xFF0000, 60),
            movie->GetFillStyles().AddGradient(CFillStyle::LinearGradient, 2, stops),
            movie->GetFillStyles().AddGradient(CFillStyle::RadialGradient, 2, stops),
        };
        const bool spread = layout == Layout::OverTheView;
        const int line = movie->GetLineStyles().Add(spread ? 2 : 1, 0x202020, 100);
        // The units the view shows, less a circle's reach.
        const CStageViewport v = CStageViewport::Of(*scene);
        const QRectF shown(QPointF(v.ToUnitsX(RulerThickness) + Radius, v.ToUnitsY(RulerThickness) + Radius),
                           QPointF(v.ToUnitsX(1280 - ScrollBarThickness) - Radius,
                                   v.ToUnitsY(800 - ScrollBarThickness) - Radius));
        CFrameModel* frame = scene->GetLayers().GetHead()->GetFrame(1);
        for (int i = 0; i < shapes; ++i) {
            const bool stroked = spread ? i % 4 == 0 : i % 2 != 0;
            auto element = std::make_unique<CElementInst>();
            element->AddRef(CElementRef::Shape, movie->AddShape(Circle(Radius, fills[i % 4], stroked ? line : 0)));
            if (spread) {
                // A lattice walk that covers the area evenly at any count.
                element->m_translateX = shown.left() + std::fmod(i * 0.618034 * shown.width(), shown.width());
                element->m_translateY = shown.top() + std::fmod(i * 0.7548777 * shown.height(), shown.height());
            } else {
                element->m_translateX = 1800 + 20 + (i * 37) % 360;
                element->m_translateY = 1850 + 20 + (i * 53) % 260;
            }
            elements.push_back(frame->AddElement(std::move(element)));
        }
        // The circles came behind the view's back: its display is built anew.
        scene->InvalidateAllElements();
        view->PaintState().m_rebuildDisplay = true;
        view->InvalidateView();
        view->Redraw();
    }
    ~StageScene()
    {
        view.reset();
        GetWorkspace().RemoveMovie(movie);
        delete movie;
    }

    // What a full repaint costs: the whole scene drawn over a new
    // background (the stage's colour changed), the display standing.
    void FullRepaint()
    {
        movie->m_backgroundColor ^= 0x010101;
        view->PaintState().m_backgroundMode = 3;
        // Without this the paint would only copy the cached picture out.
        view->InvalidateView();
        view->Redraw();
    }

    CMovieModel* movie;
    std::vector<CElementInst*> elements;
    std::unique_ptr<CDrawView> view;
};

// Times two steps in turns, so that the machine's load falls on both alike,
// and reports the one measured against the other (its floor).
class CFloorRatio
{
public:
    template <class F>
    void Floor(benchmark::State& state, F step)
    {
        state.PauseTiming();
        m_floor += Time(step);
        state.ResumeTiming();
    }
    template <class F>
    void Measured(F step)
    {
        m_measured += Time(step);
    }
    void Report(benchmark::State& state) const
    {
        const double n = double(state.iterations());
        state.counters["floor_ms"] = m_floor / n * 1e3;
        state.counters["ms"] = m_measured / n * 1e3;
        state.counters["x_floor"] = m_measured / m_floor;
    }

private:
    template <class F>
    static double Time(F step)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double m_floor = 0, m_measured = 0;
};

// The floor of a full repaint: QPainter filling and stroking the stage's
// own paths of the circles (their outlines in whole view pixels) in the
// order the stage draws them, into a cleared image of the size and format
// the stage draws into, the paths and brushes made beforehand. As the stage
// does, fills are not anti-aliased (anti-aliased fills of more than 96
// spans would also be handed to Qt's thread pool, a wait per circle that
// no drawing needs), outlines are; a solid fill without a line gets the
// stage's hairline along its edge.
class CPainterFloor
{
public:
    CPainterFloor(const StageScene& scene, const QImage& like) : m_image(like.size(), like.format())
    {
        const CTimelineModel& timeline = *scene.movie->GetCurrentTimeline();
        const double zoom = CStageViewport::Of(timeline).zoom;
        std::vector<const CDisplayItem*> items;
        timeline.GetLayers().GetHead()->ForEachDisplayItem([&items](const CDisplayItem& item) {
            items.push_back(&item);
            return false;
        });
        // The list is topmost first.
        for (auto item = items.rbegin(); item != items.rend(); ++item)
            for (const CPathContour* c = (*item)->GetFirstContour(); c; c = c->GetNext())
                m_shapes.push_back(ShapeOf(*c, zoom));
    }
    void Draw()
    {
        m_image.fill(Qt::white);
        QPainter dc(&m_image);
        for (const Shape& s : m_shapes) {
            dc.setRenderHint(QPainter::Antialiasing, false);
            dc.fillPath(s.path, s.brush);
            dc.setRenderHint(QPainter::Antialiasing, true);
            dc.strokePath(s.path, s.pen);
        }
        benchmark::DoNotOptimize(m_image.constBits());
    }
    const QImage& Image() const { return m_image; }

private:
    struct Shape
    {
        QPainterPath path;
        QBrush brush;
        QPen pen;
    };
    static QColor Color(int bgr, int alphaPercent)
    {
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, std::min(alphaPercent, 100) * 255 / 100);
    }
    static Shape ShapeOf(const CPathContour& c, double zoom)
    {
        Shape s;
        c.AddOutline(s.path, true);
        const CContourPoints& v = c.m_view;
        const int color = c.m_fill.m_color;
        switch (c.m_fill.m_type) {
        case CFillStyle::Solid:
            s.brush = Color(color, int(uint32_t(color) >> 24));
            break;
        case CFillStyle::LinearGradient: {
            const QPointF to(v.secondPoint.x, v.secondPoint.y);
            QLinearGradient g(QPointF(2 * v.fillCentre.x, 2 * v.fillCentre.y) - to, to);
            g.setColorAt(0, QColor::fromRgba(GradientFrom));
            g.setColorAt(1, QColor::fromRgba(GradientTo));
            s.brush = g;
            break;
        }
        default: {
            const QPointF centre((v.ellipse[0].x + v.ellipse[8].x) / 2, (v.ellipse[0].y + v.ellipse[8].y) / 2);
            QRadialGradient g(centre, std::hypot(v.axisFar.x - centre.x(), v.axisFar.y - centre.y()));
            g.setColorAt(0, QColor::fromRgba(GradientFrom));
            g.setColorAt(1, QColor::fromRgba(GradientTo));
            s.brush = g;
            break;
        }
        }
        if (c.IsStroked() && c.m_lineStyleId != 0)
            s.pen = QPen(Color(c.m_line.m_color, int(uint32_t(c.m_line.m_color) >> 24)), c.m_line.m_width * zoom);
        else if (c.m_fill.m_type == CFillStyle::Solid)
            s.pen = QPen(s.brush.color(), 0.05);
        else
            s.pen = QPen(Qt::NoPen);
        s.pen.setCapStyle(Qt::RoundCap);
        s.pen.setJoinStyle(Qt::RoundJoin);
        return s;
    }

    QImage m_image;
    std::vector<Shape> m_shapes;
};

// The share of the pixels of the circles' area on which the stage and its
// floor differ by more than a few steps of a channel.
double DifferingShare(const QImage& stage, const QImage& floor, const QRect& area)
{
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = stage.pixel(x, y), b = floor.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 32 || std::abs(qGreen(a) - qGreen(b)) > 32
                || std::abs(qBlue(a) - qBlue(b)) > 32)
                ++differing;
        }
    return double(differing) / (double(area.width()) * area.height());
}

// A full repaint beside its QPainter floor (x_floor, goal 1.15 or less).
// Arguments: circles, zoom percent, layout (0 on the stage, 1 over the view).
void BM_FullRepaint(benchmark::State& state)
{
    StageScene scene(int(state.range(0)), int(state.range(1)), Layout(state.range(2)));
    // The circles on the stage's white, beside the same drawn by the floor
    // (on white everywhere: the pasteboard around the stage is not compared).
    CPainterFloor floor(scene, scene.view->GetSurface());
    floor.Draw();
    const CStageViewport v = CStageViewport::Of(*scene.movie->GetCurrentTimeline());
    const double reach = (Radius + 1) * v.zoom;
    const QRect circles = QRectF(QPointF(v.ToPixelsX(1820) - reach, v.ToPixelsY(1870) - reach),
                                 QPointF(v.ToPixelsX(2180) + reach, v.ToPixelsY(2130) + reach))
                              .toAlignedRect() &
        scene.view->GetSurface().rect().adjusted(RulerThickness, RulerThickness, -ScrollBarThickness,
                                                 -ScrollBarThickness);
    state.counters["differing_share"] = DifferingShare(scene.view->GetSurface(), floor.Image(), circles);
    CFloorRatio ratio;
    for (auto _ : state) {
        ratio.Floor(state, [&] { floor.Draw(); });
        ratio.Measured([&] { scene.FullRepaint(); });
    }
    ratio.Report(state);
}
BENCHMARK(BM_FullRepaint)
    ->ArgsProduct({{1000, 10000}, {100}, {0}})
    ->Args({1000, 0, 0})
    ->ArgsProduct({{1000, 10000}, {100, 110}, {1}})
    ->Unit(benchmark::kMillisecond);

// A scroll step (a line down and back up by turns) beside a full repaint
// (goal 0.25 or less), at zooms that map units to whole pixels and to
// fractions of one. A scroll leaves the items its strip does not show where
// they stood, for the next reader of them all to place: here, untimed,
// before each full repaint, which is timed over a display at its view.
// Arguments: circles, zoom percent, layout.
void BM_ScrollStep(benchmark::State& state)
{
    StageScene scene(int(state.range(0)), int(state.range(1)), Layout(state.range(2)));
    const CTimelineModel& timeline = *scene.movie->GetCurrentTimeline();
    CFloorRatio ratio;
    bool down = true;
    for (auto _ : state) {
        timeline.PlaceDisplayItems();
        ratio.Floor(state, [&] { scene.FullRepaint(); });
        ratio.Measured([&] { scene.view->OnVScroll(down ? LineDown : LineUp, 0); });
        down = !down;
    }
    ratio.Report(state);
}
BENCHMARK(BM_ScrollStep)
    ->Args({1000, 100, 0})
    ->ArgsProduct({{1000, 10000}, {100, 110}, {1}})
    ->Unit(benchmark::kMillisecond);

// What a scroll leaves for later: the items of 1,000 placed at the view
// once, by the first reader of them all after any number of scroll steps,
// beside a full repaint.
void BM_PlaceAfterScroll(benchmark::State& state)
{
    StageScene scene(1000);
    const CTimelineModel& timeline = *scene.movie->GetCurrentTimeline();
    CFloorRatio ratio;
    bool down = true;
    for (auto _ : state) {
        state.PauseTiming();
        scene.view->OnVScroll(down ? LineDown : LineUp, 0);
        down = !down;
        state.ResumeTiming();
        ratio.Measured([&] { timeline.PlaceDisplayItems(); });
        ratio.Floor(state, [&] { scene.FullRepaint(); });
    }
    ratio.Report(state);
}
BENCHMARK(BM_PlaceAfterScroll)->Unit(benchmark::kMillisecond);

// One circle among 1,000 nudged (right and back left by turns) until the
// window shows it moved, beside a full repaint (goal 0.2 or less). The nudge
// repaints only the command layer's current stage view: the view is
// registered as the movie frame registers its own.
void BM_MoveOneShape(benchmark::State& state)
{
    StageScene scene(1000);
    SetCurrentViews(scene.view.get(), nullptr, nullptr);
    CTimelineModel& timeline = *scene.movie->GetCurrentTimeline();
    const CElementInst& moved = *scene.elements[500];
    timeline.AddSelection(std::make_unique<CSelEntry>(moved.m_layerId, moved.m_frameNumber, moved.m_elementId, true));
    scene.view->PaintState().m_rebuildDisplay = true;
    scene.view->Redraw();
    CFloorRatio ratio;
    bool right = true;
    for (auto _ : state) {
        // Each step processes what its paint left for the event loop, so
        // that neither is charged with the other's.
        ratio.Floor(state, [&] {
            scene.FullRepaint();
            QApplication::processEvents();
        });
        ratio.Measured([&] {
            scene.view->OnKeyDown(right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
            // The window shows what the nudge changed.
            QApplication::processEvents();
        });
        right = !right;
    }
    ratio.Report(state);
    SetCurrentViews(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_MoveOneShape)->Unit(benchmark::kMillisecond);

// One shape edited at the last of 500 keyframes of 200 circles each, where
// a keyframe shows the shapes of the keyframe it was made from: a recolour
// from the colour mixer (arg 0: 0) or an anchor dragged by a pixel (1), of a
// shape the element shows alone or shares with the keyframe before (arg 1:
// 0 or 1), until the window shows it, beside a full repaint (goal 0.5 or
// less). The edit finds the elements that show the shape through the
// movie's item index, which the action that shared the shape left current.
void BM_EditSharedShape(benchmark::State& state)
{
    constexpr int Keyframes = 500;
    const bool reshape = state.range(0) != 0, shared = state.range(1) != 0;
    StageScene scene(200);
    SetCurrentViews(scene.view.get(), nullptr, nullptr);
    CTimelineModel& timeline = *scene.movie->GetCurrentTimeline();
    CLayerModel& layer = *timeline.GetLayers().GetHead();
    for (int n = 2; n <= Keyframes; ++n)
        layer.InsertKeyFrame(n, 0);
    CFrameModel& last = *layer.GetFrame(Keyframes);
    CElementInst& edited = *last.GetElements().GetHead();
    CElementRef& before = *layer.GetFrame(Keyframes - 1)->GetElements().GetHead()->GetFirstRef();
    // The earlier keyframes show one copy of the edited element's shape;
    // the keyframe before the last shares the last one's when it is shared.
    const int othersId = scene.movie->AddShape(scene.movie->FindShape(edited.GetFirstRef()->m_id)->Clone());
    for (CFrameModel* frame = layer.GetFrames().GetHead(); frame != &last; frame = frame->GetNext())
        frame->GetElements().GetHead()->GetFirstRef()->m_id = othersId;
    timeline.SetCurrentFrame(Keyframes);
    timeline.AddSelection(std::make_unique<CSelEntry>(edited.m_layerId, Keyframes, edited.m_elementId, true));
    scene.view->PaintState().m_rebuildDisplay = true;
    scene.view->Redraw();
    CFloorRatio ratio;
    bool toggle = true;
    for (auto _ : state) {
        ratio.Floor(state, [&] {
            scene.FullRepaint();
            QApplication::processEvents();
        });
        state.PauseTiming();
        // The keyframe before shares the shape again, as an action that
        // copies elements leaves it.
        if (shared) {
            CEditScope action(UNDO_CAPTION_INSERT_KEYFRAME);
            before.m_id = edited.GetFirstRef()->m_id;
            action.Changed();
        }
        CReshapeHit hit;
        const CDisplayItem* item = timeline.FindDisplayItem(edited.m_layerId, Keyframes, edited.m_elementId);
        hit.m_hitPoint = item ? item->GetFirstContour()->m_segments.GetHead() : nullptr;
        hit.m_hitPointKind = HitEndAnchor;
        state.ResumeTiming();
        ratio.Measured([&] {
            if (reshape) {
                const CPointD anchor = hit.m_hitPoint->m_view.end;
                DragPathPoint(hit, *item, anchor.x, anchor.y, anchor.x + (toggle ? 1 : -1), anchor.y);
                scene.view->PaintState().m_rebuildDisplay = true;
                scene.view->Redraw();
            } else {
                SetCurrentFillStyle(CFillStyle::Solid, toggle ? 0x0000FF : 0x00FF00, 100, 0, nullptr, nullptr, 0,
                                    false);
            }
            QApplication::processEvents();
        });
        toggle = !toggle;
    }
    ratio.Report(state);
    SetCurrentViews(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_EditSharedShape)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The two parts of a full repaint on their own: the display rebuilt in the
// view's pixels, and the scene drawn on a canvas.
void BM_DisplayRebuild(benchmark::State& state)
{
    StageScene scene(int(state.range(0)));
    CTimelineModel& timeline = *scene.movie->GetCurrentTimeline();
    const CStageViewport viewport = CStageViewport::Of(timeline);
    for (auto _ : state)
        BuildStageDisplay(timeline, 1, viewport);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DisplayRebuild)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SceneDraw(benchmark::State& state)
{
    StageScene scene(int(state.range(0)));
    CTimelineModel& timeline = *scene.movie->GetCurrentTimeline();
    const CStageViewport viewport = CStageViewport::Of(timeline);
    BuildStageDisplay(timeline, 1, viewport);
    QImage canvas(1280, 800, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    for (auto _ : state) {
        QPainter dc(&canvas);
        CSceneDrawer(CPixelCanvas::Of(canvas), dc, viewport.zoom).Draw(timeline, viewport);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SceneDraw)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_CacheBlit(benchmark::State& state)
{
    StageScene scene(1000);
    for (auto _ : state)
        scene.view->Redraw();
}
BENCHMARK(BM_CacheBlit)->Unit(benchmark::kMillisecond);

// A zoom step from 100 % to the argument's zoom and back, by turns, beside a
// full repaint at the zoom it reached (goal 1 or less). Arguments: circles,
// zoom percent.
void BM_ZoomStep(benchmark::State& state)
{
    StageScene scene(int(state.range(0)), 100, Layout::OverTheView);
    const int percent = int(state.range(1));
    CFloorRatio ratio;
    bool in = true;
    for (auto _ : state) {
        ratio.Measured([&] { scene.view->SetZoomPercent(in ? percent : 100); });
        ratio.Floor(state, [&] { scene.FullRepaint(); });
        in = !in;
    }
    ratio.Report(state);
}
BENCHMARK(BM_ZoomStep)->ArgsProduct({{1000, 10000}, {110, 200}})->Unit(benchmark::kMillisecond);

// One mouse move of a drawing drag over 1,000 elements: the feedback
// erased and drawn again, and the window shown. Tools: 2 rectangle, 6
// pencil, 7 a pen path of 200 anchors.
void BM_DragFeedback(benchmark::State& state)
{
    StageScene scene(1000);
    const int subKind = int(state.range(0));
    SelectTool(ToolDrawing, subKind, false, false);
    CDrawView& view = *scene.view;
    view.OnLButtonDown(200, 200, false);
    if (subKind == 7) {
        for (int i = 1; i <= 200; ++i) {
            const int x = 200 + (i * 37) % 800, y = 200 + (i * 53) % 500;
            view.OnMouseMove(x, y, false);
            view.OnLButtonDown(x, y, false);
            view.OnLButtonUp(x, y);
        }
    }
    int i = 0;
    for (auto _ : state) {
        ++i;
        // A hand's path: small steps along a wave.
        view.OnMouseMove(300 + i % 600, 400 + int(150 * std::sin(i / 40.0)), false);
        // The window shows what the move changed.
        QApplication::processEvents();
    }
    view.OnKeyDown(Qt::Key_Escape, Qt::NoModifier);
}
BENCHMARK(BM_DragFeedback)->Arg(2)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
