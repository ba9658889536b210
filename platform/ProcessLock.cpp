#include "platform/ProcessLock.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A holder may remove the file between our open and our flock; the lock
// then sits on a file no longer at the path, and the open is tried again.
constexpr int kAttempts = 5;

QByteArray LockContents()
{
    const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    return QByteArray::number(::getpid()) + '\n' + program.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n';
}

bool IsFileAtPath(int fd, const QByteArray& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// The lock sits in a shared temporary folder: a file someone else planted
// there is never written to.
bool IsOwnPlainFile(int fd)
{
    struct stat opened {};
    return ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid();
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

CProcessLock::CProcessLock(QString path) : m_path(std::move(path)) {}

CProcessLock::~CProcessLock()
{
    Unlock();
}

CProcessLock::Result CProcessLock::TryLock()
{
    if (m_fd >= 0)
        return Result::Locked;
    const QByteArray path = QFile::encodeName(m_path);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return Result::Failed;
        if (!IsOwnPlainFile(fd)) {
            ::close(fd);
            return Result::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? Result::Held : Result::Failed;
        }
        if (!IsFileAtPath(fd, path)) {
            ::close(fd);
            continue;
        }
        // Written over what a process that ended left, then cut to length:
        // cutting to nothing first makes ext4 flush the file when it is
        // closed, a wait on the disk again.
        const QByteArray contents = LockContents();
        if (!WriteAll(fd, contents) || ::ftruncate(fd, contents.size()) != 0) {
            ::close(fd);
            return Result::Failed;
        }
        m_fd = fd;
        return Result::Locked;
    }
    return Result::Failed;
}

void CProcessLock::Unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, so that no one takes over a file that is
    // about to go; a file that took its place (after a clean-up of the
    // temporary folder removed ours) is another holder's.
    const QByteArray path = QFile::encodeName(m_path);
    if (IsFileAtPath(m_fd, path))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}
