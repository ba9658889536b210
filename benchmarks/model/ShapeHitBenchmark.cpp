// Hit tests and fill regions over many placed shapes: a hit test scans the
// display items of a timeline, and the regions of a mask unite the outlines
// of its shapes; both must grow linearly with the number of shapes.

#include "model/movie/MovieModel.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/TimelineModel.h"
#include "model/document/Workspace.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int kEdges = 20;
constexpr double kRadius = 12;
constexpr int kPerRow = 40;
constexpr double kSpacing = 30;

// A filled 20-gon of radius 12 around the origin.
std::unique_ptr<CShapeModel> MakePolygon(int fillStyleId)
{
    auto shape = std::make_unique<CShapeModel>();
    shape->m_fillStyleId = fillStyleId;
    auto* part = shape->AddPart(std::make_unique<CShapePart>());
    part->m_filled = 1;
    auto at = [](int i) {
        const double a = 2 * std::numbers::pi * i / kEdges;
        return CPointD(kRadius * std::cos(a), kRadius * std::sin(a));
    };
    part->m_start = at(0);
    for (int i = 0; i < kEdges; ++i) {
        const CPointD from = at(i), to = at(i + 1);
        part->AddEdge(CShapeEdge::NewLine(from.x, from.y, to.x, to.y));
    }
    return shape;
}

// A scene whose top layer masks the layer below it; the mask holds `count`
// polygons on a grid, the first one placed lowest in the list. Both layers
// are locked, so the mask clips.
struct PlacedShapes
{
    explicit PlacedShapes(int count)
    {
        GetWorkspace().AddMovie(movie.get());
        scene = movie->NewScene("");
        CLayerModel* masked = scene->GetLayers().GetHead();
        CLayerModel* mask = scene->InsertLayer("", 1, true);
        mask->m_type = CLayerModel::Mask;
        masked->m_type = CLayerModel::Masked;
        masked->m_maskId = mask->m_id;
        mask->m_flags &= ~CLayerModel::Editable;
        masked->m_flags &= ~CLayerModel::Editable;
        const int fill = movie->GetFillStyles().AddSolid(0x336699, 100);
        for (int i = 0; i < count; ++i) {
            auto element = std::make_unique<CElementInst>();
            element->AddRef(CElementRef::Shape, movie->AddShape(MakePolygon(fill)));
            element->m_translateX = kSpacing * (i % kPerRow);
            element->m_translateY = kSpacing * (i / kPerRow);
            mask->GetFrame(1)->AddElement(std::move(element));
        }
        auto below = std::make_unique<CElementInst>();
        below->AddRef(CElementRef::Shape, movie->AddShape(MakePolygon(fill)));
        masked->GetFrame(1)->AddElement(std::move(below));
        scene->RefreshDisplayLists(1, true);
    }
    ~PlacedShapes() { GetWorkspace().RemoveMovie(movie.get()); }

    std::unique_ptr<CMovieModel> movie = std::make_unique<CMovieModel>();
    CTimelineModel* scene = nullptr;
};

// The point lies in the first shape placed, which every other item covers
// in the list: the test visits them all.
void BM_HitTestPlacedShapes(benchmark::State& state)
{
    PlacedShapes fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.scene->HitTestVisibleLayers(3, 2));
    if (!fixture.scene->HitTestVisibleLayers(3, 2))
        state.SkipWithError("the first shape was not hit");
    state.SetComplexityN(state.range(0));
}

void BM_BuildFillRegions(benchmark::State& state)
{
    PlacedShapes fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.scene->BuildRegions().size());
    if (fixture.scene->GetRegions().front()->m_editing)
        state.SkipWithError("the mask does not clip");
    state.SetComplexityN(state.range(0));
}

// Everything a frame change does: every element's contours, items and
// regions rebuilt, then the timeline's regions.
void BM_RebuildDisplayAndRegions(benchmark::State& state)
{
    PlacedShapes fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.scene->InvalidateAllElements();
        fixture.scene->RefreshDisplayLists(1, true);
        benchmark::DoNotOptimize(fixture.scene->BuildRegions().size());
    }
    state.SetComplexityN(state.range(0));
}

void Counts(benchmark::internal::Benchmark* b)
{
    for (int n : {250, 500, 1000, 2000, 4000})
        b->Arg(n);
    b->Complexity(benchmark::oN);
}

BENCHMARK(BM_HitTestPlacedShapes)->Apply(Counts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildFillRegions)->Apply(Counts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildDisplayAndRegions)->Apply(Counts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
