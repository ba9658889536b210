#pragma once

// What the hand-over tests share: waiting on the event loop, and a second
// start that hands its arguments over from a thread of its own, as a second
// process would.

#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <thread>
#include <vector>

// Runs the event loop until the condition holds or half a minute passes.
template <class Condition>
bool SpinUntil(Condition done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct SecondStart
{
    SecondStart(const QString& name, std::vector<CString> arguments)
        : thread([this, name, arguments] {
              bool opened = false;
              handedOver = CSingleInstance::HandOver(name, arguments, 30000, &opened);
              allOpened = opened;
              finished = true;
          })
    {
    }
    ~SecondStart() { thread.join(); }
    SecondStart(const SecondStart&) = delete;
    SecondStart& operator=(const SecondStart&) = delete;

    std::atomic<bool> handedOver{false};
    std::atomic<bool> allOpened{false};
    std::atomic<bool> finished{false};
    std::thread thread;
};
