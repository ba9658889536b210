// Action bytes of small programs, read against the AVM1 record layouts:
// constant pools, push forms, both function forms, branches, the global
// functions with actions of their own, and the handler record forms.

#include "QuintrelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct BytesCase
{
    const char* name;
    const char* script;
    int swfVersion;
    ScriptCodeKind kind;
    const char* hex;
};

// Shown by the test runner in place of the raw bytes of the case.
void PrintTo(const BytesCase& c, std::ostream* os)
{
    *os << c.name;
}

const BytesCase kCases[] = {
    // ConstantPool "hi"; Push constant 0; Trace; End.
    {"TraceUsesThePool", "trace(\"hi\");", 7, FrameScript, "88 05 00 01 00 68 69 00 96 02 00 08 00 26 00"},
    // Array elements pushed last first: int -7, true, undefined, null, doubles with the high word first.
    {"PushForms", "x = [1.5, -0, 2147483648, null, undefined, true, -7];", 7, FrameScript,
     "88 04 00 01 00 78 00 96 2B 00 08 00 07 F9 FF FF FF 05 01 03 02 06 00 00 E0 41 00 00 00 00 06 00 00 00 80 00 00 00 00 "
     "06 00 00 F8 3F 00 00 00 00 07 07 00 00 00 42 1D 00"},
    // DefineFunction2: one parameter in register 1, two registers, this, arguments and super suppressed.
    {"DefineFunction2WithRegisters", "function f(a) { return a; }", 7, FrameScript,
     "8E 0C 00 66 00 01 00 02 2A 00 01 61 00 06 00 96 02 00 04 01 3E 00"},
    // SWF 6: DefineFunction with the parameter by name.
    {"DefineFunctionForSwf6", "function f(a) { return a; }", 6, FrameScript,
     "88 04 00 01 00 61 00 9B 08 00 66 00 01 00 61 00 07 00 96 02 00 08 00 1C 3E 00"},
    // Using this and arguments keeps them; a local takes register 1.
    {"ThisAndArgumentsAreKept", "function g() { var t = this; return arguments; }", 7, FrameScript,
     "88 11 00 02 00 74 68 69 73 00 61 72 67 75 6D 65 6E 74 73 00 8E 09 00 67 00 00 00 02 20 00 12 00 96 02 00 08 00 1C 87 01 00 "
     "01 17 96 02 00 08 01 1C 3E 00"},
    // A closure needs the outer parameter as a variable: register 0, no flags.
    {"ClosureKeepsLocalsAsVariables", "function h(a) { return function () { return a; }; }", 7, FrameScript,
     "88 04 00 01 00 61 00 8E 0C 00 68 00 01 00 01 00 00 00 61 00 13 00 8E 08 00 00 00 00 01 2A 00 07 00 96 02 00 08 00 1C 3E 3E 00"},
    // GotoFrame 4 + Play; GoToLabel; GotoFrame2 with the play flag.
    {"TimelineJumps", "gotoAndPlay(5); gotoAndStop(\"lbl\"); gotoAndPlay(n + 1);", 7, FrameScript,
     "88 04 00 01 00 6E 00 81 02 00 04 00 06 8C 04 00 6C 62 6C 00 96 02 00 08 00 1C 96 05 00 07 01 00 00 00 47 9F 01 00 01 00"},
    // GetURL for literals; GetURL2 with POST (2), load target (0x40), level names, variables with GET (0xC1).
    {"UrlsAndLoading",
     "getURL(\"u\", \"_self\"); getURL(u, \"w\", \"POST\"); loadMovie(\"m.swf\", \"_root.c\"); loadMovieNum(\"m.swf\", 2); "
     "unloadMovieNum(3); loadVariables(\"v.txt\", this, \"GET\");",
     7, FrameScript,
     "88 30 00 09 00 75 00 77 00 6D 2E 73 77 66 00 5F 72 6F 6F 74 2E 63 00 5F 6C 65 76 65 6C 32 00 00 5F 6C 65 76 65 6C 33 00 76 2E "
     "74 78 74 00 74 68 69 73 00 83 08 00 75 00 5F 73 65 6C 66 00 96 02 00 08 00 1C 96 02 00 08 01 9A 01 00 02 96 04 00 08 02 08 03 "
     "9A 01 00 40 96 04 00 08 02 08 04 9A 01 00 00 96 04 00 08 05 08 06 9A 01 00 00 96 04 00 08 07 08 08 1C 9A 01 00 C1 00"},
    // a && b keeps a when false (PushDuplicate, Not, If); if/else with forward jumps.
    {"LogicalAndBranches", "if (a && b) c(); else d();", 7, FrameScript,
     "88 0A 00 04 00 61 00 62 00 63 00 64 00 96 02 00 08 00 1C 4C 12 9D 02 00 07 00 17 96 02 00 08 01 1C 12 9D 02 00 11 00 96 07 00 "
     "07 00 00 00 00 08 02 3D 17 99 02 00 0C 00 96 07 00 07 00 00 00 00 08 03 3D 17 00"},
    // Enumerate2; the loop stops at null; break drops the names left on the stack.
    {"ForInWithBreak", "for (var k in o) { if (k) break; }", 7, FrameScript,
     "88 06 00 02 00 6F 00 6B 00 96 02 00 08 00 1C 55 87 01 00 00 96 01 00 02 49 9D 02 00 29 00 96 04 00 08 01 04 00 3C 96 02 00 08 "
     "01 1C 12 9D 02 00 05 00 99 02 00 05 00 99 02 00 D4 FF 96 01 00 02 49 12 9D 02 00 F5 FF 00"},
    // x = y++: the old value as a number goes through register 1.
    {"PostIncrementValue", "x = y++;", 7, FrameScript,
     "88 06 00 02 00 78 00 79 00 96 06 00 08 00 08 01 08 01 1C 4A 87 01 00 01 50 1D 96 02 00 04 01 1D 00"},
    // f().p += 1 calls f once: the object is duplicated, and the name swapped under the new value.
    {"CompoundMemberEvaluatesObjectOnce", "f().p += 1;", 7, FrameScript,
     "88 06 00 02 00 66 00 70 00 96 07 00 07 00 00 00 00 08 00 3D 4C 96 02 00 08 01 4E 96 05 00 07 01 00 00 00 47 96 02 00 08 01 4D 4F 00"},
    // Try with catch and finally, the caught value by name; Throw.
    {"TryCatchFinally", "try { f(); } catch (e) { g(e); } finally { h(); } throw 1;", 7, FrameScript,
     "88 0A 00 04 00 66 00 65 00 67 00 68 00 8F 09 00 03 0C 00 12 00 0C 00 65 00 96 07 00 07 00 00 00 00 08 00 3D 17 96 02 00 08 01 "
     "1C 96 07 00 07 01 00 00 00 08 02 3D 17 96 07 00 07 00 00 00 00 08 03 3D 17 96 05 00 07 01 00 00 00 2A 00"},
    // SetTarget around the block; WaitForFrame frame index 2 skipping one action.
    {"TellTargetAndIfFrameLoaded", "tellTarget(\"/m\") { stop(); } ifFrameLoaded(3) { play(); }", 7, FrameScript,
     "8B 03 00 2F 6D 00 07 8B 01 00 00 8A 03 00 02 00 01 06 00"},
    // Depth offset 16384 for duplicates; property indexes 6 (_alpha) and 7 (_visible).
    {"ClipFunctions", "duplicateMovieClip(a, \"b\", 1); removeMovieClip(b); x = getProperty(a, _alpha); setProperty(a, _visible, false);",
     7, FrameScript,
     "88 08 00 03 00 61 00 62 00 78 00 96 02 00 08 00 1C 96 0C 00 08 01 07 01 00 00 00 07 00 40 00 00 47 24 96 02 00 08 01 1C 25 96 "
     "04 00 08 02 08 00 1C 96 05 00 07 06 00 00 00 22 1D 96 02 00 08 00 1C 96 07 00 07 07 00 00 00 05 00 23 00"},
    // Constrained drag: left, top, right, bottom, constrain flag, lock, target.
    {"StartDrag", "startDrag(\"m\", true, 1, 2, 3, 4); stopDrag();", 7, FrameScript,
     "88 04 00 01 00 6D 00 96 1D 00 07 01 00 00 00 07 02 00 00 00 07 03 00 00 00 07 04 00 00 00 07 01 00 00 00 05 01 08 00 27 28 00"},
    // Clip records: load (1) with an empty body; keyPress (0x20000) with key code 1 (<Left>).
    {"ClipEventRecords", "onClipEvent(load){}\non(keyPress \"<Left>\"){}", 7, MovieClipHandler,
     "01 00 00 00 01 00 00 00 00 00 00 02 00 02 00 00 00 01 00"},
    // Button records: press|dragOver (0x24) with the offset to the next; Enter (13 << 9) last with 0.
    {"ButtonConditionRecords", "on(press, dragOver){}\non(keyPress \"<Enter>\"){}", 7, ButtonHandler, "05 00 24 00 00 00 00 00 1A 00"},
    // Only comments: no code at all.
    {"EmptyScript", "// nothing\n/* at all */", 7, FrameScript, ""},
};

class QuintrelBytesTest : public ::testing::TestWithParam<BytesCase>
{
};

TEST_P(QuintrelBytesTest, MatchesTheRecordLayout)
{
    const BytesCase& c = GetParam();
    CompileOptions options;
    options.swfVersion = c.swfVersion;
    options.kind = c.kind;
    CompileOutput out = CompileScript(c.script, options);
    EXPECT_EQ(out.result, 0) << out.MessageText();
    EXPECT_EQ(out.Hex(), c.hex);
}

INSTANTIATE_TEST_SUITE_P(Programs, QuintrelBytesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

TEST(QuintrelBytes, TraceModes)
{
    CompileOptions options;
    options.testMovie = true;
    // Push "FSCommand:trace", the value; GetURL2 without flags.
    EXPECT_EQ(CompileScript("trace(x);", options).Hex(),
              "88 14 00 02 00 46 53 43 6F 6D 6D 61 6E 64 3A 74 72 61 63 65 00 78 00 96 04 00 08 00 08 01 1C 9A 01 00 00 00");
    options.testMovie = false;
    options.omitTrace = true;
    CompileOutput omitted = CompileScript("trace(x); y = 1;", options);
    EXPECT_EQ(omitted.Hex(), "88 04 00 01 00 79 00 96 07 00 08 00 07 01 00 00 00 1D 00");
}

TEST(QuintrelBytes, ScenesAndLabelsResolveThroughTheMovie)
{
    TestMovie movie;
    movie.scenes = {{"Intro", 10, {}}, {"Main", 5, {{"go", 3}}}};
    CompileOptions options;
    options.movie = &movie;
    options.sceneNumber = 1;
    // Main starts at movie frame 11: frame 2 of it is index 11, its label go index 12, then the next scene (index 10).
    EXPECT_EQ(CompileScript("gotoAndStop(\"main\", 2); gotoAndPlay(\"Main\", \"go\"); nextScene();", options).Hex(),
              "81 02 00 0B 00 81 02 00 0C 00 06 81 02 00 0A 00 06 00");
    // A computed frame of a named scene is biased by the scene's start.
    EXPECT_EQ(CompileScript("gotoAndPlay(\"Main\", f);", options).Hex(),
              "88 04 00 01 00 66 00 96 02 00 08 00 1C 9F 03 00 03 0A 00 00");
    options.sceneNumber = 2;
    EXPECT_EQ(CompileScript("prevScene();", options).Hex(), "81 02 00 00 00 06 00");
}

// More than 256 distinct strings: the later ones take two-byte pool indexes.
TEST(QuintrelBytes, LargeConstantPoolUsesWideIndexes)
{
    std::string script;
    for (int i = 0; i < 300; ++i)
        script += "v" + std::to_string(i) + " = 1;\n";
    CompileOutput out = CompileScript(script);
    ASSERT_EQ(out.result, 0) << out.MessageText();
    // The pool counts 300 entries; v299 is pushed as type 9 with index 299 (0x012B).
    EXPECT_EQ(out.bytes[0], 0x88);
    EXPECT_EQ(out.bytes[3] | out.bytes[4] << 8, 300);
    EXPECT_NE(out.Hex().find("09 2B 01 07 01 00 00 00 1D"), std::string::npos);
}

} // namespace
