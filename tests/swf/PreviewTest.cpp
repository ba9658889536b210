#include "swf/ui/PreviewDlg.h"
#include "swf/ui/ScreenFit.h"
#include "swf/ui/ShockwaveFlash.h"

#include "model/document/Workspace.h"
#include "model/movie/MovieModel.h"
#include "platform/Paths.h"
#include "support/TestData.h"

#include <QFile>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records what the preview asks of the player; never starts a web engine.
class CFakePlayer : public CShockwaveflash
{
public:
    using CShockwaveflash::CShockwaveflash;
    using CShockwaveflash::FireFSCommand;

    void SetMovie(const CString& path) override { calls << "Movie " + path.ToQString(); }
    void Play() override { calls << "Play"; }
    void Stop() override { calls << "Stop"; }
    void SetScaleMode(int mode) override
    {
        CShockwaveflash::SetScaleMode(mode);
        calls << QStringLiteral("ScaleMode %1").arg(mode);
    }

    QStringList calls;
};

class Preview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = MakeTestFolder();
        SetPreviewPlayerFactory([](QWidget* parent) { return new CFakePlayer(parent); });
        SetPreviewHost({[] { return nullptr; }, [this](const CString& line) { m_output << line.ToQString(); },
                        [this] { m_output << "<cleared>"; }});
    }
    void TearDown() override
    {
        DestroyPreview();
        SetPreviewHost({});
        SetPreviewPlayerFactory({});
    }
    CString MakeFile(const char* name)
    {
        const CString path = CString(m_folder.c_str()) + "/" + name;
        QFile file(path.ToQString());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("FWS");
        return path;
    }
    static CFakePlayer* Player() { return static_cast<CFakePlayer*>(FindPreviewDlg()->GetPlayer()); }

    std::string m_folder;
    QStringList m_output;
};

TEST(PreviewArguments, BooleanRule)
{
    struct Case
    {
        const char* arg;
        bool value;
    };
    const Case cases[] = {
        {"1", true},      {"true", true},  {"yes", true},   {"2.5", true},  {"-3", true},   {"", true},
        {"anything", true}, {"0", false},  {"FALSE", false}, {"false", false}, {"fAlSe", false}, {"0.4", false},
        {"-0.9", false},  {"0.0", false},  {"1e3", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPreviewDlg::ParseBool(c.arg), c.value) << c.arg;
}

// A window on a 1366 x 768 screen whose free area starts below a 32-pixel
// panel, with a frame of 4 pixels and a 28-pixel title bar.
TEST(ScreenFit, AMovieKeepsItsSizeOrIsScaledDownIntoTheScreensFreeArea)
{
    const QRect area(0, 32, 1366, 736);
    const QMargins frame(4, 28, 4, 4);
    const struct
    {
        const char* what;
        QSize movie;
        QPoint centre;
        QRect expected;
    } cases[] = {
        {"fits, centred", {550, 400}, {683, 400}, {409, 201, 550, 400}},
        {"fits, moved in from the right", {550, 400}, {1300, 400}, {812, 201, 550, 400}},
        {"fits, moved down below the panel", {550, 400}, {683, 100}, {409, 60, 550, 400}},
        // Into 1358 x 704 pixels: 704 rows, and the width that keeps 4 : 3.
        {"too tall", {1200, 900}, {683, 400}, {215, 60, 938, 704}},
        {"too wide", {3000, 600}, {683, 400}, {4, 265, 1358, 271}},
        {"the whole free area", {1358, 704}, {0, 0}, {4, 60, 1358, 704}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitToScreen(c.movie, frame, area, c.centre), c.expected) << c.what;
    // Without a screen, the movie's size where the centre says.
    EXPECT_EQ(FitToScreen({1200, 900}, frame, QRect(), {599, 449}), QRect(0, 0, 1200, 900));
}

// A movie larger than the screen opens scaled down inside it, with its
// proportions, and is played whole.
TEST_F(Preview, AMovieLargerThanTheScreenOpensScaledDownInsideIt)
{
    CMovieModel movie;
    movie.m_stageWidth = 1200;
    movie.m_stageHeight = 900;
    GetWorkspace().AddMovie(&movie);
    struct CRemoveMovie
    {
        CMovieModel* movie;
        ~CRemoveMovie() { GetWorkspace().RemoveMovie(movie); }
    } removeMovie{&movie};
    ShowPreview(MakeFile("large.swf"));
    CPreviewDlg* preview = FindPreviewDlg();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    const QRect area = preview->screen()->availableGeometry();
    ASSERT_LT(area.height(), 900) << "a screen smaller than the movie";
    EXPECT_TRUE(area.contains(preview->frameGeometry())) << "on a screen of " << area.width() << " x " << area.height();
    EXPECT_NEAR(preview->width() * 900.0 / 1200.0, preview->height(), 1.0);
    EXPECT_EQ(preview->GetPlayer()->GetScaleMode(), CShockwaveflash::ShowAll);
}

TEST_F(Preview, FSCommandsAreDispatchedByExactName)
{
    ShowPreview(MakeFile("a.swf"));
    CPreviewDlg* preview = FindPreviewDlg();
    CFakePlayer* player = Player();
    player->calls.clear();
    player->FireFSCommand("trace", "hello");
    player->FireFSCommand("Trace", "capital");
    player->FireFSCommand("exec", "rm -rf /");
    player->FireFSCommand("trapallkeys", "true");
    player->FireFSCommand("quit", "");
    EXPECT_EQ(m_output, (QStringList{"hello", "fscommand: Trace, capital", "fscommand: quit, "}));

    player->FireFSCommand("allowscale", "false");
    EXPECT_EQ(player->GetScaleMode(), CShockwaveflash::NoScale);
    player->FireFSCommand("allowscale", "yes");
    EXPECT_EQ(player->GetScaleMode(), CShockwaveflash::ShowAll);
    player->FireFSCommand("allowscale", "0");
    EXPECT_EQ(player->GetScaleMode(), CShockwaveflash::NoScale);
    player->FireFSCommand("showmenu", "false");
    EXPECT_FALSE(player->GetMenu());
    player->FireFSCommand("showmenu", "1");
    EXPECT_TRUE(player->GetMenu());

    const QRect windowed = preview->geometry();
    player->FireFSCommand("fullscreen", "2.5");
    EXPECT_TRUE(preview->IsFullScreen());
    player->FireFSCommand("fullscreen", "true"); // already: nothing changes
    EXPECT_TRUE(preview->IsFullScreen());
    player->FireFSCommand("fullscreen", "0.4");
    EXPECT_FALSE(preview->IsFullScreen());
    EXPECT_EQ(preview->geometry(), windowed);
}

TEST_F(Preview, EscLeavesFullScreenOnlyAndClosingDeletesTheFile)
{
    const CString path = MakeFile("shown.swf");
    ShowPreview(path);
    CPreviewDlg* preview = FindPreviewDlg();
    ASSERT_TRUE(preview->isVisible());
    // Windowed, Esc does not reach the dialog.
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_TRUE(preview->isVisible());
    preview->SetFullScreen("1");
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_FALSE(preview->IsFullScreen());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(QFile::exists(path.ToQString()));

    Player()->calls.clear();
    preview->close();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(Player()->calls, (QStringList{"Stop", "Movie not preview"}));
    EXPECT_FALSE(QFile::exists(path.ToQString()));
    EXPECT_EQ(FindPreviewDlg(), preview); // the object stays for the next test
}

TEST_F(Preview, ASecondPreviewStopsTheFirstAndDeletesItsFile)
{
    const CString first = MakeFile("first.swf");
    const CString second = MakeFile("second.swf");
    ShowPreview(first);
    CPreviewDlg* preview = FindPreviewDlg();
    ShowPreview(second);
    EXPECT_EQ(FindPreviewDlg(), preview);
    EXPECT_EQ(Player()->calls, (QStringList{"Movie " + first.ToQString(), "Stop", "Movie not preview",
                                            "Movie " + second.ToQString()}));
    EXPECT_FALSE(QFile::exists(first.ToQString()));
    EXPECT_TRUE(QFile::exists(second.ToQString()));
    // The same test file shown again is kept: it was just written anew.
    ShowPreview(second);
    EXPECT_TRUE(QFile::exists(second.ToQString()));
    EXPECT_TRUE(preview->isVisible());
    StopPreview();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(QFile::exists(second.ToQString()));
}

TEST_F(Preview, TestMovieEmptiesTheOutputExportsAndShows)
{
    const CString path = MakeTestMoviePath(CString(m_folder.c_str()) + "/My Movie.kvp");
    EXPECT_EQ(path, CString(m_folder.c_str()) + "/~My Movie.swf");
    const CString temporary = MakeTestMoviePath(CString());
    EXPECT_TRUE(GetPathFileName(temporary.GetString()).Find("~preview") == 0) << temporary.GetString();
    // The name is held by an empty file until the movie is written there.
    EXPECT_TRUE(QFile::remove(temporary.ToQString()));

    EXPECT_FALSE(RunTestMovie(path, [](const CString&) { return false; }));
    EXPECT_EQ(m_output, QStringList{"<cleared>"});
    EXPECT_EQ(FindPreviewDlg(), nullptr);
    EXPECT_TRUE(RunTestMovie(path, [this](const CString& target) {
        MakeFile("~My Movie.swf");
        return target.GetLength() > 0;
    }));
    ASSERT_NE(FindPreviewDlg(), nullptr);
    EXPECT_EQ(FindPreviewDlg()->GetPath(), path);
    EXPECT_TRUE(FindPreviewDlg()->isVisible());
}

TEST_F(Preview, APlayerWithoutItsFilesSaysWhyInTheOutput)
{
    SetPreviewPlayerFactory({});
    CShockwaveflash::SetPlayerFolder(CString(m_folder.c_str()) + "/NoPlayer");
    ShowPreview(MakeFile("unplayable.swf"));
    CShockwaveflash::SetPlayerFolder(CString());
    EXPECT_EQ(m_output, QStringList{"The SWF player is not installed in " + QString::fromStdString(m_folder) + "/NoPlayer"});
}

} // namespace
