// Script locations: the temporary file (private folder, CR LF once, gone
// with its location), the Location texts, and the syntax check's class path:
// relative entries start from the document's folder, never from the folder
// of the temporary file.

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "quintrel/Quintrel.h"
#include "script/SyntaxCheck.h"
#include "ScriptTestFolders.h"
#include "swf/export/ASSourceLocation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps CR and LF as they are on disk, so line ends can be compared exactly. A file
// that cannot be opened reads as "", the same as an empty one.
std::string ReadFile(const CString& path)
{
    std::ifstream file(path.GetString(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The parent folders are made first because an ofstream creates none. The stream is a temporary,
// so the file is flushed and closed before the function returns.
void WriteFile(const std::string& path, const std::string& text)
{
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    std::ofstream(path, std::ios::binary) << text;
}

// One scene with one layer of two frames, and a movie clip carrying its own script on frame 1.
// Frames are numbered from 1.
class ScriptLocation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene = m_movie.NewScene("Scene 1");
        m_layer = new CLayerModel;
        m_layer->m_id = 3;
        m_layer->m_name = "Actions";
        m_layer->AppendFrame(true);
        m_layer->AppendFrame(false);
        m_scene->GetLayers().Append(m_layer);
        m_clip = new CElementInst;
        m_clip->m_elementId = 9;
        m_clip->AddRef(CElementRef::MovieClip, 1);
        m_clip->m_instanceName = "ball";
        m_clip->m_instanceScript = "onClipEvent(load){}";
        m_layer->GetFrame(1)->GetElements().Append(m_clip);
    }
    // Members are built in declaration order: m_folder reads m_folders, so it has to stay below
    // it.
    ScriptTestFolders m_folders;
    const std::string m_folder = m_folders.Folder();
    CMovieModel m_movie;
    // SetUp points these three at objects it puts into m_movie; the fixture deletes none of them.
    CTimelineModel* m_scene = nullptr;
    CLayerModel* m_layer = nullptr;
    CElementInst* m_clip = nullptr;
};

TEST_F(ScriptLocation, KindTextAndLocationByWhatIsGiven)
{
    m_layer->GetFrame(1)->m_actions = "stop();";
    // No row may return this text: both scene rows also pass a frame, and the more specific
    // argument wins.
    m_scene->m_initScript = "init();";
    CTimelineModel* symbol = m_movie.NewTimeline(CTimelineModel::MovieClip, "Wheel");
    ASSERT_NE(symbol, nullptr);
    symbol->m_initScript = "#initclip\n#endinitclip";
    const struct
    {
        CTimelineModel* timeline;
        CFrameModel* frame;
        CElementInst* element;
        // Kind 3 covers both a frame's script and a symbol's init script; initClip tells the two
        // apart.
        int kind;
        bool initClip;
        const char* text;
        const char* where;
    } cases[] = {
        {m_scene, m_layer->GetFrame(1), nullptr, 3, false, "stop();", "Scene = Scene 1, Layer = Actions, Frame = 1, "},
        {m_scene, m_layer->GetFrame(1), m_clip, 1, false, "onClipEvent(load){}",
         "Scene = Scene 1, Layer = Actions, Frame = 1, Instance = ball, "},
        {symbol, nullptr, nullptr, 3, true, "#initclip\n#endinitclip", "Symbol = Wheel, "},
    };
    for (const auto& c : cases) {
        CASSourceLocation location;
        // The most specific argument given picks the script: the element before the frame, the
        // frame before the timeline. The layer is passed only along with a frame.
        location.Set(&m_movie, c.timeline, c.frame ? m_layer : nullptr, c.frame, c.element);
        EXPECT_EQ(location.GetKind(), c.kind);
        EXPECT_EQ(location.IsInitClip(), c.initClip);
        EXPECT_EQ(location.GetScriptText(), c.text);
        EXPECT_EQ(location.GetLocationText(), c.where);
    }
    // A graphic instance has no script kind and an empty file.
    auto* graphic = new CElementInst;
    graphic->m_elementId = 10;
    graphic->AddRef(CElementRef::Graphic, 2);
    m_layer->GetFrame(1)->GetElements().Append(graphic);
    CASSourceLocation location;
    location.Set(&m_movie, m_scene, m_layer, m_layer->GetFrame(1), graphic);
    EXPECT_EQ(location.GetKind(), 0);
    EXPECT_EQ(ReadFile(location.GetTempPath()), "");

    CASSourceLocation document;
    document.InitExternal("Shapes.as", "class Shapes {}");
    // A document outside the movie is located by its name and " ,", without the "Scene =" or
    // "Symbol =" labels.
    EXPECT_EQ(document.GetLocationText(), "Shapes.as ,");
}

TEST_F(ScriptLocation, TemporaryFileIsPrivateCrLfOnceAndGoesWithIt)
{
    // Declared outside the block so that the path can still be checked once the location is
    // destroyed.
    CString path;
    {
        CASSourceLocation location;
        // The input mixes LF, CR LF and a lone CR. Each becomes a single CR LF; the pair already
        // there must not turn into CR CR LF.
        ASSERT_TRUE(location.InitExternal("a.as", "a();\nb();\r\nc();\rd();"));
        path = location.GetTempPath();
        EXPECT_EQ(ReadFile(path), "a();\r\nb();\r\nc();\r\nd();");
        // GetTempDir ends in a slash and path() does not, hence the one added here.
        EXPECT_EQ(QFileInfo(path.ToQString()).path() + "/", GetTempDir().ToQString());
        EXPECT_TRUE(QFileInfo(path.ToQString()).fileName().startsWith(QStringLiteral("~as")));
        // The private folder is the user's alone.
        const QFile::Permissions others = QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup |
                                          QFile::WriteGroup | QFile::ExeGroup;
        EXPECT_EQ(QFileInfo(GetTempDir().ToQString()).permissions() & others, QFile::Permissions());
    }
    EXPECT_FALSE(QFileInfo::exists(path.ToQString()));
}

TEST_F(ScriptLocation, CheckFindsClassesFromTheDocumentFolderOnly)
{
    // The class beside the document is found through ".", one planted in
    // the temporary folder is not.
    const std::string project = m_folder + "/project";
    // An empty movie file will do, since the test needs only its path, for the folder it names.
    WriteFile(project + "/movie.kvp", "");
    WriteFile(project + "/Good.as", "class Good { function Good() {} }\n");
    // This folder also holds the temporary script files, so resolving "." against it would find
    // Planted and make its check return 0.
    WriteFile(GetTempDir().Str() + "Planted.as", "class Planted { function Planted() {} }\n");
    WriteProfileString("Option", "Class Path", ".");

    CSyntaxCheckRequest request;
    request.documentPath = (project + "/movie.kvp").c_str();
    auto check = [&](const char* script) {
        CASSourceLocation location;
        location.InitExternal("movie", script);
        // Declared after the location and so destroyed before it, because the entries point at
        // that location.
        CCompilerMessageList messages;
        const int result = CheckScriptSyntax(request, location, messages);
        for (const CompilerMessageEntry* m = messages.Begin(); m; m = m->next)
            EXPECT_EQ(m->location, &location);
        return result;
    };
    // A frame script (kind 3) that uses each class.
    auto frameCheck = [&](const char* script) {
        m_layer->GetFrame(1)->m_actions = script;
        CASSourceLocation location;
        location.Set(&m_movie, m_scene, m_layer, m_layer->GetFrame(1), nullptr);
        CCompilerMessageList messages;
        return CheckScriptSyntax(request, location, messages);
    };
    // The class is used both as a type and in new; 0 means it was found, -1 that the check failed.
    EXPECT_EQ(frameCheck("var g:Good = new Good();"), 0);
    EXPECT_EQ(frameCheck("var p:Planted = new Planted();"), -1);
    EXPECT_EQ(check(""), 0);

    // Without a saved document a relative entry finds nothing.
    request.documentPath.Empty();
    // The lambda captures request by reference, so the emptied path takes effect here: the same
    // script that gave 0 above now gives -1.
    EXPECT_EQ(frameCheck("var g:Good = new Good();"), -1);
}

} // namespace
