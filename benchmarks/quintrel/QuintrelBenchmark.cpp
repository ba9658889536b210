// Compiling 10,000 lines of generated frame code: declarations, functions,
// loops, conditions, switches, object and array literals, method calls and
// timeline functions, for SWF 6 (DefineFunction) and SWF 7 (registers).

#include "quintrel/Quintrel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Keep this a multiple of ten: the generator writes whole blocks of ten, and the lines counter
// reports this number as it stands.
constexpr int kLines = 10000;

// Ten lines per block.
std::string GenerateFrameCode()
{
    std::string code;
    // The block's number goes into the names it declares, so the 1,000 blocks give the compiler
    // 1,000 sets of variables and functions. Block 3 begins with "var a3 = 3 * 2 + 1;" and its
    // function f3 is called from its own loop over j3.
    for (int i = 0; i < kLines / 10; ++i) {
        std::string n = std::to_string(i);
        code += "var a" + n + " = " + n + " * 2 + 1;\n";
        code += "function f" + n + "(x, y) { var s = x + y; if (s > " + n + ") { return s - " + n + "; } return s * 2; }\n";
        code += "for (var j" + n + " = 0; j" + n + " < 3; j" + n + "++) { total += f" + n + "(j" + n + ", a" + n + "); }\n";
        code += "if (total % 2 == 0 && !done) { trace(\"even \" + total); } else { trace('odd'); }\n";
        code += "var o" + n + " = {name: \"item" + n + "\", value: a" + n + ", list: [1, 2.5, 'three']};\n";
        code += "switch (o" + n + ".value % 3) { case 0: count++; break; case 1: count += 2; break; default: count--; }\n";
        code += "while (count > 100) { count -= 50; }\n";
        // Label names repeat every ten blocks, while the clip names do not: block 23 goes to
        // label3 but moves clip23.
        code += "gotoAndStop(\"label" + std::to_string(i % 10) + "\"); _root.clip" + n + "._x = Math.sin(a" + n + ") * 100;\n";
        code += "str = str.substr(0, 10) + String(o" + n + ".name).toUpperCase();\n";
        code += "// line " + n + " ends the block\n";
    }
    return code;
}

void CompileFrameCode(benchmark::State& state)
{
    const std::string code = GenerateFrameCode();
    const int swfVersion = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The compiler, the byte code buffer and the message list are made anew in each pass, so
        // no pass appends to the output of the one before. Their set-up is part of the time.
        CScriptCompiler compiler(swfVersion, 2, false, false, "");
        CByteCodeBuffer bytes;
        CCompilerMessageList messages;
        int result = compiler.Compile(FrameScript, code.c_str(), bytes, messages, 1, nullptr);
        if (result != 0)
            state.SkipWithError("the generated code does not compile");
        benchmark::DoNotOptimize(bytes.GetBytes());
    }
    state.counters["lines"] = kLines;
}

BENCHMARK(CompileFrameCode)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
