#include "platform/ProcessLock.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString LockPath(const char* name)
{
    return QDir(QString::fromStdString(MakeTestFolder())).filePath(QString::fromLatin1(name));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProcessLock, OneHolderAtATimeAndTheFileGoesWithTheLock)
{
    const QString path = LockPath("one.lock");
    CProcessLock first(path);
    ASSERT_EQ(first.TryLock(), CProcessLock::Result::Locked);
    EXPECT_EQ(first.TryLock(), CProcessLock::Result::Locked) << "locking again while held";
    EXPECT_EQ(ReadAll(path).split('\n').value(0).toLongLong(), ::getpid());

    CProcessLock second(path);
    EXPECT_EQ(second.TryLock(), CProcessLock::Result::Held);
    EXPECT_FALSE(second.IsLocked());
    EXPECT_TRUE(QFile::exists(path)) << "a refused lock removed the holder's file";

    first.Unlock();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(second.TryLock(), CProcessLock::Result::Locked);
}

// A clean-up of the temporary folder may remove the file of a long-running
// holder; another process then locks a new one there, which the first one's
// unlock must leave.
TEST(ProcessLock, AnUnlockLeavesTheFileOfTheNextHolder)
{
    const QString path = LockPath("cleaned.lock");
    CProcessLock first(path);
    ASSERT_EQ(first.TryLock(), CProcessLock::Result::Locked);
    ASSERT_TRUE(QFile::remove(path));
    CProcessLock next(path);
    ASSERT_EQ(next.TryLock(), CProcessLock::Result::Locked);

    first.Unlock();
    EXPECT_TRUE(QFile::exists(path));
    CProcessLock third(path);
    EXPECT_EQ(third.TryLock(), CProcessLock::Result::Held);
}

TEST(ProcessLock, TheLockOfAProcessThatEndedIsTakenOver)
{
    const QString path = LockPath("ended.lock");
    // A child takes the lock the same way and is killed without unlocking
    // (system calls only: the child of a threaded process).
    const QByteArray name = QFile::encodeName(path);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0600);
        // Longer than what replaces it.
        char text[300];
        std::memset(text, 'x', sizeof text);
        const char locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::write(fd, text, sizeof text) == sizeof text;
        (void)!::write(ready[1], &locked, 1);
        ::pause();
        ::_exit(0);
    }
    char locked = 0;
    ASSERT_EQ(::read(ready[0], &locked, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(locked, 1);
    CProcessLock lock(path);
    EXPECT_EQ(lock.TryLock(), CProcessLock::Result::Held) << "the child still runs";
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(QFile::exists(path)) << "a killed holder cannot remove its file";

    ASSERT_EQ(lock.TryLock(), CProcessLock::Result::Locked);
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    ASSERT_EQ(lines.size(), 4) << "the dead holder's text stayed";
    EXPECT_EQ(lines[0].toLongLong(), ::getpid());
    EXPECT_EQ(lines[2], QSysInfo::machineHostName().toUtf8());
    EXPECT_TRUE(lines[3].isEmpty());
}

// Qt's lock files (an older program's, or another Qt program's) and ours
// exclude each other both ways.
TEST(ProcessLock, QtLockFilesAndOursExcludeEachOther)
{
    const QString path = LockPath("qt.lock");
    {
        QLockFile theirs(path);
        theirs.setStaleLockTime(0);
        ASSERT_TRUE(theirs.tryLock(0));
        CProcessLock ours(path);
        EXPECT_EQ(ours.TryLock(), CProcessLock::Result::Held);
    }
    CProcessLock ours(path);
    ASSERT_EQ(ours.TryLock(), CProcessLock::Result::Locked);
    QLockFile theirs(path);
    theirs.setStaleLockTime(0);
    EXPECT_FALSE(theirs.tryLock(0)) << "Qt took over a lock of a running process";
    EXPECT_EQ(theirs.error(), QLockFile::LockFailedError);
    qint64 pid = 0;
    QString host;
    QString program;
    ASSERT_TRUE(theirs.getLockInfo(&pid, &host, &program));
    EXPECT_EQ(pid, ::getpid());
    EXPECT_EQ(host, QSysInfo::machineHostName());
    EXPECT_EQ(program, QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName());
}

TEST(ProcessLock, APathThatCannotHoldOurLockFails)
{
    const QString folder = QString::fromStdString(MakeTestFolder());
    const QString target = QDir(folder).filePath(QStringLiteral("precious"));
    QFile precious(target);
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("keep");
    precious.close();
    const QString planted = QDir(folder).filePath(QStringLiteral("planted.lock"));
    ASSERT_TRUE(QFile::link(target, planted));

    struct Case
    {
        const char* what;
        QString path;
    };
    const Case cases[] = {
        {"a folder that does not exist", QDir(folder).filePath(QStringLiteral("missing/x.lock"))},
        {"a symbolic link planted at the path", planted},
        {"a folder at the path", folder},
    };
    for (const Case& c : cases) {
        CProcessLock lock(c.path);
        EXPECT_EQ(lock.TryLock(), CProcessLock::Result::Failed) << c.what;
        EXPECT_FALSE(lock.IsLocked()) << c.what;
    }
    EXPECT_EQ(ReadAll(target), QByteArray("keep"));
}

} // namespace
