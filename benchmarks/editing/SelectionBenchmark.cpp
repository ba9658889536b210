// Selecting among many placed shapes: a rubber band over the stage, Tab
// cycling, moving the selection, the measure the Transform pane shows for a
// large selection, and resolving the selection to the stage's items.
// Each grows linearly with the number of shapes.

#include "editing/CommandLayer.h"
#include "editing/SelectionCommands.h"
#include "editing/TransformValues.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPerRow = 100;
constexpr double kSpacing = 20;

// A filled 10 x 10 square at the origin.
std::unique_ptr<CShapeModel> MakeSquare(int fillStyleId)
{
    auto shape = std::make_unique<CShapeModel>();
    shape->m_fillStyleId = fillStyleId;
    auto* part = shape->AddPart(std::make_unique<CShapePart>());
    part->m_filled = 1;
    const CPointD corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    part->m_start = corners[0];
    for (int i = 0; i < 4; ++i)
        part->AddEdge(CShapeEdge::NewLine(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y));
    return shape;
}

// `count` squares on a grid on frame 1 of the current movie's scene.
struct PlacedSquares
{
    explicit PlacedSquares(int count)
    {
        GetWorkspace().AddMovie(movie.get());
        scene = movie->NewScene("");
        CLayerModel* layer = scene->GetLayers().GetHead();
        const int fill = movie->GetFillStyles().AddSolid(0x336699, 100);
        for (int i = 0; i < count; ++i) {
            auto element = std::make_unique<CElementInst>();
            element->AddRef(CElementRef::Shape, movie->AddShape(MakeSquare(fill)));
            element->m_translateX = kSpacing * (i % kPerRow);
            element->m_translateY = kSpacing * (i / kPerRow);
            layer->GetFrame(1)->AddElement(std::move(element));
        }
        GoToFrame(1);
    }
    ~PlacedSquares() { GetWorkspace().RemoveMovie(movie.get()); }

    std::unique_ptr<CMovieModel> movie = std::make_unique<CMovieModel>();
    CTimelineModel* scene = nullptr;
};

// A rubber band over the whole grid selects every square.
void BM_RubberBandSelection(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    PlacedSquares fixture(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(SelectInRectangle(CPointD(-5, -5), CPointD(5000, 5000), false));
    if (fixture.scene->GetSelection().GetCount() != count)
        state.SkipWithError("not every square was selected");
    state.SetComplexityN(state.range(0));
}

void BM_TabToNextItem(benchmark::State& state)
{
    PlacedSquares fixture(static_cast<int>(state.range(0)));
    int layer = 0, frame = 0, id = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetNextDisplayItem(&layer, &frame, &id));
    state.SetComplexityN(state.range(0));
}

void BM_MeasureLargeSelection(benchmark::State& state)
{
    PlacedSquares fixture(static_cast<int>(state.range(0)));
    SelectAllOnStage();
    CTransformValues values;
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureSelection(GetSelectionList(), &values));
    state.SetComplexityN(state.range(0));
}

// The release of a move: every selected element moved, its frame kept as a
// keyframe. The display rebuild of the stage's repaint is not timed.
void BM_MoveSelection(benchmark::State& state)
{
    PlacedSquares fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        GoToFrame(1);
        SelectAllOnStage();
        state.ResumeTiming();
        MoveSelection(3, 4, false);
    }
    state.SetComplexityN(state.range(0));
}

// Every command starts by resolving the selection to the stage's items.
void BM_ResolveSelection(benchmark::State& state)
{
    PlacedSquares fixture(static_cast<int>(state.range(0)));
    SelectAllOnStage();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.scene->ResolveSelection().GetHead());
    if (fixture.scene->GetSelection().GetCount() != state.range(0))
        state.SkipWithError("an entry did not resolve");
    state.SetComplexityN(state.range(0));
}

void Counts(benchmark::internal::Benchmark* b)
{
    for (int n : {1000, 2500, 5000, 10000})
        b->Arg(n);
    b->Complexity(benchmark::oN);
}

BENCHMARK(BM_RubberBandSelection)->Apply(Counts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabToNextItem)->Apply(Counts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveSelection)->Apply(Counts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureLargeSelection)->Apply(Counts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveSelection)->Apply(Counts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
