// A movie drawn with the mouse on the real application's stage, exported,
// tested and packed into a projector through the main window's menu
// actions; the files play in an independent player, and the projector runs
// and prints the movie's trace.

#include "../stage/StageDriver.h"

#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/ui/FileDialogs.h"
#include "resources/AppCommands.h"
#include "support/StandInPlayer.h"
#include "swf/ui/PreviewDlg.h"

#include "support/ProjectorRun.h"
#include "support/SwfPlayer.h"

#include <QDir>
#include <QFileInfo>

#include <deque>
#include <vector>

namespace {

class MovieExportEndToEnd : public StageDriver
{
protected:
    void SetUp() override
    {
        StageDriver::SetUp();
        SetPreviewPlayerFactory([](QWidget* parent) { return new CStandInPlayer(parent); });
        SetFileDialogHandler([this](const CFileDialogRequest&) {
            if (m_answers.empty())
                return std::vector<CString>();
            const CString answer = m_answers.front();
            m_answers.pop_front();
            return answer.IsEmpty() ? std::vector<CString>() : std::vector<CString>{answer};
        });
    }
    void TearDown() override
    {
        DestroyPreview();
        SetFileDialogHandler({});
        SetPreviewPlayerFactory({});
        SetAppDirForTesting(CString());
        StageDriver::TearDown();
    }

    std::deque<CString> m_answers;
};

TEST_F(MovieExportEndToEnd, ExportTestAndProjectorFromTheMenusPlayTheDrawnMovie)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    KESTRAVA_REQUIRE_INSTALLED(QFileInfo::exists(KESTRAVA_PROGRAM_DIR "/Player/ruffle/ruffle.js"),
                               "Ruffle is not in the program folder: run scripts/setup.sh");
    // The projector's player lies in the built program's folder.
    SetAppDirForTesting(KESTRAVA_PROGRAM_DIR);
    // A release build keeps its traces, so that the projector prints them.
    WriteProfileInt("Option", "Omit Trace While Release", 0);
    CUntitledFrame* movieFrame = OpenStage();
    ASSERT_TRUE(movieFrame);
    CMessageBoxCapture boxes;
    Key('R');
    Drag(20, 20, 100, 80);
    CMovieModel* movie = movieFrame->GetMovie();
    CFrameModel* first = movie->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
    ASSERT_FALSE(first->GetElements().IsEmpty());
    first->m_actions = "trace(\"drawn and exported\");";

    const CString exported = PathOf("drawn.swf");
    m_answers.push_back(exported);
    ASSERT_TRUE(Run(ID_EXPORT_MOVIE));
    const SwfPlayResult played = PlaySwf(exported.ToQString());
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    EXPECT_EQ(played.traces, QStringList{"drawn and exported"});
    const QRgb background = played.screenshot.pixel(300, 250);
    EXPECT_FALSE(ColorNear(played.screenshot, 60, 50, background, 40)) << "the rectangle is drawn";
    EXPECT_TRUE(ColorNear(played.screenshot, 150, 50, background, 40)) << "beside the rectangle";

    // Test Movie: a test build whose traces go to the host as FSCommands.
    ASSERT_TRUE(Run(ID_TEST_MOVIE));
    ASSERT_NE(FindPreviewDlg(), nullptr);
    const CString tested = FindPreviewDlg()->GetPath();
    const SwfPlayResult test = PlaySwf(tested.ToQString());
    ASSERT_TRUE(test.error.isEmpty()) << test.error.toStdString();
    EXPECT_EQ(test.FsCommandArgs("trace"), QStringList{"drawn and exported"});
    EXPECT_TRUE(test.traces.isEmpty());

    // Tools > Create Projector from the exported movie.
    const QString projector = PathOf("drawn-projector").ToQString();
    m_answers = {exported, CString::FromQString(projector)};
    ASSERT_TRUE(Run(ID_CREATE_PROJECTOR));
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0].GetString();
    ASSERT_TRUE(QFileInfo(projector).isExecutable());

    // The projector unpacks into the test's own folder.
    const QString unpacked = PathOf("projector-tmp").ToQString();
    ASSERT_TRUE(QDir().mkpath(unpacked));
    const CProjectorRun run = RunProjectorToFirstLine(projector, unpacked);
    EXPECT_TRUE(run.ranOn) << run.errors.toStdString();
    EXPECT_EQ(run.output, "drawn and exported\n");
}

} // namespace
