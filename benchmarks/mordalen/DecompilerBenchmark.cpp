// Decompiling action bytes: a compiled program of loops, switches,
// functions and expressions repeated up to 1 MB of actions. Reports the
// action bytes decompiled per second at 256 KB, 512 KB and 1 MB, and the
// fitted complexity, which should be linear.

#include "mordalen/decompiler/Decompiler.h"
#include "quintrel/Quintrel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

std::vector<uint8_t> CompiledProgram()
{
    CScriptCompiler compiler(7, 2, false, false, "");
    compiler.Initialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    CByteCodeBuffer code;
    CCompilerMessageList messages;
    if (compiler.Compile(FrameScript, kProgram, code, messages, 1, nullptr) != 0) {
        std::fprintf(stderr, "the benchmark program does not compile\n");
        std::abort();
    }
    return std::vector<uint8_t>(code.GetBytes(), code.GetBytes() + code.GetSize());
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

BENCHMARK(BM_DecompileActions)->Arg(256 << 10)->Arg(512 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
