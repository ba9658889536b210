// Faulty programs: each gives its message, severity and line, and a script
// with an error produces no code.

#include "QuintrelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One faulty program and what its first message must be. The last three fields default to an error
// in a SWF 7 frame script; rows are filled in field order, so a warning row has to write out the
// version and kind before its severity.
struct FaultCase
{
    const char* name;
    const char* script;
    int line;
    const char* message;   // a part of the message text
    int swfVersion = 7;
    ScriptCodeKind kind = FrameScript;
    int severity = SeverityError;
};

// Shown by the test runner in place of the raw bytes of the case.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

const FaultCase kFaultCases[] = {
    {"MissingExpression", "var x = 1;\nx = ;", 2, "Syntax error: expected an expression but found ';'."},
    {"UnclosedString", "var a;\n\nvar s = 'abc;\n", 3, "This string is not closed"},
    {"UnclosedComment", "x = 1;\n/* open\n\n", 2, "This comment is never closed"},
    {"UnexpectedCharacter", "x = 1 @ 2;", 1, "Unexpected character '@'."},
    {"UnclosedBlock", "if (x) {\n  trace(1);\n", 1, "This '{' is never closed"},
    {"StrayBrace", "x = 1;\n}", 2, "Unexpected '}'"},
    {"ElseWithoutIf", "x = 1;\nelse trace(1);", 2, "'else' has no matching 'if'."},
    {"MissingSemicolon", "x = 1 y = 2;", 1, "expected ';' but found 'y'"},
    {"MissingParenthesis", "if (x { }", 1, "expected ')' but found '{'"},
    {"ReservedWordAsName", "var class = 1;", 1, "'class' is a reserved word"},
    {"AssignToValue", "x = 1;\n5 = x;", 2, "The left side of '=' must be a variable or property."},
    {"IncrementOfValue", "(1 + 2)++;", 1, "must be a variable or property"},
    {"HexWithoutDigits", "x = 0x;", 1, "has no digits"},
    {"IncompleteExponent", "x = 1e+;", 1, "incomplete exponent"},
    {"NumberRunsIntoName", "x = 3abc;", 1, "runs into the name after it"},
    {"ShortUnicodeEscape", "x = '\\u12';", 1, "needs 4 hexadecimal digits"},
    {"TwoDefaults", "switch (x) {\n default: a();\n default: b(); }", 3, "only one default"},
    {"TryWithoutCatch", "try { x(); }\ny();", 2, "expected 'catch' or 'finally'"},
    {"CatchAfterUntypedCatch", "try { x(); } catch (e) { }\ncatch (f:Error) { }", 2,
     "A catch clause without a type takes every value, so no other catch clause can follow it."},
    {"CaseOutsideSwitch", "case 1: x();", 1, "can only appear inside a switch"},
    {"UnknownDirective", "#import \"a.as\"", 1, "Unknown directive '#import'"},
    {"IncludeWithoutName", "#include\nx = 1;", 1, "#include must be followed by the file name in quotes."},
    {"MissingInclude", "x = 1;\n#include \"missing.as\"", 2, "The include file 'missing.as' could not be found."},
    {"BreakOutsideLoop", "x = 1;\nbreak;", 2, "break must be inside a loop or a switch statement."},
    {"ContinueInSwitchOnly", "switch (x) { case 1: continue; }", 1, "continue must be inside a loop."},
    {"ContinueAcrossFunction", "while (x) {\n  f = function () { continue; };\n}", 2, "continue must be inside a loop."},
    {"ReturnOutsideFunction", "return 5;", 1, "return can only be used inside a function."},
    {"TooFewParameters", "x = 1;\ngotoAndPlay();", 2, "gotoAndPlay takes 1 or 2 parameters, but 0 were given."},
    {"TooManyParameters", "trace(1, 2);", 1, "trace takes 1 parameter, but 2 were given."},
    {"DragParameters", "startDrag('m', true, 1);", 1, "startDrag takes 1, 2 or 6 parameters"},
    {"PropertyInQuotes", "getProperty(mc, '_x');", 1, "must be a movie clip property"},
    {"BadMethod", "getURL('a', 'b', 'PUT');", 1, "must be \"GET\" or \"POST\""},
    {"FrameZero", "gotoAndStop(0);", 1, "Frame numbers are whole numbers from 1 upward"},
    {"SceneNotQuoted", "gotoAndPlay(s, 1);", 1, "The scene must be given as its name in quotes."},
    {"TryInSwf6", "x = 1;\ntry { x(); } catch (e) {}", 2, "need Flash Player 7 or later", 6},
    {"ThrowInSwf6", "throw 'x';", 1, "throw needs Flash Player 7 or later", 6},
    {"HandlerInFrame", "x = 1;\non (press) { x = 2; }", 2, "a frame script cannot have them"},
    {"ClipEventInFrame", "onClipEvent (load) { }", 1, "onClipEvent handlers belong to movie clip instances", 7, FrameScript},
    {"ClipEventOnButton", "onClipEvent (load) { }", 1, "a button uses on(...) handlers", 7, ButtonHandler},
    {"UnknownClipEvent", "onClipEvent (load) { }\nonClipEvent (blink) { }", 2, "'blink' is not a movie clip event", 7, MovieClipHandler},
    {"UnknownButtonEvent", "on (load) { }", 1, "'load' is not a button event", 7, ButtonHandler},
    {"BadKey", "on (keyPress \"<Bogus>\") { }", 1, "is not a key", 7, ButtonHandler},
    {"TwoKeys", "on (keyPress \"a\", keyPress \"b\") { }", 1, "only one keyPress", 7, ButtonHandler},
    {"KeyPressWithoutKey", "on (keyPress) { }", 1, "keyPress must be followed by the key in quotes", 7, ButtonHandler},
    {"CodeOutsideHandler", "on (press) { }\ntrace(1);", 2, "can only hold on(...) handlers", 7, ButtonHandler},
    {"CodeOutsideClipHandler", "trace(1);", 1, "can only hold onClipEvent(...) and on(...) handlers", 7, MovieClipHandler},
    {"NestedHandler", "onClipEvent (load) {\n  on (press) { }\n}", 2, "must stand at the top of an instance's script", 7, MovieClipHandler},
    {"ClassInFrame", "class A {\n}", 1, "only be defined in external ActionScript 2.0 class files"},
    {"MissingScene", "gotoAndPlay('Nowhere', 1);", 1, "There is no scene named 'Nowhere'", 7, FrameScript, SeverityWarning},
    {"NoNextScene", "nextScene();", 1, "There is no scene after this one", 7, FrameScript, SeverityWarning},
    {"MissingLabelInScene", "gotoAndPlay('Intro', 'nolabel');", 1, "The label 'nolabel' was not found in scene 'Intro'", 7, FrameScript,
     SeverityWarning},
};

class QuintrelMessagesTest : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(QuintrelMessagesTest, ReportsTheFaultOnItsLine)
{
    const FaultCase& c = GetParam();
    TestMovie movie;
    // One scene of three frames and no labels: 'Nowhere' matches nothing, no scene follows for
    // nextScene(), and 'nolabel' is not in Intro. The three warning rows rest on these facts; the
    // error rows do not.
    movie.scenes = {{"Intro", 3, {}}};
    CompileOptions options;
    options.swfVersion = c.swfVersion;
    options.kind = c.kind;
    options.movie = &movie;
    CompileOutput out = CompileScript(c.script, options);
    ASSERT_FALSE(out.messages.empty());
    // Just the first message is compared, so later ones that a fault may bring along do not
    // matter.
    const TestMessage& m = out.messages.front();
    EXPECT_NE(m.text.find(c.message), std::string::npos) << m.text;
    EXPECT_EQ(m.line, c.line) << m.text;
    EXPECT_EQ(m.severity, c.severity);
    // An error gives -1 and leaves no code at all, while a warning alone gives 1.
    if (c.severity == SeverityError) {
        EXPECT_EQ(out.result, -1);
        EXPECT_TRUE(out.bytes.empty());
        // A syntax check finds the same error.
        options.movie = nullptr;
        // With no movie the scene lookups get a null context and answer -1, so the refusal must
        // come from the script text, its kind and its version. Only the return value is compared
        // here, not the message.
        EXPECT_EQ(CheckScript(c.script, options), -1);
    } else {
        EXPECT_EQ(out.result, 1);
    }
}

// The case name becomes the end of the test's name, as in
// Programs/QuintrelMessagesTest.ReportsTheFaultOnItsLine/BadKey. GoogleTest requires these names
// to be unique and made of letters, digits and underscores, so a new row needs a name of that
// form.
INSTANTIATE_TEST_SUITE_P(Programs, QuintrelMessagesTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(QuintrelMessages, MessageCarriesFileLineAndSourceText)
{
    CompileOptions options;
    options.kind = ScriptFile;
    options.documentPath = "/work/project/Main.as";
    CompileOutput out = CompileScript("var a = 1;\r\nvar b = a +;\r\n", options);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].file, "/work/project/Main.as");
    EXPECT_EQ(out.messages[0].line, 2);
    EXPECT_EQ(out.messages[0].sourceLine, "var b = a +;");
    EXPECT_FALSE(out.messages[0].fromInclude);
}

TEST(QuintrelMessages, SyntaxChecksDoNotWarnAboutScenes)
{
    // Without a movie every scene is unknown; a check must not complain about it.
    EXPECT_EQ(CheckScript("gotoAndPlay('Other', 1); nextScene();"), 0);
}

TEST(QuintrelMessages, SeveralSemanticErrorsAreAllReported)
{
    // Each statement is well formed and wrong only because of where it stands, so the compiler can
    // go on after one and report the next. The messages keep source order.
    CompileOutput out = CompileScript("break;\ncontinue;\nreturn;");
    ASSERT_EQ(out.messages.size(), 3u);
    EXPECT_EQ(out.messages[0].line, 1);
    EXPECT_EQ(out.messages[1].line, 2);
    EXPECT_EQ(out.messages[2].line, 3);
}

TEST(QuintrelMessages, DeepNestingIsAnErrorNotACrash)
{
    // 5000 brackets give 5000 levels, which could exhaust the stack of a recursive parser that had
    // no depth limit.
    std::string deep(5000, '(');
    deep += "1" + std::string(5000, ')') + ";";
    CompileOutput out = CompileScript("x = " + deep);
    EXPECT_EQ(out.result, -1);
    ASSERT_FALSE(out.messages.empty());
    EXPECT_NE(out.messages[0].text.find("nested too deeply"), std::string::npos);

    // Blocks nest as statements, so a limit on expressions alone would not catch them.
    std::string blocks = std::string(5000, '{') + std::string(5000, '}');
    EXPECT_EQ(CompileScript(blocks).result, -1);
    // No brackets here, but addition groups to the left: 1 + 1 + 1 is (1 + 1) + 1, so 5000 further
    // terms nest 5000 levels deep even though the text looks flat.
    std::string chain = "x = 1";
    for (int i = 0; i < 5000; ++i)
        chain += " + 1";
    EXPECT_EQ(CompileScript(chain + ";").result, -1);
}

// A jump or a function body beyond its field's range is an error, never a
// wrong offset.
TEST(QuintrelMessages, OversizedJumpsAndBodiesAreErrors)
{
    // The number makes each string different, so repeats cannot be shared, and the strings alone
    // pass 210,000 characters (6000 of at least 35). A SWF branch holds a signed 16-bit offset, at
    // most 32,767 forward, and a function body's length is an unsigned 16-bit field, at most
    // 65,535; this body is meant to overflow both.
    std::string body;
    for (int i = 0; i < 6000; ++i)
        body += "trace('a rather long line of text number " + std::to_string(i) + "');\n";
    CompileOutput jump = CompileScript("if (x) {\n" + body + "}");
    EXPECT_EQ(jump.result, -1);
    EXPECT_TRUE(jump.bytes.empty());
    ASSERT_FALSE(jump.messages.empty());
    EXPECT_NE(jump.messages[0].text.find("a jump of"), std::string::npos) << jump.messages[0].text;
    // The blame goes to the 'if' that needs the jump, not to a line in the body.
    EXPECT_EQ(jump.messages[0].line, 1);

    CompileOutput function = CompileScript("x = 1;\nfunction big() {\n" + body + "}");
    EXPECT_EQ(function.result, -1);
    ASSERT_FALSE(function.messages.empty());
    EXPECT_NE(function.messages[0].text.find("The function 'big' is too long"), std::string::npos) << function.messages[0].text;
    EXPECT_EQ(function.messages[0].line, 2);
}

} // namespace
