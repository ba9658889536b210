// The text the decompiler writes: statements and expressions of compiled
// programs, hand-made actions of SWF 4 and 5 that our compiler never
// writes, handlers, class files, and malformed bytes that must end in a
// comment instead of a crash.

#include "ActionAssembler.h"

#include "mordalen/decompiler/ActionDecoder.h"
#include "mordalen/decompiler/Decompiler.h"
#include "mordalen/decompiler/ScriptBuilder.h"
#include "quintrel/QuintrelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = ActionBytes;

// Goes the whole way round: source to actions, then actions back to text. A failed compile is
// reported with its messages through EXPECT, so the caller still gets a text and the remaining
// cases of its table still run.
std::string Decompiled(const std::string& source, int version = 7)
{
    CompileOptions options;
    // One version serves both directions, because the same action can mean different things in
    // different SWF versions and so has to be read by the rules it was written for.
    options.swfVersion = version;
    CompileOutput out = CompileScript(source, options);
    EXPECT_EQ(out.result, 0) << out.MessageText();
    return DecompileActions(out.bytes.data(), out.bytes.size(), version).Str();
}

// Takes actions as they are, with no compile step, so a test can feed records in an order or shape
// that no source text yields. The default is SWF 5; tests that need DefineFunction2 or
// version-specific rules pass their own.
std::string Text(const Bytes& bytes, int version = 5)
{
    return DecompileActions(bytes.data(), bytes.size(), version).Str();
}

// One row of a table whose expected text is compared whole, so spacing, indentation and the last
// line break all count.
struct TextCase
{
    const char* name;
    const char* source;
    const char* expected;
};

// Each row runs at the default SWF 7, since only the source is passed on.
TEST(DecompilerText, CompiledProgramsReadAsTheirSource)
{
    // The expected text has the same meaning as the source but not always the same form. A for
    // loop's var moves in front of it, an if with continue turns into the opposite condition
    // around the rest of the body, -(a + 1) reads (a + 1) * -1, and a function's local c is named
    // after its register, __reg3. A change that alters one of these forms on purpose has to update
    // the row as well.
    const TextCase cases[] = {
        {"precedence keeps the parentheses that matter",
         "trace((a + b) * c); trace(a + b * c); trace(a - (b - c)); trace(a - b - c); trace(!(a && b) || c);"
         "trace((a ? b : c) + 1); trace(-(a + 1)); trace(typeof (a + b)); trace(a.b[c + 1](d).e);",
         "trace((a + b) * c);\ntrace(a + b * c);\ntrace(a - (b - c));\ntrace(a - b - c);\ntrace(!(a && b) || c);\n"
         "trace((a ? b : c) + 1);\ntrace((a + 1) * -1);\ntrace(typeof (a + b));\ntrace(a.b[c + 1](d).e);\n"},
        {"literals are escaped and numbers read back exactly",
         "trace(\"q\\\"b\\\\\\n\\t\\u0001\"); trace(0.1); trace(-2.5e-7); trace(1e21); trace(4294967296); var o = {a: 1, 'b c': [null, undefined, true]};",
         "trace(\"q\\\"b\\\\\\n\\t\\x01\");\ntrace(0.1);\ntrace(-2.5e-07);\ntrace(1e+21);\ntrace(4294967296);\n"
         "var o = {a: 1, \"b c\": [null, undefined, true]};\n"},
        {"if and else if chains",
         "if (a > 1) { trace(1); } else if (a <= 0) { trace(2); } else { trace(3); }",
         "if (a > 1) {\n    trace(1);\n} else if (a <= 0) {\n    trace(2);\n} else {\n    trace(3);\n}\n"},
        {"loops with break and continue",
         "for (var i = 0; i < 3; i++) { if (i == 1) continue; trace(i); } do { x--; } while (x > 0); while (true) { if (a) break; }",
         "var i = 0;\nfor (; i < 3; i++) {\n    if (i != 1) {\n        trace(i);\n    }\n}\ndo {\n    x--;\n} while (x > 0);\n"
         "while (true) {\n    if (a) {\n        break;\n    }\n}\n"},
        {"switch with fall-through and default",
         "switch (x) { case 1: trace(1); break; case 2: case 3: trace(23); break; default: trace(0); }",
         "switch (x) {\n    case 1:\n        trace(1);\n        break;\n    case 2:\n    case 3:\n        trace(23);\n        break;\n"
         "    default:\n        trace(0);\n}\n"},
        {"for-in, with, tellTarget and try",
         "for (var k in o) { trace(k); } with (o) { trace(v); } tellTarget ('c') { stop(); }"
         "try { throw 1; } catch (e) { trace(e); } finally { trace('f'); }",
         "for (var k in o) {\n    trace(k);\n}\nwith (o) {\n    trace(v);\n}\ntellTarget (\"c\") {\n    stop();\n}\n"
         "try {\n    throw 1;\n} catch (e) {\n    trace(e);\n} finally {\n    trace(\"f\");\n}\n"},
        {"functions keep their register names",
         "function f(a, b) { var c = a + b; return this.k + arguments.length + c; } var g = function () { return _root; };",
         "function f(a, b) {\n    var __reg3 = a + b;\n    return this.k + arguments.length + __reg3;\n}\n"
         "var g = function () {\n    return _root;\n};\n"},
        {"short circuits and conditional values",
         "trace(a && b || c); trace(a ? b : c); x = a || f();",
         "trace(a && b || c);\ntrace(a ? b : c);\nx = a || f();\n"},
        {"compound assignments and increments",
         "x += 2; o.p *= 3; o[k]++; x--; delete o.p;",
         "x += 2;\no.p *= 3;\no[k]++;\nx--;\ndelete o.p;\n"},
        {"timeline functions",
         "gotoAndPlay(3); gotoAndStop('l'); getURL('u', '_blank', 'POST'); loadMovieNum('a.swf', 2); unloadMovie(c);"
         "fscommand('quit', 'x'); setProperty(c, _alpha, 50); duplicateMovieClip(c, 'd', 3); startDrag(c, true, 0, 1, 2, 3);"
         "trace(getProperty(c, _x)); ifFrameLoaded (5) { play(); } trace(random(3) + int(2.5) + ord('A')); set('b', 3);",
         "gotoAndPlay(3);\ngotoAndStop(\"l\");\ngetURL(\"u\", \"_blank\", \"POST\");\nloadMovieNum(\"a.swf\", 2);\nunloadMovie(c);\n"
         "fscommand(\"quit\", \"x\");\nsetProperty(c, _alpha, 50);\nduplicateMovieClip(c, \"d\", 3);\nstartDrag(c, true, 0, 1, 2, 3);\n"
         "trace(getProperty(c, _x));\nifFrameLoaded (5) {\n    play();\n}\ntrace(random(3) + int(2.5) + ord(\"A\"));\nb = 3;\n"},
        {"properties' names as variables in a tellTarget",
         "tellTarget ('c') { trace(eval('_x')); set('_ALPHA', 50); trace(_x); } trace(_x); _alpha = 5;",
         "tellTarget (\"c\") {\n    trace(eval(\"_x\"));\n    set(\"_ALPHA\", 50);\n    trace(getProperty(\"\", _x));\n}\n"
         "trace(_x);\n_alpha = 5;\n"},
        {"a script's names that start like the decompiler's own",
         "__value = 1; var __next2 = 2; __reg = 3;",
         "__value = 1;\nvar __next2 = 2;\n__reg = 3;\n"},
        {"word operators",
         "trace(a add b); trace(a eq b); trace(a ne b); trace(a lt b); trace(a ge b); trace(a instanceof B);",
         "trace(a add b);\ntrace(a eq b);\ntrace(a ne b);\ntrace(a lt b);\ntrace(a ge b);\ntrace(a instanceof B);\n"},
    };
    // The row's name goes into the failure message, because the line reported is the same for
    // every row.
    for (const TextCase& c : cases)
        EXPECT_EQ(Decompiled(c.source), c.expected) << c.name;
}

// The rows are built record by record, and each carries the SWF version it is read as.
TEST(DecompilerText, OldActionsOurCompilerNeverWrites)
{
    // Shared by the rows below. The one row that is built by a lambda captures it by reference and
    // runs at once, while the table is being filled.
    const Bytes end = Op(ActEnd);
    const struct
    {
        const char* name;
        // Values are pushed in the order the player needs them, which is often the reverse of the
        // printed one. In the row that pushes every type, the two 1.5 go first and register 2
        // last, then the count 6. InitArray takes the last pushed value as the first element, so
        // the array reads [__reg2, true, undefined, null, 1.5, 1.5].
        Bytes bytes;
        const char* expected;
        // The version decides the text and not just how bytes are read: the SWF 4 Add prints as
        // Number(a) + Number(b), because that action adds numbers only, where a plain + could also
        // join strings.
        int version;
    } cases[] = {
        {"SWF 4 arithmetic works on numbers",
         Join({PushString("a"), Op(ActGetVariable), PushString("b"), Op(ActGetVariable), Op(ActAdd), Op(ActTrace), end}),
         "trace(Number(a) + Number(b));\n", 4},
        {"SWF 4 comparisons and logic",
         Join({PushString("a"), PushInt(1), Op(ActEquals), PushString("b"), PushInt(2), Op(ActLess), Op(ActAnd), Op(ActTrace), end}),
         "trace(Boolean(Number(\"a\") == Number(1)) && Boolean(Number(\"b\") < Number(2)));\n", 4},
        {"getURL2 flags",
         Join({PushString("v.txt"), PushString("_level3"), Record(ActGetURL2, {0x81}), PushString("m.swf"), PushString("c"),
               Record(ActGetURL2, {0x40}), PushString(""), PushString("_level1"), Record(ActGetURL2, {0}), end}),
         "loadVariablesNum(\"v.txt\", 3, \"GET\");\nloadMovie(\"m.swf\", \"c\");\nunloadMovieNum(1);\n", 5},
        {"SWF 3 getURL and frame loading",
         Join({Record(ActGetURL, Join({Str("http://x"), Str("_top")})), Record(ActWaitForFrame, {4, 0, 1}), Op(ActPlay),
               Record(ActGoToLabel, Str("here")), Op(ActPlay), end}),
         "getURL(\"http://x\", \"_top\");\nifFrameLoaded (5) {\n    play();\n}\ngotoAndPlay(\"here\");\n", 3},
        {"setTarget pairs and call",
         Join({Record(ActSetTarget, Str("/clip")), Op(ActNextFrame), Record(ActSetTarget, Str("")), PushString("f"),
               Record(ActCall, {}), end}),
         "tellTarget (\"/clip\") {\n    nextFrame();\n}\ncall(\"f\");\n", 4},
        {"a target set to the end of the script",
         Join({Op(ActPlay), Record(ActSetTarget, Str("/c")), Op(ActStop), end}), "play();\ntellTarget (\"/c\") {\n    stop();\n}\n", 3},
        {"push of every value type",
         Join({Record(ActPush, {1, 0, 0, 0xC0, 0x3F, 6, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 2, 3, 5, 1, 4, 2}), PushInt(6),
               Op(ActInitArray), Op(ActTrace), end}),
         "trace([__reg2, true, undefined, null, 1.5, 1.5]);\n", 5},
        {"constant pool and Latin-1 text of SWF 5",
         Join({Record(ActConstantPool, Join({{2, 0}, Str("caf\xE9"), Str("x")})), Record(ActPush, {8, 1, 9, 0, 0}),
               Op(ActSetVariable), end}),
         "x = \"caf\xC3\xA9\";\n", 5},
        {"function with preloaded registers",
         Join({Record(ActDefineFunction2, Join({Str("f"), {1, 0}, {3}, {0x05, 0x00}, {3}, Str("p"), {15, 0}})),
               Record(ActPush, {4, 1, 4, 2}), Op(ActAdd2), Record(ActPush, {4, 3}), Op(ActAdd2), Op(ActReturn), end}),
         "function f(p) {\n    return this + arguments + p;\n}\n", 7},
        {"a function defined after other code, and one nested in it",
         Join({PushString("a"), Op(ActTrace),
               Record(ActDefineFunction, Join({Str("f"), {0, 0}, {16, 0}})), PushString("b"), Op(ActTrace),
               Record(ActDefineFunction, Join({Str("g"), {0, 0}, {0, 0}})), Record(ActDefineFunction, Join({Str("h"), {0, 0}, {0, 0}})),
               PushString("g"), Op(ActGetVariable), Op(ActTrace), end}),
         "trace(\"a\");\nvar f = function () {\n    trace(\"b\");\n    var g = function () {\n    };\n};\nvar h = function () {\n};\ntrace(g);\n", 6},
        {"cast and extends",
         Join({PushString("T"), Op(ActGetVariable), PushString("o"), Op(ActGetVariable), Op(ActCastOp), Op(ActTrace),
               PushString("A"), Op(ActGetVariable), PushString("B"), Op(ActGetVariable), Op(ActExtends), end}),
         "trace(T(o));\nA.prototype = new Object();\nA.prototype.__proto__ = B.prototype;\nA.prototype.__constructor__ = B;\n",
         7},
        {"a register of a timeline script, kept out of for-in",
         Join({PushInt(5), Record(ActStoreRegister, {1}), Op(ActPop), Record(ActPush, {4, 1}), Op(ActTrace), end}),
         "var __reg1;\nASSetPropFlags(this, \"__reg1\", 1);\nvar __reg1 = 5;\ntrace(__reg1);\ndelete __reg1;\n", 5},
        {"a register set inside an expression is hidden, one set only in a function is not",
         [&end] {
             // The body is assembled first because the function's record in front of it states the
             // body's length. Only the low byte of that length is filled in, so this body has to
             // stay under 256 bytes.
             const Bytes body = Join({PushInt(7), Record(ActStoreRegister, {2}), Op(ActPop)});
             // Register 2 is set inside the function, where var makes it local, so it needs no
             // hiding. Register 1 is set at the top level and its value goes straight into trace
             // with no Pop between, so the store prints inside the expression as trace(__reg1 = 5)
             // and the name is declared and hidden at the top.
             return Join({Record(ActDefineFunction, Join({Str("f"), {0, 0}, {static_cast<uint8_t>(body.size()), 0}})), body,
                          PushInt(5), Record(ActStoreRegister, {1}), Op(ActTrace), end});
         }(),
         "var __reg1;\nASSetPropFlags(this, \"__reg1\", 1);\nfunction f() {\n    var __reg2 = 7;\n}\n"
         "trace(__reg1 = 5);\ndelete __reg1;\n",
         5},
        {"new of a member of a literal",
         Join({PushInt(0), PushString("abc"), PushString("x"), Op(ActNewMethod), Op(ActTrace), end}),
         "trace(new (\"abc\".x)());\n", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.bytes, c.version), c.expected) << c.name;
}

TEST(DecompilerText, MalformedBytesGiveACommentNeverACrash)
{
    const struct
    {
        const char* name;
        // Each row breaks one rule of the format. A jump's distance counts from the end of its own
        // 5-byte record, so a jump of 1 at the start lands on offset 6, inside the push that
        // begins at 5. The row with a count of 1000000 has no arguments on the stack at all, so
        // the count must not be trusted as a size.
        Bytes bytes;
        const char* expected;   // a part of the text
    } cases[] = {
        {"a record cut short", {ActStop, ActPush, 9, 0, 0}, "runs past their end"},
        {"a jump outside the code", Join({Branch(ActJump, 100), Op(ActStop), Op(ActEnd)}), "could not be decompiled"},
        {"a jump into the middle of a record", Join({Branch(ActJump, 1), PushInt(5), Op(ActEnd)}), "could not be decompiled"},
        {"a push of an unknown type", Join({Record(ActPush, {0, 'a', 0, 42, 1}), Op(ActTrace), Op(ActEnd)}), "unknown type 42"},
        {"a push cut inside its value", Join({Record(ActPush, {7, 1, 2}), Op(ActEnd)}), "is cut short"},
        {"an unknown action", Join({Op(0x7A), Op(ActStop), Op(ActEnd)}), "Unknown action 0x7A"},
        {"a function whose body runs past the code",
         Join({Record(ActDefineFunction, Join({Str("f"), {0, 0}, {200, 0}})), Op(ActEnd)}), "could not be decompiled"},
        {"an argument count larger than the stack", Join({PushInt(1000000), PushString("f"), Op(ActCallFunction), Op(ActEnd)}),
         "could not be decompiled"},
        {"a loop into another loop's middle",
         Join({Op(ActPlay), Op(ActStop), Branch(ActJump, -3), Branch(ActJump, -5), Op(ActEnd)}), "could not be decompiled"},
    };
    // Only a part is looked for, so the rest of the text may change freely. On failure the whole
    // text is printed.
    for (const auto& c : cases)
        EXPECT_NE(Text(c.bytes).find(c.expected), std::string::npos) << c.name << "\n" << Text(c.bytes);
}

// The layouts other compilers give &&, ||, ?:, switch and loops, and a
// loop entered in its middle: statements, with no made-up variable.
TEST(DecompilerText, OtherCompilersLayoutsReadAsStatements)
{
    // Leaves the variable's value on the stack, for a branch or an operator to use.
    const auto get = [](const std::string& name) { return Join({PushString(name), Op(ActGetVariable)}); };
    // A complete statement that leaves the stack as it found it, so it can stand in a branch
    // without upsetting the balance of the two paths.
    const auto trace = [](const std::string& text) { return Join({PushString(text), Op(ActTrace)}); };
    // In a || b && c, a true a jumps to "or" with its duplicate still on the stack, and otherwise
    // Pop drops it and b takes its place. Each path thus reaches SetVariable with "x" and exactly
    // one value above it, and that makes the branches readable as one expression. In the
    // conditional argument, a is pushed first and becomes the last argument, so the call reads f(c
    // ? a : b, a).
    const struct
    {
        const char* name;
        // Branches name labels that may be placed later, and Finish yields the bytes. The rows
        // leave out the end action, which is added where they are run.
        CActionAssembler code;
        // In the loop entered in its middle, trace("a") appears twice. The first copy, under if
        // (!go), serves the way in through the head, and the second closes each round before the
        // jump back. In the loop with its test last, the jump from the body to the test becomes if
        // (!skip) around what it passes.
        const char* expected;
    } cases[] = {
        {"a && b || c, the operands kept on the stack",
         CActionAssembler().Add(Join({AndThenOr(get("a"), get("b"), get("c")), Op(ActTrace)})), "trace(a && b || c);\n"},
        {"a || b && c assigned",
         CActionAssembler().Add(Join({PushString("x"), get("a"), Op(ActPushDuplicate)})).BranchTo(ActIf, "or")
             .Add(Join({Op(ActPop), get("b"), Op(ActPushDuplicate), Op(ActNot)})).BranchTo(ActIf, "or")
             .Add(Join({Op(ActPop), get("c")})).Label("or").Add(Op(ActSetVariable)),
         "x = a || b && c;\n"},
        {"a && b as a condition",
         CActionAssembler().Add(Join({get("a"), Op(ActPushDuplicate), Op(ActNot)})).BranchTo(ActIf, "and")
             .Add(Join({Op(ActPop), get("b")})).Label("and").Add(Op(ActNot)).BranchTo(ActIf, "skip")
             .Add(trace("both")).Label("skip"),
         "if (a && b) {\n    trace(\"both\");\n}\n"},
        {"c ? a : b as an argument",
         CActionAssembler().Add(Join({get("a"), get("c")})).BranchTo(ActIf, "yes").Add(get("b")).BranchTo(ActJump, "done")
             .Label("yes").Add(get("a")).Label("done").Add(Join({PushInt(2), PushString("f"), Op(ActCallFunction), Op(ActPop)})),
         "f(c ? a : b, a);\n"},
        {"switch through stubs that drop the value, with fall-through into the default",
         CActionAssembler().Add(SwitchThroughStubs(get("v"), trace("one"), trace("two"), trace("other"))),
         "switch (v) {\n    case 1:\n        trace(\"one\");\n        break;\n    case 2:\n        trace(\"two\");\n"
         "    default:\n        trace(\"other\");\n}\n"},
        {"a loop entered in its middle",
         CActionAssembler().Add(get("go")).BranchTo(ActIf, "middle")
             .Label("top").Add(trace("a"))
             .Label("middle").Add(trace("b")).Add(get("again")).BranchTo(ActIf, "top").Add(trace("c")),
         "if (!go) {\n    trace(\"a\");\n}\nwhile (true) {\n    trace(\"b\");\n    if (!again) {\n        break;\n    }\n"
         "    trace(\"a\");\n}\ntrace(\"c\");\n"},
        {"a while loop with its test after the body",
         CActionAssembler().BranchTo(ActJump, "test")
             .Label("top").Add(trace("a")).Add(get("skip")).BranchTo(ActIf, "test").Add(trace("b"))
             .Label("test").Add(get("again")).BranchTo(ActIf, "top"),
         "while (again) {\n    trace(\"a\");\n    if (!skip) {\n        trace(\"b\");\n    }\n}\n"},
    };
    // The row is const, so a copy of its assembler gets the end action and is finished.
    for (const auto& c : cases)
        EXPECT_EQ(Text(CActionAssembler(c.code).Add(Op(ActEnd)).Finish(), 6), c.expected) << c.name;
}

// A call without a method name leaves `this` undefined in the function. Its
// text compiles to such a call only where the callee is neither a member nor
// a variable: elsewhere the script keeps its own actions. A function that
// holds a function, with, eval or set gets no registers from the compiler,
// so its registers become variables.
TEST(DecompilerText, CallsOfFunctionValuesKeepTheirActionsWhereTheirTextChangesThis)
{
    // Shared by the rows that call with an undefined name. Rows with an empty string as the name
    // expect the same treatment.
    const Bytes undefinedName = Record(ActPush, {3});
    // CallMethod takes the name from the top of the stack, then the callee, then the argument
    // count, so they are pushed the other way round. The final Pop drops the result, which makes
    // the call a statement on its own line.
    const auto callValue = [&](const Bytes& callee, const Bytes& name) {
        return Join({PushInt(0), callee, name, Op(ActCallMethod), Op(ActPop)});
    };
    // The callee comes from a register and not from a variable's name, the case in which the text
    // depends on whether that register will still be a local after compiling.
    const auto callRegister = [&](uint8_t reg) { return callValue(Record(ActPush, {4, reg}), undefinedName); };
    // function name(param) { body } as DefineFunction2 of four registers
    // with the flags and the parameter in the register, or as DefineFunction
    // for register 0.
    const auto function = [](const std::string& name, const std::string& param, uint8_t reg, uint8_t flags,
                             const Bytes& body) {
        // Low byte first, as the function records store it. The size covers the body alone, which
        // follows the record and is not part of it.
        const Bytes size = {static_cast<uint8_t>(body.size()), static_cast<uint8_t>(body.size() >> 8)};
        // Without a register the parameter is an ordinary named variable, and the flags are not
        // used.
        if (reg == 0)
            return Join({Record(ActDefineFunction, Join({Str(name), {1, 0}, Str(param), size})), body});
        // Name, one parameter, four registers, the flags, then the parameter's register and name,
        // and the body's size last. The register passed in has to be below 4.
        const Bytes head = Join({Str(name), {1, 0}, {4}, {flags, 0}, {reg}, Str(param), size});
        return Join({Record(ActDefineFunction2, head), body});
    };
    // Preloading puts this in register 1, so rows that use the flag give their parameter register
    // 2 and reach this through callRegister(1).
    constexpr uint8_t kPreloadThis = 0x01;
    // No flags, so nothing is preloaded and register 1 is free for the parameter. Passing 0 gives
    // the form without registers.
    const auto run = [&](uint8_t reg, const Bytes& body) { return function("run", "p", reg, 0, body); };
    const Bytes getF = Join({PushString("f"), Op(ActGetVariable)});
    // The value of n serves as a variable's name below: another GetVariable on it reads as
    // eval(n), and SetVariable with it reads as set(n, 1).
    const Bytes getN = Join({PushString("n"), Op(ActGetVariable)});
    // An empty function is enough, because its mere presence in the body is what takes the
    // registers away from the function around it.
    const Bytes nested = Record(ActDefineFunction, Join({Str("h"), {0, 0}, {0, 0}}));
    const struct
    {
        const char* name;
        Bytes code;
        int version;
        // True where the text alone would compile to a call with another this, so the script must
        // carry the head that marks kept actions. Compare run(1, callRegister(1)), where p stays
        // in a register and p(); is enough, with the same body followed by the nested function,
        // where p becomes a variable and the actions are kept.
        bool kept;
        // The indentation shows how deep the call sits: four spaces inside run, eight inside a
        // function within it. It is looked for whether or not the actions are kept, since the
        // readable text is written in both cases.
        const char* statement;   // a line of the text
    } cases[] = {
        {"a variable, undefined name", callValue(getF, undefinedName), 7, true, "f();"},
        {"a variable, empty name", callValue(getF, PushString("")), 6, true, "f();"},
        {"a member", callValue(Join({PushString("o"), Op(ActGetVariable), PushString("g"), Op(ActGetMember)}),
                               PushString("")), 7, true, "o.g();"},
        {"a register of the timeline",
         Join({getF, Record(ActStoreRegister, {1}), Op(ActPop), callRegister(1)}), 7, true, "__reg1();"},
        {"a parameter of an SWF 6 function", run(0, callValue(Join({PushString("p"), Op(ActGetVariable)}),
                                                              undefinedName)), 6, true, "    p();"},
        {"a parameter in a register of an SWF 7 function", run(1, callRegister(1)), 7, false, "    p();"},
        {"the result of a call",
         callValue(Join({PushInt(0), PushString("f"), Op(ActCallFunction)}), undefinedName), 7, false, "f()();"},
        {"a register parameter of a function that holds a function", run(1, Join({callRegister(1), nested})), 7, true,
         "    p();"},
        {"a register parameter of a function that holds with",
         run(1, Join({callRegister(1), getN, Record(ActWith, {0, 0})})), 7, true, "    p();"},
        {"a register parameter of a function that reads eval",
         run(1, Join({callRegister(1), getN, Op(ActGetVariable), Op(ActTrace)})), 7, true, "    trace(eval(n));"},
        {"a register parameter of a function that calls set",
         run(1, Join({callRegister(1), getN, PushInt(1), Op(ActSetVariable)})), 7, true, "    set(n, 1);"},
        {"a register local of a function that holds a function",
         run(1, Join({nested, getF, Record(ActStoreRegister, {2}), Op(ActPop), callRegister(2)})), 7, true,
         "    __reg2();"},
        {"a parameter after a preloaded this, in a function that holds a function",
         function("run", "p", 2, kPreloadThis, Join({callRegister(2), nested})), 7, true, "    p();"},
        {"a preloaded this in a function that holds a function",
         function("run", "p", 2, kPreloadThis, Join({callRegister(1), nested})), 7, false, "    this();"},
        {"the result of a call in a function that holds a function",
         run(1, Join({callValue(Join({PushInt(0), PushString("f"), Op(ActCallFunction)}), undefinedName), nested})), 7,
         false, "    f()();"},
        {"a register parameter of a nested function that holds none",
         run(1, function("h", "q", 1, 0, callRegister(1))), 7, false, "        q();"},
        // A register's text is a local only where a var declares it, as the
        // first store that is a statement does; the compiler declares it
        // for the whole function.
        {"a register local of a function", run(1, Join({getF, Record(ActStoreRegister, {2}), Op(ActPop), callRegister(2)})),
         7, false, "    __reg2();"},
        {"a register local declared after its call",
         run(1, Join({callRegister(2), getF, Record(ActStoreRegister, {2}), Op(ActPop)})), 7, false,
         "    var __reg2 = f;"},
        {"a register first stored inside an expression",
         run(1, Join({getF, Record(ActStoreRegister, {2}), Op(ActTrace), callRegister(2)})), 7, true, "    __reg2();"},
    };
    for (const auto& c : cases) {
        // The end action is added here for all rows, behind the functions' bodies, so it never
        // counts towards a body's size.
        const std::string text = Text(Join({c.code, Op(ActEnd)}), c.version);
        // Comparing the two truth values catches both mistakes: actions kept for no reason, and
        // actions dropped where the text changes the call.
        EXPECT_EQ(text.find(decompiler::kKeptHead) != std::string::npos, c.kept) << c.name << ": " << text;
        // The line break ties the match to the end of a line, so a longer statement that merely
        // begins the same way does not pass.
        EXPECT_NE(text.find(std::string(c.statement) + "\n"), std::string::npos) << c.name << ": " << text;
    }
}

// Players add a GotoFrame2's scene bias to the frame that a number or a
// label names, so the text carries the bias only into a literal frame
// number; other jumps keep their own actions.
TEST(DecompilerText, FrameJumpsThatASceneBiasMovesKeepTheirActionsUnlessTheirFrameIsANumber)
{
    const Bytes getN = Join({PushString("n"), Op(ActGetVariable)});
    // The flag 0x02 says that a bias follows, low byte first, and the bit for playing is unset.
    // The row that uses 0x03 has both, and the row with 0x00 has no bias bytes at all.
    const Bytes stopAtBias10 = Record(ActGotoFrame2, {0x02, 10, 0});
    // A pushed double stores its high four bytes before its low four, each half low byte first, so
    // the zeros of the low half come last.
    const Bytes pushHalf = Record(ActPush, {6, 0, 0, 0x04, 0x40, 0, 0, 0, 0});   // 2.5
    const struct
    {
        const char* name;
        Bytes code;
        // False where the bias can be added into the text: 3 with a bias of 10 prints as 13, and 0
        // prints as 10. For 65530 the sum would be 65540, more than the 65535 that a 16-bit frame
        // holds, so that row keeps its actions and prints the frame without the bias.
        bool kept;
        // In rows that keep their actions this shows the pushed value unchanged. The bias then
        // lives only in the kept actions.
        const char* statement;   // a line of the text
    } cases[] = {
        {"a frame number", Join({PushInt(3), Record(ActGotoFrame2, {0x03, 10, 0})}), false, "gotoAndPlay(13);"},
        {"frame 0, which the bias moves to a frame", Join({PushInt(0), stopAtBias10}), false, "gotoAndStop(10);"},
        {"no bias on a variable", Join({getN, Record(ActGotoFrame2, {0x00})}), false, "gotoAndStop(n);"},
        {"a label", Join({PushString("lbl"), stopAtBias10}), true, "gotoAndStop(\"lbl\");"},
        {"a variable, which may hold a label", Join({getN, stopAtBias10}), true, "gotoAndStop(n);"},
        {"a frame number in a string", Join({PushString("3"), stopAtBias10}), true, "gotoAndStop(\"3\");"},
        {"a frame number that is not whole", Join({pushHalf, stopAtBias10}), true, "gotoAndStop(2.5);"},
        {"a frame past the last one a jump names", Join({PushInt(65530), stopAtBias10}), true,
         "gotoAndStop(65530);"},
    };
    for (const auto& c : cases) {
        const std::string text = Text(Join({c.code, Op(ActEnd)}), 5);
        // The head must be there exactly when the row says so, because a needless one would hide
        // that the plain text already suffices.
        EXPECT_EQ(text.find(decompiler::kKeptHead) != std::string::npos, c.kept) << c.name << ": " << text;
        EXPECT_NE(text.find(std::string(c.statement) + "\n"), std::string::npos) << c.name << ": " << text;
    }
}

// Checks the complete fallback text, including the made-up names, their hiding at the top and
// their deletion at the end.
TEST(DecompilerText, BranchesThatMakeNoStatementsRunAsALoopOverTheirParts)
{
    // Two loops that overlap, and a value left on the stack across the
    // loops' parts: the names that hold them stay out of for-in.
    CActionAssembler code;
    // The labels' offsets come back as the case numbers. The first push takes 8 bytes, so "top" is
    // at 8. Pushing "a" and tracing it takes 7 more, so "middle" is at 15. The code after the
    // first branch starts at 35 and the code after the second at 51.
    code.Add(PushInt(7))
        .Label("top").Add(PushString("a")).Add(Op(ActTrace))
        .Label("middle").Add(PushString("b")).Add(Op(ActTrace)).Add(PushString("go")).Add(Op(ActGetVariable))
        .BranchTo(ActIf, "top").Add(PushString("again")).Add(Op(ActGetVariable)).BranchTo(ActIf, "middle")
        .Add(Op(ActTrace)).Add(Op(ActEnd));
    // The 7 pushed in part 0 is used only in part 51, so it travels in __stack0. Each part sets
    // __next and continues, which starts the while loop again and picks the next part. The last
    // part breaks out of the switch instead, and the break behind the switch then leaves the loop.
    // Falling out of the switch therefore means the end of the script.
    EXPECT_EQ(Text(code.Finish()),
              "var __next;\n"
              "var __stack0;\n"
              "ASSetPropFlags(this, \"__next,__stack0\", 1);\n"
              "// The branches of this code form no statements (a loop that reaches outside its block): it runs as a loop over its parts.\n"
              "var __next = 0;\n"
              "var __stack0;\n"
              "while (true) {\n"
              "    switch (__next) {\n"
              "        case 0:\n"
              "            __stack0 = 7;\n"
              "            __next = 8;\n"
              "            continue;\n"
              "        case 8:\n"
              "            trace(\"a\");\n"
              "            __next = 15;\n"
              "            continue;\n"
              "        case 15:\n"
              "            trace(\"b\");\n"
              "            if (go) {\n"
              "                __next = 8;\n"
              "                continue;\n"
              "            }\n"
              "            __next = 35;\n"
              "            continue;\n"
              "        case 35:\n"
              "            if (again) {\n"
              "                __next = 15;\n"
              "                continue;\n"
              "            }\n"
              "            __next = 51;\n"
              "            continue;\n"
              "        case 51:\n"
              "            trace(__stack0);\n"
              "            break;\n"
              "    }\n"
              "    break;\n"
              "}\n"
              "delete __next;\n"
              "delete __stack0;\n");
}

// An early end action that a jump passes stops the script where it is
// reached, also inside the loop that the jump back to it makes.
TEST(DecompilerText, AnEndActionReachedInTheMiddleEndsTheScript)
{
    // Pushes a text and traces it, leaving nothing on the stack, so no __stack name is expected in
    // this test.
    const auto trace = [](const std::string& text) { return Join({PushString(text), Op(ActTrace)}); };
    CActionAssembler code;
    // The end action sits between "back" and "late", so the script runs start, after, back and
    // then stops. The parts begin at 0, at 16 (11 bytes of trace and a 5-byte jump), and at 27.
    code.Add(trace("start")).BranchTo(ActJump, "late").Label("back").Add(trace("back")).Add(Op(ActEnd)).Label("late");
    code.Add(trace("after")).BranchTo(ActJump, "back");
    // Part 16 holds the early end action, so it breaks where the others continue. The parts stand
    // in the order of their offsets and not in the order they run: 0, then 27, then 16.
    EXPECT_EQ(Text(code.Finish()),
              "var __next;\n"
              "ASSetPropFlags(this, \"__next\", 1);\n"
              "// The branches of this code form no statements (an end action inside a block): it runs as a loop over its parts.\n"
              "var __next = 0;\n"
              "while (true) {\n"
              "    switch (__next) {\n"
              "        case 0:\n"
              "            trace(\"start\");\n"
              "            __next = 27;\n"
              "            continue;\n"
              "        case 16:\n"
              "            trace(\"back\");\n"
              "            break;\n"
              "        case 27:\n"
              "            trace(\"after\");\n"
              "            __next = 16;\n"
              "            continue;\n"
              "    }\n"
              "    break;\n"
              "}\n"
              "delete __next;\n");
}

// The code from a loop's head to the entry in its middle is copied for the
// way in through the head, up to a limit; past it the code runs as a loop
// over its parts.
TEST(DecompilerText, LoopsEnteredInTheirMiddleCopyLittleCode)
{
    // Builds a loop entered at "middle" whose code between "top" and "middle" grows with the size
    // given. That stretch is what has to be copied, and its push and trace take textSize + 6
    // bytes.
    const auto entered = [](size_t textSize) {
        const auto trace = [](const std::string& text) { return Join({PushString(text), Op(ActTrace)}); };
        return Text(CActionAssembler().Add(Join({PushString("go"), Op(ActGetVariable)})).BranchTo(ActIf, "middle")
                        .Label("top").Add(trace(std::string(textSize, 'a')))
                        .Label("middle").Add(trace("b")).Add(Join({PushString("again"), Op(ActGetVariable)}))
                        .BranchTo(ActIf, "top").Add(Op(ActEnd)).Finish());
    };
    // A phrase from the comment that heads the fallback, so finding it means that no statements
    // could be formed.
    const std::string loop = "runs as a loop over its parts";
    // The stretches of 406 and 606 bytes lie on either side of the limit. If the limit is moved
    // beyond either of them, these sizes have to move with it.
    EXPECT_EQ(entered(400).find(loop), std::string::npos) << entered(400);
    EXPECT_NE(entered(600).find(loop), std::string::npos) << entered(600);
}

// Guards against recursion as deep as the input and against work that grows out of proportion to
// it. A stack overflow or an endless loop would show up as a crash or a hang here, not as a failed
// comparison.
TEST(DecompilerText, HugeAndDeepInputStaysBounded)
{
    // Two thousand nested ifs, a value built from a hundred thousand
    // operations, and a jump chain that loops forever in the player.
    Bytes nested;
    // The first branch reaches 14 * 1999 = 27986 bytes ahead, and a branch holds at most 32767. At
    // 14 bytes a level that allows a depth of 2341 and no more.
    const int depth = 2000;
    for (int i = 0; i < depth; ++i) {
        // Each level is 14 bytes; every branch goes to the stop at the end.
        Bytes inner = Join({PushInt(i), Op(ActNot), Branch(ActIf, static_cast<int16_t>(14 * (depth - i - 1)))});
        nested.insert(nested.end(), inner.begin(), inner.end());
    }
    // The common target of all the branches, at offset 28000. The last level's distance is 0,
    // which also lands here.
    nested.push_back(ActStop);
    nested.push_back(ActEnd);
    // Nesting this deep is not written as two thousand blocks; the text falls back to the loop
    // over parts.
    EXPECT_NE(Text(nested).find("runs as a loop over its parts"), std::string::npos);

    // Starts with one value, and each step pushes another and adds the two, so the stack never
    // holds more than two values while the expression behind the top one grows a level deeper.
    Bytes chain = PushInt(0);
    for (int i = 0; i < 100000; ++i) {
        Bytes step = Join({PushInt(i), Op(ActAdd2)});
        chain.insert(chain.end(), step.begin(), step.end());
    }
    chain.push_back(ActTrace);
    chain.push_back(ActEnd);
    std::string text = Text(chain);
    // Printed as a single expression, the sum would nest a hundred thousand levels deep. Finding a
    // __val name inside trace shows that it was split over variables.
    EXPECT_NE(text.find("trace(__val"), std::string::npos);

    // Each jump is 5 bytes. The first goes to the second, whose distance of -10 counts from offset
    // 10 and returns to 0, so the end action is never reached. The test asks only that some text
    // comes back.
    Bytes spin = Join({Branch(ActJump, 0), Branch(ActJump, -10), Op(ActEnd)});
    EXPECT_FALSE(Text(spin).empty());
}

// A value that chains of duplicates feed to operators and member reads,
// as fuzzed files have them: each duplicate would double the printed value.
Bytes DuplicateChain(int steps)
{
    // Each of these takes two values and leaves one, so a duplicate followed by any of them keeps
    // the stack at a single value.
    const Bytes kinds[] = {Op(ActAdd2), Op(ActGetMember), Op(ActMultiply), Op(ActLess2)};
    Bytes bytes = Join({PushString("a"), Op(ActGetVariable)});
    for (int i = 0; i < steps; ++i) {
        // With two steps, a becomes a + a and then (a + a)[a + a]: each step uses the value so far
        // on both sides, so n steps would print the name a 2^n times if nothing were stored.
        Bytes step = Join({Op(ActPushDuplicate), kinds[i % 4]});
        bytes.insert(bytes.end(), step.begin(), step.end());
    }
    return Join({bytes, Op(ActTrace), Op(ActEnd)});
}

TEST(DecompilerText, DuplicatedValuesGrowTheTextNoFasterThanTheScript)
{
    // A short value read twice is still written at both places.
    EXPECT_EQ(Text(DuplicateChain(2)), "trace((a + a)[a + a]);\n");
    // Each step would double it: a longer chain is only tried once a
    // shorter one kept within its bound.
    for (int steps : {8, 16, 40, 200, 1000}) {
        // Two bytes a step and 9 around them, so 40 steps make a script of 89 bytes.
        const Bytes bytes = DuplicateChain(steps);
        const std::string text = Text(bytes);
        // Names the number of steps in any failure of this round.
        SCOPED_TRACE(steps);
        EXPECT_NE(text.find("trace("), std::string::npos) << text.substr(0, 400);
        // ASSERT and not EXPECT, because going on to a longer chain after a failure could use up
        // the memory. For 40 steps the bound is 8900 characters, whereas plain doubling would need
        // 2^40 copies of the name.
        ASSERT_LT(text.size(), 100 * bytes.size());
    }
    // A longer one is stored once, and the text still compiles.
    const std::string text = Text(DuplicateChain(12));
    // At twelve steps storing must have set in, whereas the two-step text above has to do without
    // a variable.
    EXPECT_NE(text.find("var __val"), std::string::npos) << text;
    CompileOptions options;
    options.swfVersion = 7;
    // Only success is asked for. It shows that the names and declarations put in for stored values
    // form a valid script.
    EXPECT_EQ(CompileScript(text, options).result, 0) << text;
}

TEST(DecompilerText, HandlersBecomeOnClipEventAndOnBlocks)
{
    CompileOptions options;
    // The kind tells the compiler to accept handler blocks and to write their records in place of
    // plain actions.
    options.kind = MovieClipHandler;
    CompileOutput clip = CompileScript("onClipEvent (load) { trace('l'); }\non (press, release) { trace('p'); }\n"
                                       "on (keyPress \"<Enter>\") { trace('k'); }\n", options);
    ASSERT_EQ(clip.result, 0) << clip.MessageText();
    EXPECT_EQ(DecompileClipActions(clip.bytes.data(), clip.bytes.size(), 7).Str(),
              "onClipEvent (load) {\n    trace(\"l\");\n}\non (press, release) {\n    trace(\"p\");\n}\n"
              "on (keyPress \"<Enter>\") {\n    trace(\"k\");\n}\n");

    // The same options are used again with another kind. Button handlers have records of their
    // own, so they also go through their own function below.
    options.kind = ButtonHandler;
    CompileOutput button = CompileScript("on (rollOut, dragOver) { stop(); }\non (keyPress \"q\") { play(); }\n", options);
    ASSERT_EQ(button.result, 0) << button.MessageText();
    EXPECT_EQ(DecompileButtonActions(button.bytes.data(), button.bytes.size(), 7).Str(),
              "on (rollOut, dragOver) {\n    stop();\n}\non (keyPress \"q\") {\n    play();\n}\n");

    // One record for a clip event and a mouse event; then a record that runs past the data.
    Bytes records = {0x01, 0x04, 0, 0, 2, 0, 0, 0, ActStop, ActEnd, 0x02, 0, 0, 0, 50, 0, 0, 0, ActPlay};
    // The first record has two events set and prints its body once under onClipEvent and once
    // under on. It takes 8 bytes of head and 2 of actions, so the next record starts at offset 10.
    // That one announces 50 bytes of actions where only one is left, and it becomes a comment
    // while the first record's text is kept.
    EXPECT_EQ(DecompileClipActions(records.data(), records.size(), 6).Str(),
              "onClipEvent (load) {\n    stop();\n}\non (press) {\n    stop();\n}\n"
              "// A clip event handler at offset 10 runs past the end of its data.\n");
    // A key code with no key name, and conditions no event names.
    Bytes conditions = {0, 0, 0x80, 0x0E, ActStop, ActEnd};
    // The conditions read low byte first as 0x0E80, and the key code is their top seven bits:
    // 0x0E80 >> 9 is 7.
    std::string text = DecompileButtonActions(conditions.data(), conditions.size(), 6).Str();
    EXPECT_NE(text.find("key code 7"), std::string::npos) << text;
}

// Goes from class sources through the compiler to a class file, then tries two other ways to write
// a class, and last checks when the actions must not be turned into a class.
TEST(DecompilerText, ClassSpritesBecomeClassFiles)
{
    // Shape extends Base by its short name through the import, so the full name p.Base in the
    // expected text has to come from the actions.
    std::string folder = WriteClassFolder({
        {"p/Base.as", "class p.Base { function Base() {} function hi():String { return 'hi'; } }"},
        {"p/Shape.as", "import p.*; class p.Shape extends Base { static var made:Number = 0; var sides:Number = 3;\n"
                       "function Shape(n:Number) { sides = n; made++; } function get area():Number { return sides * 2; }\n"
                       "static function unit():Shape { return new Shape(1); } }"},
    });
    CompileOptions options;
    options.classFolders = {folder};
    // The script itself is empty, so the class has to be asked for by name to be compiled.
    options.loadClasses = {{"p.Shape", "shape"}};
    CompileOutput out = CompileScript("", options);
    ASSERT_EQ(out.result, 0) << out.MessageText();
    // A reference into out, which therefore has to outlive it. The name is asserted next, because
    // the test relies on p.Shape being the last class in the list.
    const CompiledClass& shape = out.classes.back();
    ASSERT_EQ(shape.name, "p.Shape");
    // The sprite's name carries the class's full name. The result differs from the source where
    // the actions do: types are gone, the call to super is spelled out, members are reached
    // through this or the class's full name, and the instance variable comes before the static
    // one.
    EXPECT_EQ(DecompileInitActions(shape.code.data(), shape.code.size(), 7, "1__Packages.p.Shape").Str(),
              "class p.Shape extends p.Base {\n"
              "    var sides = 3;\n"
              "    static var made = 0;\n"
              "    function Shape(n) {\n"
              "        super();\n"
              "        this.sides = n;\n"
              "        p.Shape.made++;\n"
              "    }\n"
              "    function get area() {\n"
              "        return this.sides * 2;\n"
              "    }\n"
              "    static function unit() {\n"
              "        return new p.Shape(1);\n"
              "    }\n"
              "}\n");
    // The form other compilers write: the class and its prototype held in
    // locals, the superclass linked by Extends, accessors on the prototype.
    const char* aliased =
        "if (!_global.q) { _global.q = new Object(); }\n"
        "if (!_global.q.K) { var c = _global.q.K = function (v) { this.v = v; }; var p = c.prototype;\n"
        "p.val = function () { return this.v; }; p.__get__size = function () { return 1; };\n"
        "p.addProperty('size', p.__get__size, null); c.LIMIT = 9; ASSetPropFlags(p, null, 1); }";
    // The result of {} is the default options, so this is compiled as an ordinary script and the
    // class has to be recognised from its statements alone.
    CompileOutput other = CompileScript(aliased, {});
    ASSERT_EQ(other.result, 0) << other.MessageText();
    // The locals c and p disappear into the class they stand for, and the guards and the
    // ASSetPropFlags call leave no trace. The __get__size method and its addProperty call merge
    // into one function get size, and the assignment to this.v gives the declaration of v.
    EXPECT_EQ(DecompileInitActions(other.bytes.data(), other.bytes.size(), 7, "1__Packages.q.K").Str(),
              "class q.K {\n    static var LIMIT = 9;\n    var v;\n    function K(v) {\n        this.v = v;\n    }\n"
              "    function val() {\n        return this.v;\n    }\n    function get size() {\n        return 1;\n    }\n}\n");
    // Without the guard, and with the superclass linked by the Extends action.
    CActionAssembler extends;
    // The first half stores an empty function as _global.Z. The second pushes _global.Z and then
    // _global.p.Base, the order in which Extends expects the subclass and its superclass.
    extends.Add(Join({PushString("_global"), Op(ActGetVariable), PushString("Z"),
                      Record(ActDefineFunction, Join({Str(""), {0, 0}, {0, 0}})), Op(ActSetMember)}))
        .Add(Join({PushString("_global"), Op(ActGetVariable), PushString("Z"), Op(ActGetMember), PushString("_global"),
                   Op(ActGetVariable), PushString("p"), Op(ActGetMember), PushString("Base"), Op(ActGetMember),
                   Op(ActExtends), Op(ActEnd)}));
    ActionBytes unguarded = extends.Finish();
    // The superclass's name is put together from the member reads that lead from _global to it.
    EXPECT_EQ(DecompileInitActions(unguarded.data(), unguarded.size(), 7, "1__Packages.Z").Str(),
              "class Z extends p.Base {\n    function Z() {\n    }\n}\n");
    // Under another name, or as a plain sprite, the same actions stay code.
    std::string plain = DecompileInitActions(shape.code.data(), shape.code.size(), 7, "1shape").Str();
    // A search from the end that may start only at 0 is a test for how the text begins: the plain
    // sprite must open with the guard that creates the package.
    EXPECT_EQ(plain.rfind("if (!_global.p) {", 0), 0u) << plain;
    // The sprite names a class that these actions do not define, so they have to stay visible as
    // code and not appear as a class of the wrong name.
    EXPECT_NE(DecompileInitActions(shape.code.data(), shape.code.size(), 7, "1__Packages.p.Other").Str().find("if (!_global.p.Shape)"),
              std::string::npos);
}

// A large script's top-level statements are printed a batch at a time while
// the rest is built; the text must read as the whole tree printed at once:
// functions placed, made-up names listed in the order they are first set,
// and a late failure that builds the script anew dropping what was printed.
TEST(DecompilerText, LargeScriptsPrintedInBatchesReadAsTheirWholeTree)
{
    // The pieces are joined into one script later, and an end action left in any of them would
    // stop the script there. The source has to compile, since the last byte is taken off without a
    // look at it.
    const auto compiled = [](const std::string& source) {
        CompileOutput out = CompileScript(source, {});
        EXPECT_EQ(out.result, 0) << out.MessageText();
        out.bytes.pop_back();   // its ActionEnd
        return out.bytes;
    };
    // Mixes functions, loops, a switch, for-in, try and with, so that the borders between batches
    // can fall next to many kinds of statement.
    const std::string program =
        "function area(w, h) { var a = w * h; if (a > 100 && w != h) { return a - (w + h) * 2; } return a; }\n"
        "var total = 0;\n"
        "for (var i = 0; i < 10; i++) { switch (i % 4) { case 0: total += area(i, 2); break; case 1: total -= i; break;\n"
        "  default: total = total * 2; } if (total > 1000) { break; } }\n"
        "var o = {x: 1, y: 'z'}; for (var k in o) { trace(k + ':' + o[k]); }\n"
        "do { total--; } while (total > 0);\n"
        "try { if (o.x > 3) throw new Error('x'); } catch (e) { trace(e.message); }\n"
        "with (o) { x = y.length; }\n";
    // Copies of the program, each after a register store outside functions:
    // registers 1, 2 and 3 in turn by thirds, so the made-up names are first
    // set in different batches.
    const auto copies = [&](int count) {
        // Compiled once and appended count times. Branches hold distances and not positions, so
        // the copies stay valid wherever they land.
        const Bytes code = compiled(program);
        Bytes out;
        for (int k = 0; k < count; ++k) {
            // The integer division picks the third: for 1500 copies, k = 499 gives 1497 / 1500 = 0
            // and register 1, k = 500 gives register 2, and k = 1000 up to 1499 gives register 3.
            const auto reg = static_cast<uint8_t>(1 + 3 * k / count);
            // Stored and popped outside any expression, this prints as a statement of its own.
            const Bytes store = Join({PushInt(k), Record(ActStoreRegister, {reg}), Op(ActPop)});
            out.insert(out.end(), store.begin(), store.end());
            out.insert(out.end(), code.begin(), code.end());
        }
        return out;
    };
    // Function statements first, then each after other code: compiled apart,
    // so that the compiler does not move them to the top.
    std::string functions;
    // Two thousand functions with different names and constants, so a misplaced or repeated one
    // changes the text.
    for (int k = 0; k < 2000; ++k)
        functions += "function f" + std::to_string(k) + "(a, b) { var s = a; while (s < b) { s += a * " +
                     std::to_string(k) + "; } return s; }\n";
    Bytes placed = compiled(functions);
    // Each round puts a function statement behind an if. A function that follows other code prints
    // as var g = function, which the table below looks for.
    const Bytes later = Join({compiled("if (x > 2) { trace(x * 2 + y); x = Math.max(x, y) - 1; } else { y++; }\n"),
                              compiled("function g() { return 1; }\n")});
    // Appended as bytes and not compiled as one source, so that every g stays behind its own if.
    for (int k = 0; k < 3000; ++k)
        placed.insert(placed.end(), later.begin(), later.end());
    // As long as a jump reaches.
    std::string loop = "while (again) {\n";
    // One top-level statement with 500 ifs in it, each of which can leave the loop, to see that a
    // single large block comes through whole between batches.
    for (int k = 0; k < 500; ++k)
        loop += "if (n > " + std::to_string(k) + ") { trace(n * " + std::to_string(k) + "); n++; } else { break; }\n";
    loop += "}\n";
    // Two loops that overlap: no statement makes them.
    const Bytes overlapping = CActionAssembler()
                                  .Label("top").Add(Join({PushString("a"), Op(ActTrace)}))
                                  .Label("middle").Add(Join({PushString("go"), Op(ActGetVariable)})).BranchTo(ActIf, "top")
                                  .Add(Join({PushString("again"), Op(ActGetVariable)})).BranchTo(ActIf, "middle")
                                  .Finish();

    // gotoAndStop then play reads as one gotoAndPlay, wherever a batch ends.
    Bytes gotoAndPlay;
    // The pairs are all alike in shape, so wherever a batch ends, it ends near a gotoAndStop and
    // its play.
    for (int k = 0; k < 40000; ++k) {
        // The cast wraps after 255, so the frames repeat every 256 pairs. Frames are stored from 0
        // and printed from 1, so k = 39 reads gotoAndPlay(40).
        const Bytes pair = Join({Record(ActGotoFrame, {static_cast<uint8_t>(k), 0}), Op(ActPlay)});
        gotoAndPlay.insert(gotoAndPlay.end(), pair.begin(), pair.end());
    }

    // Used by two rows, once on its own and once followed by the overlapping loops, which make the
    // build start anew after much of the text has been printed.
    const Bytes many = copies(1500);
    const struct
    {
        const char* name;
        Bytes bytes;
        // Shows that the row really reaches what its name says. Two equal texts alone would not
        // prove that, for example, the fallback was taken.
        const char* has;
    } cases[] = {
        {"many top-level statements", Join({many, Op(ActEnd)}), "var __reg3;\nASSetPropFlags(this, \"__reg1,__reg2,__reg3\""},
        {"a failure after many batches", Join({many, overlapping, Op(ActEnd)}), "it runs as a loop over its parts"},
        {"function statements in their place", Join({placed, Op(ActEnd)}), "}\nvar g = function () {"},
        {"gotoAndStop and play on a batch's border", Join({gotoAndPlay, Op(ActEnd)}), "gotoAndPlay(40);\n"},
        {"one loop among batches", Join({copies(300), compiled(loop), copies(300), Op(ActEnd)}), "while (again) {"},
    };
    for (const auto& c : cases) {
        // The reference text: the whole tree is built first and printed in one go, with no
        // batches.
        decompiler::CDecompiledTree tree = decompiler::DecompileStatements(c.bytes.data(), c.bytes.size(), 7);
        decompiler::HideMadeUpNames(tree);
        std::string whole;
        decompiler::PrintStatements(tree.statements, 0, whole);
        // The batched way, from the same bytes and version, so any difference comes from the
        // printing in batches.
        const std::string text = DecompileActions(c.bytes.data(), c.bytes.size(), 7).Str();
        // Compared as a truth value so that a failure does not print two huge texts. The message
        // gives the first offset at which they differ, and passing both ends to mismatch keeps it
        // in bounds when one text is shorter.
        EXPECT_TRUE(text == whole) << c.name << ": the texts part at "
                                   << std::mismatch(text.begin(), text.end(), whole.begin(), whole.end()).first - text.begin();
        EXPECT_NE(text.find(c.has), std::string::npos) << c.name;
    }
}

// Records are found from any index the search starts at, before or after
// them; offsets inside a record, or past the end, are no record.
TEST(ActionList, RecordsAreFoundWhereverTheSearchStarts)
{
    ActionBytes bytes;
    // Maps the offset at which each record starts to its index, written down independently of the
    // list under test.
    std::map<size_t, long> starts;
    for (int k = 0; k < 40; ++k) {
        starts[bytes.size()] = k;
        // Three lengths in turn: 1 byte, 8 bytes, and k + 5 bytes for a text of k letters. With
        // uneven lengths an index cannot be guessed from an offset. The first records start at 0,
        // 1, 9 and 16, so 2 to 8 are no record.
        const ActionBytes record = k % 3 == 0 ? Op(ActPlay) : k % 3 == 1 ? PushInt(k) : PushString(std::string(k, 'x'));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    // The offset just behind the last record counts as index 40, one past the last, since a branch
    // may go to the end of the code.
    starts[bytes.size()] = 40;
    const decompiler::CActionList list(bytes.data(), bytes.size());
    // The end position is not counted as a record. ASSERT, because the searches below make no
    // sense on a list of another length.
    ASSERT_EQ(list.Count(), 40u);
    // Tries every byte, not just the starts, and goes two past the end, where -1 is expected
    // again.
    for (size_t offset = 0; offset <= bytes.size() + 2; ++offset) {
        const auto start = starts.find(offset);
        const long expected = start == starts.end() ? -1 : start->second;
        // Starts at both ends and between them. The 100 lies beyond the 40 records, so a start out
        // of range has to be accepted and must not change the answer.
        for (size_t near : {size_t{0}, size_t{1}, size_t{13}, size_t{38}, size_t{39}, size_t{100}})
            EXPECT_EQ(list.IndexAt(offset, near), expected) << "offset " << offset << " from " << near;
    }
}

} // namespace
