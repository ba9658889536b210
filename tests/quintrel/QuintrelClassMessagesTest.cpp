// Faulty class programs: each fault is reported once, with its file and line,
// and a compile that cannot load a class still ends.

#include "QuintrelTestSupport.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Feeds small faulty and sound class programs to the compiler and checks the messages, result
// codes and compiled class list that come back. The faulty programs sit in a table of rows, each
// run by one parameterised test that looks for an error with the row's file, line and text. The
// other tests cover argument counts, the player's own classes, class path order, dependency order
// and the checks on a class file compiled as a document. Where a program has class files, they are
// written to a new folder first, and that folder is passed in through CompileOptions.
struct FaultyClassCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Path within the class folder and source text of each file; empty when the script alone holds
    // the fault.
    std::vector<ClassFile> files;
    const char* script;
    const char* load;       // class loaded as a linkage class, or null
    const char* file;       // file name ending of the message; "" for the script
    // Counted from 1 in the file that the message names, which is not always the class that was
    // loaded: Cycle loads A but expects B.as.
    int line;
    const char* text;       // a part of the message
};

// GoogleTest finds this overload through the namespace of the struct, so both must stay in the
// same one. Without it, a failing case would be printed as raw bytes.
void PrintTo(const FaultyClassCase& c, std::ostream* os)
{
    *os << c.name;
}

const FaultyClassCase kFaults[] = {
    {"UnknownType", {{"A.as", "class A {\n var b:Nope;\n}\n"}}, "", "A", "A.as", 2,
     "The class or interface 'Nope' could not be loaded."},
    {"UnknownTypeInScript", {}, "var a:Number = 1;\nvar m:Missing;", nullptr, "", 2,
     "The class or interface 'Missing' could not be loaded."},
    {"UnknownTypeOfForInVariable", {}, "var o = {};\nfor (var k:Missing in o) {}", nullptr, "", 2,
     "The class or interface 'Missing' could not be loaded."},
    {"UnknownTypeOfCaughtValue", {}, "try { x(); }\ncatch (e:Missing) { }", nullptr, "", 2,
     "The class or interface 'Missing' could not be loaded."},
    {"UnknownMember", {{"A.as", "class A {\n function f() {\n  var s:String = 'x';\n  s.nope();\n }\n}\n"}}, "", "A",
     "A.as", 4, "There is no member 'nope' in the class 'String'."},
    {"UnknownStaticMember", {}, "trace(Math.TAU);", nullptr, "", 1, "There is no static member 'TAU' in the class 'Math'."},
    {"TooManyForAPlayerMethod", {}, "var s:String = 'abc';\ntrace(s.charAt(1, 2));", nullptr, "", 2,
     "Wrong number of arguments: 'charAt' takes at most 1, not 2."},
    {"IncompatibleAssignment", {{"A.as", "class A {\n var n:Number;\n function f() {\n  n = 'text';\n }\n}\n"}}, "", "A",
     "A.as", 4, "Type mismatch: a value of type 'String' cannot be assigned to 'Number'."},
    {"IncompatibleInitialValue", {{"A.as", "class A {}\n"}, {"B.as", "class B {}\n"}}, "var a:A = new B();", nullptr, "",
     1, "Type mismatch: a value of type 'B' cannot be assigned to 'A'."},
    {"MissingInterfaceMethod",
     {{"I.as", "interface I {\n function m():Void;\n}\n"}, {"A.as", "class A implements I {\n function n() {}\n}\n"}}, "",
     "A", "A.as", 1, "The class 'A' must implement the method 'm' of the interface 'I'."},
    {"InterfaceMethodWithOtherParameters",
     {{"I.as", "interface I {\n function m(a:Number):Void;\n}\n"}, {"A.as", "class A implements I {\n function m() {}\n}\n"}},
     "", "A", "A.as", 2, "The method 'm' must take 1 parameters, as in the interface 'I'."},
    {"PrivateMemberFromOutside", {{"A.as", "class A {\n private var secret:Number;\n}\n"}},
     "var a:A = new A();\ntrace(a.secret);", nullptr, "", 2, "The member 'secret' of 'A' is private and cannot be used here."},
    {"ThisInStaticFunction", {{"A.as", "class A {\n static function f() {\n  return this;\n }\n}\n"}}, "", "A", "A.as", 3,
     "'this' cannot be used in a static function."},
    {"InstanceMemberInStaticFunction", {{"A.as", "class A {\n var x:Number;\n static function f() {\n  return x;\n }\n}\n"}},
     "", "A", "A.as", 4, "The instance member 'x' cannot be used in a static function."},
    {"FileNameMismatch", {{"A.as", "class B {\n}\n"}}, "", "A", "A.as", 1,
     "The class 'B' must be defined in a file named 'B.as'"},
    {"PackageNotMatchingFolder", {{"p/A.as", "class q.A {\n}\n"}}, "", "p.A", "p/A.as", 1,
     "The class 'q.A' must be defined in a file named 'q/A.as'"},
    {"Cycle", {{"A.as", "class A extends B {\n}\n"}, {"B.as", "class B extends A {\n}\n"}}, "", "A", "B.as", 1,
     "The class 'B' extends itself through 'A'."},
    {"SelfCycle", {{"A.as", "class A extends A {\n}\n"}}, "", "A", "A.as", 1, "The class 'A' extends itself through 'A'."},
    {"InterfaceCycle", {{"I.as", "interface I extends J {\n}\n"}, {"J.as", "interface J extends I {\n}\n"}}, "", "I", "J.as",
     1, "The interface 'J' extends itself through 'I'."},
    {"ExtendsAnInterface", {{"I.as", "interface I {\n}\n"}, {"A.as", "class A extends I {\n}\n"}}, "", "A", "A.as", 1,
     "A class cannot extend the interface 'I'; use implements."},
    {"TwoClassesInAFile", {{"A.as", "class A {\n}\nclass B {\n}\n"}}, "", "A", "A.as", 3,
     "A class file may hold only imports and one class or interface."},
};

// Holds no state of its own; it only gives the test below its GetParam().
class QuintrelFaultyClass : public testing::TestWithParam<FaultyClassCase>
{
};

// A row passes when at least one error matches it in file, line and text together. Further
// messages do not fail the row, so this test alone does not show that a fault is reported only
// once.
TEST_P(QuintrelFaultyClass, ReportsTheFaultWithFileAndLine)
{
    const FaultyClassCase& c = GetParam();
    std::string folder = WriteClassFolder(c.files);
    CompileOptions options;
    options.classFolders = {folder};
    // With a null name, classes are reached only through the types that the script itself uses, as
    // in PrivateMemberFromOutside.
    if (c.load)
        options.loadClasses = {{c.load, ""}};
    CompileOutput out = CompileScript(c.script, options);
    std::vector<TestMessage> all = out.messages;
    // Faults in a class file are listed with that class and faults in the script with the compile
    // itself. Both go into one list, so a row need not say which of the two holds its message.
    for (const CompiledClass& cls : out.classes)
        all.insert(all.end(), cls.messages.begin(), cls.messages.end());
    std::string text;
    // Set by the first match and kept by the "found ||" below, so later messages cannot clear it.
    bool found = false;
    for (const TestMessage& m : all) {
        text += m.file + ":" + std::to_string(m.line) + ": " + m.text + "\n";
        std::string_view suffix = c.file;
        // The folder is made at run time, so only the end of the path can be compared: for "A.as"
        // the last four characters. The size test must come first, because the unsigned
        // subtraction would wrap for a shorter path and compare would throw. An empty suffix
        // matches only a message without a file, otherwise a script row would accept an error from
        // any class.
        bool sameFile = suffix.empty() ? m.file.empty()
                                       : m.file.size() >= suffix.size() &&
                                             m.file.compare(m.file.size() - suffix.size(), suffix.size(), suffix) == 0;
        found = found || (sameFile && m.line == c.line && m.text.find(c.text) != std::string::npos &&
                          m.severity == SeverityError);
    }
    // On failure, prints all collected messages, which shows whether the file, the line or the
    // wording differs.
    EXPECT_TRUE(found) << text;
    // The class with the fault defines nothing.
    for (const CompiledClass& cls : out.classes) {
        // Classes without messages are skipped, since a sound class may be compiled beside the
        // faulty one.
        if (!cls.messages.empty()) {
            EXPECT_TRUE(cls.result == -1 && !cls.hasCode) << cls.name;
        }
    }
}

// The lambda names each test after its row, so one row can be run alone with a filter that ends in
// /UnknownType, for example.
INSTANTIATE_TEST_SUITE_P(Faults, QuintrelFaultyClass, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultyClassCase>& info) { return info.param.name; });

// Players pass undefined for missing arguments and keep extra ones in
// arguments: calls of user functions with fewer arguments compile cleanly,
// with more they compile with a warning (a player method still refuses more:
// TooManyForAPlayerMethod).
TEST(QuintrelClassRules, UserFunctionsTakeFewerArgumentsAndWarnOnMore)
{
    // The constructor and f declare two parameters each and the static s declares one; the calls
    // below are counted against these.
    const std::string folder = WriteClassFolder(
        {{"A.as", "class A {\n function A(a:Number, b:Number) {}\n function f(a, b) { return arguments.length; }\n"
                  " static function s(a) {}\n}\n"}});
    CompileOptions options;
    options.classFolders = {folder};
    // Passes 0 of 2, 1 of 2 and 0 of 1 arguments. The result 0 means not even a warning, as the
    // second half gets 1 for warnings.
    const CompileOutput fewer = CompileScript("var a:A = new A();\nvar n = a.f(1);\nA.s();", options);
    EXPECT_EQ(fewer.result, 0) << fewer.MessageText();

    // Passes 3 to 2, 3 to 2 and 2 to 1, with one call on each script line, so the line numbers
    // tell the three warnings apart.
    const CompileOutput more = CompileScript("var a:A = new A(1, 2, 3);\nvar n = a.f(1, 2, 3);\nA.s(1, 2);", options);
    EXPECT_EQ(more.result, 1) << more.MessageText();
    std::vector<int> lines;
    for (const TestMessage& m : more.messages) {
        EXPECT_EQ(m.severity, SeverityWarning) << m.text;
        EXPECT_NE(m.text.find("Wrong number of arguments"), std::string::npos) << m.text;
        lines.push_back(m.line);
    }
    // Comparing the whole list also proves that each call warns exactly once and that the warnings
    // come in source order.
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3}));
}

// Programs that the type rules of the player's classes must accept.
TEST(QuintrelClassRules, PlayerApiScriptsCompileCleanly)
{
    // Mixes calls that take any number of arguments (push, concat, fromCharCode, setInterval) with
    // nested static members, a dynamic property and conversion functions.
    const char* script =
        "var mc:MovieClip = _root;\n"
        "mc.onPress = function() { trace('pressed'); };\n"
        "mc.anything = 5;\n"   // MovieClip is dynamic
        "var a:Array = new Array(1, 2, 3);\n"
        "a.push(4, 5, 6);\n"
        "var s:String = String.fromCharCode(65, 66, 67).concat('d', 'e');\n"
        "trace(System.capabilities.os + Math.PI + Key.ENTER + mc._currentframe);\n"
        "System.security.allowDomain('a', 'b');\n"
        "var id:Number = setInterval(function() {}, 10, 1, 2);\n"
        "var o:Object = new Date();\n"
        "var n:Number = a.length + s.length;\n"
        "var f:Function = Math.max;\n"
        "var x = Number('5') + getTimer();\n";
    CompileOutput out = CompileScript(script);
    // Warnings would give 1, so 0 rules them out as well as errors.
    EXPECT_EQ(out.result, 0) << out.MessageText();
    EXPECT_TRUE(out.classes.empty());   // intrinsic classes define nothing
}

TEST(QuintrelClassRules, StandardClassesParseWithoutMessages)
{
    // Each declaration file loads cleanly: a faulty one would be listed.
    std::string script;
    // A typed variable is enough to make the compiler load the class. The script's length so far
    // serves as a unique suffix: the first variable is v0, and its 22 characters make the second
    // one v22.
    for (const char* name : {"Accessibility", "Array", "AsBroadcaster", "Boolean", "Button", "Camera", "Color",
                             "ContextMenu", "ContextMenuItem", "CustomActions", "Date", "Error", "Function", "Key",
                             "LoadVars", "LocalConnection", "Math", "Microphone", "Mouse", "MovieClip",
                             "MovieClipLoader", "NetConnection", "NetStream", "Number", "Object", "PrintJob",
                             "Selection", "SharedObject", "Sound", "Stage", "String", "System", "TextField",
                             "TextFormat", "TextSnapshot", "TopLevel", "Video", "XML", "XMLNode", "XMLSocket",
                             "System.capabilities", "System.security", "System.IME", "TextField.StyleSheet"})
        script += std::string("var v") + std::to_string(script.size()) + ":" + name + ";\n";
    CompileOutput out = CompileScript(script);
    EXPECT_EQ(out.result, 0) << out.MessageText();
    for (const CompiledClass& cls : out.classes)
        ADD_FAILURE() << cls.name << ": " << (cls.messages.empty() ? "" : cls.messages.front().text);
}

// Two folders hold a class A, one sound and one broken, so the outcome shows which copy was read.
TEST(QuintrelClassRules, ClassPathIsSearchedInOrderAndTheStandardClassesFirst)
{
    std::string first = MakeTestFolder(), second = MakeTestFolder();
    WriteTextFile(first + "/A.as", "class A {\n var x:Number = 1;\n}\n");
    WriteTextFile(second + "/A.as", "class A {\n var x:Number = ;\n}\n");
    // A user folder's Array is never seen: the standard classes come first.
    WriteTextFile(first + "/Array.as", "class Array { broken }\n");
    CompileOptions options;
    options.classFolders = {first, second};
    options.loadClasses = {{"A", ""}};
    // Uses Array so that the broken Array.as in the first folder would spoil the result if it were
    // read.
    CompileOutput out = CompileScript("var a:Array = [];", options);
    ASSERT_EQ(out.result, 0) << out.MessageText();
    // Only A is listed: the standard Array adds no entry. This must be an ASSERT, as the next
    // lines index the list.
    ASSERT_EQ(out.classes.size(), 1u);
    EXPECT_EQ(out.classes[0].result, 0);
    EXPECT_TRUE(out.classes[0].hasCode);

    // With the order reversed the broken copy is met first. The compiler must report it and not
    // fall back on the sound copy in the later folder.
    options.classFolders = {second, first};
    out = CompileScript("", options);
    ASSERT_EQ(out.classes.size(), 1u);
    EXPECT_EQ(out.classes[0].result, -1);
    ASSERT_FALSE(out.classes[0].messages.empty());
    EXPECT_EQ(out.classes[0].messages[0].file, second + "/A.as");
    EXPECT_EQ(out.classes[0].messages[0].line, 2);
}

TEST(QuintrelClassRules, CompiledSetHoldsEachClassOnceDependenciesFirst)
{
    // Base's code needs Sub, which extends Base: Base is still defined first.
    std::string folder = WriteClassFolder({{"p/Base.as", "class p.Base {\n function f():Object { return new Sub(); }\n}\n"},
                                           {"p/I.as", "interface p.I {\n}\n"},
                                           {"p/Sub.as", "import p.*;\nclass p.Sub extends Base implements I {\n}\n"}});
    // The list below names p.Base twice, and the script asks for p.Sub again, yet each may appear
    // only once.
    CompileOptions options;
    options.classFolders = {folder};
    // Names that are no class names never reach the class path.
    options.loadClasses = {{"p.Base", ""}, {"p.Sub", ""}, {"p.Base", ""}, {"../p/Base", ""}, {"p..Base", ""}, {"", ""}};
    CompileOutput out = CompileScript("var s:p.Sub = new p.Sub();", options);
    ASSERT_EQ(out.result, 0) << out.MessageText();
    std::vector<std::string> names;
    for (const CompiledClass& cls : out.classes)
        names.push_back(cls.name);
    // p.I was never asked for by name; it is here because p.Sub implements it, and it must come
    // before p.Sub, as p.Base must.
    EXPECT_EQ(names, (std::vector<std::string>{"p.Base", "p.I", "p.Sub"}));
    EXPECT_FALSE(CScriptCompiler(7, 2, false, false, "").LoadClass("p.Sub"));   // no class path set up
}

TEST(QuintrelClassRules, ClassFileChecksReportAgainstTheFile)
{
    CompileOptions options;
    // The source is passed as the document itself, so its faults arrive in out.messages under
    // documentPath and not in a class entry.
    options.kind = ScriptFile;
    options.documentPath = "/work/A.as";
    CompileOutput out = CompileScript("class A {\n function f() {\n  var n:Number = 'x';\n }\n}\n", options);
    ASSERT_EQ(out.messages.size(), 1u) << out.MessageText();
    EXPECT_EQ(out.messages[0].file, "/work/A.as");
    EXPECT_EQ(out.messages[0].line, 3);
    EXPECT_TRUE(out.bytes.empty());
    // Same class name but another document name, so the mismatch is now the only fault.
    options.documentPath = "/work/B.as";
    out = CompileScript("class A {\n}\n", options);
    ASSERT_EQ(out.messages.size(), 1u) << out.MessageText();
    EXPECT_NE(out.messages[0].text.find("must be defined in a file named 'A.as'"), std::string::npos);
}

} // namespace
