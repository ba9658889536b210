#include "swf/ui/PreviewDlg.h"
#include "swf/ui/ShockwaveFlash.h"

#include "platform/Paths.h"
#include "support/TestData.h"

#include <QFile>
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
