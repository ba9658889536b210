// Decompiling action bytes: a compiled program of loops, switches,
// functions and expressions repeated up to 4 MB of actions. Reports the
// action bytes decompiled per second at 256 KB to 4 MB, and the fitted
// complexity, which should be linear. Beside it, the same bytes as many
// small scripts, the shape that movies have.
//
// Then a movie of 2,000 frames, each with the program as its frame script:
// read without texts, read with every script turned into text (in parallel),
// beside a plain read of the same file.

#include "benchmarks/support/PlainRead.h"
#include "benchmarks/support/PrivateFolder.h"
#include "benchmarks/support/ShapeGrid.h"
#include "mordalen/Mordalen.h"
#include "mordalen/decompiler/Decompiler.h"
#include "quintrel/Quintrel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kProgram[] =
    "function area(w, h) { var a = w * h; if (a > 100 && w != h) { return a - (w + h) * 2; } return a; }\n"
    "var total = 0; var names = ['a', 'b', 'c'];\n"
    "for (var i = 0; i < 10; i++) { switch (i % 4) { case 0: total += area(i, 2); break; case 1: total -= i; break;\n"
    "  default: total = total * 2 + (i > 5 ? 1 : -1); } if (total > 1000) { break; } }\n"
    "var o = {x: 1, y: names[1] + 'z'}; for (var k in o) { trace(k + ':' + o[k]); }\n"
    "var s = ''; var n = 0; while (n < 5) { s += String.fromCharCode(65 + n); n++; } do { n--; } while (n > 0);\n"
    "try { if (s.length > 3) throw new Error('long'); } catch (e) { trace(e.message); } finally { trace(total); }\n"
    "with (o) { x = y.length; } gotoAndPlay(2); _root.clip._x = Math.max(o.x, 3) / 2;\n";

// A frame script compiled for the SWF and script versions; a benchmark
// whose script does not compile stops.
std::vector<uint8_t> CompileFrameScript(const char* text, int swfVersion, int scriptVersion)
{
    CScriptCompiler compiler(swfVersion, scriptVersion, false, false, "");
    compiler.Initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    CByteCodeBuffer code;
    CCompilerMessageList messages;
    if (compiler.Compile(FrameScript, text, code, messages, 1, nullptr) != 0) {
        std::fprintf(stderr, "a benchmark script does not compile: %s\n", text);
        std::abort();
    }
    return std::vector<uint8_t>(code.GetBytes(), code.GetBytes() + code.GetSize());
}

std::vector<uint8_t> CompiledProgram()
{
    return CompileFrameScript(kProgram, 7, 2);
}

void SetActions(CActionBytes& bytes, int32_t& size, const std::vector<uint8_t>& program)
{
    bytes.reset(static_cast<unsigned char*>(std::malloc(program.size())));
    std::memcpy(bytes.get(), program.data(), program.size());
    size = static_cast<int32_t>(program.size());
}

// The program's actions repeated to the size, then one ActionEnd.
std::vector<uint8_t> Actions(size_t size)
{
    std::vector<uint8_t> program = CompiledProgram();
    program.pop_back();   // its ActionEnd
    std::vector<uint8_t> out;
    while (out.size() + program.size() < size)
        out.insert(out.end(), program.begin(), program.end());
    out.push_back(0);
    return out;
}

void BM_DecompileActions(benchmark::State& state)
{
    std::vector<uint8_t> actions = Actions(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        CString text = DecompileActions(actions.data(), actions.size(), 7);
        if (text.Find("could not be decompiled") >= 0)
            state.SkipWithError("the program did not structure");
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(actions.size()));
    state.SetComplexityN(static_cast<int64_t>(actions.size()));
}

// The shape movies have: many small scripts, each decompiled on its own.
// The program is decompiled as often as the size holds it, on one thread.
void BM_DecompileScripts(benchmark::State& state)
{
    const std::vector<uint8_t> program = CompiledProgram();
    const size_t scripts = std::max<size_t>(1, static_cast<size_t>(state.range(0)) / program.size());
    for (auto _ : state) {
        for (size_t k = 0; k < scripts; ++k) {
            CString text = DecompileActions(program.data(), program.size(), 7);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(scripts * program.size()));
}

constexpr int kScriptFrames = 2000;

// The movie of scripted frames, written once into the run's folder.
const std::string& ScriptedMoviePath()
{
    static const std::string path = [] {
        std::vector<uint8_t> program = CompiledProgram();
        CMovieDesc movie;
        movie.m_header = std::make_unique<CMovieHeaderDesc>();
        movie.m_header->m_compress = 0;
        auto scene = std::make_unique<CSpriteDesc>();
        auto layer = std::make_unique<CLayerDesc>();
        layer->m_frameCount = kScriptFrames;
        for (int i = 1; i <= kScriptFrames; ++i) {
            CFrameDesc& frame = layer->m_frames.emplace_back();
            frame.m_frameNumber = i;
            SetActions(frame.m_actionBytes, frame.m_actionSize, program);
        }
        scene->m_layers.push_back(std::move(layer));
        movie.m_scenes.push_back(std::move(scene));
        const std::string target = BenchmarkPath("scripts.swf");
        if (WriteMovieFile(&movie, target.c_str(), nullptr) != 1) {
            std::fprintf(stderr, "the scripted movie could not be written\n");
            std::abort();
        }
        return target;
    }();
    return path;
}

void SetFileBytes(benchmark::State& state)
{
    std::ifstream file(ScriptedMoviePath(), std::ios::binary | std::ios::ate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.tellg()));
}

void ReadScriptedMovie(benchmark::State& state, bool texts)
{
    const std::string& path = ScriptedMoviePath();
    for (auto _ : state) {
        CMovieDesc* movie = nullptr;
        if (ReadMovieFile(&movie, path.c_str(), nullptr) != 1)
            state.SkipWithError("the read failed");
        if (texts && movie)
            FillActionTexts(*movie);
        delete movie;
    }
    SetFileBytes(state);
}

void BM_ReadScriptedMovie(benchmark::State& state)
{
    ReadScriptedMovie(state, false);
}

void BM_ReadScriptedMovieWithTexts(benchmark::State& state)
{
    ReadScriptedMovie(state, true);
}

// The limit the reads are measured against: the file's bytes read whole.
void BM_PlainReadOfScriptedMovie(benchmark::State& state)
{
    const std::string& path = ScriptedMoviePath();
    for (auto _ : state) {
        const std::vector<char> bytes = ReadWholeFile(path);
        benchmark::DoNotOptimize(bytes.data());
    }
    SetFileBytes(state);
}

// The shape most real movies have: a file of a kilobyte or two with a few
// short scripts. Each movie of the corpus is read with its texts on its
// own, as the import reads one file, so fixed costs per movie show.
constexpr int kSmallMovies = 1009;

const char* const kSmallScripts[] = {
    "stop();",
    "var n = 0; onEnterFrame = function () { n++; if (n > 10) { delete onEnterFrame; gotoAndStop(2); } };",
    "_root.button.onRelease = function () { getURL('http://example.com/', '_blank'); };",
    "trace('frame ' + _currentframe); if (_root.loaded) { play(); } else { gotoAndPlay(1); }",
    "for (var i = 0; i < 5; i++) { var c = _root['clip' + i]; c._alpha = 20 * i; c._x += i * 4; }",
};

// The corpus, written once into the run's folder: every other movie
// compressed, each with two shapes, six to nine of the scripts in its
// frames and an initialised sprite.
const std::vector<std::string>& SmallMoviePaths()
{
    static const std::vector<std::string> paths = [] {
        std::vector<std::vector<uint8_t>> programs;
        for (const char* text : kSmallScripts)
            programs.push_back(CompileFrameScript(text, 6, 1));
        std::vector<std::string> out;
        for (int m = 0; m < kSmallMovies; ++m) {
            CMovieDesc movie;
            movie.m_header = std::make_unique<CMovieHeaderDesc>();
            movie.m_header->m_compress = m % 2;
            movie.m_header->m_swfVersion = 6;
            auto sprite = std::make_unique<CSpriteDesc>();
            SetActions(sprite->m_initActionBytes, sprite->m_initActionSize, programs[m % 5]);
            movie.m_header->m_dictionary.push_back(std::move(sprite));
            movie.m_header->m_dictionary.push_back(MakeRing(m, 16));
            movie.m_header->m_dictionary.push_back(MakeRing(m + 1, 24));
            auto scene = std::make_unique<CSpriteDesc>();
            auto layer = std::make_unique<CLayerDesc>();
            const int frames = 6 + m % 4;
            layer->m_frameCount = frames;
            for (int f = 1; f <= frames; ++f) {
                CFrameDesc& frame = layer->m_frames.emplace_back();
                frame.m_frameNumber = f;
                SetActions(frame.m_actionBytes, frame.m_actionSize, programs[(m + f) % 5]);
            }
            scene->m_layers.push_back(std::move(layer));
            movie.m_scenes.push_back(std::move(scene));
            const std::string target = BenchmarkPath("small-" + std::to_string(m) + ".swf");
            if (WriteMovieFile(&movie, target.c_str(), nullptr) != 1) {
                std::fprintf(stderr, "a small movie could not be written\n");
                std::abort();
            }
            out.push_back(target);
        }
        return out;
    }();
    return paths;
}

void SetCorpusBytes(benchmark::State& state)
{
    int64_t bytes = 0;
    for (const std::string& path : SmallMoviePaths())
        bytes += static_cast<int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.counters["KB/movie"] = static_cast<double>(bytes) / kSmallMovies / 1e3;
}

void BM_ReadSmallMoviesWithTexts(benchmark::State& state)
{
    const std::vector<std::string>& paths = SmallMoviePaths();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            CMovieDesc* movie = nullptr;
            if (ReadMovieFile(&movie, path.c_str(), nullptr) != 1) {
                state.SkipWithError("a small movie could not be read");
                return;
            }
            FillActionTexts(*movie);
            delete movie;
        }
    }
    SetCorpusBytes(state);
}

// The floor of the corpus: each file's bytes read whole.
void BM_PlainReadOfSmallMovies(benchmark::State& state)
{
    const std::vector<std::string>& paths = SmallMoviePaths();
    for (auto _ : state) {
        for (const std::string& path : paths) {
            const std::vector<char> bytes = ReadWholeFile(path);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    SetCorpusBytes(state);
}

BENCHMARK(BM_ReadScriptedMovie)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadScriptedMovieWithTexts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadOfScriptedMovie)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_ReadSmallMoviesWithTexts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReadOfSmallMovies)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_DecompileScripts)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecompileActions)->Arg(256 << 10)->Arg(512 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
