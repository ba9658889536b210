// Groups opened inside groups: before an action inside the innermost, each
// group on the edit path becomes the opened element's own, and an action
// that wrote nothing shares them again. Its cost must grow linearly with
// the depth.

#include "model/document/Workspace.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemToEdit.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A scene whose frame 1 shows the outermost group twice (a group and its
// pasted copy), each group showing the next at its frame 1, opened from the
// first of the two down to the innermost, which is current; beside them, a
// layer of `bulk` keyframes of 20 shapes each. The movie is current: copies
// take ids from it.
struct NestedGroups
{
    NestedGroups(int depth, int bulk)
    {
        GetWorkspace().AddMovie(movie.get());
        CTimelineModel* outer = movie->NewScene("");
        if (bulk > 0) {
            CLayerModel* layer = outer->InsertLayer("", 1, true);
            layer->InsertFrame(bulk);
            for (int n = 2; n <= bulk; ++n)
                layer->ConvertToBlankKeyFrame(n);
            for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
                for (int i = 0; i < 20; ++i)
                    f->AddElement(std::make_unique<CElementInst>())->AddRef(CElementRef::Shape, i + 1);
        }
        std::vector<CMovieModel::CEditPathLevel> path{{outer, {}}};
        for (int level = 0; level < depth; ++level) {
            CTimelineModel* group = movie->NewTimeline(CTimelineModel::Group, "");
            CLayerModel* layer = outer->GetLayers().GetTail();
            CFrameModel* frame = layer->GetFrame(1);
            const CElementInst* opened = nullptr;
            for (int copies = level == 0 ? 2 : 1; copies > 0; --copies) {
                auto element = std::make_unique<CElementInst>();
                element->AddRef(CElementRef::Group, group->m_id);
                const CElementInst* added = frame->AddElement(std::move(element));
                opened = opened ? opened : added;
            }
            path.push_back({group, {layer->m_id, 1, opened->m_elementId}});
            outer = group;
        }
        outer->GetLayers().GetHead()->GetFrame(1)->AddElement(std::make_unique<CElementInst>())->AddRef(
            CElementRef::Shape, movie->AddShape(std::make_unique<CShapeModel>()));
        movie->SetEditPathLevels(path);
        movie->SetCurrentTimeline(outer);
    }
    ~NestedGroups() { GetWorkspace().RemoveMovie(movie.get()); }

    std::unique_ptr<CMovieModel> movie = std::make_unique<CMovieModel>();
};

// What an action inside the innermost group that writes nothing costs (an
// opening's trial costs the same): every group on the path copied for the
// other side, then shared again. Each level reads the movie's item index
// again once the level above was copied: in a movie of nested groups alone
// that grows with the depth, beside 10,000 other elements it is the same
// at every level.
void BM_OwnNestedOpenedGroups(benchmark::State& state)
{
    NestedGroups fixture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const COwnedGroups owned = OwnEditedGroups(*fixture.movie);
        if (owned.copies.size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("a group on the path was not copied");
            break;
        }
        ShareOwnedGroupsAgain(*fixture.movie, owned);
    }
}

BENCHMARK(BM_OwnNestedOpenedGroups)
    ->ArgsProduct({{4, 16, 32}, {0, 500}})
    ->ArgNames({"levels", "bulk"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
