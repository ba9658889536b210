#include "AppFixture.h"
#include "HandOverSupport.h"
#include "SwfFixture.h"

#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/movie/MovieModel.h"
#include "platform/Document.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/ProgressDlg.h"
#include "resources/AppCommands.h"
#include "support/TestData.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QTabBar>

namespace {

// The program started as main starts it, on a profile and a hand-over
// channel of its own.
class StartedProgram : public AppFixture
{
protected:
    void SetUp() override
    {
        m_folder = MakeTestFolder();
        SetProfileFile(CString(m_folder.c_str()) + "/profile.ini");
        m_channelName = QStringLiteral("kestrava-test-%1-started").arg(QCoreApplication::applicationPid());
        m_channel = std::make_unique<CSingleInstance>(m_channelName);
        ASSERT_TRUE(m_channel->Listen());
        m_app = new CMainApp;
    }
    void TearDown() override
    {
        m_app->ExitInstance();
        AppFixture::TearDown();
        m_channel.reset();
    }

    // The document is the active one: the frame, the window title, its tab
    // and the document commands say so.
    void ExpectInFront(const CDocument* document, const QString& title) const
    {
        ASSERT_NE(document, nullptr);
        CMainFrame* frame = m_app->GetMainFrame();
        ASSERT_NE(frame->MDIGetActive(), nullptr) << "no active child";
        EXPECT_EQ(frame->MDIGetActive()->GetActiveDocument(), document);
        EXPECT_EQ(GetActiveDocument(), document);
        EXPECT_TRUE(frame->windowTitle().startsWith(title + QStringLiteral("[*] - ")))
            << frame->windowTitle().toStdString();
        auto* tabs = frame->GetMdiArea()->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QStringList tabTexts;
        for (int i = 0; i < tabs->count(); ++i)
            tabTexts << tabs->tabText(i);
        EXPECT_TRUE(tabTexts.contains(title) || tabTexts.contains(title + QLatin1Char('*')))
            << tabTexts.join(QLatin1Char('|')).toStdString();
        for (UINT id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_TEST_MOVIE, ID_PUBLISH_SETTINGS, ID_OPTIONS})
            EXPECT_TRUE(frame->CommandAction(id)->isEnabled()) << "command " << id;
    }

    QString m_channelName;
    std::unique_ptr<CSingleInstance> m_channel;
};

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
        TearDown();
        SetUp();
        std::vector<CString> arguments;
        if (c.file)
            arguments.push_back(c.swf ? WriteSwf(PathOf(c.file), false) : WriteProject(c.file));
        CMessageBoxCapture capture;
        ASSERT_TRUE(m_app->InitInstance(arguments, m_channel.get()));
        WaitForIdleRefresh(m_app->GetMainFrame());
        const auto& documents = m_app->GetMovieTemplate()->GetDocuments();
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
    ASSERT_TRUE(SpinUntil([&] { return second.finished.load(); }));
    EXPECT_TRUE(second.allOpened);
    WaitForIdleRefresh(m_app->GetMainFrame());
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
    capture.Clear();
    // A second start handing over missing files of any kind hears of it too.
    SecondStart second(m_channelName, {PathOf("absent.swf"), PathOf("absent.kvp")});
    ASSERT_TRUE(SpinUntil([&] { return second.finished.load(); }));
    EXPECT_TRUE(second.handedOver);
    EXPECT_FALSE(second.allOpened);
    ASSERT_EQ(capture.Texts().size(), 2u);
    EXPECT_NE(capture.Texts()[0].Find(PathOf("absent.swf")), -1) << capture.Texts()[0].GetString();
    EXPECT_NE(capture.Texts()[1].Find(PathOf("absent.kvp")), -1) << capture.Texts()[1].GetString();
}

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

TEST_F(StartedProgram, AHandOverDuringAnImportWaitsForItsEnd)
{
    CMessageBoxCapture capture;
    ASSERT_TRUE(m_app->InitInstance({}, m_channel.get()));
    const CString swf = WriteSwf(PathOf("clip.swf"), false);
    const CString project = WriteProject("handed.kvp");
    std::unique_ptr<SecondStart> second;
    size_t documentsDuringImport = 0;
    CMovieModel* currentDuringImport = nullptr;
    CMovieModel* currentAfterHandOver = nullptr;
    CWhenProgressShows whenShown([&] {
        currentDuringImport = GetWorkspace().GetCurrentMovie();
        second = std::make_unique<SecondStart>(m_channelName, std::vector<CString>{project});
        // The path has arrived, and waits.
        ASSERT_TRUE(SpinUntil([&] { return m_channel->GetPendingCount() == 1; }));
        // The second start is told at once that its file was taken.
        EXPECT_TRUE(SpinUntil([&] { return second->finished.load(); }));
        documentsDuringImport = m_app->GetMovieTemplate()->GetDocuments().size();
        currentAfterHandOver = GetWorkspace().GetCurrentMovie();
    });
    auto* imported = static_cast<CUntitledDoc*>(m_app->OpenDocumentFile(swf));
    ASSERT_NE(imported, nullptr);
    ASSERT_NE(second, nullptr) << "the import showed no progress";
    EXPECT_EQ(documentsDuringImport, 1u) << "only the blank movie";
    EXPECT_EQ(currentAfterHandOver, currentDuringImport) << "the import's movie stayed current";
    EXPECT_EQ(imported->GetMovie()->m_stageWidth, 200);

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
