/*
 * Checks how script compiles find class and include files, and how scene names, scene numbers and
 * labels turn into frame numbers. The fixture gives each test an empty folder with its own
 * profile; a class path test creates files there, writes the path into the profile, loads it into
 * a compile context and then asks the resolver. A context keeps the paths it was loaded with, so a
 * changed profile setting has no effect on it until they are loaded again.
 */
#include "swf/CompilerSetup.h"

#include "model/movie/LayerModel.h"
#include "model/movie/FrameModel.h"
#include "model/movie/MovieModel.h"
#include "model/document/OptionAccessors.h"
#include "model/movie/TimelineModel.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "quintrel/Quintrel.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <string>
#include <thread>

namespace {

class CompilerSetup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = MakeTestFolder();
        SetProfileFile((m_folder + "/profile.ini").c_str());
    }
    void TearDown() override { SetProfileFile(CString()); }

    // Creates a file (and its folders) under the test folder; its full path.
    std::string Touch(const std::string& relative)
    {
        const std::string path = m_folder + "/" + relative;
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    std::string Resolve(const char* className, const std::string& currentFile, int size = 4096)
    {
        // Filled with '#' rather than zeros, so that a path written without its end would show in
        // the result. An empty currentFile is passed on as null, meaning no current file.
        std::vector<char> out(static_cast<size_t>(size), '#');
        if (!ResolveClassFile(&m_context, className, out.data(), currentFile.empty() ? nullptr : currentFile.c_str(), size))
            return "(none)";
        return out.data();
    }

    std::string m_folder;
    CCompileContext m_context;
};

TEST_F(CompilerSetup, ClassPathsStartWithTheStandardClasses)
{
    // The null case has to stay first: it reads the default, and the profile keeps what the later
    // cases write. An empty entry between two semicolons is kept, one after the last is dropped.
    const struct { const char* value; std::vector<CString> entries; } cases[] = {
        {nullptr, {"."}},
        {"a;;b", {"a", "", "b"}},
        {"a;b;", {"a", "b"}},
        {"", {}},
        {"/abs/classes", {"/abs/classes"}},
    };
    for (const auto& c : cases) {
        if (c.value)
            WriteProfileString(OPTION_SECTION, "Class Path", c.value);
        std::vector<CString> expected{MakeAppPath("Classes/FP7")};
        expected.insert(expected.end(), c.entries.begin(), c.entries.end());
        EXPECT_EQ(LoadClassPaths(), expected) << (c.value ? c.value : "(default)");
    }
}

TEST_F(CompilerSetup, ClassFilesResolveThroughTheClassPathInOrder)
{
    const std::string main = Touch("project/main.as");
    const std::string foo = Touch("project/com/x/Foo.as");
    Touch("project/lib/com/x/Bar.as");
    const std::string shared = Touch("shared/util/Tool.as");
    Touch("project/con.as");
    // Relative entries are taken from the folder of the current file, so with project/main.as
    // "lib" means project/lib, and com.x.Bar becomes com/x/Bar.as below it.
    WriteProfileString(OPTION_SECTION, "Class Path", (".;lib;" + m_folder + "/shared").c_str());
    m_context.classPaths = LoadClassPaths();

    EXPECT_EQ(Resolve("com.x.Foo", main), foo);
    EXPECT_EQ(Resolve("com.x.Bar", main), m_folder + "/project/lib/com/x/Bar.as");
    EXPECT_EQ(Resolve("util.Tool", main), shared);
    // Relative entries need a current file; absolute ones do not.
    EXPECT_EQ(Resolve("com.x.Foo", ""), "(none)");
    EXPECT_EQ(Resolve("util.Tool", ""), shared);
    // The first entry that holds the class wins.
    const std::string shadow = Touch("project/lib/com/x/Foo.as");
    WriteProfileString(OPTION_SECTION, "Class Path", "lib;.");
    m_context.classPaths = LoadClassPaths();
    EXPECT_EQ(Resolve("com.x.Foo", main), shadow);
    // project/con.as exists, yet con is a reserved device name and is not accepted.
    EXPECT_EQ(Resolve("con", main), "(none)");
    EXPECT_EQ(Resolve("com.x.Missing", main), "(none)");
    // A path that does not fit is no answer (never a cut path).
    EXPECT_EQ(Resolve("com.x.Foo", main, static_cast<int>(foo.size())), "(none)");
    // With "lib;." the lib copy would win, but its path is 4 characters longer and does not fit,
    // so the search goes on to the next entry. The one extra byte is for the closing null.
    EXPECT_EQ(Resolve("com.x.Foo", main, static_cast<int>(foo.size()) + 1), foo);
}

TEST_F(CompilerSetup, EachCompileKeepsTheClassPathItWasSetUpWith)
{
    // An export's compile and a syntax check set up later with another class
    // path run at the same time; each finds its classes through its own path.
    for (const char* name : {"OnlyA", "OnlyB"}) {
        QFile file(QString::fromStdString(Touch(std::string(name == std::string("OnlyA") ? "a/" : "b/") + name + ".as")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("class ") + name + " {}\n");
    }
    // Both flags start at the failing value, so a thread that sets nothing cannot pass. The
    // context is declared before the compiler and is therefore destroyed after it.
    struct Compile
    {
        CCompileContext context;
        std::unique_ptr<CScriptCompiler> compiler = std::make_unique<CScriptCompiler>(7, 2, false, false, "");
        bool ownFound = false;
        bool otherFound = true;
    } compiles[2];
    const char* own[] = {"OnlyA", "OnlyB"};
    for (int i = 0; i < 2; ++i) {
        // Both compiles are set up before a thread starts. The profile then holds /b, so the first
        // compile finds OnlyA only if it kept its own path.
        WriteProfileString(OPTION_SECTION, "Class Path", (m_folder + (i == 0 ? "/a" : "/b")).c_str());
        InitCompiler(*compiles[i].compiler, compiles[i].context);
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            compiles[i].ownFound = compiles[i].compiler->LoadClass(own[i]);
            compiles[i].otherFound = compiles[i].compiler->LoadClass(own[1 - i]);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(compiles[i].ownFound) << own[i];
        EXPECT_FALSE(compiles[i].otherFound) << own[i];
    }
}

TEST_F(CompilerSetup, IncludeFilesResolveFromTheCurrentOrFallbackFile)
{
    const std::string main = Touch("project/main.as");
    const std::string part = Touch("project/parts/part.as");
    const std::string other = Touch("elsewhere/doc.kvp");
    const std::string near = Touch("elsewhere/near.as");
    char out[4096];
    EXPECT_TRUE(ResolveIncludeFile("parts/part.as", main.c_str(), out, other.c_str(), sizeof out));
    EXPECT_EQ(std::string(out), part);
    // Backslashes count as separators and ".." is resolved, so the answer equals the plain path.
    EXPECT_TRUE(ResolveIncludeFile("parts\\..\\parts\\part.as", main.c_str(), out, nullptr, sizeof out));
    EXPECT_EQ(std::string(out), part);
    // Without a current file the fallback's folder is used; with neither, only an absolute path
    // can be found.
    EXPECT_TRUE(ResolveIncludeFile("near.as", nullptr, out, other.c_str(), sizeof out));
    EXPECT_EQ(std::string(out), near);
    EXPECT_TRUE(ResolveIncludeFile(part.c_str(), nullptr, out, nullptr, sizeof out));
    EXPECT_EQ(std::string(out), part);
    EXPECT_FALSE(ResolveIncludeFile("near.as", nullptr, out, nullptr, sizeof out));
    EXPECT_FALSE(ResolveIncludeFile("missing.as", main.c_str(), out, nullptr, sizeof out));
    EXPECT_FALSE(ResolveIncludeFile((m_folder + "/missing.as").c_str(), nullptr, out, nullptr, sizeof out));
    Touch("project/aux.as");
    EXPECT_FALSE(ResolveIncludeFile("AUX.as", main.c_str(), out, nullptr, sizeof out));
}

TEST_F(CompilerSetup, ScenesAndLabelsAnswerFromTheMovie)
{
    CMovieModel movie;
    CTimelineModel* intro = movie.NewScene("Intro");
    movie.NewScene("Main");
    // Makes Intro 5 frames long, so Main starts at frame 5 + 1 = 6 of the movie.
    intro->GetLayers().GetHead()->InsertFrameAt(5);
    ASSERT_EQ(intro->GetFrameCount(), 5);
    CTimelineModel* main = movie.FindTimelineById(2);
    main->GetLayers().GetHead()->GetFrame(1)->m_label = "start";
    CCompileContext context{&movie, {}};

    // Scene names match in any case, labels only exactly. Scene numbers count from 0 and frames
    // from 1, and a label's frame is counted within its own scene: 1 here, not 6.
    EXPECT_EQ(FindSceneFrame(&context, "main"), 6);
    EXPECT_EQ(FindSceneFrame(&context, "Nowhere"), -1);
    EXPECT_EQ(FindSceneIndexFrame(&context, 0), 1);
    EXPECT_EQ(FindSceneIndexFrame(&context, 1), 6);
    EXPECT_EQ(FindSceneIndexFrame(&context, 2), -1);
    EXPECT_EQ(FindLabelFrame(&context, 2, "start"), 1);
    EXPECT_EQ(FindLabelFrame(&context, 1, "start"), -1);
    EXPECT_EQ(FindLabelFrame(&context, 2, "Start"), -1);
    // A syntax check has no movie.
    EXPECT_EQ(FindSceneFrame(nullptr, "Main"), -1);
    EXPECT_EQ(FindSceneIndexFrame(nullptr, 0), -1);
    EXPECT_EQ(FindLabelFrame(nullptr, 1, "start"), -1);
}

TEST(CompilerSetupText, ReplacesWholeCharactersOnly)
{
    // The count is of replaced characters, and an equal pair counts none. The last text starts
    // with a three-byte UTF-8 character, which has to come through whole.
    const struct { const char* text; char from, to; const char* result; int count; } cases[] = {
        {"a.b.C", '.', '/', "a/b/C", 2},
        {"a\\b", '\\', '/', "a/b", 1},
        {"same", 's', 's', "same", 0},
        {"\xE2\x80\xA6.x", '.', '/', "\xE2\x80\xA6/x", 1},
    };
    for (const auto& c : cases) {
        CString text = c.text;
        EXPECT_EQ(ReplaceCharInString(text, c.from, c.to), c.count) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
    // Folder, extension and letter case do not matter, but the whole name has to match, so console
    // is not con.
    EXPECT_TRUE(IsReservedDeviceName("/x/Con.as"));
    EXPECT_TRUE(IsReservedDeviceName("nul"));
    EXPECT_FALSE(IsReservedDeviceName("/x/console.as"));
}

} // namespace
