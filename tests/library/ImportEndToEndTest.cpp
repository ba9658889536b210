// A picture imported onto the stage through the real application's File
// menu, the movie exported through the menu too and played in an
// independent player: the picture shows at the centre of the stage.

#include "stage/StageDriver.h"

#include "model/movie/BitmapItem.h"
#include "model/movie/MovieModel.h"
#include "model/document/UntitledDoc.h"
#include "platform/MessageBox.h"
#include "platform/ui/FileDialogs.h"
#include "support/PngBytes.h"
#include "support/SwfPlayer.h"

#include <deque>
#include <vector>

namespace {

class ImportEndToEnd : public StageDriver
{
protected:
    void SetUp() override
    {
        StageDriver::SetUp();
        SetFileDialogHandler([this](const CFileDialogRequest& request) {
            m_requests.push_back(request);
            if (m_answers.empty())
                return std::vector<CString>();
            std::vector<CString> answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    void TearDown() override
    {
        SetFileDialogHandler({});
        StageDriver::TearDown();
    }

    std::deque<std::vector<CString>> m_answers;
    std::vector<CFileDialogRequest> m_requests;
};

TEST_F(ImportEndToEnd, APictureImportedToTheStageFromTheFileMenuPlaysAtTheStageCentre)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    CUntitledFrame* movieFrame = OpenStage();
    ASSERT_TRUE(movieFrame);
    // The stage as a new movie shows it: fitted, its centre in the view's.
    m_stage->ZoomFitInWindow();
    const CString path = WriteFile("sky.png", PngBytes(qRgb(0, 128, 255), 120, 90));
    CMessageBoxCapture boxes;

    m_answers.push_back({path});
    ASSERT_TRUE(Run(ID_IMPORT_TO_STAGE));
    CMovieModel* movie = movieFrame->GetMovie();
    ASSERT_EQ(movie->GetBitmaps().GetCount(), 1);
    EXPECT_EQ(movie->GetBitmaps().GetHead()->m_name, "sky.png");
    EXPECT_TRUE(movieFrame->GetMovieDocument()->CanUndo());
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_TRUE(m_requests[0].multiSelect);

    const CString exported = PathOf("sky.swf");
    m_answers.push_back({exported});
    ASSERT_TRUE(Run(ID_EXPORT_MOVIE));
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0].Str();
    const SwfPlayResult played = PlaySwf(exported.ToQString());
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    EXPECT_TRUE(ColorNear(played.screenshot, 200, 150, qRgb(0, 128, 255)));
    EXPECT_TRUE(ColorNear(played.screenshot, 10, 10, qRgb(255, 255, 255))) << "the picture is not the background";
}

} // namespace
