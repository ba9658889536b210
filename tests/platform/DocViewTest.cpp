/*
 * Checks the path from a command or a file name to the document behind it, with probe classes
 * whose handlers write their own name into one shared trail. The fixture joins a main frame, an
 * application and a template that makes probe documents, frames and views, so opening a path
 * builds the whole chain that commands then travel. It points the profile at a test folder before
 * the recent file list is loaded, and closes the documents before its members go. The tests at the
 * end need no fixture: they cover command line parsing, the filter text for Qt and the folder a
 * file dialog starts in.
 */
#include "platform/Archive.h"
#include "platform/Document.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/StringList.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Frames.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/WinApp.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QFile>
#include <QMdiArea>
#include <QPointer>

#include <string>
#include <vector>

namespace {

// The movie template's document string, in a table of the test's own.
#define DOC_VIEW_TEST_STRINGS(X) \
    X(kDocString, 90301, "\nMovie \nMovie \nKestrava Project (.kvp)\n.kvp\nMDI.Document\nUntitled Document")
// The string's fields are separated by \n. The first is empty, "Movie " with its trailing space is
// the stem of new titles, and the fourth is the filter name; the tests below read all three.
KESTRAVA_STRING_TABLE(DocViewTest, DOC_VIEW_TEST_STRINGS)
constexpr UINT kProbe = 40001;

// Filled by the probes' handlers, so its content tells who ran a command and how often. It
// outlives a single test, which is why SetUp clears it.
std::vector<std::string> g_trail;

// Each id from kProbe to kProbe + 4 has its handler in a single probe class. The name in the trail
// therefore identifies the target that was reached.
class CProbeView : public CView
{
public:
    explicit CProbeView(bool handles)
    {
        if (handles)
            OnCommand(kProbe, [] { g_trail.push_back("view"); });
    }
};

class CProbeFrame : public CMDIChildWnd
{
public:
    CProbeFrame() { OnCommand(kProbe + 1, [] { g_trail.push_back("frame"); }); }
};

class CProbeDoc : public CDocument, public CCmdTarget
{
public:
    CProbeDoc() { OnCommand(kProbe + 2, [] { g_trail.push_back("document"); }); }
    // Writes and reads the same single string, so a file stored by one probe document can be
    // loaded by another.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_text;
        else
            ar >> m_text;
    }
    CString m_text;
};

class CProbeMain : public CMDIFrameWnd
{
public:
    CProbeMain()
    {
        OnCommand(kProbe + 3, [] { g_trail.push_back("main"); });
        // Has a handler although the update handler disables it: if the command ran all the same,
        // "main disabled" would appear in the trail.
        OnCommand(kProbe + 5, [] { g_trail.push_back("main disabled"); });
        OnUpdateCommand(kProbe + 5, [](CCmdUI& ui) { ui.Enable(false); });
    }
};

class CProbeApp : public CWinApp
{
public:
    CProbeApp() { OnCommand(kProbe + 4, [] { g_trail.push_back("app"); }); }
};

class DocViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = MakeTestFolder();
        // Must come before LoadStdProfileSettings, which reads the recent files from the profile.
        // Otherwise the list would not start from this test's own folder.
        SetProfileFile(CString(m_folder.c_str()) + "/profile.ini");
        g_trail.clear();
        m_app.m_pMainWnd = &m_main;
        m_app.LoadStdProfileSettings(4);
        // The application takes over the template and hands back a plain pointer for the tests.
        // The view factory captures the fixture, so m_viewHandles is read when a view is made, not
        // here.
        m_template = m_app.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
            kDocString, [] { return new CProbeDoc; }, [] { return new CProbeFrame; },
            [this] { return new CProbeView(m_viewHandles); }));
    }
    void TearDown() override
    {
        // Closes the documents while the main frame, the application and the template all still
        // exist.
        m_app.CloseAllDocuments();
        SetProfileFile(CString());
    }

    // Saves through a throwaway document, so the file has the archive's own format that Serialize
    // reads back; plain text written directly would not do. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    CString WriteFile(const char* name, const char* text)
    {
        const CString path = CString(m_folder.c_str()) + "/" + name;
        CProbeDoc document;
        document.m_text = text;
        EXPECT_TRUE(document.OnSaveDocument(path));
        return path;
    }

    std::string m_folder;
    bool m_viewHandles = true;
    CProbeMain m_main;
    // Declared after m_main and so destroyed before it: m_pMainWnd points at that member.
    CProbeApp m_app;
    CMultiDocTemplate* m_template = nullptr;
};

TEST_F(DocViewTest, CommandsTravelFromTheViewToTheApplication)
{
    // An empty path makes a new document with its frame and view, which gives the commands their
    // targets.
    ASSERT_NE(m_template->OpenDocumentFile(CString()), nullptr);
    struct Case
    {
        UINT id;
        const char* target;
    };
    const Case cases[] = {
        {kProbe, "view"}, {kProbe + 1, "frame"}, {kProbe + 2, "document"}, {kProbe + 3, "main"}, {kProbe + 4, "app"}};
    for (const Case& c : cases) {
        g_trail.clear();
        EXPECT_TRUE(m_main.ExecuteCommand(c.id)) << c.target;
        // Compares the whole trail: 40003 (kProbe + 2) must leave exactly "document", so a command
        // run twice or by two targets fails as well.
        EXPECT_EQ(g_trail, std::vector<std::string>{c.target});
    }

    // No target, or an update handler that disables it: the action is
    // disabled and the command does not run.
    auto* nobody = new QAction(&m_main);
    auto* disabled = new QAction(&m_main);
    auto* viewCommand = new QAction(&m_main);
    // No probe handles kProbe + 9, while kProbe + 5 has a handler and is refused by its update
    // handler. The two actions end up disabled for different reasons.
    m_main.RegisterCommandAction(kProbe + 9, nobody);
    m_main.RegisterCommandAction(kProbe + 5, disabled);
    m_main.RegisterCommandAction(kProbe, viewCommand);
    m_main.UpdateCommandUI();
    EXPECT_FALSE(nobody->isEnabled());
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_TRUE(viewCommand->isEnabled());
    g_trail.clear();
    // Execution has to respect the update handler too, since a command can be run without going
    // through its action.
    EXPECT_FALSE(m_main.ExecuteCommand(kProbe + 5));
    EXPECT_TRUE(g_trail.empty());

    // Without a child frame the view's command has nobody to go to.
    m_app.CloseAllDocuments();
    m_main.UpdateCommandUI();
    EXPECT_FALSE(viewCommand->isEnabled());
}

TEST_F(DocViewTest, TemplateOpensOnceAndClosesWithTheFrame)
{
    const CString path = WriteFile("a.kvp", "alpha");
    CDocument* match = nullptr;
    // B.KVP is never written: the match goes by the extension, without regard to case, and does
    // not need the file to exist.
    EXPECT_EQ(m_template->MatchDocType(CString(m_folder.c_str()) + "/B.KVP", match),
              CMultiDocTemplate::yesAttemptNative);
    EXPECT_EQ(m_template->MatchDocType("notes.txt", match), CMultiDocTemplate::yesAttemptForeign);

    // The cast holds because the one template registered here makes CProbeDoc objects.
    auto* document = static_cast<CProbeDoc*>(m_app.OpenDocumentFile(path));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->m_text, "alpha");
    EXPECT_EQ(GetActiveDocument(), document);
    EXPECT_EQ(m_template->MatchDocType(path, match), CMultiDocTemplate::yesAlreadyOpen);
    EXPECT_EQ(match, document);

    // A second open of the same path gives the open document, not a reload.
    document->m_text = "changed";
    // The text in memory now differs from the "alpha" on disk, so a reload would show by putting
    // "alpha" back.
    EXPECT_EQ(m_app.OpenDocumentFile(path), document);
    EXPECT_EQ(document->m_text, "changed");
    EXPECT_EQ(m_main.GetChildren().size(), 1u);

    // Closing the frame asks about the modified document; Cancel keeps both.
    document->SetModifiedFlag();
    CMDIChildWnd* frame = m_template->FindFrame(document);
    ASSERT_NE(frame, nullptr);
    {
        // Lives for one close attempt, so the next attempt gets its own answer and its own count
        // of boxes.
        CMessageBoxCapture capture(IDCANCEL);
        EXPECT_FALSE(frame->close());
        EXPECT_EQ(capture.Texts().size(), 1u);
    }
    EXPECT_EQ(m_template->GetDocuments().size(), 1u);
    {
        CMessageBoxCapture capture(IDNO);
        EXPECT_TRUE(frame->close());
    }
    // The document goes with its last frame, and the active document must be cleared with it or it
    // would point at a closed one.
    EXPECT_TRUE(m_template->GetDocuments().empty());
    EXPECT_EQ(GetActiveDocument(), nullptr);
}

TEST_F(DocViewTest, FailedOpenLeavesNoDocumentAndNoRecentEntry)
{
    CMessageBoxCapture capture;
    EXPECT_EQ(m_app.OpenDocumentFile(CString(m_folder.c_str()) + "/missing.kvp"), nullptr);
    // Exactly one report: the failure must not be announced again on its way up from the document
    // to the application.
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_NE(capture.Texts()[0].Find("missing.kvp"), -1) << "the report names the file";
    EXPECT_TRUE(m_template->GetDocuments().empty());
    EXPECT_TRUE(m_main.GetChildren().empty());
    // A path may enter the recent list after a successful open, not on the attempt.
    EXPECT_EQ(m_app.GetRecentFileList()->GetCount(), 0);
}

TEST_F(DocViewTest, NewDocumentsAreNumberedFromTheDocumentName)
{
    CDocument* first = m_template->OpenDocumentFile(CString());
    CDocument* second = m_template->OpenDocumentFile(CString());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTitle(), "Movie 1");
    EXPECT_EQ(second->GetTitle(), "Movie 2");
    EXPECT_EQ(m_main.MDIGetActive()->GetActiveDocument(), second);
    CString field;
    EXPECT_TRUE(m_template->GetDocString(field, CMultiDocTemplate::filterName));
    EXPECT_EQ(field, "Kestrava Project (.kvp)");
    EXPECT_FALSE(m_template->GetDocString(field, CMultiDocTemplate::windowTitle)) << "the first field is empty";
}

TEST_F(DocViewTest, RecentFilesKeepTheNewestFirstInTheProfile)
{
    CRecentFileList& list = *m_app.GetRecentFileList();
    for (const char* path : {"/p/a.kvp", "/p/b.kvp", "/p/c.kvp", "/p/a.kvp", "/p/d.kvp", "/p/e.kvp"})
        m_app.AddToRecentFileList(path);
    // The list holds four entries. After a, b, c it reads c, b, a; the second a moves to the front
    // instead of being added twice, giving a, c, b. Then d and e go in front, and b, now the
    // fifth, drops out.
    const std::vector<CString> expected{"/p/e.kvp", "/p/d.kvp", "/p/a.kvp", "/p/c.kvp"};
    ASSERT_EQ(list.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list[i], expected[static_cast<size_t>(i)]);

    m_app.RemoveFromRecentFileList(0);
    // A second list over the same section sees what is stored, not what the first holds in memory.
    // Nothing here asks for a write, so the removal itself must have written d, a, c.
    CRecentFileList reread("Recent File List", 4);
    reread.ReadList();
    ASSERT_EQ(reread.GetCount(), 3);
    EXPECT_EQ(reread[0], "/p/d.kvp");
    EXPECT_EQ(GetProfileString("Recent File List", "File4"), "") << "the removed entry's slot is gone";
}

TEST(CommandLine, FirstPlainArgumentNamesTheFile)
{
    CCommandLineInfo none;
    CWinApp::ParseCommandLine({}, none);
    EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);
    CCommandLineInfo file;
    // The switch is passed over, the space in the first path is kept and the second path is
    // ignored.
    CWinApp::ParseCommandLine({"-x", "/m/a b.kvp", "/m/c.kvp"}, file);
    EXPECT_EQ(file.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_EQ(file.m_strFileName, "/m/a b.kvp");
}

} // namespace

namespace {

// The framework's text is pairs of label and patterns split by |, with || at the end; Qt wants
// "label (patterns)" joined by ;; with spaces between patterns. The patterns come from the second
// half of a pair, so the label's "(.kvp)" turns into "(*.kvp)". A missing || and an empty text are
// accepted too.
TEST(FileDialogFilter, FrameworkFiltersBecomeQtFilters)
{
    struct Case
    {
        const char* framework;
        const char* qt;
    };
    const Case cases[] = {
        {"All Formats (*.as;*.swf;*.kvp)|*.as;*.swf;*.kvp|Action Script Files(*.as)|*.as|All Files (*.*)|*.*||",
         "All Formats (*.as *.swf *.kvp);;Action Script Files (*.as);;All Files (*)"},
        {"Kestrava Project (.kvp)|*.kvp||", "Kestrava Project (*.kvp)"},
        {"Plain|*.txt", "Plain (*.txt)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFileFilter(c.framework).toStdString(), c.qt) << c.framework;
}

// Answers each file dialog once its own event loop runs: notes the folder it
// shows, chooses the file and accepts. The name goes in whether or not the
// name field has the focus by then (the window manager's activation may
// come before or after): a field with the focus keeps its text through
// selectFile, and accept() would then only open the folder.
class CFileDialogAnswer : public QObject
{
public:
    // Filtering on the application reaches a dialog that is created inside ShowFileDialog, where
    // the test has no pointer to it.
    explicit CFileDialogAnswer(QString chosen) : m_chosen(std::move(chosen)) { qApp->installEventFilter(this); }
    ~CFileDialogAnswer() override { qApp->removeEventFilter(this); }
    const QString& Shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (dialog && event->type() == QEvent::Show)
            // Queued: accepted inside show() the dialog would close before
            // its loop starts, and the loop would never end.
            QMetaObject::invokeMethod(
                this,
                [this, dialog = QPointer<QFileDialog>(dialog)] {
                    // The dialog may be gone by the time the queued call runs; QPointer is null
                    // then.
                    if (!dialog)
                        return;
                    // Read before selectFile, which can move the dialog to the chosen file's
                    // folder.
                    m_shown = dialog->directory().absolutePath();
                    if (QWidget* focus = dialog->focusWidget())
                        focus->clearFocus();
                    dialog->selectFile(m_chosen);
                    // accept() is protected in QFileDialog but public in QDialog. It is virtual,
                    // so the file dialog's own version still runs.
                    static_cast<QDialog*>(dialog)->accept();
                },
                Qt::QueuedConnection);
        // The event is only observed; returning true would keep it from the dialog.
        return false;
    }

private:
    QString m_chosen;
    QString m_shown;
};

// The first dialog starts in the home folder, not where the program was
// started; the next ones where the user last chose a file.
TEST(FileDialogFolder, TheDialogsStartAtHomeThenWhereTheLastFileWasChosen)
{
    const QString chosenFolder = QString::fromStdString(MakeTestFolder()) + QStringLiteral("/projects");
    ASSERT_TRUE(QDir().mkpath(chosenFolder));
    // If the tests ran from the home folder, the first check below could not tell the two folders
    // apart.
    ASSERT_NE(QDir::currentPath(), QDir::homePath());
    // The remembered folder outlasts a dialog, so one shown earlier in this process would change
    // the first result.
    ForgetFileDialogFolderForTesting();
    // Opens a dialog, notes the folder it shows and chooses a file.
    auto openIn = [](const QString& chosen) {
        CFileDialogAnswer answer(chosen);
        CFileDialogRequest request;
        // A save dialog accepts a name that does not exist yet, and neither file is ever created.
        request.save = true;
        request.filter = "Plain|*.txt||";
        const CString path = ShowFileDialog(request);
        EXPECT_EQ(path.ToQString(), chosen);
        return answer.Shown();
    };
    // The order matters: this call chooses the file whose folder the next one must start in.
    EXPECT_EQ(openIn(chosenFolder + QStringLiteral("/first.txt")), QDir::homePath());
    EXPECT_EQ(openIn(chosenFolder + QStringLiteral("/second.txt")), chosenFolder);
}

} // namespace
