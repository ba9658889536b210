// The movie frame's export, test, preview, publish and projector commands
// inside the application's main frame, with the file dialogs, the desktop's
// opener and the preview's player answered by the test.

#include "../app/AppFixture.h"
#include "ShapeBuilder.h"

#include "editing/EditingStrings.h"
#include "editing/MovieCommandIds.h"
#include "frame/HtmlPage.h"
#include "frame/UntitledFrame.h"
#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "mordalen/projector/ProjectorFile.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ProgressDlg.h"
#include "platform/ui/ShellOpen.h"
#include "resources/AppCommands.h"
#include "support/RequireInstalled.h"
#include "support/StandInPlayer.h"
#include "swf/ui/PreviewDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>

#include <deque>
#include <map>
#include <vector>

namespace {

// ---- The page ----

TEST(HtmlPage, IsTheFixedSixteenLinesForAPlainName)
{
    // The top byte of the colour (its alpha) is dropped.
    EXPECT_EQ(BuildHtmlPageText("/site/Intro.swf", 550, 400, 0x6400CCFF),
              "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n"
              "<head>\r\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
              "<title>Intro</title>\r\n"
              "</head>\r\n"
              "<body bgcolor=\"#FFFFFF\">\r\n"
              "\t<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" "
              "codebase=\"http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=7,0,0,0\" "
              "width=\"550\" height=\"400\" id=\"Intro.swf\" align=\"middle\">\r\n"
              "\t<param name=\"allowScriptAccess\" value=\"sameDomain\" />\r\n"
              "\t<param name=\"allowFullScreen\" value=\"false\" />\r\n"
              "\t<param name=\"movie\" value=\"Intro.swf\" />\r\n"
              "\t<param name=\"quality\" value=\"high\" />\r\n"
              "\t<param name=\"bgcolor\" value=\"#FFCC00\" />\r\n"
              "\t<embed src=\"Intro.swf\" quality=\"high\" bgcolor=\"#FFCC00\" width=\"550\" height=\"400\" "
              "name=\"Intro\" align=\"middle\" allowScriptAccess=\"sameDomain\" allowFullScreen=\"false\" "
              "type=\"application/x-shockwave-flash\" pluginspage=\"http://www.macromedia.com/go/getflashplayer\" />\r\n"
              "\t</object>\r\n"
              "</body>\r\n"
              "</html>");
}

// The page is read back with a strict XML reader instead of being compared as text, so one
// unescaped character in a name shows up as a parse error, and a name escaped wrongly shows up as
// a changed value.
TEST(HtmlPage, AwkwardNamesStayWellFormedAndReachThePlayerIntact)
{
    // The first name holds the characters XML reserves, the second needs UTF-8, the third holds %,
    // # and ?, which a URL would read as an escape, a fragment and a query, and the fourth would
    // close the title element early if it went in raw.
    const char* const names[] = {"Tom & \"Jerry\" <1>.swf", "Grüße, 日本.swf", "100% #1 ?.swf", "it's > \\ <\\title>.swf"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString fileName = QString::fromUtf8(name);
        // Only the last extension is cut off, so "100% #1 ?.swf" gives the title "100% #1 ?".
        const QString title = fileName.left(fileName.lastIndexOf('.'));
        const CString page = BuildHtmlPageText(CString("/site/") + name, 400, 300, 0xFFFFFF);
        // Sixteen lines, the last without a line break.
        EXPECT_EQ(page.ToQString().split(QStringLiteral("\r\n")).size(), 16);

        // Keyed by element name, so a later element of the same name would replace an earlier one.
        // That is why the loop stores just the param named movie and skips the other four.
        std::map<QString, QXmlStreamAttributes> elements;
        QString pageTitle;
        QXmlStreamReader xml(page.ToQString());
        while (!xml.atEnd()) {
            // End tags, text and white space carry no attributes and are passed over.
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // For the title the text is wanted, not the attributes. readElementText also moves the
            // reader on to the closing tag, and it raises an error if it meets a child element
            // there.
            const QString element = xml.name().toString();
            if (element == "title")
                pageTitle = xml.readElementText();
            else if (element != "param" || xml.attributes().value("name") == QStringLiteral("movie"))
                elements[element] = xml.attributes();
        }
        // The reader also counts as at its end after an error, so a malformed page leaves the loop
        // quietly. The error has to be looked at before the collected values mean anything.
        ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " in\n" << page.GetString();
        EXPECT_EQ(pageTitle, title);
        // The object's id keeps the extension, while the embed's name is the title without it.
        EXPECT_EQ(elements["object"].value("id").toString(), fileName);
        EXPECT_EQ(elements["embed"].value("name").toString(), title);
        // The addresses resolve to the file beside the page.
        const QUrl base(QStringLiteral("file:///site/page.html"));
        // Resolved the way a browser would do it: the src must be percent-encoded, or the # in
        // "100% #1 ?.swf" would cut the path short. toLocalFile undoes the encoding, so the result
        // has to equal the plain file name again.
        EXPECT_EQ(base.resolved(QUrl(elements["embed"].value("src").toString())).toLocalFile(), "/site/" + fileName);
        EXPECT_EQ(base.resolved(QUrl(elements["param"].value("value").toString())).toLocalFile(), "/site/" + fileName);
    }
}

// ---- The commands ----

// Presses Cancel in every progress dialog as it appears, before its work
// starts.
class CCancelProgress : public QObject
{
public:
    // A filter on the application object sees the events of every widget, so the dialog need not
    // exist yet. Cancelling lasts just as long as this object, which is why the tests put it in a
    // block of its own.
    CCancelProgress() { qApp->installEventFilter(this); }
    ~CCancelProgress() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application filter runs before the dialog receives its own event, so the dialog is
        // already rejected when it learns that it is shown.
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<CProgressDlg*>(watched))
                dialog->reject();
        // False passes the event on, so the dialog and all other widgets still handle it normally.
        return false;
    }
};

// Replaces each thing that would wait for a user or start another program by a queue of prepared
// answers and a record of what was asked. A test fills m_answers, runs a command, then checks
// m_dialogs, m_opened and the files on disk.
class MovieExport : public AppFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, and the hooks are in place before any test body runs a
        // command.
        AppFixture::SetUp();
        // Temporary files land in the test's own folder, so tests can expect exact names such as
        // ~preview0.swf and can list what was left behind.
        SetTempRootForTesting(PathOf(""));
        SetPreviewPlayerFactory([](QWidget* parent) { return new CStandInPlayer(parent); });
        // Each request is recorded before it is answered, so cancelled dialogs count in m_dialogs
        // too. An empty queue and an empty string both mean Cancel, which callers see as an empty
        // list of files.
        SetFileDialogHandler([this](const CFileDialogRequest& request) {
            m_dialogs.push_back(request);
            if (m_answers.empty())
                return std::vector<CString>();
            const CString answer = m_answers.front();
            m_answers.pop_front();
            return answer.IsEmpty() ? std::vector<CString>() : std::vector<CString>{answer};
        });
        // An empty program stands for the desktop's own choice and is recorded as the path alone.
        // A named program is recorded as "program path". The two cases have separate results, so a
        // test can let the desktop fail while a chosen player starts.
        SetShellOpenHandler([this](const CString& program, const CString& path) {
            m_opened.push_back(program.IsEmpty() ? path : program + " " + path);
            return program.IsEmpty() ? m_openResult : m_programResult;
        });
    }
    void TearDown() override
    {
        // The preview goes first, while the handlers it might still reach are in place.
        DestroyPreview();
        SetShellOpenHandler({});
        SetFileDialogHandler({});
        SetPreviewPlayerFactory({});
        SetAppDirForTesting(CString());
        AppFixture::TearDown();
        // Given back only after the base fixture has closed down, so whatever runs during that
        // still sees the test's temporary folder.
        SetTempRootForTesting(CString());
    }

    // A new movie with one rectangle on its stage.
    CUntitledFrame* NewMovie()
    {
        // The new project's window becomes the active one, which is how the frame is found here.
        m_app->OnNewProject();
        return WithRectangle(GetActiveMovieFrame());
    }
    // The saved project folder/name, opened, with one rectangle.
    CUntitledFrame* OpenProject(const char* name)
    {
        // Null when the project does not open. The tests assert on the returned frame.
        if (!m_app->OpenDocumentFile(WriteProject(name)))
            return nullptr;
        return WithRectangle(GetActiveMovieFrame());
    }
    // Passes a null frame, or a frame without a movie, on as null, so callers need just one check
    // after NewMovie or OpenProject.
    static CUntitledFrame* WithRectangle(CUntitledFrame* frame)
    {
        CMovieModel* movie = frame ? frame->GetMovie() : nullptr;
        if (!movie)
            return nullptr;
        // The shape itself belongs to the movie, and the element on the frame only refers to it by
        // what AddShape returns. So the shape is added first.
        auto element = std::make_unique<CElementInst>();
        element->AddRef(CElementRef::Shape, movie->AddShape(MakeRectShape(20, 20, 120, 80, 0)));
        movie->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1)->AddElement(std::move(element));
        return frame;
    }
    // Closes the document directly through its template and then finishes by hand what a running
    // event loop would do later.
    void Close(CUntitledFrame* frame)
    {
        frame->GetDocTemplate()->CloseDocument(frame->GetActiveDocument());
        // Objects given to deleteLater live on until an event loop turns. Delivering those
        // deletions now lets a test look at the files right after Close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Comes after the deletions, so the main frame settles on an active child when the closed
        // window is gone.
        m_frame->SyncActiveChild();
    }
    // A file that is missing or cannot be opened reads as empty. Tests that need to tell the two
    // apart ask QFile::exists as well.
    static QByteArray Read(const CString& path)
    {
        QFile file(path.ToQString());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool IsSwf(const CString& path)
    {
        // An SWF file starts with FWS when it is uncompressed and with CWS when its body is
        // zlib-compressed. Nothing after these three bytes is checked, and a missing file gives
        // false.
        const QByteArray bytes = Read(path);
        return bytes.startsWith("FWS") || bytes.startsWith("CWS");
    }
    // The files in the temporary folder that match the pattern.
    static QStringList TempFiles(const QString& pattern)
    {
        // Hidden files are listed too, so a leftover cannot escape the check that way. Without a
        // match the list is empty, which is what the cleanup checks compare with.
        return QDir(GetTempDir().ToQString()).entryList({pattern}, QDir::Files | QDir::Hidden);
    }
    // Making a projector needs the player from the built program's folder, so tests call this
    // before their first projector command. TearDown resets the folder.
    void UseBuiltPlayer()
    {
        KESTRAVA_REQUIRE_INSTALLED(QFileInfo::exists(KESTRAVA_PROGRAM_DIR "/Player/ruffle/ruffle.js"),
                                   "Ruffle is not in the program folder: run scripts/setup.sh");
        SetAppDirForTesting(KESTRAVA_PROGRAM_DIR);
    }

    // Every request in the order it was made. Its size tells whether a command opened a dialog at
    // all.
    std::vector<CFileDialogRequest> m_dialogs;
    // Answers for the coming dialogs, the front one next. One command may use several, as Create
    // Projector does with the movie and then the target.
    std::deque<CString> m_answers;
    // What the program asked to have opened, in order, in the form the shell handler builds.
    std::vector<CString> m_opened;
    // The result for opening a file with the desktop's choice of program.
    int m_openResult = SHELL_OPEN_OK;
    // The result for starting a named program, be it the program's own player or one the user
    // picked.
    int m_programResult = SHELL_OPEN_OK;
};

// Walks one frame through the states that matter to Fast Export: nothing exported, a cancelled
// dialog, a failed export and a successful repeat. The remembered kind and path are set by the
// user's choice, not by the success of the export.
TEST_F(MovieExport, ExportMovieProposesTheProjectTitleAndFastExportRepeatsItAlsoAfterAFailure)
{
    CUntitledFrame* frame = OpenProject("Intro.kvp");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(Run(ID_FAST_EXPORT)) << "nothing to repeat yet";
    // Cancelled: nothing is remembered.
    ASSERT_TRUE(Run(ID_EXPORT));
    // No answer was queued, so the dialog was cancelled, but its request is recorded and can be
    // examined.
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_TRUE(m_dialogs[0].save);
    EXPECT_EQ(m_dialogs[0].title, "Export Movie");
    EXPECT_EQ(m_dialogs[0].filter, "Flash Movie(*.swf)|*.swf||");
    EXPECT_EQ(m_dialogs[0].defaultExtension, "swf");
    // The project's title without its extension: Intro.kvp proposes Intro.
    EXPECT_EQ(m_dialogs[0].defaultName, "Intro");
    EXPECT_FALSE(Run(ID_FAST_EXPORT));

    // A folder that does not exist yet: the export says why and writes
    // nothing, yet the choice stays for Fast Export.
    const CString target = PathOf("later/Intro.swf");
    m_answers.push_back(target);
    {
        CMessageBoxCapture boxes;
        ASSERT_TRUE(Run(ID_EXPORT_MOVIE));
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_NE(boxes.Texts()[0].Find(target.GetString()), -1) << boxes.Texts()[0].GetString();
    }
    EXPECT_FALSE(QFile::exists(target.ToQString()));
    // Kind and path are both kept, since Fast Export needs to know what to make as well as where.
    EXPECT_EQ(frame->GetLastExportKind(), CUntitledFrame::SwfExport);
    EXPECT_EQ(frame->GetLastExportPath(), target);

    // With the folder in place the very same path becomes writable, so the repeat succeeds without
    // a new choice.
    ASSERT_TRUE(QDir().mkpath(PathOf("later").ToQString()));
    CMessageBoxCapture boxes;
    ASSERT_TRUE(Run(ID_FAST_EXPORT));
    // Still the two from before: the cancelled one and the one answered with the target.
    EXPECT_EQ(m_dialogs.size(), 2u) << "no dialog";
    EXPECT_TRUE(IsSwf(target));
    EXPECT_TRUE(boxes.Texts().empty());

    // An unsaved movie proposes its title as it is.
    NewMovie();
    // Nothing is queued, so this dialog is cancelled as well. Only the proposal it makes is of
    // interest.
    ASSERT_TRUE(Run(ID_EXPORT_PROJECTOR));
    EXPECT_EQ(m_dialogs.back().title, "Export Projector");
    EXPECT_EQ(m_dialogs.back().filter, "Flash Projector(*.exe)|*.exe||");
    EXPECT_EQ(m_dialogs.back().defaultName, GetActiveMovieFrame()->GetMovieDocument()->GetTitle());
}

// Runs the projector export through success, a failing packer and a cancelled export, and after
// each looks for files named ~movie in the temporary folder.
TEST_F(MovieExport, ExportProjectorLeavesNoIntermediateFileWhateverHappens)
{
    UseBuiltPlayer();
    CUntitledFrame* frame = NewMovie();
    ASSERT_NE(frame, nullptr);

    const CString projector = PathOf("Intro");
    m_answers.push_back(projector);
    {
        CMessageBoxCapture boxes;
        ASSERT_TRUE(Run(ID_EXPORT_PROJECTOR));
        EXPECT_TRUE(boxes.Texts().empty());
    }
    // Reading the payload back shows that the movie was really appended to the player, with the
    // movie as the first entry.
    std::vector<CProjectorEntry> entries;
    std::string error;
    ASSERT_TRUE(ReadProjectorPayload(projector.Str(), entries, error)) << error;
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].name, PROJECTOR_MOVIE_ENTRY);
    EXPECT_TRUE(QFileInfo(projector.ToQString()).isExecutable());
    EXPECT_EQ(TempFiles("~movie*"), QStringList());

    // The packer fails: the user is told where and why.
    const CString unwritable = PathOf("missing/Intro");
    // The folder "missing" is never created, so the movie can be exported but the projector cannot
    // be written.
    m_answers.push_back(unwritable);
    {
        CMessageBoxCapture boxes;
        ASSERT_TRUE(Run(ID_EXPORT_PROJECTOR));
        ASSERT_EQ(boxes.Texts().size(), 1u);
        const CString text = boxes.Texts()[0];
        // Find returning 0 means the message begins with the place. The packer's reason may then
        // stand anywhere after it.
        EXPECT_EQ(text.Find("The projector could not be made at \"" + unwritable + "\""), 0) << text.GetString();
        EXPECT_NE(text.Find("Cannot write the projector"), -1) << text.GetString();
    }
    EXPECT_EQ(TempFiles("~movie*"), QStringList());

    // The export is cancelled: nothing is packed, and Fast Export, which
    // repeats it, neither.
    QFile::remove(projector.ToQString());
    // One answer serves both runs below, because Fast Export takes the remembered path and opens
    // no dialog. The projector was removed above, so a file found afterwards could only come from
    // these runs.
    m_answers.push_back(projector);
    {
        // Covers both commands. Cancelling is the user's own choice, so no message box may follow
        // it.
        CCancelProgress cancel;
        CMessageBoxCapture boxes;
        ASSERT_TRUE(Run(ID_EXPORT_PROJECTOR));
        ASSERT_TRUE(Run(ID_FAST_EXPORT));
        EXPECT_TRUE(boxes.Texts().empty());
    }
    EXPECT_FALSE(QFile::exists(projector.ToQString()));
    EXPECT_EQ(TempFiles("~movie*"), QStringList());
}

// Create Projector works on a file chosen by the user, not on the open movie, so even a four-byte
// file is packed as it is. The open frame matters here only to show that its export state stays as
// it was.
TEST_F(MovieExport, CreateProjectorPacksAnyMovieAndSaysWhyItCannot)
{
    UseBuiltPlayer();
    ASSERT_NE(NewMovie(), nullptr);
    ASSERT_TRUE(Run(ID_CREATE_PROJECTOR));
    ASSERT_EQ(m_dialogs.size(), 1u) << "cancelled at the movie";
    EXPECT_FALSE(m_dialogs[0].save);
    EXPECT_EQ(m_dialogs[0].title, "Open Flash Movie");
    EXPECT_EQ(m_dialogs[0].filter, "Flash Movie(*.swf)|*.swf||");

    // Just a signature and a version byte. The packer does not parse the movie, so this is enough
    // to be packed.
    const CString movie = WriteFile("clip.swf", QByteArray("FWS\x07", 4));
    const CString projector = PathOf("clip-player");
    // The first answer goes to the Open dialog and the second to the Save dialog.
    m_answers = {movie, projector};
    {
        CMessageBoxCapture boxes;
        ASSERT_TRUE(Run(ID_CREATE_PROJECTOR));
        EXPECT_TRUE(boxes.Texts().empty());
    }
    // One cancelled dialog from the first run and two from this one, so index 2 is the Save
    // dialog. Its proposed name comes from the chosen movie: clip.swf gives clip.exe.
    ASSERT_EQ(m_dialogs.size(), 3u);
    EXPECT_TRUE(m_dialogs[2].save);
    EXPECT_EQ(m_dialogs[2].title, "Export Projector");
    EXPECT_EQ(m_dialogs[2].defaultName, "clip.exe");
    std::vector<CProjectorEntry> entries;
    std::string error;
    ASSERT_TRUE(ReadProjectorPayload(projector.Str(), entries, error)) << error;
    // The packed movie must match the file byte for byte.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(entries[0].data.data()), int(entries[0].data.size())),
              Read(movie));
    // The frame's export state is not touched.
    EXPECT_EQ(GetActiveMovieFrame()->GetLastExportKind(), CUntitledFrame::NoExport);

    const CString empty = WriteFile("empty.swf", QByteArray());
    // The target is asked for before the movie is read, which is why the message can name both
    // files.
    m_answers = {empty, PathOf("empty-player")};
    CMessageBoxCapture boxes;
    ASSERT_TRUE(Run(ID_CREATE_PROJECTOR));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "The projector could not be made at \"" + PathOf("empty-player") +
                                    "\":\nCannot read the movie " + empty);
}

// A saved project already has a place and a name, so Publish asks nothing and derives both files
// from it: Intro.kvp gives Intro.swf and Intro.html.
TEST_F(MovieExport, PublishBesideASavedProjectWritesTheMovieAndThePageAndOpensIt)
{
    ASSERT_NE(OpenProject("Intro.kvp"), nullptr);
    ASSERT_TRUE(Run(ID_PUBLISH));
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_TRUE(IsSwf(PathOf("Intro.swf")));
    EXPECT_EQ(Read(PathOf("Intro.html")),
              QByteArray(BuildHtmlPageText(PathOf("Intro.swf"), 400, 300, 0xFFFFFF).GetString()));
    // The page alone, without a program in front, so it was left to the desktop to choose the
    // browser.
    EXPECT_EQ(m_opened, std::vector<CString>{PathOf("Intro.html")});
}

// The user picks only the page, and the movie's name follows from it: index.htm gives index.swf.
// The file dialog was never asked about that second file, so the program itself has to ask before
// replacing it.
TEST_F(MovieExport, PublishingAnUnsavedMovieAsksBeforeReplacingTheMovieBesideThePage)
{
    ASSERT_NE(NewMovie(), nullptr);
    ASSERT_TRUE(QDir().mkpath(PathOf("site").ToQString()));
    const CString mine = WriteFile("site/index.swf", "mine");
    m_answers.push_back(PathOf("site/index.htm"));
    {
        // The box is answered with No, and then nothing at all may be written: the old movie
        // stays, and there is no page and nothing to open.
        CMessageBoxCapture boxes(IDNO);
        ASSERT_TRUE(Run(ID_PUBLISH));
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "\"" + mine + "\" already exists.\nDo you want to replace it?");
    }
    ASSERT_EQ(m_dialogs.size(), 1u);
    EXPECT_EQ(m_dialogs[0].title, "Publish");
    EXPECT_EQ(m_dialogs[0].filter, "All formats(*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*||");
    EXPECT_EQ(m_dialogs[0].defaultExtension, "html");
    EXPECT_EQ(m_dialogs[0].defaultName, "");
    EXPECT_EQ(Read(mine), "mine");
    EXPECT_FALSE(QFile::exists(PathOf("site/index.htm").ToQString()));
    EXPECT_TRUE(m_opened.empty());

    m_answers.push_back(PathOf("site/index.htm"));
    CMessageBoxCapture boxes(IDYES);
    ASSERT_TRUE(Run(ID_PUBLISH));
    // The old movie is still there after the refusal, so the same question comes again, this time
    // answered with Yes.
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(IsSwf(mine));
    EXPECT_TRUE(Read(PathOf("site/index.htm")).contains("<param name=\"movie\" value=\"index.swf\" />"));
    EXPECT_EQ(m_opened, std::vector<CString>{PathOf("site/index.htm")});
}

TEST_F(MovieExport, APageThatCannotBeWrittenIsReportedAndNotOpened)
{
    ASSERT_NE(NewMovie(), nullptr);
    // A folder stands where the page would go.
    ASSERT_TRUE(QDir().mkpath(PathOf("page.html").ToQString()));
    m_answers.push_back(PathOf("page.html"));
    CMessageBoxCapture boxes;
    ASSERT_TRUE(Run(ID_PUBLISH));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // Only the beginning is compared, because the reason that follows the colon comes from
    // elsewhere.
    EXPECT_EQ(boxes.Texts()[0].Find("The page could not be written to \"" + PathOf("page.html") + "\":\n"), 0)
        << boxes.Texts()[0].GetString();
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(MovieExport, TestFilesGoWhenThePreviewClosesOrTheMovieCloses)
{
    // Beside a saved project: the movie closes while the preview shows it.
    CUntitledFrame* frame = OpenProject("Intro.kvp");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Run(ID_TEST_MOVIE));
    ASSERT_NE(FindPreviewDlg(), nullptr);
    // For a saved project the test file lies beside the project, with a tilde before the name, so
    // it does not replace a published Intro.swf.
    EXPECT_EQ(FindPreviewDlg()->GetPath(), PathOf("~Intro.swf"));
    EXPECT_TRUE(IsSwf(PathOf("~Intro.swf")));
    Close(frame);
    EXPECT_FALSE(QFile::exists(PathOf("~Intro.swf").ToQString()));
    // Closing the movie hides the preview, but the dialog object lives on and can be found again.
    EXPECT_FALSE(FindPreviewDlg()->isVisible());

    // An unsaved movie: the preview closes first, then a scene is tested
    // and the movie closes.
    frame = NewMovie();
    ASSERT_TRUE(Run(ID_TEST_MOVIE));
    const CString first = FindPreviewDlg()->GetPath();
    // An unsaved movie has no folder, so its test file goes to the temporary folder under a
    // counted name starting at 0.
    EXPECT_EQ(first, GetTempDir() + "~preview0.swf");
    EXPECT_TRUE(IsSwf(first));
    // Closing the preview is enough to delete the file, with the movie still open.
    FindPreviewDlg()->close();
    EXPECT_FALSE(QFile::exists(first.ToQString()));
    ASSERT_TRUE(Run(ID_TEST_SCENE));
    const CString scene = FindPreviewDlg()->GetPath();
    EXPECT_TRUE(IsSwf(scene));
    Close(frame);
    EXPECT_EQ(TempFiles("~preview*"), QStringList());
}

// A test file this program removed once is another program's to take: no
// later removal of the same name touches the file made there since.
TEST_F(MovieExport, ATestFileRemovedOnceLeavesItsNameToOtherPrograms)
{
    // Plays the other program: it puts a file of its own under the freed name. The write must
    // report 6, the length of "theirs".
    const auto madeByAnother = [](const CString& path) {
        QFile file(path.ToQString());
        return file.open(QIODevice::WriteOnly) && file.write("theirs") == 6;
    };
    // The user closed the preview, then the movie.
    CUntitledFrame* frame = NewMovie();
    ASSERT_TRUE(Run(ID_TEST_MOVIE));
    const CString closed = FindPreviewDlg()->GetPath();
    FindPreviewDlg()->close();
    ASSERT_TRUE(madeByAnother(closed));
    Close(frame);
    EXPECT_EQ(Read(closed), "theirs") << "preview closed, then the movie";

    // Another movie's test took the preview over, then the first movie
    // closed.
    CUntitledFrame* first = NewMovie();
    ASSERT_TRUE(Run(ID_TEST_MOVIE));
    const CString replaced = FindPreviewDlg()->GetPath();
    // The second movie's test takes over the one preview dialog, and that removes the first
    // movie's file. The first frame must then forget the name, or closing it would delete the
    // stranger's file.
    CUntitledFrame* second = NewMovie();
    ASSERT_TRUE(Run(ID_TEST_MOVIE));
    EXPECT_FALSE(QFile::exists(replaced.ToQString()));
    ASSERT_TRUE(madeByAnother(replaced));
    Close(first);
    EXPECT_EQ(Read(replaced), "theirs") << "preview taken over, then the movie closed";

    // The movie closed under its preview, then the program ends.
    const CString shown = FindPreviewDlg()->GetPath();
    Close(second);
    EXPECT_FALSE(QFile::exists(shown.ToQString()));
    ASSERT_TRUE(madeByAnother(shown));
    // Stands for the end of the program, the last moment at which the preview could still try to
    // delete its file.
    DestroyPreview();
    EXPECT_EQ(Read(shown), "theirs") << "movie closed, then the program ended";
}

TEST_F(MovieExport, PreviewInTheDefaultPlayerOpensTheFileInTheDesktopsOrTheProgramsOwnPlayerOrAsks)
{
    // In the expected texts, $swf stands for the preview file and $own for
    // the program's own player.
    const struct
    {
        // What the desktop answers when it is given the movie file.
        int openResult;
        // Whether the program folder holds the program's own player.
        bool ownPlayer;
        // Whether the players the program starts (its own, the chosen) start.
        bool playersStart;
        // Given to every message box of the case, so a case with two boxes gets the same answer
        // twice.
        int answer;
        // The program the user picks, when asked.
        const char* chosen;
        // The expected calls in order, in the form the fixture records: a path alone for the
        // desktop, or a program, a space and the path.
        std::vector<const char*> opened;
        // The expected message texts in order. An empty list means that the user is not disturbed.
        std::vector<const char*> boxes;
    } cases[] = {
        // The desktop names a player: it plays the movie, the program's own
        // player beside it or not.
        {SHELL_OPEN_OK, true, true, IDOK, "", {"$swf"}, {}},
        {SHELL_OPEN_OK, false, true, IDOK, "", {"$swf"}, {}},
        // It names none: the program's own player plays it, without a word.
        {SE_ERR_NOASSOC, true, true, IDOK, "", {"$swf", "$own $swf"}, {}},
        // The own player does not start: the user is told, and asked.
        {SE_ERR_NOASSOC, true, false, IDNO, "", {"$swf", "$own $swf"},
         {"\"$own\" could not be started to open \"$swf\".", "$question"}},
        // Neither: the user is asked for a player.
        {SE_ERR_NOASSOC, false, true, IDNO, "", {"$swf"}, {"$question"}},
        {SE_ERR_NOASSOC, false, true, IDYES, "/usr/bin/a player", {"$swf", "/usr/bin/a player $swf"}, {"$question"}},
        {SE_ERR_NOASSOC, false, false, IDYES, "/gone/player", {"$swf", "/gone/player $swf"},
         {"$question", "\"/gone/player\" could not be started to open \"$swf\"."}},
        {SE_ERR_FNF, true, true, IDOK, "", {"$swf"}, {"Shell execute failured, error code : 2 ."}},
    };
    // An existing folder without a player in it, used as the program's folder for the cases that
    // have no player of their own.
    const QString noPlayerFolder = PathOf("program").ToQString();
    ASSERT_TRUE(QDir().mkpath(noPlayerFolder));
    const QString ownPlayer = KESTRAVA_PROGRAM_DIR "/kestrava-player";
    ASSERT_TRUE(QFileInfo(ownPlayer).isExecutable());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.openResult << (c.ownPlayer ? " own player" : "")
                                        << (c.playersStart ? "" : " not starting") << " " << c.answer);
        SetAppDirForTesting(CString::FromQString(c.ownPlayer ? KESTRAVA_PROGRAM_DIR : noPlayerFolder));
        CUntitledFrame* frame = NewMovie();
        ASSERT_NE(frame, nullptr);
        m_opened.clear();
        m_dialogs.clear();
        m_openResult = c.openResult;
        // Zero is a failure in the manner of ShellExecute, where results up to 32 are errors.
        m_programResult = c.playersStart ? SHELL_OPEN_OK : 0;
        // Queued only when a program is to be picked. An unused answer would stay in the queue and
        // reach a dialog of a later case.
        if (*c.chosen)
            m_answers.push_back(c.chosen);
        CMessageBoxCapture boxes(c.answer);
        ASSERT_TRUE(Run(ID_PREVIEW_DEFAULT_PLAYER));
        // The number is 0 in every case, because closing the movie at the end of the loop deletes
        // the file and frees the name.
        const QString preview = (GetTempDir() + "~preview0.swf").ToQString();
        auto expand = [&](const std::vector<const char*>& texts) {
            std::vector<CString> expanded;
            for (const char* text : texts)
                expanded.push_back(CString::FromQString(
                    QString::fromUtf8(text)
                        .replace("$swf", preview)
                        .replace("$own", ownPlayer)
                        .replace("$question", LoadResString(IDS_NO_DEFAULT_PLAYER).ToQString())));
            return expanded;
        };
        EXPECT_EQ(boxes.Texts(), expand(c.boxes));
        EXPECT_EQ(m_opened, expand(c.opened));
        EXPECT_TRUE(IsSwf(CString::FromQString(preview)));
        if (*c.chosen) {
            ASSERT_EQ(m_dialogs.size(), 1u);
            EXPECT_EQ(m_dialogs[0].title, "Open With");
        } else {
            EXPECT_TRUE(m_dialogs.empty());
        }
        // Ends the case: the preview file must go with the movie, or the next case would get
        // another number.
        Close(frame);
        EXPECT_EQ(TempFiles("~preview*"), QStringList());
    }
}

TEST_F(MovieExport, PreviewInTheBrowserSaysWhereThePageIsWhenNoBrowserOpensIt)
{
    // In the expected texts, $page stands for the preview page.
    const struct
    {
        int openResult;
        int answer;
        // The program the user picks, when asked.
        const char* chosen;
        std::vector<const char*> opened;
        std::vector<const char*> boxes;
    } cases[] = {
        {SHELL_OPEN_OK, IDOK, "", {"$page"}, {}},
        // The desktop names no browser, or its opener cannot start.
        {SE_ERR_NOASSOC, IDNO, "", {"$page"}, {"$question"}},
        {SE_ERR_NO_OPENER, IDNO, "", {"$page"}, {"$question"}},
        {SE_ERR_NOASSOC, IDYES, "/usr/bin/a browser", {"$page", "/usr/bin/a browser $page"}, {"$question"}},
    };
    // Each case starts with a new movie and emptied records, so the expected lists hold only that
    // case's calls.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.openResult << " " << c.answer);
        CUntitledFrame* frame = NewMovie();
        ASSERT_NE(frame, nullptr);
        m_opened.clear();
        m_dialogs.clear();
        m_openResult = c.openResult;
        if (*c.chosen)
            m_answers.push_back(c.chosen);
        CMessageBoxCapture boxes(c.answer);
        ASSERT_TRUE(Run(ID_PREVIEW_IN_BROWSER));
        const CString page = GetTempDir() + "~preview0.html";
        // The question is filled in with the page's path, just as the program does it, so that the
        // whole message can be compared.
        auto expand = [&](const std::vector<const char*>& texts) {
            std::vector<CString> expanded;
            for (const char* text : texts)
                expanded.push_back(CString::FromQString(
                    QString::fromUtf8(text)
                        .replace("$question", FormatResString(IDS_NO_BROWSER, page.GetString()).ToQString())
                        .replace("$page", page.ToQString())));
            return expanded;
        };
        EXPECT_EQ(boxes.Texts(), expand(c.boxes));
        for (const CString& text : boxes.Texts())
            EXPECT_TRUE(text.ToQString().contains(page.ToQString())) << "the user can open the page";
        EXPECT_EQ(m_opened, expand(c.opened));
        EXPECT_TRUE(Read(page).contains("~preview0.swf"));
        EXPECT_EQ(m_dialogs.size(), *c.chosen ? 1u : 0u);
        Close(frame);
    }
}

// A file already stands at number 0 for the movie but not for the page. Each kind looks for its
// own free number, so the movie becomes ~preview1.swf while the page is ~preview0.html.
TEST_F(MovieExport, PreviewInTheBrowserCountsItsTwoFilesApartAndDeletesThemWithTheMovie)
{
    CUntitledFrame* frame = NewMovie();
    ASSERT_NE(frame, nullptr);
    const CString taken = GetTempDir() + "~preview0.swf";
    QFile file(taken.ToQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(Run(ID_PREVIEW_IN_BROWSER));
    const CString page = GetTempDir() + "~preview0.html";
    EXPECT_EQ(m_opened, std::vector<CString>{page});
    EXPECT_TRUE(IsSwf(GetTempDir() + "~preview1.swf"));
    // The page has to name the movie file really written. Taking the page's own number would point
    // it at the stranger's ~preview0.swf.
    EXPECT_TRUE(Read(page).contains("<param name=\"movie\" value=\"~preview1.swf\" />"));
    EXPECT_EQ(frame->GetTemporaryFiles(), (std::vector<CString>{GetTempDir() + "~preview1.swf", page}));
    Close(frame);
    // Only the files the frame listed as its own are deleted. The one that was there before stays.
    EXPECT_EQ(TempFiles("~preview*"), QStringList{"~preview0.swf"});
}

} // namespace
