/*
 * Exercises the channel through which a second start gives its arguments to the instance already
 * running, with both ends inside one test process. The main thread owns the first instance and
 * keeps its event loop turning, while the handing over blocks on a thread of its own. The usual
 * order is to listen, set a receiver, hand over, spin until the other thread has finished, and
 * then compare the paths received. Other cases put a leftover or dying instance, a different
 * temporary folder or a broken record in the way first.
 */
#include "HandOverSupport.h"

#include "platform/ProcessLock.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <thread>
#include <utility>

namespace {

// A name of this test's own, so that parallel tests never meet.
QString ChannelName(const char* test)
{
    // The process id keeps test programs running side by side apart, and the suffix keeps the
    // cases within one program apart. The same suffix gives the same name again, which is how both
    // ends of a case find each other.
    return QStringLiteral("kestrava-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(test);
}

// Runs the event loop for the whole time given. It serves the cases where something must not
// happen, since those have no condition that SpinUntil could wait for.
void SpinFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(HandOver, ArgumentsArriveInOrderAndWhole)
{
    CSingleInstance first(ChannelName("order"));
    ASSERT_TRUE(first.Listen());
    std::vector<CString> received;
    // The receiver's result says whether the path could be opened. One false among the four leaves
    // the hand-over itself successful but clears the flag that all were opened.
    first.SetReceiver([&](const CString& path) {
        received.push_back(path);
        return path != "/no/such/file.kvp";
    });
    // A path far beyond 259 bytes, with characters outside ASCII.
    CString longPath = "/home/ünïcødé";
    // Whole pieces are appended, so the loop may run past 700 but never cuts a character of
    // several bytes in half.
    while (longPath.GetLength() < 700)
        longPath += "/Mäppe 音楽 \"quoted\"";
    longPath += "/movie.kvp";
    const std::vector<CString> arguments{"/a/one.kvp", longPath, "/no/such/file.kvp", "/c/three.as"};

    SecondStart second(ChannelName("order"), arguments);
    // SecondStart stores finished after its two results, so both can be read as soon as it is seen
    // to be true.
    ASSERT_TRUE(SpinUntil([&] { return second.finished.load(); }));
    EXPECT_TRUE(second.handedOver);
    EXPECT_FALSE(second.allOpened) << "one of them could not be opened";
    EXPECT_EQ(received, arguments);
}

TEST(HandOver, PathsArriveAbsoluteAgainstTheSecondStartsFolder)
{
    CSingleInstance first(ChannelName("relative"));
    ASSERT_TRUE(first.Listen());
    std::vector<CString> received;
    first.SetReceiver([&](const CString& path) {
        received.push_back(path);
        return true;
    });
    // Both ends share this process, so its current folder is also the second start's folder.
    const QString folder = QDir::currentPath();
    // The first two are relative and must arrive with the folder in front, the second also without
    // its quotes. The option and the absolute path must arrive unchanged.
    SecondStart second(ChannelName("relative"), {"movie.kvp", "\"sub/quoted name.kvp\"", "-option", "/abs/a.kvp"});
    ASSERT_TRUE(SpinUntil([&] { return second.finished.load(); }));
    EXPECT_TRUE(second.allOpened);
    const std::vector<CString> expected{CString::FromQString(folder + "/movie.kvp"),
                                        CString::FromQString(folder + "/sub/quoted name.kvp"), "-option",
                                        "/abs/a.kvp"};
    EXPECT_EQ(received, expected);
}

TEST(HandOver, SecondStartDuringStartUpWaitsForTheFirst)
{
    CSingleInstance first(ChannelName("early"));
    ASSERT_TRUE(first.Listen());
    // A later start finds the first already listening...
    CSingleInstance other(ChannelName("early"));
    // Both objects live in one process, so the lock has to keep out a second holder there too, not
    // just another process.
    EXPECT_FALSE(other.Listen());

    SecondStart second(ChannelName("early"), {"/x/a.kvp", "/x/b.kvp"});
    // ...while the first is still building its window: nothing is lost.
    SpinFor(500);
    // No receiver is set yet, so the second start must still be waiting. Half a second is far
    // below the 30 seconds it allows for an answer.
    EXPECT_FALSE(second.finished);
    std::vector<CString> received;
    first.SetReceiver([&](const CString& path) {
        received.push_back(path);
        return true;
    });
    ASSERT_TRUE(SpinUntil([&] { return second.finished.load(); }));
    EXPECT_TRUE(second.handedOver);
    EXPECT_EQ(received, (std::vector<CString>{"/x/a.kvp", "/x/b.kvp"}));
}

TEST(HandOver, APathComingWhileAMessageIsUpIsTakenAtOnceAndOpensAfter)
{
    CSingleInstance first(ChannelName("message"));
    ASSERT_TRUE(first.Listen());
    std::vector<CString> received;
    std::unique_ptr<SecondStart> later;
    bool takenWhileUp = false;
    // This receiver is entered again through the event loop if a path is delivered too early. The
    // outer call spins the loop itself, so the later start has to be answered while the first path
    // is still being opened.
    first.SetReceiver([&](const CString& path) {
        received.push_back(path);
        // The first file's open shows a message, whose loop runs while
        // another start hands its file over.
        if (received.size() == 1) {
            later = std::make_unique<SecondStart>(ChannelName("message"), std::vector<CString>{"/x/later.kvp"});
            // The later start must finish, with both results true, before this call returns. Its
            // path counts as opened although the receiver has not seen it yet.
            takenWhileUp = SpinUntil([&] { return later->finished.load(); }) && later->handedOver && later->allOpened;
            // A size still at 1 shows that the later path was kept back and not delivered inside
            // the running call.
            takenWhileUp = takenWhileUp && received.size() == 1;
        }
        return true;
    });
    SecondStart opening(ChannelName("message"), {"/x/imported.swf"});
    // The end of the first hand-over is not enough to wait for: the path kept back reaches the
    // receiver only after the outer call has returned.
    ASSERT_TRUE(SpinUntil([&] { return opening.finished.load() && received.size() == 2; }));
    EXPECT_TRUE(takenWhileUp);
    EXPECT_EQ(received, (std::vector<CString>{"/x/imported.swf", "/x/later.kvp"}));
}

TEST(HandOver, AnOldLockOfARunningInstanceStillHolds)
{
    CSingleInstance first(ChannelName("old"));
    ASSERT_TRUE(first.Listen());
    QFile lock(CSingleInstance::LockFilePath(ChannelName("old")));
    // Setting a file time needs an open file, and ReadWrite opens it without cutting off what the
    // holder wrote.
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    // Only the file's age changes here, the first instance still holds the lock. Judging a lock by
    // its age would let the second instance in.
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();
    CSingleInstance second(ChannelName("old"));
    EXPECT_FALSE(second.Listen()) << "an hour-old lock of a live process is not stale";
}

TEST(HandOver, AKilledInstancesLockAndSocketAreTakenOver)
{
    const QString name = ChannelName("killed");
    // What an instance leaves when it is killed: its lock file (nobody
    // holds it any more) and its socket file.
    QFile lock(CSingleInstance::LockFilePath(name));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("2147483646\nkestrava\nsomewhere\n");
    lock.close();
    const QByteArray socketPath = QFile::encodeName(CSingleInstance::SocketPath(name));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the terminating zero, which the zeroed structure already
    // provides behind the copied path.
    ASSERT_LT(static_cast<size_t>(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    // Binding creates the socket file, and closing the plain descriptor leaves it in place. A
    // QLocalServer would remove the file when it closes, so it could not stand in for a killed
    // process.
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(socket);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(socketPath)));

    CSingleInstance first(name);
    ASSERT_TRUE(first.Listen());
    CSingleInstance second(name);
    EXPECT_FALSE(second.Listen()) << "the new first instance holds the lock";
    std::vector<CString> received;
    first.SetReceiver([&](const CString& path) {
        received.push_back(path);
        return true;
    });
    // This also shows that the second instance's failed Listen left the first one's socket alone,
    // or the third start could not reach it.
    SecondStart third(name, {"/x/after.kvp"});
    ASSERT_TRUE(SpinUntil([&] { return third.finished.load(); }));
    EXPECT_TRUE(third.handedOver);
    EXPECT_EQ(received, (std::vector<CString>{"/x/after.kvp"}));
}

// What an instance that is ending holds for a moment: its lock, and a socket
// that the system still connects to but that no one answers.
struct EndingInstance
{
    // Takes the lock before touching the socket, then clears a leftover socket file, because
    // listening fails on a path that exists. Constructors cannot use the ASSERT macros, so the
    // outcome is kept in two flags for the test to check.
    explicit EndingInstance(const QString& name) : lock(CSingleInstance::LockFilePath(name))
    {
        locked = lock.TryLock() == CProcessLock::Result::Locked;
        QLocalServer::removeServer(CSingleInstance::SocketPath(name));
        listening = server.listen(CSingleInstance::SocketPath(name));
    }
    // Declared before the server and therefore destroyed after it: the socket goes first, and the
    // lock is released last.
    CProcessLock lock;
    QLocalServer server;
    bool locked = false;
    bool listening = false;
};

TEST(HandOver, AStartWithoutArgumentsIsHandedOverOnlyWhenAnswered)
{
    const QString name = ChannelName("unanswered");
    EndingInstance ending(name);
    ASSERT_TRUE(ending.locked && ending.listening);
    // -1 means the call has not returned yet, 0 that nobody took the start and 1 that it was
    // handed over.
    std::atomic<int> handedOver{-1};
    // Two seconds are enough here, since the pending connection is never picked up and no answer
    // can come.
    std::thread second([&] { handedOver = CSingleInstance::HandOver(name, {}, 2000) ? 1 : 0; });
    ASSERT_TRUE(SpinUntil([&] { return handedOver.load() != -1; }));
    second.join();
    EXPECT_EQ(handedOver.load(), 0) << "connected, but nobody took the start";

    CSingleInstance first(ChannelName("answered"));
    ASSERT_TRUE(first.Listen());
    std::vector<CString> received;
    first.SetReceiver([&](const CString& path) {
        received.push_back(path);
        return true;
    });
    SecondStart third(ChannelName("answered"), {});
    ASSERT_TRUE(SpinUntil([&] { return third.finished.load(); }));
    EXPECT_TRUE(third.handedOver);
    // A start without arguments reaches the receiver as one call with an empty path, not as no
    // call at all.
    EXPECT_EQ(received, std::vector<CString>{CString()}) << "asks for the window, opens nothing";
}

TEST(HandOver, AStartWhileTheInstanceEndsTakesItsPlace)
{
    const QString name = ChannelName("ending");
    // Held by pointer so that the instance can end in the middle of the test, while the start is
    // still waiting on it.
    auto ending = std::make_unique<EndingInstance>(name);
    ASSERT_TRUE(ending->locked && ending->listening);
    std::atomic<int> role{-1};
    std::thread start([&] {
        CSingleInstance channel(name);
        role = static_cast<int>(channel.ListenOrHandOver({}, 30000));
    });
    // The start has reached the ending instance's socket; then the instance
    // is gone.
    ASSERT_TRUE(SpinUntil([&] { return ending->server.hasPendingConnections() || role.load() != -1; }));
    // Closes the socket and frees the lock. The waiting start must notice this within its 30
    // seconds and become the first instance itself.
    ending.reset();
    ASSERT_TRUE(SpinUntil([&] { return role.load() != -1; }));
    start.join();
    EXPECT_EQ(role.load(), static_cast<int>(CSingleInstance::StartRole::First));
}

// The temporary folder pointed elsewhere for a case's time.
struct TemporaryFolderAt
{
    // The old value is saved in the initializer, before the body overwrites the variable.
    explicit TemporaryFolderAt(const QString& folder) : given(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderAt() { qputenv("TMPDIR", given); }
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;
    QByteArray given;
};

// A new folder below the test's own, reached through the given names.
QString MakeFolderBelow(const QStringList& names)
{
    // Several names become nested folders, and mkpath makes each missing level. An empty result
    // tells the caller that this failed.
    const QString folder = QString::fromStdString(MakeTestFolder()) + QLatin1Char('/') + names.join(QLatin1Char('/'));
    return QDir().mkpath(folder) ? folder : QString();
}

TEST(HandOver, ArgumentsArriveWhateverTheTemporaryFoldersLength)
{
    const QString hundred(100, QLatin1Char('t'));
    const QString longest(250, QLatin1Char('u'));
    // The names add 1, 100 and 250 + 1 + 250 = 501 characters to the path. The last is far more
    // than a socket address can hold, and it is split in two because common file systems limit a
    // single name to 255 bytes.
    const QStringList cases[] = {{QStringLiteral("t")}, {hundred}, {longest, longest}};
    for (const QStringList& names : cases) {
        const QString folder = MakeFolderBelow(names);
        ASSERT_FALSE(folder.isEmpty());
        SCOPED_TRACE(folder.size());
        // Declared before the instances and the second start, so the variable keeps this folder
        // until all of them are destroyed.
        const TemporaryFolderAt temporary(folder);
        CSingleInstance first(ChannelName("long"));
        ASSERT_TRUE(first.Listen());
        CSingleInstance other(ChannelName("long"));
        EXPECT_FALSE(other.Listen()) << "one instance per temporary folder";
        std::vector<CString> received;
        first.SetReceiver([&](const CString& path) {
            received.push_back(path);
            return true;
        });
        SecondStart second(ChannelName("long"), {"/x/long.kvp"});
        ASSERT_TRUE(SpinUntil([&] { return second.finished.load(); }));
        EXPECT_TRUE(second.handedOver);
        EXPECT_EQ(received, std::vector<CString>{"/x/long.kvp"});

        // Only this user reaches the socket, in a folder only this user
        // may change.
        struct stat socket {};
        // lstat looks at the entry itself, so a symbolic link to a socket would not pass the check
        // below.
        ASSERT_EQ(::lstat(QFile::encodeName(CSingleInstance::SocketPath(ChannelName("long"))).constData(), &socket), 0);
        EXPECT_TRUE(S_ISSOCK(socket.st_mode));
        // 077 covers the rights of the group and of others, none of which may be set.
        EXPECT_EQ(socket.st_mode & 077, 0u);
        struct stat holder {};
        const QString holderPath = QFileInfo(CSingleInstance::SocketPath(ChannelName("long"))).path();
        ASSERT_EQ(::lstat(QFile::encodeName(holderPath).constData(), &holder), 0);
        EXPECT_TRUE(S_ISDIR(holder.st_mode));
        EXPECT_EQ(holder.st_uid, ::getuid());
        EXPECT_EQ(holder.st_mode & 0777, 0700u);
    }
}

TEST(HandOver, TheSocketsPathIsShortAndOneForEachTemporaryFolderAndName)
{
    const QString folder = MakeFolderBelow({QString(100, QLatin1Char('a'))});
    // The sibling's name is the folder's 100 characters plus one more, so a path made from a
    // shortened name would be the same for both.
    const QString sibling = MakeFolderBelow({QString(100, QLatin1Char('a')) + QLatin1Char('b')});
    ASSERT_FALSE(folder.isEmpty() || sibling.isEmpty());
    const QString link = QFileInfo(folder).path() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(folder, link));
    // Both paths are worked out while the variable points to the given folder and are returned by
    // value, after which the old setting comes back.
    const auto pathsAt = [](const QString& temporary, const QString& name) {
        const TemporaryFolderAt at(temporary);
        return std::pair{CSingleInstance::SocketPath(name), CSingleInstance::LockFilePath(name)};
    };
    const auto [socket, lock] = pathsAt(folder, CSingleInstance::DefaultName());
    ASSERT_FALSE(socket.isEmpty());
    EXPECT_LT(static_cast<size_t>(QFile::encodeName(socket).size()), sizeof(sockaddr_un{}.sun_path));
    EXPECT_EQ(QFileInfo(lock).path(), QFileInfo(socket).path()) << "the lock lies beside its socket";
    EXPECT_NE(lock, socket);

    // A trailing slash, a dot step and a symbolic link all lead to the same folder. If they gave
    // different paths, one folder could get two first instances.
    for (const QString& sameFolder : {folder + QLatin1Char('/'), folder + QStringLiteral("/./"), link}) {
        EXPECT_EQ(pathsAt(sameFolder, CSingleInstance::DefaultName()), std::pair(socket, lock)) << sameFolder.toStdString();
    }
    // Each entry differs from the reference in one respect: a neighbouring folder, the parent
    // folder, or another channel name.
    const std::pair<QString, QString> others[] = {
        pathsAt(sibling, CSingleInstance::DefaultName()),
        pathsAt(QFileInfo(folder).path(), CSingleInstance::DefaultName()),
        pathsAt(folder, ChannelName("other")),
    };
    for (const auto& [otherSocket, otherLock] : others) {
        EXPECT_NE(otherSocket, socket);
        EXPECT_NE(otherLock, lock);
        EXPECT_EQ(otherSocket.size(), socket.size()) << "a name of fixed length";
    }
}

TEST(HandOver, MalformedRecordsOpenNothing)
{
    CSingleInstance first(ChannelName("short"));
    ASSERT_TRUE(first.Listen());
    std::vector<CString> received;
    first.SetReceiver([&](const CString& path) {
        received.push_back(path);
        return true;
    });
    struct Case
    {
        const char* what;
        quint32 claimed;
        QByteArray sent;
    };
    // The first case claims 40 bytes and sends 8, the second claims one byte more than the limit
    // and sends 64. The third sends no path at all and only half of the header.
    const Case cases[] = {
        {"shorter than its length", 40, "/a/b.kvp"},
        {"longer than any path", CSingleInstance::MaxPathBytes + 1, QByteArray(64, 'x')},
        {"a header cut short", 0, QByteArray()},
    };
    for (const Case& c : cases) {
        std::thread client([&] {
            QLocalSocket socket;
            socket.connectToServer(CSingleInstance::SocketPath(ChannelName("short")));
            ASSERT_TRUE(socket.waitForConnected(5000));
            char header[4];
            // A record starts with the path's length as four bytes, highest byte first.
            qToBigEndian<quint32>(c.claimed, header);
            // Empty data marks the case of the cut header, where two of the four bytes are sent.
            socket.write(header, c.sent.isEmpty() ? 2 : 4);
            socket.write(c.sent);
            socket.waitForBytesWritten(5000);
            socket.disconnectFromServer();
        });
        // Give the server time to read and drop what it received.
        SpinFor(300);
        // Joined only after the loop has run, because the first instance reads on this thread.
        client.join();
        EXPECT_TRUE(received.empty()) << c.what;
    }
    // The channel still works for a well-formed sender.
    SecondStart good(ChannelName("short"), {"/ok.kvp"});
    // The same instance has dropped three bad senders by now, and only the good path may show up
    // in the list.
    ASSERT_TRUE(SpinUntil([&] { return good.finished.load(); }));
    EXPECT_EQ(received, std::vector<CString>{"/ok.kvp"});
}

} // namespace
