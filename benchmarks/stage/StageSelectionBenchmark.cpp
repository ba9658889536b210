// Selecting and dragging many elements on the stage: a rubber band over
// 10,000 elements, and one mouse move of a drag of 1,000 selected elements
// (their outlines erased and drawn again in exclusive-or).

#include "model/document/Workspace.h"
#include "model/geometry/ShapeModel.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "ShownStage.h"
#include "stage/DrawView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

CShapeModel* SmallSquare(int fillId)
{
    auto* shape = new CShapeModel;
    shape->m_fillStyleId = fillId;
    auto* part = shape->AddPart(new CShapePart);
    part->m_start = CPointD(0, 0);
    part->m_filled = 1;
    const CPointD corners[5] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        part->AddEdge(CShapeEdge::NewLine(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y));
    return shape;
}

// A shown 1280 x 800 stage whose frame holds `count` small squares spread
// over the stage, each its own element.
struct CrowdedStage
{
    explicit CrowdedStage(int count)
    {
        movie = new CMovieModel;
        GetWorkspace().AddMovie(movie);
        scene = movie->NewScene("");
        movie->SetCurrentTimeline(scene);
        const int fill = movie->GetFillStyles().AddSolid(0x336699, 100);
        const int shapeId = movie->AddShape(SmallSquare(fill));
        CFrameModel* frame = scene->GetLayers().GetHead()->GetFrame(1);
        for (int i = 0; i < count; ++i) {
            auto* element = new CElementInst;
            element->AddRef(CElementRef::Shape, shapeId);
            element->m_translateX = 1800 + (i % 100) * 4;
            element->m_translateY = 1850 + (i / 100) * 3 % 300;
            frame->AddElement(element);
        }
        view = ShowStageForBenchmark();
    }
    ~CrowdedStage()
    {
        view.reset();
        GetWorkspace().RemoveMovie(movie);
        delete movie;
    }
    CMovieModel* movie;
    CTimelineModel* scene;
    std::unique_ptr<CDrawView> view;
};

void BM_RubberBandSelect(benchmark::State& state)
{
    CrowdedStage stage(int(state.range(0)));
    const int w = stage.view->width(), h = stage.view->height();
    for (auto _ : state) {
        stage.view->SelectInRubberBand(0, 0, w / 2, h);
        benchmark::DoNotOptimize(stage.view->m_selection);
    }
    int selected = 0;
    for (const CSelEntry* e = stage.view->m_selection; e; e = e->GetNext())
        ++selected;
    state.counters["selected"] = selected;
}
BENCHMARK(BM_RubberBandSelect)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_MoveFeedbackStep(benchmark::State& state)
{
    CrowdedStage stage(int(state.range(0)));
    CDrawView& view = *stage.view;
    view.SelectInRubberBand(0, 0, view.width(), view.height());
    view.m_dragStartX = view.m_dragX = 600;
    view.m_dragStartY = view.m_dragY = 400;
    view.DrawDragOutlines();
    int step = 0;
    for (auto _ : state) {
        ++step;
        view.TrackMoveDrag(600 + step % 50, 400 + step % 30);
    }
    view.DrawDragOutlines();
}
BENCHMARK(BM_MoveFeedbackStep)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
