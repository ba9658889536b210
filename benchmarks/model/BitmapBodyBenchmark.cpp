// Save and load of a movie body that holds 200 pictures of about 1 MB each:
// an unchanged picture is written back as its bytes, never re-encoded, so
// the save runs at memory-copy speed.

#include "model/movie/MovieModel.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QRandomGenerator>

#include <memory>

namespace {

constexpr int kBitmaps = 200;

// A picture of noise, which PNG cannot shrink: 600 x 600 pixels, about
// 1 MB encoded.
QImage NoisePicture()
{
    QImage image(600, 600, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    return image;
}

// Saves into the given block (grown as needed) and hands it back.
std::vector<uint8_t> Save(CMovieModel& movie, std::vector<uint8_t> block = {})
{
    CMemFile file{std::move(block)};
    CArchive ar(&file, CArchive::store);
    movie.Serialize(ar, 3);
    ar.Close();
    return file.Detach();
}

void Load(CMovieModel& movie, const std::vector<uint8_t>& body)
{
    CMemFile file{std::vector<uint8_t>(body)};
    CArchive ar(&file, CArchive::load);
    movie.Serialize(ar, 3);
}

// The body as a project file holds it: every picture its own bytes.
const std::vector<uint8_t>& BitmapBody()
{
    static const std::vector<uint8_t> body = [] {
        CMovieModel movie;
        std::unique_ptr<CBitmapItem> picture(CreateBitmapItemFromImage(NoisePicture(), ImageFormat::MemoryBMP,
                                                                       ImageFormat::PNG));
        for (int i = 0; i < kBitmaps; ++i)
            movie.AddBitmap(picture->Clone());
        return Save(movie);
    }();
    return body;
}

int64_t PictureBytes(const CMovieModel& movie)
{
    int64_t bytes = 0;
    for (const CBitmapItem* b = movie.GetBitmaps().GetHead(); b; b = b->GetNext())
        bytes += b->GetDataSize();
    return bytes;
}

void BM_SaveBitmapBody(benchmark::State& state)
{
    CMovieModel movie;
    Load(movie, BitmapBody());
    const int64_t pictures = PictureBytes(movie);
    // Argument 1: one block for every save, so that the figure is the
    // body's; 0: a fresh block each time, grown by the memory file as a
    // save to memory does.
    const bool reuse = state.range(0) == 1;
    std::vector<uint8_t> body = Save(movie);
    for (auto _ : state) {
        body = Save(movie, reuse ? std::move(body) : std::vector<uint8_t>());
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(state.iterations() * pictures);
    state.counters["picture_MB"] = double(pictures) / 1e6;
}

void BM_LoadBitmapBody(benchmark::State& state)
{
    const std::vector<uint8_t>& body = BitmapBody();
    for (auto _ : state) {
        CMovieModel movie;
        Load(movie, body);
        benchmark::DoNotOptimize(&movie);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(body.size()));
}

BENCHMARK(BM_SaveBitmapBody)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadBitmapBody)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
