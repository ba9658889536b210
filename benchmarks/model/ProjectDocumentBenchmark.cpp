// The project document with a large movie: save and open of the project file
// beside a plain copy of the same bytes in the same run, and the two halves
// of an undo step: writing a snapshot, and reading one back into a new movie
// that takes the document's place.

#include "model/document/HistoryFile.h"
#include "model/movie/MovieModel.h"
#include "model/document/UntitledDoc.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageBox.h"

#include "benchmarks/support/PrivateFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 1000;
constexpr int kSymbols = 100;
constexpr int kCaption = 191;

// 100 graphics, each showing a shape of its own fill, and one scene of the
// given number of layers over 1,000 frames with an element on every frame
// (1,000 elements a layer), each showing one of the graphics.
void FillLargeMovie(CMovieModel& movie, int layers)
{
    std::vector<int> symbols;
    for (int s = 0; s < kSymbols; ++s) {
        CTimelineModel* graphic = movie.NewTimeline(CTimelineModel::Graphic, CString());
        auto* library = new CElementInst;
        library->AddRef(CElementRef::Graphic, graphic->m_id);
        movie.AddLibrarySymbol(std::unique_ptr<CElementInst>(library));
        auto shape = std::make_unique<CShapeModel>();
        shape->m_fillStyleId = movie.GetFillStyles().AddSolid(s * 2579, 100);
        shape->m_lineStyleId = 1;
        auto* element = new CElementInst;
        element->m_elementId = static_cast<int>(++movie.m_lastElementId);
        element->AddRef(CElementRef::Shape, movie.AddShape(std::move(shape)));
        graphic->GetLayers().GetHead()->GetFrame(1)->GetElements().Append(element);
        symbols.push_back(graphic->m_id);
    }
    CTimelineModel* scene = movie.GetTimelineList(CTimelineModel::Scene)->GetHead();
    CLayerModel* layer = scene->GetLayers().GetHead();
    for (int l = 0; l < layers; ++l) {
        if (l > 0) {
            layer = scene->AddLayer(layer, std::make_unique<CLayerModel>());
            layer->m_id = scene->m_nextLayerId++;
            layer->m_name.Format("Layer %d", layer->m_id);
            layer->AppendFrame(true);
        }
        while (layer->GetFrameCount() < kFrames)
            layer->AppendFrame(layer->GetFrameCount() % 10 == 0);
        for (CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext()) {
            auto* element = new CElementInst;
            element->m_elementId = static_cast<int>(++movie.m_lastElementId);
            element->m_layerId = layer->m_id;
            element->m_frameNumber = frame->m_number;
            element->m_instanceName.Format("item%d", element->m_elementId);
            element->m_translateX = frame->m_number * 1.5;
            element->m_translateY = l * 20.0;
            element->AddRef(CElementRef::Graphic, symbols[static_cast<size_t>(frame->m_number % kSymbols)]);
            frame->GetElements().Append(element);
        }
    }
}

// A document holding a large movie of the given number of layers, saved in
// the run's own folder.
struct LargeDocument
{
    explicit LargeDocument(int layers)
    {
        SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
        folder = BenchmarkFolder();
        document.OnNewDocument();
        FillLargeMovie(*document.GetMovie(), layers);
        path = folder + "/movie" + std::to_string(layers) + ".kvp";
        document.OnSaveDocument(path.c_str());
        bytes = std::filesystem::file_size(path);
    }

    std::string folder;
    std::string path;
    uint64_t bytes = 0;
    CUntitledDoc document;
};

// The benchmark's argument is the number of elements in thousands. The
// documents stay to the end of the process: destroyed by exit handlers, they
// would outlive the workspace their movies are registered in.
LargeDocument& Large(const benchmark::State& state)
{
    static auto* documents = new std::map<int64_t, std::unique_ptr<LargeDocument>>;
    auto& document = (*documents)[state.range(0)];
    if (!document)
        document = std::make_unique<LargeDocument>(static_cast<int>(state.range(0)));
    return *document;
}

void SetBytes(benchmark::State& state, uint64_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_SaveProject(benchmark::State& state)
{
    LargeDocument& large = Large(state);
    for (auto _ : state)
        if (!large.document.OnSaveDocument(large.path.c_str()))
            state.SkipWithError("save failed");
    SetBytes(state, large.bytes);
}

void BM_OpenProject(benchmark::State& state)
{
    LargeDocument& large = Large(state);
    for (auto _ : state) {
        CUntitledDoc document;
        if (!document.OnOpenDocument(large.path.c_str()))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(document.GetMovie());
    }
    SetBytes(state, large.bytes);
}

// The same bytes read and written to a file beside, flushed to the disk as
// a save flushes them.
void BM_RawFileCopy(benchmark::State& state)
{
    LargeDocument& large = Large(state);
    const std::string target = large.folder + "/copy.kvp";
    std::vector<char> buffer(large.bytes);
    for (auto _ : state) {
        const int in = ::open(large.path.c_str(), O_RDONLY);
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool copied = ::read(in, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size())
            && ::write(out, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size())
            && ::fsync(out) == 0;
        ::close(in);
        ::close(out);
        if (!copied)
            state.SkipWithError("copy failed");
    }
    SetBytes(state, large.bytes);
}

void BM_UndoSnapshotWrite(benchmark::State& state)
{
    LargeDocument& large = Large(state);
    CMovieModel* movie = large.document.GetMovie();
    CHistoryFile snapshot(kCaption, movie);
    for (auto _ : state)
        if (!snapshot.Save(movie))
            state.SkipWithError("snapshot failed");
    SetBytes(state, large.bytes);
}

// The floor under a snapshot: the movie encoded as a snapshot encodes it,
// in the same buffer size, into a file that takes the bytes without keeping
// them, so that no page of a file is written.
void BM_SnapshotEncodeOnly(benchmark::State& state)
{
    LargeDocument& large = Large(state);
    CMovieModel* movie = large.document.GetMovie();
    for (auto _ : state) {
        CFile sink("/dev/null", CFile::modeWrite);
        CArchive ar(&sink, CArchive::store, CHistoryFile::BufferBytes);
        movie->Serialize(ar, CHistoryFile::DataVersion);
        ar.Close();
    }
    SetBytes(state, large.bytes);
}

// One undo: the snapshot read into a new movie that replaces the document's.
// The first step of a session faults in the pages of a second movie, which
// on a virtual machine can cost seconds at 100,000 elements; one untimed
// step first, so that what is measured is every later step, as the plain
// read's buffer is touched before its loop too.
void BM_UndoReadAndSwap(benchmark::State& state)
{
    LargeDocument& large = Large(state);
    CUntitledDoc& document = large.document;
    document.ResetHistory();
    document.AddHistory(kCaption);
    if (!document.Undo(1) || !document.Redo(1))
        state.SkipWithError("undo failed");
    for (auto _ : state) {
        if (!document.Undo(1))
            state.SkipWithError("undo failed");
        state.PauseTiming();
        document.Redo(1);
        state.ResumeTiming();
    }
    SetBytes(state, large.bytes);
}

// The floor under an undo step: the objects of the large movie's layers
// (a frame, its element and the element's reference, per element) freed and
// made again, with no file and no decoding, as a step frees one movie and
// makes the next.
void BM_UndoObjectsOnly(benchmark::State& state)
{
    const int layers = static_cast<int>(state.range(0));
    std::vector<CModelList<CFrameModel>> frames(static_cast<size_t>(layers));
    auto make = [&frames] {
        for (CModelList<CFrameModel>& layer : frames) {
            for (int f = 1; f <= kFrames; ++f) {
                CElementInst* element = layer.Append(new CFrameModel)->GetElements().Append(new CElementInst);
                element->AddRef(CElementRef::Graphic, f % kSymbols + 1);
            }
        }
    };
    make();
    for (auto _ : state) {
        for (CModelList<CFrameModel>& layer : frames)
            layer.DeleteAll();
        make();
    }
}

// What a snapshot is measured against: the same bytes written to a new file
// in one call, not flushed to the disk (a snapshot is not flushed either).
void BM_PlainWrite(benchmark::State& state)
{
    LargeDocument& large = Large(state);
    const std::string target = large.folder + "/plain.kvp";
    std::vector<char> buffer(large.bytes);
    for (auto _ : state) {
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::write(out, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()))
            state.SkipWithError("write failed");
        ::close(out);
        ::unlink(target.c_str());
    }
    SetBytes(state, large.bytes);
}

// What an undo is measured against: the project file read in one call.
void BM_PlainRead(benchmark::State& state)
{
    LargeDocument& large = Large(state);
    std::vector<char> buffer(large.bytes);
    for (auto _ : state) {
        const int in = ::open(large.path.c_str(), O_RDONLY);
        if (in < 0 || ::read(in, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()))
            state.SkipWithError("read failed");
        ::close(in);
    }
    SetBytes(state, large.bytes);
}

// 10,000 and 100,000 elements.
#define DOCUMENT_BENCHMARK(name) BENCHMARK(name)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()
DOCUMENT_BENCHMARK(BM_SaveProject);
DOCUMENT_BENCHMARK(BM_OpenProject);
DOCUMENT_BENCHMARK(BM_RawFileCopy);
DOCUMENT_BENCHMARK(BM_PlainWrite);
DOCUMENT_BENCHMARK(BM_UndoSnapshotWrite);
DOCUMENT_BENCHMARK(BM_SnapshotEncodeOnly);
DOCUMENT_BENCHMARK(BM_PlainRead);
DOCUMENT_BENCHMARK(BM_UndoReadAndSwap);
DOCUMENT_BENCHMARK(BM_UndoObjectsOnly);

} // namespace

BENCHMARK_MAIN();
