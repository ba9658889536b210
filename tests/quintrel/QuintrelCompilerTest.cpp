// The library interface around the compiles: includes, message lists, script
// files and the class side that the class compiler fills.

#include "QuintrelTestSupport.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Exercises the compiler's outer interface: include directives, init clip directives, class files
// checked as documents, and the message list and code buffer that callers hold. The include tests
// write files to a new folder, set it as includeFolder and compile a script that names them. The
// last tests use CScriptCompiler and the list classes directly, to pin down copying, emptying and
// reuse between calls.
void WriteFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps the byte order mark and line ends as given. The temporary stream closes at
    // the end of the statement, so the file is complete before a compile reads it.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(QuintrelCompiler, IncludeIsCompiledInPlace)
{
    std::string folder = MakeTestFolder();
    // Starts with a UTF-8 byte order mark and a comment, neither of which may leave a trace in the
    // code.
    WriteFile(folder + "/lib.as", "\xEF\xBB\xBF// shared code\nfunction twice(x) { return x * 2; }\n");
    CompileOptions options;
    options.includeFolder = folder;
    CompileOutput included = CompileScript("#include \"lib.as\"\ntrace(twice(4));", options);
    CompileOutput inline_ = CompileScript("function twice(x) { return x * 2; }\ntrace(twice(4));", options);
    EXPECT_EQ(included.result, 0) << included.MessageText();
    // Equal bytes, not just equal behaviour: the include must compile as if its text stood in the
    // script.
    EXPECT_EQ(included.Hex(), inline_.Hex());
}

TEST(QuintrelCompiler, MessagesFromAnIncludeNameTheIncludedFile)
{
    std::string folder = MakeTestFolder();
    WriteFile(folder + "/bad.as", "var ok = 1;\nvar broken = ;\n");
    CompileOptions options;
    options.includeFolder = folder;
    CompileOutput out = CompileScript("x = 1;\n#include \"bad.as\"\n", options);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].line, 2);
    EXPECT_EQ(out.messages[0].file, folder + "/bad.as");
    EXPECT_EQ(out.messages[0].sourceLine, "var broken = ;");
    EXPECT_TRUE(out.messages[0].fromInclude);
}

TEST(QuintrelCompiler, IncludeCyclesAreReported)
{
    std::string folder = MakeTestFolder();
    WriteFile(folder + "/a.as", "x = 1;\n#include \"b.as\"\n");
    // Closes the loop a.as, b.as, a.as; without a check the compile would never end.
    WriteFile(folder + "/b.as", "#include \"a.as\"\n");
    CompileOptions options;
    options.includeFolder = folder;
    CompileOutput out = CompileScript("#include \"a.as\"", options);
    EXPECT_EQ(out.result, -1);
    ASSERT_FALSE(out.messages.empty());
    EXPECT_NE(out.messages[0].text.find("includes itself"), std::string::npos) << out.messages[0].text;
}

TEST(QuintrelCompiler, IncludeOfAFolderOrDeviceIsAnError)
{
    std::string folder = MakeTestFolder();
    std::filesystem::create_directory(folder + "/sub");
    CompileOptions options;
    options.includeFolder = folder;
    // One path is a folder inside includeFolder, the other an absolute path to a device. Both
    // exist, so testing for existence is not enough, and neither may pass as an empty include.
    for (const char* path : {"sub", "/dev/null"}) {
        CompileOutput out = CompileScript(std::string("#include \"") + path + "\"\nx = 1;", options);
        EXPECT_EQ(out.result, -1) << path;
        ASSERT_FALSE(out.messages.empty());
        EXPECT_NE(out.messages[0].text.find("could not be read"), std::string::npos) << out.messages[0].text;
    }
}

TEST(QuintrelCompiler, InitClipDirectivesMarkTheScriptOnly)
{
    // The directives and their number add no bytes to the compiled code.
    EXPECT_EQ(CompileScript("#initclip 2\nx = 1;\n#endinitclip").Hex(), CompileScript("x = 1;").Hex());
}

TEST(QuintrelCompiler, ScriptFilesCheckTheirClassWithoutCode)
{
    CompileOptions options;
    // In this mode the class is checked and the result is 0, but the buffer stays empty.
    options.kind = ScriptFile;
    const char* source =
        "import com.example.*;\n"
        "dynamic class com.example.Shape extends Object {\n"
        "  private static var count:Number = 0;\n"
        "  public var name:String;\n"
        "  function Shape(n:String) { name = n; count++; }\n"
        "  public function get area():Number { return 0; }\n"
        "  public function set area(v:Number):Void { }\n"
        "}\n";
    CompileOutput out = CompileScript(source, options);
    EXPECT_EQ(out.result, 0) << out.MessageText();
    EXPECT_TRUE(out.bytes.empty());
    // Errors outside the class bodies are still found.
    EXPECT_EQ(CompileScript("class A { var x = ; }", options).messages.at(0).line, 1);
}

TEST(QuintrelCompiler, CompiledClassSetIsEmptyWithoutClasses)
{
    CScriptCompiler compiler(7, 2, false, false, "");
    EXPECT_FALSE(compiler.LoadClass("com.example.Missing"));
    // An empty set gives null, so a caller must test the pointer before using it.
    EXPECT_EQ(compiler.FirstCompiledClass(), nullptr);
}

TEST(QuintrelCompiler, MessageListsCopyTheirEntries)
{
    CompilerMessageEntry entry;
    entry.severity = SeverityWarning;
    entry.line = 7;
    entry.messageText = "first";
    entry.fromInclude = true;
    CCompilerMessageList list;
    list.Add(entry);
    // Reuses the same entry; if Add kept a reference to it, both list entries would read "second".
    entry.messageText = "second";
    list.Add(entry);

    CCompilerMessageList copy(list);
    // Empties the source before the copy is read, so a copy that shared its entries or text would
    // fail here.
    list.RemoveAll();
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_STREQ(copy.Begin()->messageText, "first");
    EXPECT_STREQ(copy.Begin()->next->messageText, "second");
    EXPECT_EQ(copy.Begin()->next->next, copy.End());

    CCompilerMessageList assigned;
    // Gives the target an entry beforehand: assignment must replace it, leaving 2 entries and not
    // 3.
    assigned.Add(entry);
    assigned = copy;
    EXPECT_EQ(assigned.GetCount(), 2);
    // The source entry is followed by another, yet the copy's next must be null, since a single
    // message belongs to no list.
    CCompilerMessage message(*assigned.Begin());
    EXPECT_TRUE(message.IsFromInclude());
    EXPECT_EQ(message.next, nullptr);
    EXPECT_EQ(message.line, 7);
}

TEST(QuintrelCompiler, CompileReplacesTheBufferAndAppendsMessages)
{
    CScriptCompiler compiler(7, 2, false, false, "");
    CByteCodeBuffer code;
    CCompilerMessageList messages;
    int location = 0;
    EXPECT_EQ(compiler.Compile(FrameScript, "x = 1;", code, messages, 1, &location), 0);
    EXPECT_GT(code.GetSize(), 0u);
    // Uses the same buffer again, so code from the earlier success must not survive a failed
    // compile.
    EXPECT_EQ(compiler.Compile(FrameScript, "x = ;", code, messages, 1, &location), -1);
    EXPECT_EQ(code.GetSize(), 0u);
    EXPECT_EQ(code.GetBytes(), nullptr);
    ASSERT_EQ(messages.GetCount(), 1);
    // The caller's location pointer comes back unchanged in the message, which lets the caller
    // tell where the script belongs.
    EXPECT_EQ(messages.Begin()->location, &location);
    // A null script counts as an empty one and succeeds, even though the list still holds the
    // earlier error.
    EXPECT_EQ(compiler.Compile(FrameScript, nullptr, code, messages, 1, &location), 0);
}

} // namespace
