/*
 * Starts the program with and without file arguments, hands files over from a second start, and
 * checks which document ends up in front and which message boxes came up. InitInstance has to run
 * on the channel before a SecondStart uses that channel's name, and the window is looked at only
 * after the idle refresh.
 */
#include "HandOverSupport.h"
#include "StartedProgram.h"
#include "SwfFixture.h"

#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/movie/MovieModel.h"
#include "platform/MessageBox.h"
#include "platform/ui/DocTemplate.h"

namespace {

TEST_F(StartedProgram, TheDocumentOfStartUpIsTheActiveOne)
{
    struct Case
    {
        const char* file; // null: none named
        bool swf;
        const char* title;
    };
    const Case cases[] = {
        {"named.kvp", false, "named.kvp"},
        {"clip.swf", true, "~clip"},
        {nullptr, false, "Movie 1"}, // the wizard is missing: a blank movie
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // gtest has run SetUp before this body and runs TearDown after it, so this pair stays
        // balanced and InitInstance meets a newly set up program in each case.
        TearDown();
        SetUp();
        std::vector<CString> arguments;
        if (c.file)
            arguments.push_back(c.swf ? WriteSwf(PathOf(c.file), false) : WriteProject(c.file));
        CMessageBoxCapture capture;
        ASSERT_TRUE(m_app->InitInstance(arguments, m_channel.get()));
        WaitForIdleRefresh(m_app->GetMainFrame());
        const auto& documents = m_app->GetMovieTemplate()->GetDocuments();
        // Stops the test here when the count is off, so documents[0] below never indexes an empty
        // list.
        ASSERT_EQ(documents.size(), 1u);
        ExpectInFront(documents[0], QString::fromUtf8(c.title));
        EXPECT_EQ(GetWorkspace().GetCurrentMovie(), static_cast<CUntitledDoc*>(documents[0])->GetMovie());
    }
}

TEST_F(StartedProgram, AHandedOverDocumentIsTheActiveOne)
{
    CMessageBoxCapture capture;
    ASSERT_TRUE(m_app->InitInstance({}, m_channel.get()));
    const CString path = WriteProject("handed.kvp");
    SecondStart second(m_channelName, {path});
    // The results in second are read only once finished is set.
    ASSERT_TRUE(SpinUntil([&] { return second.finished.load(); }));
    EXPECT_TRUE(second.allOpened);
    WaitForIdleRefresh(m_app->GetMainFrame());
    // Found by path and not by position, so other open documents do not matter; it stays null when
    // none matches.
    CDocument* handed = nullptr;
    for (CDocument* document : m_app->GetMovieTemplate()->GetDocuments())
        if (document->GetPathName() == path)
            handed = document;
    ExpectInFront(handed, QStringLiteral("handed.kvp"));
}

TEST_F(StartedProgram, FilesThatCannotBeOpenedAreNamed)
{
    // A first start naming a missing file says so and goes on with a blank
    // movie.
    {
        CMessageBoxCapture capture;
        EXPECT_TRUE(m_app->InitInstance({PathOf("absent.kvp")}, m_channel.get()));
        ASSERT_EQ(capture.Texts().size(), 1u);
        EXPECT_NE(capture.Texts()[0].Find(PathOf("absent.kvp")), -1) << capture.Texts()[0].GetString();
        EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 1u);
    }
    TearDown();
    SetUp();
    CMessageBoxCapture capture;
    ASSERT_TRUE(m_app->InitInstance({}, m_channel.get()));
    // Drops what the first start may have shown, so the two texts counted below come from the
    // hand-over alone.
    capture.Clear();
    // A second start handing over missing files of any kind hears of it too.
    SecondStart second(m_channelName, {PathOf("absent.swf"), PathOf("absent.kvp")});
    ASSERT_TRUE(SpinUntil([&] { return second.finished.load(); }));
    // Delivery and opening are separate results: the files arrive, yet neither opens.
    EXPECT_TRUE(second.handedOver);
    EXPECT_FALSE(second.allOpened);
    ASSERT_EQ(capture.Texts().size(), 2u);
    EXPECT_NE(capture.Texts()[0].Find(PathOf("absent.swf")), -1) << capture.Texts()[0].GetString();
    EXPECT_NE(capture.Texts()[1].Find(PathOf("absent.kvp")), -1) << capture.Texts()[1].GetString();
}

} // namespace
