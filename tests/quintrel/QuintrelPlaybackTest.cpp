// Compiled frame code played in an independent player: each program's trace
// output must be what ActionScript's rules give, for SWF 6 and SWF 7.

#include "QuintrelTestSupport.h"
#include "QuintrelTestSwf.h"


#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One program, run once for each SWF version unless the row says otherwise. Trace lines are
// compared as a single string joined by '|', so a script that traced a '|' itself could not be
// told from one that traced two lines.
struct PlaybackCase
{
    // Goes into the GoogleTest name, so it has to be unique in the table and hold letters, digits
    // and underscores only.
    const char* name;
    // The program is placed on one frame and played for one, so what it traces has to happen in
    // that frame; an event of a later frame would not be seen.
    const char* script;
    // Expected trace lines joined by '|'; SWF 6 differs where swf6 is set,
    // and a null swf6 with swf7Only skips SWF 6 (no such feature there).
    const char* expected;
    // Null means the same output as expected. A program that should trace nothing in SWF 6 would
    // need an empty string here, as the test chooses by the pointer and not by its content.
    const char* swf6 = nullptr;
    // Set for programs with try, which the compiler refuses below SWF 7. Fields are filled in
    // order, so such a row has to write nullptr for swf6 before the true.
    bool swf7Only = false;
};

// Shown by the test runner in place of the raw bytes of the case.
void PrintTo(const PlaybackCase& c, std::ostream* os)
{
    *os << c.name;
}

// Loops shows how to read a row: the while loop adds 0, 1 and 2, the do loop adds d twice while i
// falls from 3 to 1, and the for loop adds f0 and f1, giving 012ddf0f1. In CompoundAssignment i
// goes 5, 7, 6, 18, 9 and then 9 % 5 = 4. Two rows differ by version: in Conversions 1 + undefined
// is NaN for SWF 7 but 1 for SWF 6, where undefined counts as 0; in CaseRules SWF 6 ignores case,
// so Abc and abc are one variable holding 2 and TRACE works.
const PlaybackCase kCases[] = {
    {"IfElse", "var a = 5; if (a > 3) trace('big'); else trace('small'); if (a < 3) { trace('x'); } else if (a == 5) trace('five');",
     "big|five"},
    {"Loops",
     "var s = ''; var i = 0; while (i < 3) { s += i; i++; } do { s += 'd'; i--; } while (i > 1);\n"
     "for (var j = 0; j < 2; j++) s += 'f' + j; trace(s);",
     "012ddf0f1"},
    {"BreakContinue", "var s = ''; for (var i = 0; i < 10; i++) { if (i == 2) continue; if (i == 5) break; s += i; } trace(s);\n"
                      "var n = 0; while (true) { if (++n > 3) break; } trace(n);",
     "0134|4"},
    {"SwitchFallThrough",
     "function f(x) { var r = ''; switch (x) { case 1: r += 'a'; case 2: r += 'b'; break; case '3': r += 's'; break; default: r += 'd'; } return r; }\n"
     "trace(f(1)); trace(f(2)); trace(f(3)); trace(f('3')); trace(f(9));\n"
     "switch (2) { default: trace('def'); case 1: trace('one'); }",
     "ab|b|d|s|d|def|one"},
    {"SwitchInLoop", "var s = ''; for (var i = 0; i < 4; i++) { switch (i) { case 1: continue; case 2: s += 'two'; break; default: s += i; } s += ','; } trace(s);",
     "0,two,3,"},
    {"Precedence",
     "trace(1 + 2 * 3); trace((1 + 2) * 3); trace(10 - 4 - 3); trace(2 * 3 % 4); trace(1 + 2 + '3'); trace('1' + 2 + 3);\n"
     "trace(1 < 2 == true); trace(!false && 0 || 'x'); trace(7 & 3 | 8 ^ 1); trace(-2 * -3); trace(1 << 3 >> 1);\n"
     "trace(-16 >>> 28); trace(~5); trace(true ? 1 : 0 ? 2 : 3); trace(typeof 1 + 'a'); trace(2 - -1); trace(-(3));",
     "7|9|3|2|33|123|true|x|11|6|4|15|-6|1|numbera|3|-3"},
    {"Conversions",
     "trace(1 + undefined); trace('a' + undefined); trace(null + 1); trace('5' * '2'); trace('5' - 2); trace('abc' * 1);\n"
     "trace(Number(undefined)); trace(true + 1); trace(Number('0x10')); trace(String(null));",
     "NaN|aundefined|NaN|10|3|NaN|NaN|2|16|null",
     "1|a|1|10|3|NaN|0|2|16|null"},
    {"Equality",
     "trace(undefined == null); trace(undefined === null); trace('1' == 1); trace('1' === 1); trace(1 === 1);\n"
     "trace(null == 0); trace(null === undefined); trace('a' != 'b'); trace(1 !== '1'); trace(true == 1);",
     "true|false|true|false|true|false|false|true|true|true"},
    {"Comparison", "trace('a' < 'b'); trace('b' > 'a'); trace('10' < '9'); trace(10 < 9); trace(2 >= 2); trace(3 <= 2); trace('a' add 'b'); trace('x' eq 'x');",
     "true|true|true|false|true|false|ab|true"},
    {"Closures",
     "function counter() { var n = 0; return function () { n++; return n; }; }\n"
     "var c1 = counter(); var c2 = counter(); c1(); c1(); trace(c1()); trace(c2());",
     "3|1"},
    {"Scope",
     "var x = 'timeline'; function f() { var x = 'local'; return x; } trace(f()); trace(x);\n"
     "function g(a) { a = 5; return a; } var b = 1; trace(g(b)); trace(b);\n"
     "function h() { return arguments.length; } trace(h(1, 2, 3)); function k() { y = 'global'; } k(); trace(y);",
     "local|timeline|5|1|3|global"},
    {"Hoisting", "trace(later()); function later() { return 'hoisted'; }", "hoisted"},
    {"Recursion", "function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); } trace(fact(5));", "120"},
    {"ForInOrder",
     "var o = {}; o.a = 1; o.b = 2; o.c = 3; var s = ''; for (var k in o) s += k; trace(s);\n"
     "var t = ''; for (k in o) { if (k == 'b') break; t += k; } trace(t); trace('after');",
     "cba|c|after"},
    {"ReturnFromForIn",
     "function firstKey(o) { for (var k in o) { for (var m in o) { return k + m; } } return 'none'; }\n"
     "trace(firstKey({p: 1})); trace(firstKey({})); var after = 'ok'; trace(after);",
     "pp|none|ok"},
    {"TryCatchFinally",
     "function t(x) { try { if (x) throw 'boom'; trace('no throw'); } catch (e) { trace('caught ' + e); } finally { trace('finally'); } }\n"
     "t(false); t(true); function r() { try { return 'ret'; } finally { trace('fin'); } } trace(r());\n"
     "try { try { throw new Error('inner'); } finally { trace('inner finally'); } } catch (err) { trace(err.message); }",
     "no throw|finally|caught boom|finally|fin|ret|inner finally|inner", nullptr, true},
    {"ObjectsAndArrays",
     "var a = [1, 2, 3]; trace(a.length); trace(a[1]); var o = {x: 1, y: 's'}; trace(o.y); trace(delete o.x); trace(o.x);\n"
     "function Point(v) { this.v = v; } Point.prototype.get = function () { return this.v; }; var pt = new Point(4); trace(pt.get());\n"
     "trace(pt instanceof Point); trace(typeof pt); trace(typeof Point); trace(new Array(2).length); var n = {o: {q: [5, 6]}}; trace(n.o.q[1]);",
     "3|2|s|true|undefined|4|true|object|function|2|6"},
    {"CompoundAssignment",
     "var i = 5; i += 2; i -= 1; i *= 3; i /= 2; i %= 5; trace(i); var o = {n: 1}; o.n += 10; o['n'] *= 2; trace(o.n);\n"
     "var j = 1; trace(j++); trace(j); trace(++j); trace(j--); trace(--j); var s = 'a'; s += 'b'; trace(s);\n"
     "var q = 6; q <<= 2; q >>= 1; q >>>= 1; q &= 7; q |= 8; q ^= 1; trace(q); var r = o.n = 3; trace(r + o.n);\n"
     "var arr = [10]; var idx = 0; arr[idx++] += 5; trace(arr[0] + ',' + idx); function obj() { trace('once'); return o; } obj().n++; trace(o.n);",
     "4|22|1|2|3|3|1|ab|15|6|15,1|once|4"},
    {"CommaAndConditional", "var a = (1, 2, 3); trace(a); for (var i = 0, j = 10; i < j; i += 4, j -= 4) trace(i + ':' + j); trace(a > 2 ? 'big' : 'small');",
     "3|0:10|4:6|big"},
    {"With", "var o = {v: 'inside'}; with (o) { trace(v); v = 'changed'; } trace(o.v);", "inside|changed"},
    {"EvalAndSet", "var n = 'dyn'; set(n, 42); trace(dyn); trace(eval('d' + 'yn')); eval('z') = 7; trace(z); trace(set('w', 1));",
     "42|42|7|1"},
    {"StringFunctions", "trace(length('hello')); trace(substring('hello', 2, 3)); trace(chr(65)); trace(ord('a')); trace(int(3.7)); trace(int(-3.7)); trace(mblength('abc')); trace(mbsubstring('abcd', 2, 2));",
     "5|ell|A|97|3|-3|3|bc"},
    {"TimerAndRandom", "trace(typeof getTimer()); var r = random(5); trace(r >= 0 && r < 5 && r == int(r));", "number|true"},
    {"Properties", "setProperty('', _x, 10); trace(getProperty('', _x)); trace(_x); trace(targetPath(this)); trace(getProperty('', _name) == '');",
     "10|10|_level0|true"},
    {"DuplicateAndRemove",
     "_root.createEmptyMovieClip('m', 1); duplicateMovieClip('m', 'm2', 5); trace(typeof m2); trace(m2.getDepth()); removeMovieClip('m2'); trace(typeof m2);",
     "movieclip|5|undefined"},
    {"TellTarget",
     "_root.createEmptyMovieClip('m', 1); tellTarget('m') { trace(_target); } var t = m; tellTarget(t) { trace(_name); } trace(_target);\n"
     "for (var i = 0; i < 2; i++) { tellTarget('m') { if (i == 0) continue; break; } } trace(_target);\n"
     "function inner() { tellTarget('m') { return _target; } } trace(inner()); trace(_target);",
     "/m|m|/|/|/m|/"},
    // Inside tellTarget a bare property is the current target's, unless a
    // local has that name; a target that is not found leaves no target, so
    // its properties are undefined (not those of the timeline).
    {"TellTargetProperties",
     "_root.createEmptyMovieClip('m', 1);\n"
     "tellTarget('m') { trace(_name); _x = 30; _x += 5; _rotation = 90; trace(_x + ' ' + _rotation); }\n"
     "trace(m._x + ' ' + m._rotation + ' ' + _x); function f() { tellTarget('/m') { return _name + _x; } } trace(f());\n"
     "function g() { var _y = 'local'; tellTarget('m') { return _y; } } trace(g());\n"
     "tellTarget('nowhere') { trace(_name); trace(_x); } trace(_target);",
     "m|35 90|35 90 0|m35|local|undefined|undefined|/"},
    // A local's initialiser runs before the local exists: its own name there
    // is the outer variable, or the parameter of that name.
    {"LocalInitialiserReadsOuterName",
     "var g = 'outer'; function f() { var g = g; return g; } trace(f());\n"
     "function h(g) { var g = g + '!'; return g; } trace(h('p')); function k() { var n = 1; var n = n + 1; return n; } trace(k());\n"
     "function u() { var g = g + 'u'; g += '2'; return g; } trace(u()); trace(g);",
     "outer|p!|2|outeru2|outer"},
    // In a loop only the first pass reads the outer variable; later passes
    // and the code after the loop read the local.
    {"LocalInitialiserInLoop",
     "function f() { for (var i = 0; i < 3; i++) { var s = (s == undefined ? '' : s) + i; } return s; } trace(f());\n"
     "var t = 'T'; function g() { var n = 0; while (n < 2) { var t = t + n; n++; } return t; } trace(g()); trace(t);\n"
     "function h(o) { var r = 0; for (var k in o) { do { var c = (c ? c : 10) + 1; } while (false); r = c; } return r; } trace(h({a: 1, b: 2}));",
     "012|T01|T|12"},
    {"IfFrameLoaded", "ifFrameLoaded(1) { trace('loaded'); trace('twice'); } trace('after');", "loaded|twice|after"},
    // Octal escapes name bytes; an escape the language does not define
    // stands for its character.
    {"OctalAndUndefinedEscapes", "trace('\\q\\%\\101\\60\\0619'); trace('[\\400]');", "q%A019|[ 0]"},
    {"StringEscapes", "trace('a\\tb\\\\n\\u0041\\x42\\'\"'); trace(\"q\\\"\"); trace('line' + newline.length);", "a\tb\\nAB'\"|q\"|line1"},
    {"ShortCircuit", "var c = 0; function inc() { c++; return true; } false && inc(); true || inc(); true && inc(); trace(c); trace(0 || null || 'last'); trace(1 && 'x');",
     "1|last|x"},
    {"CaseRules", "var Abc = 1; var abc = 2; trace(Abc); TRACE('shouted');", "1", "2|shouted"},
    {"Unicode", "var s = 'h\\u00e9llo'; trace(s.length); trace(s);", "5|h\xC3\xA9llo"},
    {"NestedFunctionsSeeArguments", "function outer(a) { function inner() { return a * 2; } return inner(); } trace(outer(21));", "42"},
    {"FunctionValues", "var f = function (x) { return x + 1; }; trace(f(1)); var o = {m: function () { return this.k; }, k: 'key'}; trace(o.m()); trace(o['m']()); trace((function () { return 'iife'; })());",
     "2|key|key|iife"},
    {"JumpsOutOfTry",
     "for (var i = 0; i < 3; i++) { try { if (i == 0) continue; if (i == 2) break; trace('body'); } finally { trace('fin ' + i); } }\n"
     "var j = 0; while (true) { try { try { j++; if (j > 1) break; } finally { trace('inner ' + j); } } catch (e) { } finally { trace('f' + j); } }\n"
     "for (var k = 0; k < 2; k++) { switch (k) { case 0: try { throw 'e'; } catch (x) { continue; } default: trace('k ' + k); } }\n"
     "function g() { for (var n in {a: 1}) { try { return n; } finally { trace('fin g'); } } } trace(g()); trace('end');",
     "fin 0|body|fin 1|fin 2|inner 1|f1|inner 2|f2|k 1|fin g|a|end", nullptr, true},
    {"JumpsOutOfWith",
     "var o = {v: 1}; for (var i = 0; i < 3; i++) { with (o) { if (i == 1) break; } trace(i); } trace('w');\n"
     "for (var j = 0; j < 3; j++) { with (o) { if (j == 1) continue; } trace(j); } function f() { with (o) { return v; } } trace(f());",
     "0|w|0|2|1"},
    {"TypeAnnotations", "var n:Number = 3; function sq(x:Number):Number { return x * x; } trace(sq(n));", "9"},
    {"TypedForInVariable",
     "var o = {a: 1}; for (var k:String in o) trace(k); function f(p) { var s = ''; for (var n:String in p) s += n; return s; }\n"
     "trace(f({x: 1})); for (var i:Number = 0; i < 2; i++) trace(i);",
     "a|x|0|1"},
};

class QuintrelPlaybackTest : public ::testing::TestWithParam<PlaybackCase>
{
};

// Compiles the program for a version, wraps the code in a one-frame SWF of that same version,
// plays it and compares the joined trace. The compiler is thus judged by what its code does in a
// player, not by the bytes it emits, so a change in code generation passes as long as the
// behaviour holds.
TEST_P(QuintrelPlaybackTest, TracesWhatTheRulesGive)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const PlaybackCase& c = GetParam();
    // An ASSERT that fails leaves the whole test, so a compile failure for SWF 6 also keeps SWF 7
    // from being tried; the EXPECT checks let the next version run.
    for (int version : {6, 7}) {
        // Skipped before compiling, since the compile itself would fail the assertion below.
        if (version == 6 && c.swf7Only)
            continue;
        // Both passes fail on the same source lines, so this adds the version to any failure
        // within the pass.
        SCOPED_TRACE("SWF " + std::to_string(version));
        CompileOptions options;
        options.swfVersion = version;
        CompileOutput out = CompileScript(c.script, options);
        // Any other result means errors, which leave no code to play, or warnings, which these
        // programs should not raise.
        ASSERT_EQ(out.result, 0) << out.MessageText();
        // The file must declare the version the code was compiled for, as the player picks its
        // rules by it: the value of 1 + undefined depends on this number, not just on the
        // bytecode.
        CQuintrelTestSwf swf(version);
        swf.AddFrame(out.bytes);
        SwfPlayResult result = PlayTestSwf(swf, 1);
        // Checked apart from the traces, so that a player that failed is not mistaken for a
        // program with the wrong output.
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        // && binds tighter than ?:, so swf6 is chosen only when the version is 6 and the row has
        // that text; SWF 7 and rows without it use expected.
        EXPECT_EQ(Joined(result.traces), version == 6 && c.swf6 ? c.swf6 : c.expected);
    }
}

// More locals than registers: the rest stay variables, and registers remain
// for the loop's temporaries.
TEST(QuintrelPlayback, ManyLocalsSpillIntoVariables)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    std::string script = "function f(a) { ";
    // A SWF 7 function can have at most 255 registers, its register count being one byte, so 300
    // locals cannot all get one. Each vN holds N, so a value read from the wrong place changes the
    // sum.
    for (int i = 0; i < 300; ++i)
        script += "var v" + std::to_string(i) + " = " + std::to_string(i) + "; ";
    // The sum takes the first, the last and a middle local plus s, which counts the one property
    // of {x: 1}: 0 + 299 + 150 + 1 = 450. The for-in needs temporaries of its own, and if they
    // overwrote the register of a local read here, its term would come out wrong.
    script += "var s = 0; for (var k in a) s++; return v0 + v299 + v150 + s; } trace(f({x: 1}));";
    CompileOutput out = CompileScript(script);
    ASSERT_EQ(out.result, 0) << out.MessageText();
    // CompileScript ran with its default options, so the version given here has to agree with the
    // default there.
    CQuintrelTestSwf swf(7);
    swf.AddFrame(out.bytes);
    EXPECT_EQ(Joined(PlayTestSwf(swf, 1).traces), "450");
}

// Each row becomes a test of its own, such as
// Programs/QuintrelPlaybackTest.TracesWhatTheRulesGive/Loops, which can be run alone with a
// filter.
INSTANTIATE_TEST_SUITE_P(Programs, QuintrelPlaybackTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PlaybackCase>& info) { return std::string(info.param.name); });

} // namespace

// ActionScript 1 scripts of the old language name variables and functions by
// slash paths; the player resolves them from the root.
TEST(QuintrelPlayback, SlashPathsOfActionScript1)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    // The count starts at 5, twice(5) gives 10, and after += 1 the variable read as _root.count is
    // 6, which shows that /:count and _root.count are one. The two clips each hold their own v:
    // 'deep' in /clip/inner and 6 * 10 = 60 in /clip. typeof _root.twice is function because the
    // slash name defined it on the root. The last line checks that '/' still divides when it does
    // not start a path: 8 / 2 traces 4.
    const char* script =
        "/:count = 5;\n"
        "trace(/:count);\n"
        "function /:twice(n) { return n * 2; }\n"
        "trace(/:twice(/:count));\n"
        "/:count += 1;\n"
        "trace(_root.count);\n"
        "_root.createEmptyMovieClip('clip', 1);\n"
        "_root.clip.createEmptyMovieClip('inner', 1);\n"
        "/clip/inner:v = 'deep';\n"
        "/clip:v = /:count * 10;\n"
        "trace(_root.clip.inner.v + ' ' + _root.clip.v + ' ' + typeof _root.twice);\n"
        "var half = 8 / 2; trace(half);\n";
    for (int version : {6, 7}) {
        SCOPED_TRACE("SWF " + std::to_string(version));
        CompileOptions options;
        options.swfVersion = version;
        // This setting is what admits the slash syntax; it is independent of swfVersion, so both
        // file versions are compiled with it. The last check of the test leaves it out, and the
        // same first statement is then refused.
        options.actionScriptVersion = 1;
        CompileOutput out = CompileScript(script, options);
        ASSERT_EQ(out.result, 0) << out.MessageText();
        CQuintrelTestSwf swf(version);
        swf.AddFrame(out.bytes);
        // One frame is enough, as the script creates its clips and reads them back in the same
        // run.
        SwfPlayResult result = PlayTestSwf(swf, 1);
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(Joined(result.traces), "5|10|6|deep 60 function|4");
    }
    // ActionScript 2 has no slash paths.
    EXPECT_NE(CompileScript("/:count = 5;").result, 0);
}
