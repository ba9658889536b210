// The Library pane in the main frame when the movie it shows is closed.

#include "AppFixture.h"

#include "SoundFixtures.h"

#include "editing/ElementAdders.h"
#include "editing/LibraryTreeCommands.h"
#include "editing/SymbolCommands.h"
#include "library/LibraryPane.h"
#include "library/LibraryPreview.h"
#include "library/LibraryTreeList.h"
#include "library/LibraryTreeModel.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "resources/AppCommands.h"
#include "platform/media/FilterGraph.h"
#include "support/NullAudioDevice.h"
#include "swf/ui/ShockwaveFlash.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture for the main frame's Library pane. SetUp fetches the pane and its preview once, and a
// test keeps both pointers while movies open and close, so the checks show one lasting pane being
// emptied and filled again.
class LibraryClose : public AppFixture
{
protected:
    void SetUp() override
    {
        // The base runs first: the folder and the frame used below are inherited members.
        AppFixture::SetUp();
        CShockwaveflash::SetPlayerFolder(CString(m_folder.c_str()) + "/NoPlayer");
        // The factory holds its own share of the tally, so the tally outlives any device that is
        // made, and all devices count into the same one.
        SetAudioDeviceFactory([tally = m_tally] { return std::make_unique<CNullAudioDevice>(tally); });
        m_library = static_cast<CLibrary*>(m_frame->GetPaneWindow(IDP_LIBRARY));
        m_preview = m_library->GetPreview();
    }
    void TearDown() override
    {
        // Both settings are reached without an object of the fixture, so they would stay in force
        // for later tests if they were not put back.
        SetAudioDeviceFactory(nullptr);
        CShockwaveflash::SetPlayerFolder(CString());
        AppFixture::TearDown();
    }

    // Nothing of the closed movie is left in the pane.
    void ExpectEmptyAndStill() const
    {
        EXPECT_EQ(m_library->GetMovie(), nullptr);
        EXPECT_EQ(m_library->GetModel()->rowCount(), 0);
        EXPECT_EQ(m_preview->GetSoundPlayer(), nullptr);
        EXPECT_FALSE(m_preview->IsPlaying());
        EXPECT_TRUE(m_preview->GetPreviewFile().IsEmpty());
        // isHidden() reads the widget's own state, so the check also holds while the main frame is
        // not on screen.
        EXPECT_FALSE(m_preview->GetNoPreview()->isHidden());
        EXPECT_FALSE(m_library->GetTree()->isEnabled());
    }

    std::shared_ptr<AudioTally> m_tally = std::make_shared<AudioTally>();
    CLibrary* m_library = nullptr;
    CLibraryPreview* m_preview = nullptr;
};

TEST_F(LibraryClose, ClosingTheLastMovieEmptiesThePaneAndEndsItsPreview)
{
    CMessageBoxCapture capture(IDNO); // the movies are not saved

    // A symbol shown: its preview movie leaves the temporary folder.
    m_app->OnNewProject();
    CMovieModel* movie = GetCurrentMovie();
    ASSERT_NE(movie, nullptr);
    const CTimelineModel* timeline = movie->NewTimeline(CTimelineModel::Graphic, "Box");
    const int symbol = AddSymbolToMovie(NewSymbolInstance(CElementRef::Graphic, timeline->m_id, 0, 0));
    ASSERT_TRUE(m_library->SelectItem(CElementRef::Graphic, symbol));
    // The path is copied before the close because the preview's own path is empty afterwards, and
    // the file itself must be looked for.
    const QString file = m_preview->GetPreviewFile().ToQString();
    ASSERT_TRUE(QFileInfo::exists(file));
    m_app->OnCloseAll();
    EXPECT_FALSE(QFileInfo::exists(file));
    ExpectEmptyAndStill();

    // A sound that plays stops with its movie.
    m_app->OnNewProject();
    const Tone tone{11025, 1, 16, 2.0};
    ASSERT_TRUE(m_library->ImportFiles({WriteTestFile("tone.wav", MakeWav(tone)).c_str()}, false));
    const CSoundItem* sound = GetCurrentMovie()->GetSounds().GetHead();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(m_library->SelectItem(CElementRef::Sound, sound->m_id));
    QTest::mouseClick(m_preview->GetPlayStopButton(), Qt::LeftButton);
    // Without this check the stillness expected after the close would prove nothing.
    ASSERT_TRUE(m_preview->IsPlaying());
    m_app->OnCloseAll();
    ExpectEmptyAndStill();

    // The next movie's library shows in the pane, enabled.
    m_app->OnNewProject();
    // The pane is the one fetched in SetUp, now bound to the new movie.
    EXPECT_EQ(m_library->GetMovie(), GetCurrentMovie());
    EXPECT_TRUE(m_library->GetTree()->isEnabled());
}

} // namespace
