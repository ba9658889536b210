/*
 * Opens SWF files through the application's own OpenDocumentFile and checks the movie that
 * results, the messages shown and the class files written. Each test first writes its input into
 * the fixture's folder. CMessageBoxCapture answers and records message boxes, and CFolderAnswer
 * does the same service for the folder dialog, so no test waits for a user. Both have to be in
 * place before the file is opened. One test drives the folder dialog directly, without opening a
 * file.
 */
#include "AppFixture.h"
#include "SwfFixture.h"

#include "../mordalen/writer/WriterFixtures.h"
#include "app/ImportSwf.h"
#include "app/SelectFolderDialog.h"
#include "model/movie/MovieModel.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "mordalen/Mordalen.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "swf/import/SwfImportFormats.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

using ImportSwfRoad = AppFixture;

// Answers the folder dialog with a folder, or with Cancel when empty; each
// time it shows, with the next of the folders given.
class CFolderAnswer
{
public:
    // An empty folder becomes a list with one empty entry, which the handler answers with Cancel.
    explicit CFolderAnswer(const QString& folder) : CFolderAnswer(QStringList{folder}) {}
    explicit CFolderAnswer(const QStringList& folders)
    {
        // The counter lives inside the stored handler and so carries on from one dialog to the
        // next. With the folders "out" and "other", the first dialog gets "out", the second
        // "other" and a third one Cancel.
        m_previous = SetSelectFolderAnswer([folders, shown = 0](CSelectFolderDialog& dialog) mutable {
            // value() gives an empty string past the end of the list, so a dialog that keeps
            // coming back is cancelled and cannot loop for ever.
            const QString folder = folders.value(shown++);
            if (folder.isEmpty())
                return IDCANCEL;
            dialog.GetEdit()->setText(folder);
            dialog.accept();
            // accept() can refuse the folder and leave the dialog open, so the answer follows the
            // dialog's result and not the mere call.
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
    }
    // Puts back the handler found at construction, so objects that overlap must end in the reverse
    // order of their creation.
    ~CFolderAnswer() { SetSelectFolderAnswer(m_previous); }

private:
    SelectFolderAnswer m_previous;
};

TEST_F(ImportSwfRoad, OpeningAnSwfMakesAMovieOfIt)
{
    const CString path = WriteSwf(PathOf("clip.swf"), false);
    CMessageBoxCapture capture;
    auto* document = static_cast<CUntitledDoc*>(m_app->OpenDocumentFile(path));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_EQ(document->GetTitle(), CString("~clip"));
    CMovieModel* movie = document->GetMovie();
    EXPECT_EQ(GetWorkspace().GetCurrentMovie(), movie);
    EXPECT_EQ(movie->m_stageWidth, 200);
    const CTimelineModel* scene = movie->GetTimelineList(CTimelineModel::Scene)->GetHead();
    const CElementInst* square = scene->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead();
    ASSERT_NE(square, nullptr);
    EXPECT_DOUBLE_EQ(square->m_translateX, 2000 - 100 + 50);
}

TEST_F(ImportSwfRoad, BadFilesAreToldAndOpenNothing)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        UINT message;
    };
    // The size is given because the data holds zero bytes, at which a plain C string would end.
    // The length field says 65535 while the file has just 8 bytes.
    QByteArray truncated = QByteArray("FWS\x07\xff\xff\x00\x00", 8);
    const Case cases[] = {{"text.swf", "plain text", 200}, {"short.swf", truncated, 201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        // Counted before the open, so that a document created and then left behind by the failed
        // import would show.
        const size_t documents = m_app->GetMovieTemplate()->GetDocuments().size();
        CMessageBoxCapture capture;
        EXPECT_EQ(m_app->OpenDocumentFile(PathOf(c.name)), nullptr);
        ASSERT_EQ(capture.Texts().size(), 1u);
        const CString expected = FormatResString(c.message, PathOf(c.name).GetString());
        // Only the beginning is compared, over the length of the expected text, so the message may
        // carry more after it.
        EXPECT_EQ(capture.Texts()[0].Left(expected.GetLength()), expected);
        EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), documents);
    }
}

TEST_F(ImportSwfRoad, ClassFilesGoToTheChosenFolder)
{
    const CString path = WriteSwf(PathOf("classes.swf"), true);
    {
        // The block ends this answer before the next one is installed. Cancelling the folder
        // dialog gives up the whole import, so no document comes back.
        CFolderAnswer cancel{QString()};
        EXPECT_EQ(m_app->OpenDocumentFile(path), nullptr);
    }
    CFolderAnswer folder(QStringLiteral("out"));
    CMessageBoxCapture capture;
    EXPECT_NE(m_app->OpenDocumentFile(path), nullptr);
    EXPECT_TRUE(capture.Texts().empty());
    // The relative folder is taken from the fixture's folder, and the class's package becomes a
    // folder below it.
    QFile written(PathOf("out/pkg/Hello.as").ToQString());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("hello"));
}

TEST_F(ImportSwfRoad, ClassFilesInTheFolderAreReplacedOnlyWhenAsked)
{
    const CString path = WriteSwf(PathOf("classes.swf"), true);
    // Has "Hello" but not "hello". The search is case-sensitive, so finding the small spelling
    // proves that the movie's class was written.
    const QByteArray mine = "class pkg.Hello { var mine; }\n";
    // Runs again for each case, because the Yes case replaces the file. The file object closes on
    // return, so the contents are on disk before the import looks at them.
    auto writeMine = [&](const char* folder) {
        EXPECT_TRUE(QDir(QString::fromStdString(m_folder)).mkpath(QStringLiteral("%1/pkg").arg(folder)));
        QFile file(PathOf(folder).ToQString() + "/pkg/Hello.as");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mine);
        return file.fileName();
    };
    auto read = [](const QString& file) {
        QFile in(file);
        // The marker keeps a file that cannot be read apart from one that is empty.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    };
    // Yes replaces the file already there with the movie's class, No keeps
    // it, Cancel goes back to the folder dialog.
    struct Case
    {
        int answer;
        bool replaced;
        const char* other; // the file written in the second folder chosen
    };
    // Cancel leads to a second dialog, which gets "other". No class file exists there, so that
    // folder raises no question and the count of messages stays at one in each case.
    const Case cases[] = {{IDNO, false, nullptr}, {IDYES, true, nullptr}, {IDCANCEL, false, "other"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const QString existing = writeMine("out");
        CFolderAnswer folders(QStringList{QStringLiteral("out"), QStringLiteral("other")});
        CMessageBoxCapture capture(c.answer);
        EXPECT_NE(m_app->OpenDocumentFile(path), nullptr);
        ASSERT_EQ(capture.Texts().size(), 1u);
        // The low four bits of a message box type hold its set of buttons; icon and default button
        // lie above them.
        EXPECT_EQ(capture.Requests()[0].type & 0xF, MB_YESNOCANCEL);
        EXPECT_NE(capture.Texts()[0].Find(CString::FromQString(existing)), -1) << capture.Texts()[0].GetString();
        if (c.replaced)
            EXPECT_TRUE(read(existing).contains("hello"));
        else
            EXPECT_EQ(read(existing), mine);
        if (c.other) {
            EXPECT_TRUE(read(PathOf(c.other).ToQString() + "/pkg/Hello.as").contains("hello"));
        }
    }
}

TEST_F(ImportSwfRoad, WhatTheReaderLeftOutIsTold)
{
    // The function is called on the spot so that the result can be const. A file that cannot be
    // read gives an empty array, which the check below catches.
    const QByteArray whole = [&] {
        QFile file(WriteSwf(PathOf("whole.swf"), false).ToQString());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(whole.isEmpty());
    QByteArray random = QByteArray("FWS\x06", 4);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    quint32 seed = 12345;
    while (random.size() < 2048) {
        seed = seed * 1103515245u + 12345u;
        random.append(static_cast<char>(seed >> 16));
    }
    const qint32 length = static_cast<qint32>(random.size());
    // Bytes 4 to 7 get the real size, 2048, so the length field is right and the noise is confined
    // to what follows it.
    random.replace(4, 4, QByteArray(reinterpret_cast<const char*>(&length), 4));
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {{"random.swf", random}, {"half.swf", whole.left(whole.size() / 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        CMessageBoxCapture capture;
        // What could be read opens, and the user learns what was left out
        // and where.
        EXPECT_NE(m_app->OpenDocumentFile(PathOf(c.name)), nullptr);
        ASSERT_EQ(capture.Texts().size(), 1u) << "not a word about a damaged file";
        // With an empty list of parts, the formatted text is the message up to where that list
        // begins, and the real message must start with it.
        const CString told = FormatResString(IDS_SWF_PARTS_LEFT_OUT, PathOf(c.name).GetString(), "");
        EXPECT_EQ(capture.Texts()[0].Left(told.GetLength()), told) << capture.Texts()[0].GetString();
        EXPECT_NE(capture.Texts()[0].Find("at byte "), -1) << capture.Texts()[0].GetString();
    }
}

TEST_F(ImportSwfRoad, FolderDialogNeedsAFolderItCanMake)
{
    CSelectFolderDialog dialog(QString::fromStdString(m_folder), nullptr);
    EXPECT_EQ(dialog.GetEdit()->text(), QStringLiteral("."));
    CMessageBoxCapture capture;
    dialog.GetEdit()->setText(QStringLiteral("  "));
    dialog.accept();
    // A refused folder shows a message and leaves the dialog open, so the same object can be tried
    // again with the next text.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // A plain file of this name makes it impossible to create a folder below it.
    WriteFile("blocker", "x");
    dialog.GetEdit()->setText(QStringLiteral("blocker/inside"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(capture.Texts().size(), 2u);
    EXPECT_EQ(capture.Texts()[0], LoadResString(170));
    EXPECT_EQ(capture.Texts()[1], LoadResString(202));
    // The blanks around the text are dropped and the rest is taken from the folder given to the
    // dialog. Accepting also creates both missing levels.
    dialog.GetEdit()->setText(QStringLiteral(" made/here "));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFolder(), QString::fromStdString(m_folder) + "/made/here");
    EXPECT_TRUE(QDir(dialog.GetFolder()).exists());
}

} // namespace

// A script that cannot be turned into statements does not stop the import: the document opens, and
// one message names the place of the script.
TEST_F(ImportSwfRoad, ScriptsKeptOnlyAsListingsAreTold)
{
    auto movie = MakeMovie(200, 100);
    // A jump far outside the code makes no statement.
    CFrameDesc& frame = AddFrame(AddLayer(*movie->m_scenes[0]), 1);
    // The code is seven bytes long and the jump goes 100 bytes on, so its target cannot lie within
    // it.
    frame.m_actionBytes = MakeActionBytes({0x99, 2, 0, 100, 0, 0x07, 0x00}, frame.m_actionSize);
    const CString path = PathOf("listing.swf");
    ASSERT_EQ(WriteMovieFile(movie.get(), path.GetString(), nullptr), 1) << GetLastMovieFileError();
    CMessageBoxCapture capture;
    auto* document = static_cast<CUntitledDoc*>(m_app->OpenDocumentFile(path));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(capture.Texts().size(), 1u);
    const CTimelineModel* scene = document->GetMovie()->GetTimelineList(CTimelineModel::Scene)->GetHead();
    const CString place = FormatResString(IDS_SCRIPT_OF_FRAME, scene->m_name.GetString(), "Layer 1", 1);
    // The whole message is compared here, so exactly one place may be listed, ended by a line
    // break.
    EXPECT_EQ(capture.Texts()[0], FormatResString(IDS_SCRIPTS_LEFT_OUT, path.GetString(), (place + "\n").GetString()));
}
