// The pure helpers of script editing: event-handler search and skeletons,
// comment markers, script file bytes, class-path entries and the Add-item
// menu file.

#include "script/ASEvents.h"
#include "script/ActionMenu.h"
#include "script/ScriptComments.h"
#include "script/ScriptFile.h"
#include "script/ScriptOptions.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct HandlerCase
{
    int kind;
    const char* text;
    const char* fragment;
    int start; // -1: not found
    int end;
};

TEST(ASEvents, FindsHandlerHeadersByEvent)
{
    const HandlerCase cases[] = {
        {MouseKeyEvents, "on (release, press) {", "press", 13, 18},
        {MouseKeyEvents, "on (release, press) {", "release", 4, 11},
        {MouseKeyEvents, "on(press){}", "press", 3, 8},
        {MouseKeyEvents, "on (keyPress  \"<Left>\") {", "keyPress[ \\t]*\"<Left>\"", 4, 22},
        {MouseKeyEvents, "on (pressed) {", "press", -1, -1},
        {MouseKeyEvents, "onClipEvent (load) {", "load", -1, -1},
        {ClipEvents, "x=1;\nonClipEvent\t(enterFrame) {", "enterFrame", 18, 28},
        // A header split over two lines is not a header.
        {ClipEvents, "onClipEvent (\nload) {", "load", -1, -1},
        // Offsets count the script's own bytes.
        {MouseKeyEvents, "// \xC3\xA9t\xC3\xA9\non (press) {", "press", 13, 18},
    };
    for (const HandlerCase& c : cases) {
        int start = -1, end = -1;
        const bool found = FindASEventHandler(c.kind, c.text, c.fragment, start, end);
        EXPECT_EQ(found, c.start >= 0) << c.text << " / " << c.fragment;
        if (found) {
            EXPECT_EQ(start, c.start) << c.text;
            EXPECT_EQ(end, c.end) << c.text;
        }
    }
}

TEST(ASEvents, ListsAndSkeletons)
{
    EXPECT_EQ(GetASEvents(MouseKeyEvents).size(), 22u);
    EXPECT_EQ(GetASEvents(ClipEvents).size(), 11u);
    EXPECT_STREQ(GetASEvents(2)[0].display, "initialize");
    EXPECT_EQ(MakeASEventSkeleton(MouseKeyEvents, "press"), "on(press)\r\n{\r\n\t\r\n}\r\n");
    EXPECT_EQ(MakeASEventSkeleton(ClipEvents, "load"), "onClipEvent(load)\r\n{\r\n\t\r\n}\r\n");
}

TEST(ScriptComments, FindsAndStripsMarkersOutsideStrings)
{
    struct StripCase
    {
        const char* before;
        const char* after;
        int count;
    };
    const StripCase cases[] = {
        {"/* a */ b; // c", " a  b;  c", 2},
        {"a; // c /* d */", "a;  c /* d */", 1},
        {"/* a // b */ c", " a // b  c", 1},
        {"s='/*';/*k*/", "s='/*';k", 1},
        {"s=\"//\\\"//\";", "s=\"//\\\"//\";", 0},
        {"x; /* open", "x; /* open", 0},
        {"// a\n// b", " a\n b", 2},
    };
    for (const StripCase& c : cases) {
        CString text = c.before;
        EXPECT_EQ(StripComments(text), c.count) << c.before;
        EXPECT_EQ(text, c.after) << c.before;
    }
    int position = 0, lineEnd = 0, start = 0, end = 0;
    EXPECT_TRUE(FindLineComments("x = '//'; // c\ny", position, &lineEnd));
    EXPECT_EQ(position, 10);
    EXPECT_EQ(lineEnd, 14);
    EXPECT_TRUE(FindBlockComments("// /* no */\n/* yes */", start, end));
    EXPECT_EQ(start, 12);
    EXPECT_EQ(end, 19);
    EXPECT_FALSE(FindBlockComments("a /* open", start, end));
    EXPECT_EQ(start, -1);
    // The search resumes after the whole "*/": its slash starts no line
    // comment with the next one.
    EXPECT_FALSE(FindLineComments("/* a *//b", position));
    EXPECT_EQ(position, -1);
    EXPECT_TRUE(FindLineComments("/* a *///b", position));
    EXPECT_EQ(position, 7);
}

TEST(ScriptFile, KeepsEveryByteAndTheMark)
{
    struct FileCase
    {
        std::string bytes;
        bool bom;
        std::string text;
    };
    const FileCase cases[] = {
        {"\xEF\xBB\xBF", true, ""},
        {"\xEF\xBB", false, "\xEF\xBB"},
        {"a", false, "a"},
        {"\xEF\xBB\xBFtrace(\"\xE2\x82\xAC\");", true, "trace(\"\xE2\x82\xAC\");"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", false, "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {std::string("a\0b\r\nc", 6), false, std::string("a\0b\r\nc", 6)},
        {std::string("\xEF\xBB\xBF\0tail", 8), true, std::string("\0tail", 5)},
    };
    for (const FileCase& c : cases) {
        bool bom = false;
        const CString text = DecodeScriptFile(c.bytes, bom);
        EXPECT_EQ(bom, c.bom);
        EXPECT_EQ(text.Str(), c.text);
        EXPECT_EQ(EncodeScriptFile(text, bom), c.bytes);
    }
}

TEST(ScriptOptions, ClassPathEntriesAreLinuxFolders)
{
    const struct
    {
        const char* entry;
        bool valid;
    } cases[] = {
        {"", true},
        {".", true},
        {"/home/ann/My Classes", true},
        {"../lib/as2", true},
        {"C:\\Lib", true},
        {"   ", false},
        {"a;b", false},
        {"tab\there", false},
        {"line\nbreak", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidClassPathEntry(c.entry), c.valid) << c.entry;
}

TEST(ActionMenu, ReadsEntriesInDocumentOrder)
{
    const std::string folder = MakeTestFolder();
    const std::string path = folder + "/ActionMenu.xml";
    std::ofstream(path) << "<RootMenu>"
                           "<Menu><Name>one</Name><Action>a();</Action></Menu>"
                           "<menu/>"
                           "<SubMenu><MENU><Name>three</Name><Action>x = 1;\ny = 2;</Action></MENU>"
                           "<SubMenu><Menu><Name>deep</Name></Menu></SubMenu></SubMenu>"
                           "<Menu><Name>last</Name><Action>b(&quot;&lt;&quot;);<![CDATA[ // <a>]]></Action></Menu>"
                           "</RootMenu>\n<!-- end -->\n";
    CActionMenu menu;
    ASSERT_TRUE(menu.LoadXml(path.c_str()));
    EXPECT_EQ(menu.GetActionCount(), 5);
    EXPECT_EQ(menu.GetActionText(1), "a();");
    EXPECT_EQ(menu.GetActionText(2), "");
    EXPECT_EQ(menu.GetActionText(3), "x = 1;\ny = 2;");
    EXPECT_EQ(menu.GetActionText(5), "b(\"<\"); // <a>");
    EXPECT_EQ(menu.GetActionText(0), "");
    EXPECT_EQ(menu.GetActionText(6), "");
    const QList<QAction*> top = menu.actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[1]->text(), QStringLiteral("Noname"));
    ASSERT_NE(top[2]->menu(), nullptr);
    EXPECT_EQ(top[2]->text(), QString());
    EXPECT_EQ(top[2]->menu()->actions()[1]->text(), QStringLiteral("Noname"));

    std::ofstream(folder + "/Other.xml") << "<rootmenu><Menu><Name>x</Name></Menu></rootmenu>";
    CActionMenu other;
    EXPECT_FALSE(other.LoadXml((folder + "/Other.xml").c_str()));
    EXPECT_FALSE(other.LoadXml((folder + "/missing.xml").c_str()));
    std::ofstream(folder + "/Broken.xml") << "<RootMenu><Menu><Name>x</Name></Menu>";
    EXPECT_FALSE(other.LoadXml((folder + "/Broken.xml").c_str()));
    std::ofstream(folder + "/Trailing.xml") << "<RootMenu/><RootMenu/>";
    EXPECT_FALSE(other.LoadXml((folder + "/Trailing.xml").c_str()));
    EXPECT_EQ(other.GetActionCount(), 0);
}

} // namespace
