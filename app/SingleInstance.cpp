#include "app/SingleInstance.h"

#include "app/MainApp.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <unistd.h>

namespace {

constexpr int kHeaderBytes = 4;
constexpr int kConnectTimeoutMs = 2000;
constexpr int kConnectRetryMs = 100;
// 128 bits: two temporary folders never meet by chance.
constexpr int kDigestBytes = 16;

// The argument as a path that holds in any folder: options (a leading "-")
// and empty arguments stay as they are, double quotes around a path go.
CString AbsoluteArgument(const CString& argument)
{
    if (argument.IsEmpty() || argument[0] == '-')
        return argument;
    return CString::FromQString(QFileInfo(UnquotedPath(argument).ToQString()).absoluteFilePath());
}

} // namespace

CSingleInstance::CSingleInstance(const QString& name)
    : m_socket(SocketPath(name)), m_lock(LockFilePath(name))
{
}

QString CSingleInstance::SocketPath(const QString& name)
{
    const QString folder = GetUserMeetingDir().ToQString();
    if (folder.isEmpty())
        return QString();
    // The temporary folder however it is spelt: through a link, with "..",
    // with a trailing separator.
    const QFileInfo temporary(QDir::tempPath());
    const QString canonical = temporary.canonicalFilePath();
    const QString spelt = canonical.isEmpty() ? QDir::cleanPath(temporary.absoluteFilePath()) : canonical;
    const QByteArray key = spelt.toUtf8() + '\0' + name.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).left(kDigestBytes);
    return folder + QString::fromLatin1(digest.toHex());
}

QString CSingleInstance::LockFilePath(const QString& name)
{
    const QString socket = SocketPath(name);
    return socket.isEmpty() ? QString() : socket + QStringLiteral(".lock");
}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::DefaultName()
{
    return QStringLiteral("Ambleway-Pendrick-%1").arg(::getuid());
}

bool CSingleInstance::Listen()
{
    if (const CProcessLock::Result locked = m_lock.TryLock(); locked != CProcessLock::Result::Locked) {
        // Another instance holds the lock. When the lock itself cannot be
        // made, the program runs without the guard.
        return locked == CProcessLock::Result::Failed;
    }
    // A socket left behind by an instance that ended abruptly goes.
    QLocalServer::removeServer(m_socket);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socket))
        return true; // no hand-over, but the program still runs
    connect(m_server, &QLocalServer::newConnection, this, [this] { OnNewConnection(); });
    return true;
}

void CSingleInstance::SetReceiver(std::function<bool(const CString&)> receiver)
{
    m_receiver = std::move(receiver);
    Deliver();
}

void CSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        OnReadyRead(socket);
    }
}

void CSingleInstance::OnReadyRead(QLocalSocket* socket)
{
    // Whole records only: the length first, then exactly that many bytes.
    while (socket->bytesAvailable() >= kHeaderBytes) {
        char header[kHeaderBytes];
        socket->peek(header, kHeaderBytes);
        const quint32 length = qFromBigEndian<quint32>(header);
        if (length > MaxPathBytes) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < kHeaderBytes + static_cast<qint64>(length))
            return;
        socket->skip(kHeaderBytes);
        const QByteArray bytes = socket->read(length);
        m_pending.push_back({socket, CString(bytes.constData(), static_cast<int>(bytes.size()))});
    }
    Deliver();
}

void CSingleInstance::SetGate(std::function<bool()> open)
{
    m_gate = std::move(open);
}

void CSingleInstance::DeliverPending()
{
    Deliver();
}

namespace {

void Answer(QLocalSocket* socket, bool opened)
{
    // A path that arrived whole is opened even when its sender has gone in
    // the meantime; only the answer is left out.
    if (!socket || socket->state() != QLocalSocket::ConnectedState)
        return;
    const char answer = opened ? 1 : 0;
    socket->write(&answer, 1);
    socket->flush();
}

} // namespace

void CSingleInstance::Deliver()
{
    if (!m_delivering) {
        const QScopedValueRollback<bool> delivering(m_delivering, true);
        while (m_receiver && !m_pending.empty() && (!m_gate || m_gate())) {
            const Pending next = m_pending.front();
            m_pending.pop_front();
            Answer(next.socket, m_receiver(next.path));
        }
    }
    // Once started, a path that cannot open now (a message of the file
    // opened before it is still up, or a work runs) is taken at once: the
    // second start does not wait on the user. It opens when the way is
    // clear.
    if (m_receiver)
        for (Pending& waiting : m_pending) {
            Answer(waiting.socket, true);
            waiting.socket = nullptr;
        }
}

CSingleInstance::Sent CSingleInstance::SendOnce(const QString& socketPath, const std::vector<CString>& arguments,
                                                int timeoutMs, bool* allOpened)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return Sent::NoListener;
    // Without arguments an empty record is sent all the same: only an answer
    // shows that the instance behind the socket still runs.
    std::vector<CString> records;
    for (const CString& given : arguments)
        // The first instance runs in a folder of its own: a relative path
        // means this process's folder.
        records.push_back(AbsoluteArgument(given));
    if (records.empty())
        records.emplace_back();
    for (const CString& record : records) {
        char header[kHeaderBytes];
        qToBigEndian<quint32>(static_cast<quint32>(record.GetLength()), header);
        socket.write(header, kHeaderBytes);
        socket.write(record.GetString(), record.GetLength());
        // Each path is opened before the next is sent.
        if (!socket.waitForBytesWritten(timeoutMs) || !socket.waitForReadyRead(timeoutMs))
            return socket.state() == QLocalSocket::ConnectedState ? Sent::TimedOut : Sent::NoListener;
        char answer = 0;
        socket.read(&answer, 1);
        if (allOpened && answer != 1 && !arguments.empty())
            *allOpened = false;
    }
    socket.disconnectFromServer();
    return Sent::Answered;
}

bool CSingleInstance::HandOver(const QString& name, const std::vector<CString>& arguments, int timeoutMs,
                               bool* allOpened)
{
    if (allOpened)
        *allOpened = true;
    // The first instance may have taken the lock a moment before it listens.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (SendOnce(SocketPath(name), arguments, timeoutMs, allOpened)) {
        case Sent::Answered: return true;
        case Sent::TimedOut: return false;
        case Sent::NoListener: break;
        }
        if (waited.elapsed() > timeoutMs)
            return false;
        QThread::msleep(kConnectRetryMs);
    }
}

CSingleInstance::StartRole CSingleInstance::ListenOrHandOver(const std::vector<CString>& arguments, int timeoutMs,
                                                            bool* allOpened)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (Listen())
            return StartRole::First;
        if (allOpened)
            *allOpened = true;
        switch (SendOnce(m_socket, arguments, timeoutMs, allOpened)) {
        case Sent::Answered: return StartRole::HandedOver;
        case Sent::TimedOut: return StartRole::NotAnswered;
        case Sent::NoListener: break;
        }
        // The holder of the lock is starting and not yet listening, or is
        // ending and no longer answers: its lock decides which.
        if (waited.elapsed() > timeoutMs)
            return StartRole::NotAnswered;
        QThread::msleep(kConnectRetryMs);
    }
}
