#pragma once

// A lock file that marks a running process: held until Unlock or the end
// of the process, and taken over from a process that has ended, however it
// ended. The lock is the kernel's flock on the file, which the kernel drops
// with the process; the file holds the process id, the program's name and
// the host, one a line, as Qt's QLockFile writes them, and Qt's lock files
// hold the same flock, so either kind sees the other's lock as held.
// Unlike QLockFile, nothing is synced to disk: a lock that lives only as
// long as its process needs no durable record, and the sync costs a wait
// on the disk on every start.

#include "platform/Export.h"

#include <QString>

class KESTRAVA_EXPORT CProcessLock
{
public:
    enum class Result
    {
        Locked,
        // A running process holds it.
        Held,
        // The file cannot be made or locked (a missing or read-only folder).
        Failed,
    };

    explicit CProcessLock(QString path);
    ~CProcessLock();
    CProcessLock(const CProcessLock&) = delete;
    CProcessLock& operator=(const CProcessLock&) = delete;

    // Does not wait; Locked also when this object holds it already.
    Result TryLock();
    // Removes the file and frees the lock; harmless when not held.
    void Unlock();
    bool IsLocked() const { return m_fd >= 0; }
    const QString& GetPath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
