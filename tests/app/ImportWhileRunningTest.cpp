#include "HandOverSupport.h"
#include "StartedProgram.h"
#include "SwfFixture.h"

#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/movie/MovieModel.h"
#include "platform/MessageBox.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/ProgressDlg.h"

#include <QApplication>

#include <functional>
#include <vector>

namespace {

// Runs the step once, when the progress dialog of a work is about to show:
// the work is under way and the dialog's event loop is next.
class CWhenProgressShows : public QObject
{
public:
    explicit CWhenProgressShows(std::function<void()> step) : m_step(std::move(step))
    {
        QApplication::instance()->installEventFilter(this);
    }
    ~CWhenProgressShows() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_step && event->type() == QEvent::Show && qobject_cast<CProgressDlg*>(watched))
            std::exchange(m_step, {})();
        return false;
    }

private:
    std::function<void()> m_step;
};

// The import fills its movie on a worker thread while the progress dialog's
// loop runs the main frame's idle refresh and takes a hand-over: neither may
// reach the movie being filled, and the hand-over waits until the import's
// document is in place.
TEST_F(StartedProgram, AnImportRunsBesideTheIdleRefreshAndAHandOver)
{
    const CString swf = WriteSwf(PathOf("clip.swf"), false);
    const CString project = WriteProject("handed.kvp");
    CMessageBoxCapture capture;
    ASSERT_TRUE(m_app->InitInstance({}, m_channel.get()));
    CMovieModel* const startMovie = GetWorkspace().GetCurrentMovie();
    ASSERT_NE(startMovie, nullptr);
    std::unique_ptr<SecondStart> second;
    size_t documentsDuringImport = 0;
    CMovieModel* currentDuringImport = nullptr;
    CMovieModel* currentAfterHandOver = nullptr;
    std::vector<CMovieModel*> listedDuringImport;
    CWhenProgressShows whenShown([&] {
        currentDuringImport = GetWorkspace().GetCurrentMovie();
        for (CMovieModel* movie = GetWorkspace().GetFirstMovie(); movie; movie = movie->GetNextOpenMovie())
            listedDuringImport.push_back(movie);
        WaitForIdleRefresh(m_app->GetMainFrame());
        second = std::make_unique<SecondStart>(m_channelName, std::vector<CString>{project});
        // The path has arrived, and waits.
        ASSERT_TRUE(SpinUntil([&] { return m_channel->GetPendingCount() == 1; }));
        // The second start is told at once that its file was taken.
        EXPECT_TRUE(SpinUntil([&] { return second->finished.load(); }));
        WaitForIdleRefresh(m_app->GetMainFrame());
        documentsDuringImport = m_app->GetMovieTemplate()->GetDocuments().size();
        currentAfterHandOver = GetWorkspace().GetCurrentMovie();
    });
    auto* imported = static_cast<CUntitledDoc*>(m_app->OpenDocumentFile(swf));
    ASSERT_NE(imported, nullptr);
    ASSERT_NE(second, nullptr) << "the import showed no progress";
    EXPECT_EQ(documentsDuringImport, 1u) << "only the blank movie";
    // This thread kept its movie while the import filled its own.
    EXPECT_EQ(currentDuringImport, startMovie);
    EXPECT_EQ(currentAfterHandOver, startMovie);
    EXPECT_EQ(listedDuringImport, std::vector<CMovieModel*>{startMovie}) << "the import's movie was reachable";
    EXPECT_EQ(imported->GetMovie()->m_stageWidth, 200) << "the filled movie is the document's";

    // The second start was not kept waiting; once the import has ended, the
    // handed-over project opens in front.
    const auto& documents = m_app->GetMovieTemplate()->GetDocuments();
    ASSERT_TRUE(SpinUntil([&] { return second->finished.load() && documents.size() == 3; }));
    EXPECT_TRUE(second->allOpened);
    EXPECT_EQ(documents.back()->GetPathName(), project);
    WaitForIdleRefresh(m_app->GetMainFrame());
    ExpectInFront(documents.back(), QStringLiteral("handed.kvp"));
    EXPECT_EQ(GetWorkspace().GetCurrentMovie(), static_cast<CUntitledDoc*>(documents.back())->GetMovie());
    EXPECT_EQ(imported->GetMovie()->m_stageWidth, 200);
}

} // namespace
