#include "AppFixture.h"

#include "model/document/HistoryFile.h"
#include "model/document/UntitledDoc.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "resources/AppCommands.h"
#include "support/StandInPlayer.h"
#include "swf/ui/PreviewDlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class TestMovieFolder : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetPreviewPlayerFactory([](QWidget* parent) { return new CStandInPlayer(parent); });
    }
    void TearDown() override
    {
        // The preview goes first, while the application that the base fixture tears down still
        // exists and before its player factory is taken away.
        DestroyPreview();
        SetPreviewPlayerFactory({});
        ::chmod(m_readOnly.c_str(), 0755);
        AppFixture::TearDown();
    }

    // Kept as a member so that TearDown can give the write permission back even when an ASSERT_
    // leaves the test early.
    std::string m_readOnly;
};

TEST_F(TestMovieFolder, AProjectInAFolderThatTakesNoFilesIsTestedFromTheTemporaryFolder)
{
    const CString saved = WriteProject("movie.kvp");
    auto* document = static_cast<CUntitledDoc*>(m_app->OpenDocumentFile(saved));
    ASSERT_NE(document, nullptr);
    // Beside a project whose folder takes files, as always.
    {
        CMessageBoxCapture capture;
        ASSERT_TRUE(m_frame->ExecuteCommand(ID_TEST_MOVIE));
        EXPECT_TRUE(capture.Texts().empty());
        ASSERT_NE(FindPreviewDlg(), nullptr);
        EXPECT_EQ(FindPreviewDlg()->GetPath(), PathOf("~movie.swf"));
        EXPECT_TRUE(QFile::exists(PathOf("~movie.swf").ToQString()));
    }

    // A folder with its write permission taken binds every user but root;
    // sysfs takes no new files from anyone.
    m_readOnly = m_folder + "/read-only";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_readOnly)));
    ASSERT_EQ(::chmod(m_readOnly.c_str(), 0555), 0);
    std::vector<std::string> folders{"/sys"};
    // For root, access reports the folder as writable in spite of mode 0555, so then /sys is the
    // one folder tried.
    if (::access(m_readOnly.c_str(), W_OK) != 0)
        folders.push_back(m_readOnly);
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        // Only the path of the open document changes. A real save could not put a project there.
        document->SetPathName(CString((folder + "/movie.kvp").c_str()));
        CMessageBoxCapture capture;
        ASSERT_TRUE(m_frame->ExecuteCommand(ID_TEST_MOVIE));
        EXPECT_TRUE(capture.Texts().empty()) << (capture.Texts().empty() ? "" : capture.Texts()[0].GetString());
        ASSERT_NE(FindPreviewDlg(), nullptr);
        const CString shown = FindPreviewDlg()->GetPath();
        // The folder comes without its closing slash and GetTempDir with one, hence the added "/".
        EXPECT_EQ(GetPathFolder(shown.GetString()) + "/", GetTempDir()) << shown.GetString();
        // QFileInfo gives size 0 for a missing file, so this checks both that the file exists and
        // that it has content.
        EXPECT_TRUE(QFileInfo(shown.ToQString()).size() > 0) << shown.GetString();
        EXPECT_TRUE(QDir(QString::fromStdString(folder)).entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(TestMovieFolder, TheTestFileGoesWhenThePreviewCloses)
{
    const CString saved = WriteProject("movie.kvp");
    ASSERT_NE(m_app->OpenDocumentFile(saved), nullptr);
    const QString test = PathOf("~movie.swf").ToQString();
    // Closed by its window's close button, and by the end of the program.
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_TEST_MOVIE));
    ASSERT_TRUE(QFile::exists(test));
    ASSERT_TRUE(FindPreviewDlg()->isVisible());
    FindPreviewDlg()->close();
    EXPECT_FALSE(QFile::exists(test));

    ASSERT_TRUE(m_frame->ExecuteCommand(ID_TEST_MOVIE));
    ASSERT_TRUE(QFile::exists(test));
    // The preview is still open here, so exit itself has to remove the file.
    m_app->ExitInstance();
    EXPECT_FALSE(QFile::exists(test));
}

TEST_F(TestMovieFolder, ExitLeavesNoSnapshotFolderBehind)
{
    const CString saved = WriteProject("movie.kvp");
    auto* document = static_cast<CUntitledDoc*>(m_app->OpenDocumentFile(saved));
    ASSERT_NE(document, nullptr);
    document->AddHistory(0);
    const QString folder = CHistoryFile::GetFolder().ToQString();
    // isEmpty is also true for a folder that does not exist, so passing this shows that AddHistory
    // really wrote a snapshot.
    ASSERT_FALSE(QDir(folder).isEmpty()) << folder.toStdString();
    // The lock lies beside the folder, at its path plus ".lock", so removing the folder does not
    // remove it.
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral(".lock")));
    document->SetModifiedFlag(false);
    m_app->ExitInstance();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral(".lock")));
}

} // namespace
