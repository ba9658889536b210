#pragma once

// What the Test Movie benchmark shares with the fresh processes it starts:
// the platform they run on, the wait for a player's first frame, and the
// line such a process prints.

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <unistd.h>

constexpr int kWaitMs = 20000;

// Before the application is made: the display given (xvfb-run), else the
// offscreen platform. The web engine's sandbox cannot run as root.
inline void UseWebEnginePlatform()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Runs events until done() or the wait's end; false at its end.
template <class F>
bool WaitUntil(const QElapsedTimer& clock, F done)
{
    while (!done() && clock.elapsed() < kWaitMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// A fresh process's one round: plays the movie file given (play returns
// seconds until the first frame, negative when it did not come) and prints
// the milliseconds on a line of their own as soon as the frame is drawn.
// The exit code is 2 without a readable movie, 1 when no frame came.
template <class F>
int PrintFirstFrame(const char* moviePath, F play)
{
    QFile file(QFile::decodeName(moviePath));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const double seconds = play(file.readAll());
    if (seconds < 0)
        return 1;
    std::printf("%.3f\n", seconds * 1e3);
    std::fflush(stdout);
    return 0;
}
