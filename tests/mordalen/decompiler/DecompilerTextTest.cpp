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
        "var i = 0; while (i < 10) { i++; if (i == 5) continue; if (i == 8) break; trace(i); }",
        "for (var i = 0; i < 3; i++) { if (i == 1) continue; trace(i); }",
        "for (var i = 0; i < 3; i++) { for (var j = 0; j < 2; j++) { trace(i * j); } }",
        "for (var k in o) { if (k == 'a') break; trace(k); }",
        "function h(o) { for (var k in o) { if (k == 'a') return k; } return null; }",
        "for (var i = 0; i < 3; i++) { with (o) { if (i == 1) break; trace(x); } }",
        "for (var i = 0; i < 3; i++) { try { if (i == 1) continue; trace(i); } finally { trace('f'); } }",
        "function mk(n) { return function () { return n++; }; } var c = mk(1); trace(c()); trace(c());",
        "function m() { trace(this); trace(arguments.length); trace(_root); trace(_global); } m();",
        "var x = 5; x -= 2; x <<= 1; trace(x >>> 1); trace(~x); trace(!x); trace(x % 3 != 0); trace(-(x + 1));",
        "trace(1.5); trace(-0.25); trace(1e30); trace(\"\\t\\u0001\");",
        "do { if (a) continue; trace(a); } while (b);",
        "while (true) { if (a) break; }",
        "trace(a ? b ? 1 : 2 : 3); trace((a, b));",
        "ifFrameLoaded (5) { play(); } nextFrame(); prevFrame(); stopAllSounds(); toggleHighQuality(); stopDrag(); removeMovieClip(c); unloadMovieNum(1); unloadMovie(c);",
        "trace(random(3)); trace(int(2.5)); trace(substring('abc', 1, 2)); trace(chr(65)); trace(ord('A')); trace(length('ab')); trace(targetPath(c)); trace(eval('a')); set('b', 3); trace(getTimer());",
    };
    for (const char* p : programs)
        std::printf("---- %s\n%s", p, Decompiled(p).c_str());
}

} // namespace
