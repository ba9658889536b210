#pragma once

// One running instance per user and temporary folder. The first instance
// listens on a local socket that only its user can reach; a later start
// hands each of its command-line arguments over, one at a time, and waits
// until the first has opened (or failed to open) it. Paths that arrive while
// the first instance is still starting are held until it is ready for them.
//
// The record is the path's length (four bytes, big-endian) and its UTF-8
// bytes; the answer is one byte, 1 when a document was opened.

#include "platform/ProcessLock.h"
#include "platform/String.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QLocalServer;
class QLocalSocket;

class CSingleInstance : public QObject
{
public:
    // Longest path accepted in one record; a longer one drops the sender.
    static constexpr quint32 MaxPathBytes = 64 * 1024;

    explicit CSingleInstance(const QString& name = DefaultName());
    ~CSingleInstance() override;

    // "Ambleway-Pendrick" and the user's id, so that users never meet.
    static QString DefaultName();
    // The socket the first instance listens on. It lies in the user's
    // meeting folder, named by a fixed-length digest of the temporary
    // folder's canonical path and the name, so that the path fits a local
    // socket's limit however long the temporary folder's path is. Empty
    // when the user has no meeting folder.
    static QString SocketPath(const QString& name);
    // The lock held by the first instance, beside its socket.
    static QString LockFilePath(const QString& name);

    // Starts listening unless another instance already does; true when this
    // is the first instance.
    bool Listen();
    // Gives every path received so far, and each later one, to the receiver;
    // its result is the answer to the sender. An empty path is a later start
    // without arguments, which asks only for the window. One path at a time: a path
    // that comes while the receiver opens another waits for it.
    void SetReceiver(std::function<bool(const CString&)> receiver);
    // While the gate answers false, received paths wait; DeliverPending
    // gives them to the receiver once it opens.
    void SetGate(std::function<bool()> open);
    void DeliverPending();
    // Paths received and not yet given to the receiver.
    size_t GetPendingCount() const { return m_pending.size(); }

    // The sending end: hands the arguments over in order, each made
    // absolute against this process's folder first; without arguments it
    // only asks for the running instance's window. False when no instance
    // answered each of them within the timeout; allOpened (when given) says
    // whether the first instance opened every one.
    static bool HandOver(const QString& name, const std::vector<CString>& arguments, int timeoutMs,
                         bool* allOpened = nullptr);

    enum class StartRole
    {
        // This process listens: it is the first instance.
        First,
        // The running instance took the arguments.
        HandedOver,
        // A running instance did not answer within the timeout.
        NotAnswered,
    };
    // Listens, or hands the arguments to the instance that holds the lock.
    // An instance that ends meanwhile (killed, its lock and socket still
    // going) takes nothing: its lock is taken over once the system frees it.
    StartRole ListenOrHandOver(const std::vector<CString>& arguments, int timeoutMs, bool* allOpened = nullptr);

private:
    enum class Sent
    {
        Answered,
        // Nobody listens, or the listener went without answering.
        NoListener,
        TimedOut,
    };
    // One connection: every argument (or, without any, the request for the
    // window) sent and answered.
    static Sent SendOnce(const QString& socketPath, const std::vector<CString>& arguments, int timeoutMs,
                         bool* allOpened);

    struct Pending
    {
        QPointer<QLocalSocket> socket;
        CString path;
    };
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void Deliver();

    QString m_socket;
    // Held by the first instance for its whole life, like a named mutex;
    // a lock left by a process that died is taken over.
    CProcessLock m_lock;
    QLocalServer* m_server = nullptr;
    std::function<bool(const CString&)> m_receiver;
    std::function<bool()> m_gate;
    std::deque<Pending> m_pending;
    bool m_delivering = false;
};
