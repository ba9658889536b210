// The stage view painting a frame of many shapes of mixed fills (solid,
// translucent, linear and radial gradients, bitmap) at 1280 x 800: a full
// repaint with the display rebuilt, a repaint from the cache, a zoom step,
// and one mouse move of a drawing drag over them.

#include "model/document/Workspace.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "editing/ToolCommands.h"
#include "ShownStage.h"
#include "stage/DrawView.h"
#include "stage/SceneDrawing.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A square of side 2·r around the shape's origin with the fill, its
// gradient spanning the square.
CShapeModel* Square(double r, int fillId)
{
    auto* shape = new CShapeModel;
    shape->m_fillStyleId = fillId;
    auto* part = shape->AddPart(new CShapePart);
    part->m_start = CPointD(-r, -r);
    part->m_filled = 1;
    const CPointD corners[5] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}, {-r, -r}};
    for (int i = 0; i < 4; ++i)
        part->AddEdge(CShapeEdge::NewLine(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y));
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

struct StageScene
{
    // percent: the zoom; 0 fits the stage in the 1280 x 800 window (about
    // 250 %).
    explicit StageScene(int shapes, int percent = 100)
    {
        movie = new CMovieModel;
        GetWorkspace().AddMovie(movie);
        CTimelineModel* scene = movie->NewScene("");
        movie->SetCurrentTimeline(scene);
        QImage picture(32, 32, QImage::Format_RGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                picture.setPixel(x, y, qRgb(x * 8, y * 8, 128));
        auto* bitmap = new CBitmapItem;
        bitmap->SetImage(picture, ImageFormat::PNG);
        const int bitmapId = movie->AddBitmap(bitmap);
        const CGradientStop stops[2] = {{0, 0x640000FF}, {255, 0x64FF0000}};
        const int fills[5] = {
            movie->GetFillStyles().AddSolid(0x00FF00, 100),
            movie->GetFillStyles().AddSolid(0x0000FF, 60),
            movie->GetFillStyles().AddGradient(CFillStyle::LinearGradient, 2, stops),
            movie->GetFillStyles().AddGradient(CFillStyle::RadialGradient, 2, stops),
            movie->GetFillStyles().AddBitmap(-bitmapId),
        };
        CFrameModel* frame = scene->GetLayers().GetHead()->GetFrame(1);
        for (int i = 0; i < shapes; ++i) {
            auto* element = new CElementInst;
            element->AddRef(CElementRef::Shape, movie->AddShape(Square(12, fills[i % 5])));
            element->m_translateX = 1800 + 20 + (i * 37) % 360;
            element->m_translateY = 1850 + 20 + (i * 53) % 260;
            frame->AddElement(element);
        }
        view = ShowStageForBenchmark();
        if (percent == 0)
            view->ZoomFitInWindow();
        else
            view->SetZoomPercent(percent);
    }
    ~StageScene()
    {
        view.reset();
        GetWorkspace().RemoveMovie(movie);
        delete movie;
    }

    CMovieModel* movie;
    std::unique_ptr<CDrawView> view;
};

void BM_FullRepaint(benchmark::State& state)
{
    StageScene scene(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        scene.view->m_rebuildDisplay = true;
        scene.view->Redraw();
    }
}
BENCHMARK(BM_FullRepaint)
    ->ArgsProduct({{250, 500, 1000}, {100}})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond);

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

void BM_ZoomStep(benchmark::State& state)
{
    StageScene scene(1000);
    bool in = true;
    for (auto _ : state) {
        scene.view->SetZoomPercent(in ? 150 : 100);
        in = !in;
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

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
