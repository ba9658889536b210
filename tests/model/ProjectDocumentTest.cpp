/*
 * Drives whole project documents through real files: saving and opening, undo and redo over
 * snapshot files, clean-up after ended sessions, and writes or reads that fail. A change is made
 * first and then recorded as a snapshot of the movie, and undo reads an earlier snapshot back, so
 * the tests check scene counts, history index and files on disk together. The profile, temporary
 * root, current movie and active document are shared across the process, so what a test sets there
 * must be undone before the next one. Failures are observed through the message boxes that
 * CMessageBoxCapture collects.
 */
#include "model/document/HistoryFile.h"
#include "model/movie/MovieModel.h"
#include "model/document/OptionAccessors.h"
#include "model/document/ProjectHeader.h"
#include "model/movie/TimelineModel.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <csignal>
#include <sys/resource.h>

namespace {

// Each test has a profile and a temporary folder of its own, so that the
// undo option and the snapshot files are its alone.
class ProjectDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary root must be in place before a document is made, because a new document
        // writes its first snapshot at once.
        const std::string folder = MakeTestFolder();
        SetProfileFile((folder + "/profile.ini").c_str());
        SetTempRootForTesting(folder.c_str());
    }
    void TearDown() override
    {
        // Both settings outlive the fixture, so they are released here and no later test works in
        // this one's folder.
        SetTempRootForTesting(CString());
        SetProfileFile(CString());
    }

    static std::unique_ptr<CUntitledDoc> NewDocument()
    {
        auto document = std::make_unique<CUntitledDoc>();
        // A fatal ASSERT can only be used in functions returning void, so this helper has to make
        // do with EXPECT.
        EXPECT_TRUE(document->OnNewDocument());
        return document;
    }
    // One undoable change: a new scene.
    static void Change(CUntitledDoc& document)
    {
        // The order matters: the snapshot is taken by AddHistory, so it must come after the change
        // for the step to hold the new scene. Step 219 is the one captioned "New Scene".
        document.GetMovie()->NewScene(CString());
        document.AddHistory(219);
    }
    static int Scenes(const CUntitledDoc& document)
    {
        return document.GetMovie()->GetTimelineList(CTimelineModel::Scene)->GetCount();
    }
    static int SnapshotFiles()
    {
        return QDir(CHistoryFile::GetFolder().ToQString()).entryList(QDir::Files).size();
    }
    static QByteArray ReadAll(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ProjectDocument, WrittenFileStartsWithTheHeaderAndOpensEqual)
{
    const std::string path = MakeTestFolder() + "/movie.kvp";
    auto document = NewDocument();
    Change(*document);
    ASSERT_TRUE(document->DoSave(path.c_str()));
    const QByteArray bytes = ReadAll(path);
    // The 16 bytes are "KVP", version 1.1.29 (1d is 29), the data version 9 and nine zeros.
    EXPECT_EQ(bytes.left(16).toHex(), QByteArray("4b565001011d09000000000000000000"));

    CUntitledDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(Scenes(reopened), 2);
    // Opening also makes the document's movie the workspace's current one.
    EXPECT_EQ(GetWorkspace().GetCurrentMovie(), reopened.GetMovie());
    const std::string again = MakeTestFolder() + "/again.kvp";
    // Saving the reopened document must give the same bytes, so nothing is lost in reading and
    // nothing in the file depends on when or where it was written.
    ASSERT_TRUE(reopened.DoSave(again.c_str()));
    EXPECT_EQ(ReadAll(again), bytes);
}

TEST_F(ProjectDocument, HeaderAcceptance)
{
    const std::string source = MakeTestFolder() + "/source.kvp";
    auto document = NewDocument();
    ASSERT_TRUE(document->DoSave(source.c_str()));
    // Everything after the 16 header bytes is reused, so the cases differ only in their headers.
    const QByteArray body = ReadAll(source).mid(16);
    // Version 1.1 opens from build 12 to build 29; 11 is too old and 30 too new. Both magics are
    // taken in either letter case. With "zqp" the major byte is stored 3 higher: 4 stands for 1,
    // while 1 gives 1 - 3 = -2, which shows as 65534 in 16 unsigned bits.
    const struct { const char* magic; int major, minor, build; const char* message; bool opens; } cases[] = {
        {"KVP", 1, 1, 29, nullptr, true},
        {"kvp", 1, 1, 12, nullptr, true},
        {"zqp", 4, 1, 20, nullptr, true},
        {"KVP", 1, 1, 11, "This file is too old to open. Please try to open it by Kestrava 1.1.11.", false},
        {"KVP", 1, 0, 40, "This file is too old to open. Please try to open it by Kestrava 1.0.40.", false},
        {"KVP", 0, 9, 9, "This file is too old to open. Please try to open it by Kestrava 0.9.9.", false},
        {"KVP", 1, 1, 30, "Kestrava version is too low to open this file that was created by Kestrava 1.1.30. "
                          "Please install the last version and try again.", false},
        {"KVP", 1, 2, 0, "Kestrava version is too low to open this file that was created by Kestrava 1.2.0. "
                         "Please install the last version and try again.", false},
        {"ZQP", 1, 1, 20, "Kestrava version is too low to open this file that was created by Kestrava 65534.1.20. "
                          "Please install the last version and try again.", false},
        {"ABC", 1, 1, 29, nullptr, false},
    };
    for (const auto& c : cases) {
        QByteArray bytes(c.magic);
        bytes += char(c.major);
        bytes += char(c.minor);
        bytes += char(c.build);
        // The body was written at the current data version.
        bytes += char(ProjectDataVersion);
        // These nine zeros fill the header to 16 bytes after 3 for the magic, 3 for the version
        // and 1 for the data version.
        bytes += QByteArray(1, '\0') + QByteArray(8, '\0') + body;
        const std::string path = MakeTestFolder() + "/case.kvp";
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        // The capture has to exist before the open, since the messages are raised during it.
        CMessageBoxCapture boxes;
        CUntitledDoc opened;
        EXPECT_EQ(opened.OnOpenDocument(path.c_str()), c.opens) << c.magic << c.build;
        const std::vector<CString> texts = boxes.Texts();
        if (c.opens) {
            EXPECT_TRUE(texts.empty()) << c.magic;
            continue;
        }
        // The version message, then the open's own report; a foreign magic
        // gets only the report.
        ASSERT_EQ(texts.size(), c.message ? 2u : 1u) << c.magic << c.build;
        if (c.message) {
            EXPECT_EQ(texts[0], c.message);
            EXPECT_NE(texts[1].Find("unsupported version"), -1) << texts[1].GetString();
        } else {
            EXPECT_NE(texts[0].Find("wrong header"), -1) << texts[0].GetString();
        }
    }
}

TEST_F(ProjectDocument, HistoryKeepsTheStepsInOrder)
{
    auto document = NewDocument();
    // A new document already has one step, the state before any change, without a caption. Undoing
    // the first change needs it, but it is nothing to undo by itself.
    EXPECT_EQ(document->GetHistory().size(), 1u);
    EXPECT_EQ(document->GetHistory()[0]->GetCaption(), "");
    EXPECT_FALSE(document->CanUndo());
    EXPECT_FALSE(document->IsModified());

    for (int i = 0; i < 3; ++i)
        Change(*document);
    EXPECT_EQ(document->GetHistory().size(), 4u);
    EXPECT_EQ(document->GetHistoryIndex(), 3u);
    EXPECT_EQ(document->GetHistory()[3]->GetCaption(), "New Scene");
    EXPECT_TRUE(document->IsModified());

    ASSERT_TRUE(document->Undo(1));
    EXPECT_EQ(document->GetHistoryIndex(), 2u);
    EXPECT_EQ(Scenes(*document), 3);
    EXPECT_TRUE(document->CanRedo());
    // Undo puts a restored movie in place, and the workspace must point to that one afterwards.
    EXPECT_EQ(GetWorkspace().GetCurrentMovie(), document->GetMovie());

    // A new change drops the redo step.
    Change(*document);
    EXPECT_EQ(document->GetHistory().size(), 4u);
    EXPECT_EQ(document->GetHistoryIndex(), 3u);
    EXPECT_FALSE(document->CanRedo());
    // The dropped redo step takes its file with it: without that there would be five files for
    // four steps.
    EXPECT_EQ(SnapshotFiles(), 4);

    // Three steps back from index 3 is the first snapshot with its single scene; two forward is
    // index 2 with three scenes.
    ASSERT_TRUE(document->Undo(3));
    EXPECT_EQ(Scenes(*document), 1);
    ASSERT_TRUE(document->Redo(2));
    EXPECT_EQ(Scenes(*document), 3);

    // Steps beyond the history are refused and change nothing.
    const CMovieModel* movie = document->GetMovie();
    // At index 2 of 0 to 3 there are two steps back and one forward, so 3 and 2 are too many. A
    // count of 0 is refused as well.
    EXPECT_FALSE(document->Undo(3));
    EXPECT_FALSE(document->Redo(2));
    EXPECT_FALSE(document->Undo(0));
    EXPECT_EQ(document->GetHistoryIndex(), 2u);
    EXPECT_EQ(document->GetMovie(), movie);
}

TEST_F(ProjectDocument, HistoryHoldsAtMost101Snapshots)
{
    auto document = NewDocument();
    for (int i = 0; i < 150; ++i)
        Change(*document);
    EXPECT_EQ(document->GetHistory().size(), CUntitledDoc::MaxSnapshots);
    EXPECT_EQ(document->GetHistoryIndex(), 100u);
    EXPECT_EQ(SnapshotFiles(), 101);
    ASSERT_TRUE(document->Undo(100));
    // The first state and 150 changes make 151 snapshots, of which the oldest 50 are dropped. The
    // oldest one left was taken after 50 changes and so holds 1 + 50 = 51 scenes.
    EXPECT_EQ(Scenes(*document), 51);
    EXPECT_FALSE(document->CanUndo());
    document.reset();
    // The document's end removes the snapshot files of its history.
    EXPECT_EQ(SnapshotFiles(), 0);
}

TEST_F(ProjectDocument, UndoSwitchedOffOnlyMarksTheDocument)
{
    // The option is written before the document is made, so that not even the first snapshot is
    // taken.
    WriteProfileInt(OPTION_SECTION, "Enable Undo/Redo", 0);
    auto document = NewDocument();
    Change(*document);
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(document->GetHistory().empty());
    EXPECT_FALSE(document->CanUndo());
    EXPECT_FALSE(document->CanRedo());
    EXPECT_EQ(SnapshotFiles(), 0);
}

TEST_F(ProjectDocument, AnUnreadableSnapshotKeepsTheDocumentAsItIs)
{
    auto document = NewDocument();
    Change(*document);
    Change(*document);
    // The snapshot one step back is cut short.
    QFile::resize(document->GetHistory()[1]->GetPath().ToQString(), 20);
    // The pointer is compared afterwards: the same object shows that a snapshot cut short is
    // refused before the movie is let go.
    CMovieModel* movie = document->GetMovie();
    CMessageBoxCapture boxes;
    EXPECT_FALSE(document->Undo(1));
    EXPECT_EQ(document->GetHistoryIndex(), 2u);
    EXPECT_EQ(document->GetMovie(), movie);
    EXPECT_EQ(Scenes(*document), 3);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].Find("could not be restored"), -1) << boxes.Texts()[0].GetString();
    // The older steps are still there.
    ASSERT_TRUE(document->Undo(2));
    EXPECT_EQ(Scenes(*document), 1);
}

// A snapshot whole in length but spoiled in place fails only once the
// movie was let go for the read: the movie comes back from the present
// step's snapshot as it was, and the failure is reported.
TEST_F(ProjectDocument, ASnapshotSpoiledInPlaceLeavesTheDocumentAsItWas)
{
    auto document = NewDocument();
    Change(*document);
    Change(*document);
    // A separate snapshot of the present state, outside the history, serves as the reference. It
    // stays in scope until its file has been read for the comparison.
    const CHistoryFile before(0, document->GetMovie());
    QFile spoiled(document->GetHistory()[1]->GetPath().ToQString());
    ASSERT_TRUE(spoiled.open(QIODevice::ReadWrite));
    const qint64 half = spoiled.size() / 2;
    ASSERT_TRUE(spoiled.seek(half));
    // The second half is overwritten with FF bytes at the same length, so a check of the size
    // alone cannot notice it.
    spoiled.write(QByteArray(spoiled.size() - half, '\xFF'));
    spoiled.close();

    CMessageBoxCapture boxes;
    EXPECT_FALSE(document->Undo(1));
    EXPECT_EQ(document->GetHistoryIndex(), 2u);
    EXPECT_EQ(GetWorkspace().GetCurrentMovie(), document->GetMovie());
    // The movie may be a different object by now, so its written form is compared instead of its
    // address.
    const CHistoryFile after(0, document->GetMovie());
    EXPECT_EQ(ReadAll(after.GetPath().GetString()), ReadAll(before.GetPath().GetString()));
    // Views are refreshed after the step: the box waits for the event loop.
    EXPECT_TRUE(boxes.Texts().empty());
    // Delivers the posted report that an event loop would otherwise bring up.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].Find("could not be restored"), -1) << boxes.Texts()[0].GetString();
    ASSERT_TRUE(document->Undo(2));
    EXPECT_EQ(Scenes(*document), 1);
}

TEST_F(ProjectDocument, SnapshotFoldersOfEndedSessionsGoAtStartUp)
{
    auto document = NewDocument();
    Change(*document);
    const QString own = CHistoryFile::GetFolder().ToQString();
    const QDir root = QFileInfo(own).dir();
    ASSERT_EQ(QDir(own).entryList(QDir::Files).size(), 2) << "this session's snapshots are in its own folder";

    // Builds another session as the clean-up finds it: a folder with a snapshot and, beside it, a
    // lock file of the same name. A null lockText means no lock file, which is not the same as an
    // empty one. The text follows QLockFile's layout of process id, application and host name; the
    // host must be this machine, since a process id says nothing about another one.
    auto makeSession = [&](const QString& name, const QByteArray& lockText) {
        EXPECT_TRUE(root.mkpath(name));
        QFile snapshot(root.filePath(name + "/~Movie0.kvp"));
        EXPECT_TRUE(snapshot.open(QIODevice::WriteOnly));
        if (!lockText.isNull()) {
            QFile lock(root.filePath(name + ".lock"));
            EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write(lockText);
        }
    };
    // A session killed long ago (its process id is past any that runs), and
    // a folder that no session ever locked.
    makeSession(QStringLiteral("killed"), QByteArrayLiteral("2147483646\nkestrava\n") + QSysInfo::machineHostName().toUtf8() + "\n");
    makeSession(QStringLiteral("unlocked"), QByteArray());
    // A session that still runs holds its lock.
    makeSession(QStringLiteral("running"), QByteArray());
    // The lock is taken for real and held by this object until the test ends, so the folder
    // belongs to a living process when the clean-up runs.
    QLockFile running(root.filePath(QStringLiteral("running.lock")));
    ASSERT_TRUE(running.tryLock(0));

    CHistoryFile::RemoveFoldersOfEndedSessions();
    EXPECT_FALSE(root.exists(QStringLiteral("killed")));
    EXPECT_FALSE(root.exists(QStringLiteral("killed.lock")));
    EXPECT_FALSE(root.exists(QStringLiteral("unlocked")));
    EXPECT_TRUE(root.exists(QStringLiteral("running/~Movie0.kvp")));
    EXPECT_EQ(QDir(own).entryList(QDir::Files).size(), 2) << "this session's folder stays";
    // Undo still works, so the clean-up left this session's snapshots readable as well as present.
    EXPECT_TRUE(document->Undo(1));
}

TEST_F(ProjectDocument, ASnapshotThatCouldNotBeWrittenIsNeverLoaded)
{
    auto document = NewDocument();
    // Something that is not a folder stands where the snapshots go.
    ASSERT_TRUE(QDir(CHistoryFile::GetFolder().ToQString()).removeRecursively());
    // A plain file under the folder's name keeps the folder from being made again, so the writes
    // of the next two snapshots fail.
    QFile blocker(CHistoryFile::GetFolder().ToQString());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    Change(*document);
    Change(*document);
    // A failed write leaves its step in the history with an empty path. The steps keep their
    // positions, and undo can tell that there is nothing to load.
    EXPECT_TRUE(document->GetHistory()[1]->GetPath().IsEmpty());
    EXPECT_TRUE(document->GetHistory()[2]->GetPath().IsEmpty());
    CMessageBoxCapture boxes;
    EXPECT_FALSE(document->Undo(1));
    EXPECT_EQ(Scenes(*document), 3);
    EXPECT_EQ(document->GetHistoryIndex(), 2u);
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

TEST_F(ProjectDocument, ASaveOntoAFullDiskKeepsTheOldFile)
{
    const std::string path = MakeTestFolder() + "/movie.kvp";
    auto document = NewDocument();
    ASSERT_TRUE(document->DoSave(path.c_str()));
    const QByteArray before = ReadAll(path);
    // The added scenes make the next save larger than the first file, so it is sure to run into
    // the limit set below.
    for (int i = 0; i < 20; ++i)
        Change(*document);

    // Files of this process cannot grow past the old file's size.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    // Only the soft limit is lowered: an ordinary process could not raise the hard one again. It
    // is put back before the first expectation.
    limit.rlim_cur = static_cast<rlim_t>(before.size());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    CMessageBoxCapture boxes;
    const bool saved = document->DoFileSave();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    // A failed save must not clear the modified mark, or the changes could be lost without a
    // warning.
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(ReadAll(path), before);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].Find(path.c_str()), -1) << boxes.Texts()[0].GetString();
}

TEST_F(ProjectDocument, TheActiveMovieDocumentRecordsTheModelsSteps)
{
    auto document = NewDocument();
    // Without an active document nothing is recorded and the result is 0; with one it is 1. The
    // history size of 2 below confirms it: the first state and one step.
    EXPECT_EQ(AddHistoryToActiveDocument(198), 0);
    SetActiveDocument(document.get());
    EXPECT_EQ(AddHistoryToActiveDocument(198), 1);
    // The active document is cleared before this one is destroyed, so no pointer to it is left
    // behind for later tests.
    SetActiveDocument(nullptr);
    ASSERT_EQ(document->GetHistory().size(), 2u);
    EXPECT_EQ(document->GetHistory()[1]->GetCaption(), "Change Fill");
}

TEST_F(ProjectDocument, NewDocumentsTakeTheDefaultSwfVersion)
{
    // Stored values are held to the range 6 to 7: 5 becomes 6 and 99 becomes 7.
    const struct { int stored; int version; } cases[] = {{6, 6}, {7, 7}, {5, 6}, {99, 7}};
    for (const auto& c : cases) {
        WriteProfileInt(OPTION_SECTION, "Default SWF Version", c.stored);
        auto document = NewDocument();
        EXPECT_EQ(document->GetMovie()->m_swfVersion, c.version) << c.stored;
        EXPECT_EQ(document->GetTitle(), document->GetMovie()->m_name);
    }
}

} // namespace
