/*
 * Drives a small text document through new, save, open and close prompts, and checks both its
 * state and what is left on disk. Saves go through a part file beside the target, so the tests
 * look at leftover files, kept permissions and the old content after a failure. Message boxes are
 * captured and the chooser for file names is replaced, so no test waits for a user.
 */
#include "platform/Archive.h"
#include "platform/Document.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/MessageBox.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A document of one text line; it can be told to fail halfway through a
// write, as a full disk would.
class CTextDocument : public CDocument
{
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_text;
            if (m_failWrite)
                throw CFileException(CFileException::diskFull, ENOSPC);
        } else {
            ar >> m_text;
        }
    }
    // A failed open has to leave the text empty, and this is where that happens.
    void DeleteContents() override { m_text.Empty(); }

    CString m_text;
    bool m_failWrite = false;
};

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// about existence ask for it separately.
QByteArray ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Document, SavesAndOpensTheCycle)
{
    const std::string path = MakeTestFolder() + "/movie.txt";
    CTextDocument document;
    ASSERT_TRUE(document.OnNewDocument());
    document.m_text = "first";
    document.SetModifiedFlag();
    // Saving under a path also adopts it: the title becomes the file name and the modified flag is
    // cleared.
    ASSERT_TRUE(document.DoSave(path.c_str()));
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(document.GetTitle(), "movie.txt");
    EXPECT_EQ(document.GetPathName(), path.c_str());

    CTextDocument reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(reopened.m_text, "first");
    EXPECT_FALSE(reopened.IsModified());
    // Only the document's file is left in the folder.
    EXPECT_EQ(QDir(QFileInfo(QString::fromStdString(path)).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Document, AFailedSaveKeepsThePreviousFile)
{
    const std::string folder = MakeTestFolder();
    const std::string path = folder + "/movie.txt";
    CTextDocument document;
    document.OnNewDocument();
    document.m_text = "kept";
    ASSERT_TRUE(document.DoSave(path.c_str()));
    ::chmod(path.c_str(), 0640);
    // The raw bytes as stored, so the comparison after the failed save also covers what the
    // archive adds around the text.
    const QByteArray before = ReadAll(path);

    document.m_text = "lost halfway";
    document.SetModifiedFlag();
    document.m_failWrite = true;
    CMessageBoxCapture boxes;
    // Takes the path adopted by the first DoSave, so no name is asked for.
    EXPECT_FALSE(document.DoFileSave());
    EXPECT_EQ(ReadAll(path), before);
    // Still modified, because the new text is not on disk and closing must go on asking about it.
    EXPECT_TRUE(document.IsModified());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].Find(path.c_str()), -1) << boxes.Texts()[0].GetString();
    EXPECT_NE(boxes.Texts()[0].Find("The disk is full."), -1) << boxes.Texts()[0].GetString();
    // No half-written file is left beside it.
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(), 1);

    document.m_failWrite = false;
    // The same document can be saved again once the cause is gone. This save replaces the file,
    // yet the 0640 set above must carry over to the new one.
    ASSERT_TRUE(document.DoFileSave());
    struct stat saved;
    ASSERT_EQ(::stat(path.c_str(), &saved), 0);
    // The mask drops the file type bits: a regular file's 0100640 becomes 0640.
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
}

TEST(Document, SaveAndOpenRemoveThePartFilesOfKilledSaves)
{
    // Saving and opening both clean up, so each is tried in a fresh folder with the same set of
    // names.
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        const std::string folder = MakeTestFolder();
        const std::string path = folder + "/movie.kvp";
        {
            CTextDocument saved;
            saved.OnNewDocument();
            saved.m_text = "saved";
            ASSERT_TRUE(saved.DoSave(path.c_str()));
        }
        // What saves killed halfway left, and names that only look alike.
        const char* const stale[] = {".~movie.kvp.0.part", ".~movie.kvp.7.part"};
        // A leftover is ".~", the file's full name, a dot, a number and ".part". The first four
        // names each break one piece of that: no number, another file, no leading dot, more text
        // at the end. The last one fits and is kept just for its lock.
        const char* const kept[] = {".~movie.kvp.x.part", ".~other.kvp.0.part", "~movie.kvp.0.part",
                                    ".~movie.kvp.0.part.bak", ".~movie.kvp.9.part"};
        for (const char* name : stale)
            ASSERT_TRUE(QFile(QString::fromStdString(folder + "/" + name)).open(QIODevice::WriteOnly)) << name;
        for (const char* name : kept)
            ASSERT_TRUE(QFile(QString::fromStdString(folder + "/" + name)).open(QIODevice::WriteOnly)) << name;
        // A save of another program still writing holds its part file.
        const int writing = ::open((folder + "/.~movie.kvp.9.part").c_str(), O_RDONLY);
        ASSERT_GE(writing, 0);
        // A flock lock belongs to the open file, not to the process, so this descriptor blocks the
        // cleanup's own attempt even though both run in one program. It has to stay open until the
        // save or open is done.
        ASSERT_EQ(::flock(writing, LOCK_EX), 0);

        CTextDocument document;
        if (save) {
            document.OnNewDocument();
            document.m_text = "saved again";
            ASSERT_TRUE(document.DoSave(path.c_str()));
        } else {
            ASSERT_TRUE(document.OnOpenDocument(path.c_str()));
            EXPECT_EQ(document.m_text, "saved");
        }
        ::close(writing);
        for (const char* name : stale)
            EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/" + name))) << name;
        for (const char* name : kept)
            EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/" + name))) << name;
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    }
}

// The part file is written through the descriptor that made it; another
// save of the same file that cleans up meanwhile must leave it alone, and
// the finished file keeps the old one's permissions.
TEST(Document, ASaveInProgressKeepsItsPartFile)
{
    const std::string folder = MakeTestFolder();
    const std::string path = folder + "/movie.swf";
    ASSERT_TRUE(QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // The folder holds no other part files, so the save takes number 0.
    const std::string part = folder + "/.~movie.swf.0.part";
    WriteFileReplacing(path.c_str(), [&](CFile& file) {
        file.Write("new ", 4);
        // Runs between two writes, while the part file is open. If the cleanup removed it, the
        // second write would go to a file without a name and nothing would be left to put in the
        // target's place.
        RemoveSaveLeftovers(path.c_str());
        EXPECT_TRUE(QFile::exists(QString::fromStdString(part)));
        file.Write("bytes", 5);
    });
    EXPECT_EQ(ReadAll(path), QByteArray("new bytes"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(part)));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(Document, AFailedOpenSaysWhyAndEmptiesTheDocument)
{
    const std::string path = MakeTestFolder() + "/cut.txt";
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is split because a hex escape takes in all hex digits that follow: "\x05ab"
    // would be one character, not three bytes.
    file.write("\x05" "ab", 3); // a string of 5 bytes that holds 2
    file.close();

    CTextDocument document;
    document.m_text = "old";
    CMessageBoxCapture boxes;
    EXPECT_FALSE(document.OnOpenDocument(path.c_str()));
    // The old text must go as well, or a failed open would show the previous content under the new
    // attempt.
    EXPECT_TRUE(document.m_text.IsEmpty());
    EXPECT_FALSE(document.OnOpenDocument((path + ".missing").c_str()));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_NE(boxes.Texts()[0].Find("The archive ended early."), -1) << boxes.Texts()[0].GetString();
    EXPECT_NE(boxes.Texts()[1].Find("The file was not found."), -1) << boxes.Texts()[1].GetString();
}

TEST(Document, SaveModifiedFollowsTheAnswer)
{
    const std::string path = MakeTestFolder() + "/asked.txt";
    // goesOn is what SaveModified returns, whether the caller may carry on closing. No discards
    // the changes and goes on; Cancel stops without saving.
    const struct { int answer; bool goesOn; bool saved; } cases[] = {
        {IDYES, true, true}, {IDNO, true, false}, {IDCANCEL, false, false},
    };
    for (const auto& c : cases) {
        // The Yes case leaves a file behind, which would make the No case look saved.
        QFile::remove(QString::fromStdString(path));
        CTextDocument document;
        document.OnNewDocument();
        // Gives the document a path without saving it, so Yes can write at once and the question
        // can name asked.txt.
        document.SetPathName(path.c_str());
        document.m_text = "text";
        document.SetModifiedFlag();
        CMessageBoxCapture boxes(c.answer);
        EXPECT_EQ(document.SaveModified(), c.goesOn) << c.answer;
        EXPECT_EQ(QFile::exists(QString::fromStdString(path)), c.saved) << c.answer;
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "Save changes to asked.txt?");
        // The low four bits hold the button set; the mask leaves out icon and other flags.
        EXPECT_EQ(boxes.Requests()[0].type & 0xF, MB_YESNOCANCEL);
    }
    CTextDocument unchanged;
    // An unmodified document goes on without a question, so no box is captured here.
    EXPECT_TRUE(unchanged.SaveModified());
}

TEST(Document, UntitledSaveAsksForAName)
{
    const std::string path = MakeTestFolder() + "/chosen.txt";
    CTextDocument document;
    document.OnNewDocument();
    // With no chooser set, an untitled document has no way to get a name and the save reports
    // failure.
    SetSaveAsChooser({});
    EXPECT_FALSE(document.DoFileSave());
    SetSaveAsChooser([&](CDocument&) { return CString(path.c_str()); });
    EXPECT_TRUE(document.DoFileSave());
    EXPECT_EQ(document.GetPathName(), path.c_str());
    SetSaveAsChooser([](CDocument&) { return CString(); });
    // An empty path asks the chooser again even though the document has a path by now, and an
    // empty answer counts as a cancel.
    EXPECT_FALSE(document.DoSave(CString()));
    // The chooser is not tied to the document, so it is taken out again before later tests run.
    SetSaveAsChooser({});
}

TEST(Document, TheActiveDocumentIsForgottenWithIt)
{
    auto document = std::make_unique<CTextDocument>();
    SetActiveDocument(document.get());
    EXPECT_EQ(GetActiveDocument(), document.get());
    // The active document is kept as a plain pointer, so the document's destruction has to clear
    // it or GetActiveDocument would return a dangling one.
    document.reset();
    EXPECT_EQ(GetActiveDocument(), nullptr);
}

} // namespace
