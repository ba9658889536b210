#pragma once

// Waiting for the display server to finish with the last started process:
// a process that ended leaves the server tearing down its windows, pictures
// and shared memory for tens of milliseconds, and a start that overlapped
// that teardown waited on the server for it.

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sys/types.h>

// The display server's process, from the lock file of the display this runs
// on (":99" locks /tmp/.X99-lock with the server's pid); 0 when there is none
// to watch (another host's display, or no display).
inline pid_t DisplayServer()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (!display.startsWith(':'))
        return 0;
    QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(display.mid(1).section('.', 0, 0)));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const pid_t pid = static_cast<pid_t>(lock.readAll().trimmed().toInt(&ok));
    return ok ? pid : 0;
}

// The server's processor time so far, in nanoseconds; -1 when unknown.
inline long long RunNanoseconds(pid_t pid)
{
    QFile schedstat(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!schedstat.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const long long nanoseconds = schedstat.readLine().split(' ').value(0).toLongLong(&ok);
    return ok ? nanoseconds : -1;
}

// Returns once the display server has used no processor time for a while
// (it wakes within microseconds of a client's end, and then works without
// sleeping), or after two seconds.
inline void WaitForQuietDisplayServer()
{
    static const pid_t server = DisplayServer();
    if (server <= 0)
        return;
    constexpr int kQuietPolls = 20;
    long long last = RunNanoseconds(server);
    QElapsedTimer waited;
    waited.start();
    for (int quiet = 0; quiet < kQuietPolls && last >= 0 && waited.elapsed() < 2000;) {
        QThread::usleep(1000);
        const long long now = RunNanoseconds(server);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}
