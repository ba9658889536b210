// Compiling 100 classes of 100 lines each in ten packages: every class
// loaded through the class path, checked against the standard classes and
// its superclass, and turned into its class code.

#include "quintrel/Quintrel.h"

#include "benchmarks/support/PrivateFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kPackages = 10;
constexpr int kClassesPerPackage = 10;
constexpr int kLinesPerClass = 100;

// The generated class files, in the run's own folder (removed at its end).
std::string g_folder;

// The full name with its package: index 23 gives com.bench.p2.C23.
std::string ClassName(int index)
{
    return "com.bench.p" + std::to_string(index / kClassesPerPackage) + ".C" + std::to_string(index);
}

// A class of exactly kLinesPerClass lines that extends the class before it
// in its package and uses a class of the next package through an import.
std::string GenerateClass(int index)
{
    int package = index / kClassesPerPackage;
    std::string name = "C" + std::to_string(index);
    // The first class of the next package, wrapping at the end: index 23 lies in package 2 and
    // uses C30, while index 95 lies in package 9 and uses C0.
    int other = ((package + 1) % kPackages) * kClassesPerPackage;
    std::string text = "import com.bench.p" + std::to_string((package + 1) % kPackages) + ".*;\n";
    text += "class " + ClassName(index);
    // The first class of a package has no superclass, so each package is one chain of ten: C20
    // stands alone, C21 extends C20, and so on to C29. The constructor's super call below needs
    // the same condition.
    if (index % kClassesPerPackage != 0)
        text += " extends C" + std::to_string(index - 1);
    text += " {\n";
    text += "  static var count" + std::to_string(index) + ":Number = 0;\n";
    text += "  private var items" + std::to_string(index) + ":Array;\n";
    text += "  var total" + std::to_string(index) + ":Number = 1;\n";
    text += "  function " + name + "(n:Number) {\n";
    if (index % kClassesPerPackage != 0)
        text += "    super(n);\n";
    text += "    items" + std::to_string(index) + " = new Array();\n    count" + std::to_string(index) + "++;\n  }\n";
    text += "  function get size():Number { return items" + std::to_string(index) + ".length; }\n";
    // The class number is part of the method names, so a subclass adds nine methods instead of
    // overriding those it inherits: C23 has m23_0 to m23_8.
    for (int m = 0; m < 9; ++m) {
        std::string i = std::to_string(index);
        text += "  function m" + i + "_" + std::to_string(m) + "(x:Number):Number {\n";
        text += "    var s:Number = 0;\n";
        text += "    for (var k:Number = 0; k < x; k++) {\n";
        text += "      if (k % 2 == 0) { s += k * total" + i + "; } else { s -= items" + i + ".length; }\n";
        text += "    }\n";
        text += "    var t:String = \"m\" + s + Math.floor(x / 2);\n";
        // The short name is found only through the import on the first line, which is what makes
        // the class depend on another package.
        text += "    var o:C" + std::to_string(other) + " = null;\n";
        text += "    items" + i + ".push(t, s, o);\n";
        text += "    return s + count" + i + ";\n";
        text += "  }\n";
    }
    text += "}\n";
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    for (; lines < kLinesPerClass; ++lines)
        text += "// filler\n";
    return text;
}

void WriteClasses()
{
    g_folder = BenchmarkPath("classes");
    for (int i = 0; i < kPackages * kClassesPerPackage; ++i) {
        // The path must mirror ClassName with slashes for dots, because ResolveClassFile derives
        // it that way: com.bench.p2.C23 is looked up as com/bench/p2/C23.as.
        std::string path = g_folder + "/com/bench/p" + std::to_string(i / kClassesPerPackage) + "/C" +
                           std::to_string(i) + ".as";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a compiler can open it.
        std::ofstream(path) << GenerateClass(i);
    }
}

// The compiler's callback for finding a class: it turns the dotted name into a relative path and
// writes the first existing candidate to outPath. It returns false, with outPath untouched, when
// neither folder has the file.
bool ResolveClassFile(void*, const char* className, char* outPath, const char*, int outSize)
{
    std::string relative = className;
    for (char& c : relative) {
        if (c == '.')
            c = '/';
    }
    // The order matters: the standard classes are searched first, so a generated class with the
    // same full name as one of them would not be found.
    for (const std::string& folder : {std::string(KESTRAVA_SOURCE_DIR "/program/Classes/FP7"), g_folder}) {
        std::string candidate = folder + "/" + relative + ".as";
        if (std::filesystem::exists(candidate)) {
            snprintf(outPath, static_cast<size_t>(outSize), "%s", candidate.c_str());
            return true;
        }
    }
    return false;
}

void CompileClasses(benchmark::State& state)
{
    // The library calls this function more than once, for each argument and while it settles the
    // number of iterations. The folder's name doubles as the mark that the files are written, so
    // later calls reuse them.
    if (g_folder.empty())
        WriteClasses();
    const int swfVersion = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new compiler for each pass, so that the classes are loaded again instead of being
        // found in the last pass's compiler.
        CScriptCompiler compiler(swfVersion, 2, false, false, "");
        compiler.Initialize(nullptr, nullptr, nullptr, ResolveClassFile, nullptr, nullptr);
        for (int i = 0; i < kPackages * kClassesPerPackage; ++i)
            compiler.LoadClass(ClassName(i).c_str());
        size_t bytes = 0;
        // NextCompiledClass moves position on itself, so the loop has no step of its own and ends
        // when position becomes null.
        for (void* position = compiler.FirstCompiledClass(); position;) {
            CCompiledClassInfo info;
            compiler.NextCompiledClass(info, position);
            if (info.GetResult() != 0)
                state.SkipWithError(("the class " + info.GetClassName().Str() + " does not compile").c_str());
            bytes += info.GetByteCode().GetSize();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["lines"] = kPackages * kClassesPerPackage * kLinesPerClass;
}

BENCHMARK(CompileClasses)->Arg(6)->Arg(7)->Unit(benchmark::kMillisecond);

} // namespace
