#include "mordalen/decompiler/Decompiler.h"
#include "quintrel/QuintrelTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::string Decompiled(const std::string& source, int version = 7)
{
    CompileOptions options;
    options.swfVersion = version;
    CompileOutput out = CompileScript(source, options);
    EXPECT_EQ(out.result, 0) << out.MessageText();
    return DecompileActions(out.bytes.data(), out.bytes.size(), version).Str();
}

TEST(Explore, Print)
{
    const char* programs[] = {
        "var s = ''; for (var i = 0; i < 4; i++) { switch (i) { case 1: continue; case 2: s += 'two'; break; default: s += i; } s += ','; } trace(s);",
        "function g(v) { switch (v) { case 'a': return 1; case 'b': return 2; } return 0; }",
        "switch (2) { default: trace('def'); case 1: trace('one'); }",
    };
    for (const char* p : programs)
        std::printf("---- %s\n%s", p, Decompiled(p).c_str());
    CompileOptions options;
    options.kind = MovieClipHandler;
    CompileOutput out = CompileScript("onClipEvent (load) { _root.n = 0; trace('load ' + this._name); }\n"
    "onClipEvent (enterFrame) { _root.n++; trace('enter ' + _root.n); }\n"
    "on (press) { trace('press'); }\n"
    "on (keyPress \"<Space>\") { trace('space'); }\n", options);
    std::printf("%s", DecompileClipActions(out.bytes.data(), out.bytes.size(), 7).GetString());
    options.kind = ButtonHandler;
    out = CompileScript("on (release, rollOver) { trace('r'); }\non (keyPress \"a\") { trace('a'); }\n", options);
    std::printf("%s", DecompileButtonActions(out.bytes.data(), out.bytes.size(), 7).GetString());
}

} // namespace
