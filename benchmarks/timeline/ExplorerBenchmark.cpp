// The Movie Explorer's rebuild of a movie of 10,000 placed instances in 100
// movie-clip symbols (each one layer of 10 keyframes of 10 instances), with
// every filter flag set, shown and hidden.

#include "LayerBuilder.h"
#include "benchmarks/support/WidgetBenchmarks.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "timeline/MovieExplorer.h"

#include <QTreeWidget>

#include <string>

namespace {

// Times CMovieexplorer::Rebuild on a movie whose instances all sit in symbol timelines; the
// current scene gets none here. The constants multiply to the load, 100 × 10 × 10 = 10,000
// elements. Each run builds its movie and explorer before the timed loop, so their setup is not
// measured.
constexpr int kSymbols = 100;
constexpr int kKeyframes = 10;
constexpr int kPerKeyframe = 10;

// The base constructor has already made movie current in the workspace when this constructor fills
// it.
struct CrowdedLibrary : CBenchmarkMovie
{
    CrowdedLibrary()
    {
        CTimelineModel* scene = movie->NewScene("");
        movie->SetCurrentTimeline(scene);
        movie->SetEditPath(scene);
        for (int s = 0; s < kSymbols; ++s) {
            CTimelineModel* clip = movie->NewTimeline(CTimelineModel::MovieClip, ("Clip " + std::to_string(s)).c_str());
            CLayerModel* layer = clip->GetLayers().GetHead();
            std::string pattern;
            // Ten repeats give a pattern of 50 characters, with a K at 0, 5 and so on up to 45.
            for (int k = 0; k < kKeyframes; ++k)
                pattern += "K....";
            BuildLayer(*layer, pattern, 0);
            for (CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext()) {
                // Only keyframes get elements; filling the records between them too would break
                // the total of 10,000.
                if (!frame->IsKeyFrame())
                    continue;
                for (int e = 0; e < kPerKeyframe; ++e) {
                    auto* element = new CElementInst;
                    element->AddRef(CElementRef::MovieClip, clip->m_id);
                    element->m_itemName = clip->m_name;
                    element->m_instanceName = ("part" + std::to_string(e)).c_str();
                    element->m_elementId = static_cast<int>(movie->NewElementId());
                    frame->GetElements().Append(element);
                }
            }
        }
    }
};

void BM_ExplorerRebuild(benchmark::State& state)
{
    // Declared before the explorer, so that it is destroyed after it and the movie outlives the
    // widget.
    CrowdedLibrary library;
    CMovieexplorer explorer;
    explorer.resize(300, 800);
    const bool shown = state.range(0) != 0;
    if (shown)
        explorer.show();
    for (auto _ : state)
        explorer.Rebuild();
    // Counts top-level rows only, not the items nested below them.
    state.counters["items"] = explorer.GetTree()->topLevelItemCount();
    state.SetLabel(shown ? "shown" : "hidden");
}
BENCHMARK(BM_ExplorerRebuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The widgets need the QApplication that this call creates before running the benchmarks.
    return RunWidgetBenchmarks(argc, argv);
}
