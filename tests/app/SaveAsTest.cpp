// Choosing a file to save a movie under, through the menu commands: a file
// that another open movie holds is refused with a message naming that
// movie's window, on every road that asks for a file, and nothing is written
// over it; the file is free again once its window closes.

#include "AppFixture.h"

#include "model/document/UntitledDoc.h"
#include "model/movie/MovieModel.h"
#include "platform/MessageBox.h"
#include "platform/PlatformStrings.h"
#include "platform/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialogs.h"
#include "resources/AppCommands.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace {

QByteArray FileBytes(const CString& path)
{
    QFile file(path.ToQString());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SaveAs : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetFileDialogHandler([this](const CFileDialogRequest& request) {
            ++m_asked;
            return request.save ? std::vector<CString>{m_answer} : std::vector<CString>();
        });
    }
    void TearDown() override
    {
        SetFileDialogHandler({});
        AppFixture::TearDown();
    }

    CUntitledDoc* NewMovie()
    {
        m_app->OnNewProject();
        return static_cast<CUntitledDoc*>(m_app->GetMovieTemplate()->GetDocuments().back());
    }

    // The save dialog's answer.
    CString m_answer;
    int m_asked = 0;
};

TEST_F(SaveAs, AFileAnotherMovieHoldsIsRefusedOnEveryRoad)
{
    const CString path = PathOf("x.kvp");
    CUntitledDoc* first = NewMovie();
    CMovieModel* movie = first->GetMovie();
    movie->SetMovieProperties(movie->m_name, movie->m_stageWidth, movie->m_stageHeight, 24.0f,
                              movie->m_backgroundColor);
    m_answer = path;
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
    ASSERT_EQ(first->GetPathName(), path);
    const QByteArray saved = FileBytes(path);
    const CString refusal = FormatResString(IDS_DOC_OPEN_IN_ANOTHER_WINDOW, path.GetString(), "x.kvp");

    const struct
    {
        const char* road;
        UINT command;
    } roads[] = {
        {"Save As", ID_FILE_SAVE_AS},
        {"Save of an untitled movie", ID_FILE_SAVE},
        {"Save All", ID_SAVE_ALL},
        {"Close, answering Yes to saving", ID_FILE_CLOSE},
    };
    for (const auto& row : roads) {
        SCOPED_TRACE(row.road);
        CUntitledDoc* second = NewMovie();
        second->SetModifiedFlag();
        const CString title = second->GetTitle();
        m_asked = 0;
        {
            CMessageBoxCapture capture(IDYES);
            ASSERT_TRUE(Run(row.command));
            ASSERT_FALSE(capture.Texts().empty());
            EXPECT_EQ(capture.Texts().back(), refusal);
        }
        EXPECT_EQ(m_asked, 1);
        // The movie stays open as it was, under its own name.
        const auto& documents = m_app->GetMovieTemplate()->GetDocuments();
        ASSERT_NE(std::find(documents.begin(), documents.end(), second), documents.end());
        EXPECT_TRUE(second->GetPathName().IsEmpty());
        EXPECT_EQ(second->GetTitle(), title);
        EXPECT_TRUE(second->IsModified());
        EXPECT_EQ(FileBytes(path), saved);
        EXPECT_EQ(m_app->OpenDocumentFile(path), first);
        m_app->GetMovieTemplate()->CloseDocument(second);
    }

    // The movie that holds the file may save under it again.
    m_app->GetMovieTemplate()->FindFrame(first)->ActivateFrame();
    {
        CMessageBoxCapture capture;
        ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
        EXPECT_TRUE(capture.Texts().empty());
    }
    EXPECT_EQ(first->GetPathName(), path);

    // Once its window is closed, the file may be replaced.
    m_app->GetMovieTemplate()->CloseDocument(first);
    CUntitledDoc* second = NewMovie();
    {
        CMessageBoxCapture capture;
        ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
        EXPECT_TRUE(capture.Texts().empty());
    }
    EXPECT_EQ(second->GetPathName(), path);
    EXPECT_NE(FileBytes(path), saved);
}

} // namespace
