#include "AppFixture.h"

#include "app/AppStrings.h"
#include "frame/UntitledFrame.h"
#include "library/LibraryStrings.h"
#include "model/movie/MovieModel.h"
#include "model/document/UntitledDoc.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/RecentFileList.h"
#include "resources/AppCommands.h"
#include "script/ScriptFrame.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

using OpenDocuments = AppFixture;

TEST_F(OpenDocuments, ChoosesByExtensionWithoutRegardToCase)
{
    struct Case
    {
        const char* name;
        bool project;     // written as a real project file
        bool opens;
        UINT message;     // 0: none
    };
    const Case cases[] = {
        {"A.KVP", true, true, 0},
        {"a.Zqp", true, true, 0},
        {"b.AS", false, true, 0},
        {"c.TXT", false, true, 0},
        {"clip.SWF", false, false, 200},
        {"readme.doc", false, false, IDS_UNKNOWN_EXTENSION},
    };
    for (const Case& c : cases) {
        const CString path = c.project ? WriteProject(c.name) : WriteFile(c.name, "text");
        CMessageBoxCapture capture;
        CDocument* document = m_app->OpenDocumentFile(path);
        EXPECT_EQ(document != nullptr, c.opens) << c.name;
        if (c.message == 0) {
            EXPECT_TRUE(capture.Texts().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(capture.Texts().size(), 1u) << c.name;
        const CString expected = FormatResString(c.message, path.GetString());
        EXPECT_EQ(capture.Texts()[0].Left(20), expected.Left(20)) << c.name;
    }
    EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 2u);
    EXPECT_EQ(m_app->GetScriptTemplate()->GetDocuments().size(), 2u);
}

TEST_F(OpenDocuments, AMissingFileOfAnyKindIsNamed)
{
    for (const char* name : {"absent.swf", "absent.kvp", "absent.as", "absent.doc"}) {
        CMessageBoxCapture capture;
        EXPECT_EQ(m_app->OpenDocumentFile(PathOf(name)), nullptr) << name;
        ASSERT_EQ(capture.Texts().size(), 1u) << name;
        EXPECT_EQ(capture.Texts()[0], FormatResString(IDS_FILE_NOT_FOUND, PathOf(name).GetString())) << name;
    }
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
}

TEST_F(OpenDocuments, QuotedLongAndOddPathsOpenWhole)
{
    // A folder name that takes the path far beyond 259 characters, and a
    // double quote inside a file name.
    const std::string deep = m_folder + "/" + std::string(120, 'd') + "/" + std::string(120, 'e');
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(deep)));
    const std::string relative = deep.substr(m_folder.size() + 1) + "/movie \"one\".kvp";
    const CString path = WriteProject(relative.c_str());
    ASSERT_GT(path.GetLength(), 259);

    CDocument* document = m_app->OpenDocumentFile("\"" + path + "\"");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), path);
    // Opening it again brings the same document forward.
    EXPECT_EQ(m_app->OpenDocumentFile(path), document);
    EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ((*m_app->GetRecentFileList())[0], path);
}

TEST_F(OpenDocuments, ShortcutOpensItsTarget)
{
    const CString target = WriteProject("target.kvp");
    const CString shortcut = PathOf("Target.LNK");
    ASSERT_TRUE(QFile::link(target.ToQString(), shortcut.ToQString()));
    CDocument* document = m_app->OpenDocumentFile(shortcut);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), target);
    EXPECT_EQ(m_app->OpenDocumentFile(target), document) << "the target is what is open";
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);
}

TEST_F(OpenDocuments, OpeningAnOpenProjectActivatesItsFrame)
{
    const CString first = WriteProject("first.kvp");
    const CString second = WriteProject("second.kvp");
    CDocument* one = m_app->OpenDocumentFile(first);
    CDocument* two = m_app->OpenDocumentFile(second);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(m_frame->MDIGetActive()->GetActiveDocument(), two);
    auto* movie = static_cast<CUntitledDoc*>(one)->GetMovie();
    movie->m_name = "kept";
    EXPECT_EQ(m_app->OpenDocumentFile(first), one);
    EXPECT_EQ(m_frame->MDIGetActive()->GetActiveDocument(), one);
    EXPECT_EQ(static_cast<CUntitledDoc*>(one)->GetMovie()->m_name, "kept") << "not reloaded";
    EXPECT_EQ(GetActiveDocument(), one);
}

TEST_F(OpenDocuments, DropOpensEachFileInOrderAndReportsTheUnknownOne)
{
    const CString a = WriteProject("a.kvp");
    const CString odd = WriteFile("notes.xyz", "?");
    const CString b = WriteProject("b.kvp");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a.ToQString()), QUrl::fromLocalFile(odd.ToQString()),
                  QUrl::fromLocalFile(b.ToQString())});
    CMessageBoxCapture capture;
    m_frame->OnDropFiles(DroppedFilePaths(&data));
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_EQ(capture.Texts()[0], LoadResString(IDS_UNKNOWN_EXTENSION));
    const auto& documents = m_app->GetMovieTemplate()->GetDocuments();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]->GetPathName(), a);
    EXPECT_EQ(documents[1]->GetPathName(), b);
    EXPECT_TRUE(m_frame->ArePanesEnabled());
}

TEST_F(OpenDocuments, DropOnAChildFrameOpensLikeADropOnTheMainFrame)
{
    const CString first = WriteProject("first.kvp");
    const CString second = WriteProject("second.kvp");
    m_frame->show();
    CDocument* one = m_app->OpenDocumentFile(first);
    ASSERT_NE(one, nullptr);
    CMDIChildWnd* child = m_frame->MDIGetActive();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(second.ToQString()), QUrl::fromLocalFile(first.ToQString())});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(child, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(child, &drop);
    ASSERT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 2u);
    EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments()[1]->GetPathName(), second);
    EXPECT_EQ(GetActiveDocument(), one) << "the open project was brought to the front";
}

TEST_F(OpenDocuments, CloseAllGoesOnAfterACancelledPrompt)
{
    m_app->OnNewProject();
    m_app->OnNewProject();
    const std::vector<CDocument*> documents = m_app->GetMovieTemplate()->GetDocuments();
    ASSERT_EQ(documents.size(), 2u);
    for (CDocument* document : documents)
        document->SetModifiedFlag();
    int prompt = 0;
    MessageBoxHandler previous =
        SetMessageBoxHandler([&](const MessageBoxRequest&) { return prompt++ == 0 ? IDCANCEL : IDNO; });
    m_app->OnCloseAll();
    SetMessageBoxHandler(previous);
    EXPECT_EQ(prompt, 2) << "the second document is still offered";
    ASSERT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments()[0], documents[0]);
    EXPECT_TRUE(m_frame->ArePanesEnabled()) << "the remaining movie is active";
}

TEST_F(OpenDocuments, SaveAllFollowsTheOpenDocuments)
{
    QAction* saveAll = m_frame->CommandAction(ID_SAVE_ALL);
    ASSERT_NE(saveAll, nullptr);
    m_frame->UpdateCommandUI();
    EXPECT_FALSE(saveAll->isEnabled());

    const CString path = WriteProject("saved.kvp");
    auto* document = static_cast<CUntitledDoc*>(m_app->OpenDocumentFile(path));
    ASSERT_NE(document, nullptr);
    m_frame->UpdateCommandUI();
    EXPECT_TRUE(saveAll->isEnabled());
    document->GetMovie()->m_name = "renamed";
    document->SetModifiedFlag();
    m_app->OnSaveAll();
    EXPECT_FALSE(document->IsModified());
}

TEST_F(OpenDocuments, NewCommandsRememberTheKind)
{
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_FILE_NEW));
    ASSERT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 1u);
    auto* movie = static_cast<CUntitledDoc*>(m_app->GetMovieTemplate()->GetDocuments()[0]);
    EXPECT_EQ(movie->GetTitle(), "Movie 1");
    EXPECT_EQ(movie->GetMovie()->m_name, "Movie 1") << "the movie is named after its document";
    EXPECT_NE(dynamic_cast<CUntitledFrame*>(m_frame->MDIGetActive()), nullptr);
    m_frame->UpdateCommandUI();
    EXPECT_TRUE(m_frame->CommandAction(ID_NEW_SCRIPT)->isEnabled());
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_NEW_SCRIPT));
    EXPECT_EQ(m_app->GetLastNewKind(), 2);
    ASSERT_EQ(m_app->GetScriptTemplate()->GetDocuments().size(), 1u);
    EXPECT_NE(dynamic_cast<CScriptFrame*>(m_frame->MDIGetActive()), nullptr);
}

TEST_F(OpenDocuments, RecentEntryThatFailsIsRemoved)
{
    const CString good = WriteProject("good.kvp");
    const CString bad = WriteFile("bad.kvp", "not a project");
    m_app->AddToRecentFileList(good);
    m_app->AddToRecentFileList(bad);
    {
        CMessageBoxCapture capture;
        EXPECT_TRUE(m_frame->ExecuteCommand(ID_FILE_MRU_FILE1));
        EXPECT_EQ(capture.Texts().size(), 1u);
    }
    ASSERT_EQ(m_app->GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*m_app->GetRecentFileList())[0], good);
    EXPECT_TRUE(m_frame->ExecuteCommand(ID_FILE_MRU_FILE1));
    EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 1u);
    m_frame->UpdateCommandUI();
    EXPECT_FALSE(m_frame->CommandAction(ID_FILE_MRU_FILE1 + 1)->isEnabled());
}

} // namespace
