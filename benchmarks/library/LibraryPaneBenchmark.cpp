// The Library pane over a large library: the rebuild of 10,000 items filed in
// 200 nested folders (40 chains five folders deep), painted once; and
// selecting an item five folders deep while all its folders are closed.

#include "benchmarks/support/WidgetBenchmarks.h"
#include "editing/LibraryTreeCommands.h"
#include "library/LibraryPane.h"
#include "library/LibraryTreeList.h"
#include "model/movie/MovieModel.h"

#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kChains = 40;
constexpr int kDepth = 5;

// The library, and a shown pane over it.
struct LargeLibrary
{
    explicit LargeLibrary(int items)
    {
        for (int chain = 0; chain < kChains; ++chain) {
            CLibFolder* parent = nullptr;
            for (int level = 0; level < kDepth; ++level) {
                auto ownedFolder = movie.NewFolder();
                CLibFolder* folder = ownedFolder.get();
                folder->SetParent(parent);
                movie.AddFolder(std::move(ownedFolder));
                folders.push_back(folder->GetId());
                parent = folder;
            }
        }
        for (int i = 0; i < items; ++i) {
            auto* entry = new CElementInst;
            entry->AddRef(CElementRef::Graphic, i + 1);
            entry->m_itemName.Format("Symbol %d", i + 1);
            // Every 50th item at the top level, the others spread over the
            // folders.
            entry->m_reservedNumber = i % 50 == 0 ? 0 : folders[size_t(i) % folders.size()];
            movie.AppendLibrarySymbol(std::unique_ptr<CElementInst>(entry));
        }
        pane.resize(400, 800);
        pane.show();
        while (!pane.windowHandle() || !pane.windowHandle()->isExposed())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        pane.SetMovie(&movie);
    }
    void CloseAllFolders()
    {
        for (int id : folders)
            SetLibraryFolderClosed(*FindLibraryFolder(movie, id), true);
        pane.GetTree()->collapseAll();
    }

    CMovieModel movie;
    std::vector<int> folders;
    CLibrary pane;
};

void BM_LibraryRefresh(benchmark::State& state)
{
    LargeLibrary library(int(state.range(0)));
    for (auto _ : state) {
        library.pane.Refresh();
        library.pane.GetTree()->viewport()->repaint();
    }
    state.counters["folders"] = double(library.folders.size());
}
BENCHMARK(BM_LibraryRefresh)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SelectItemFiveFoldersDeep(benchmark::State& state)
{
    LargeLibrary library(10000);
    // An item of the deepest folder of the last chain.
    const int deepest = library.folders.back();
    int itemId = 0;
    for (const CElementInst* e = library.movie.GetLibrarySymbols().GetHead(); e && !itemId; e = e->GetNext())
        if (e->m_reservedNumber == deepest)
            itemId = e->m_elementId;
    for (auto _ : state) {
        state.PauseTiming();
        library.CloseAllFolders();
        state.ResumeTiming();
        benchmark::DoNotOptimize(library.pane.SelectItem(CElementRef::Graphic, itemId));
    }
}
BENCHMARK(BM_SelectItemFiveFoldersDeep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
