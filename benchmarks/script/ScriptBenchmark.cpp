// Auto format of a 10,000-line script (budget 100 ms) and Check Syntax of a
// 1,000-line frame script (budget 50 ms).

#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Profile.h"
#include "quintrel/Quintrel.h"
#include "script/ASFormatter.h"
#include "script/SyntaxCheck.h"
#include "swf/export/ASSourceLocation.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <string>

namespace {

// Lines of ordinary frame code: functions, loops, conditions, calls, objects
// and comments.
std::string FrameScript(int lines)
{
    const char* block[] = {
        "// move the ball",
        "var speed:Number = 4;",
        "function step(mc:MovieClip, dx:Number):Void {",
        "    mc._x += dx * speed; if (mc._x > 400) { mc._x = 0; } else { mc._y = mc._y + 1; }",
        "}",
        "for (var i = 0; i < 10; i++) { trace(\"frame \" + i); }",
        "var o = {name: \"ball\", size: 12};",
        "while (speed > 10) speed--;",
        "switch (speed) { case 1: trace('one'); break; default: trace(speed); }",
        "/* keep going */ step(this, 2);",
    };
    std::string script;
    for (int n = 0; n < lines; ++n)
        script += std::string(block[n % 10]) + "\r\n";
    return script;
}

void BM_AutoFormat10000Lines(benchmark::State& state)
{
    const CString script(FrameScript(10000));
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatActionScript(script));
}
BENCHMARK(BM_AutoFormat10000Lines)->Unit(benchmark::kMillisecond);

void BM_CheckSyntax1000Lines(benchmark::State& state)
{
    // A keyframe script, as the Actions pane checks it: its location is
    // made, its temporary file written and the script compiled.
    CMovieModel movie;
    CTimelineModel* scene = movie.NewScene("Scene 1");
    auto* layer = new CLayerModel;
    CFrameModel* frame = layer->AppendFrame(true);
    frame->m_actions = FrameScript(1000).c_str();
    scene->GetLayers().Append(layer);
    // The standard classes through the class path of a profile of its own.
    QTemporaryDir folder;
    SetProfileFile((folder.path() + QStringLiteral("/profile.ini")).toUtf8().constData());
    WriteProfileString("Option", "Class Path", KESTRAVA_SOURCE_DIR "/program/Classes/FP7");
    CSyntaxCheckRequest request;
    request.paneCheck = true;
    for (auto _ : state) {
        CASSourceLocation location;
        location.Set(&movie, scene, layer, frame, nullptr);
        CCompilerMessageList messages;
        if (CheckScriptSyntax(request, location, messages) < 0) {
            const CompilerMessageEntry* first = messages.Begin();
            state.SkipWithError(first ? first->messageText.GetString() : "the script did not compile");
            break;
        }
    }
    SetProfileFile(CString());
}
BENCHMARK(BM_CheckSyntax1000Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
