// The real player control in the preview window, on an X server of its own:
// a test movie's trace line reaches the Output pane.

#include "AppFixture.h"

#include "app/OutputPanel.h"
#include "frame/UntitledFrame.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "player/SwfTestMovie.h"
#include "support/LoadedLibrary.h"
#include "resources/AppCommands.h"
#include "support/RequireInstalled.h"
#include "swf/ui/PreviewDlg.h"
#include "swf/ui/ShockwaveFlash.h"

#include <QFile>
#include <QGuiApplication>
#include <QWindow>
#include <QTest>

#include <unistd.h>

namespace {

bool WebEngineLoaded()
{
    return IsLibraryLoaded("libQt6WebEngineCore.so.6");
}

class PlayerTrace : public AppFixture
{
protected:
    void SetUp() override
    {
        // The web engine's sandbox cannot run as root (CI does).
        if (getuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        CShockwaveflash::SetPlayerFolder(KESTRAVA_PROGRAM_DIR "/Player");
        AppFixture::SetUp();
    }
    void TearDown() override
    {
        DestroyPreview();
        AppFixture::TearDown();
    }
};

// The first test of its process, so the movie is the program's first: the
// main window comes up without the web engine, which the movie then loads.
TEST_F(PlayerTrace, MovieTraceReachesTheOutputPane)
{
    KESTRAVA_REQUIRE_INSTALLED(CShockwaveflash::IsPlayerInstalled(), "Ruffle is not in the program folder: run scripts/setup.sh");
    EXPECT_FALSE(WebEngineLoaded());
    CSwfTestMovie movie(QSize(200, 100), 12);
    movie.DoAction(CSwfTestMovie::TraceAction(QStringLiteral("hi")));
    movie.ShowFrame();
    const CString path = PathOf("~trace.swf");
    QFile file(path.ToQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(movie.Finish(7, false));
    file.close();

    m_frame->show();
    ShowPreview(path);
    COutputEditCtr* output = m_frame->GetOutputPanel()->GetEdit();
    QTest::qWaitFor([&] { return output->GetText().contains("hi"); }, 120000);
    EXPECT_EQ(output->GetText().split('\n').first(), "hi");
    EXPECT_TRUE(m_frame->IsPaneOpen(IDP_OUTPUT));
    EXPECT_TRUE(WebEngineLoaded());
    // Closing the preview deletes its test file.
    FindPreviewDlg()->close();
    EXPECT_FALSE(QFile::exists(path.ToQString()));
}

TEST_F(PlayerTrace, TestMovieExportsTheMovieAndShowsItsTraces)
{
    KESTRAVA_REQUIRE_INSTALLED(CShockwaveflash::IsPlayerInstalled(), "Ruffle is not in the program folder: run scripts/setup.sh");
    m_frame->show();
    m_app->OnNewProject();
    CMovieModel* movie = GetCurrentMovie();
    ASSERT_NE(movie, nullptr);
    movie->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1)->m_actions = "trace(\"from the script\");";
    CUntitledFrame* frame = GetActiveMovieFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->TestMovie());
    COutputEditCtr* output = m_frame->GetOutputPanel()->GetEdit();
    QTest::qWaitFor([&] { return output->GetText().contains("from the script"); }, 120000);
    EXPECT_EQ(output->GetText().split('\n').first(), "from the script");
}

// Alt+F4 on the playing preview: the window system closes its window. The
// program goes on and plays the next test.
TEST_F(PlayerTrace, ThePlayingPreviewClosedByTheWindowSystemLeavesTheProgramRunning)
{
    KESTRAVA_REQUIRE_INSTALLED(CShockwaveflash::IsPlayerInstalled(), "Ruffle is not in the program folder: run scripts/setup.sh");
    m_frame->show();
    m_app->OnNewProject();
    int lastWindowClosed = 0;
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, m_frame, [&] { ++lastWindowClosed; });
    CMovieModel* movie = GetCurrentMovie();
    ASSERT_NE(movie, nullptr);
    movie->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1)->m_actions = "trace(\"playing\");";
    CUntitledFrame* frame = GetActiveMovieFrame();
    ASSERT_NE(frame, nullptr);
    COutputEditCtr* output = m_frame->GetOutputPanel()->GetEdit();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(frame->TestMovie());
        ASSERT_TRUE(QTest::qWaitFor([&] { return output->GetText().contains("playing"); }, 120000)) << round;
        CPreviewDlg* preview = FindPreviewDlg();
        // The keys go to the preview, Alt+F4 too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isActiveWindow(); }, 5000)) << round;
        ASSERT_TRUE(preview->windowHandle()->close());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->isVisible(); }, 5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(lastWindowClosed, 0) << round;
        EXPECT_TRUE(m_frame->isVisible());
    }
}

} // namespace
