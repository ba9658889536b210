#pragma once

// A manual- or auto-reset event, as the background works use to start.

#include "platform/Export.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

class KESTRAVA_EXPORT CEvent
{
public:
    static constexpr unsigned INFINITE_WAIT = 0xFFFFFFFFu;

    explicit CEvent(bool manualReset, bool initiallySignalled = false)
        : m_manualReset(manualReset), m_signalled(initiallySignalled) {}

    void SetEvent();
    void ResetEvent();
    // True when the event was signalled within the time-out (milliseconds).
    // An auto-reset event is reset by the wait that sees it.
    bool Wait(unsigned timeoutMs = INFINITE_WAIT);
    bool IsSignalled() const;

private:
    const bool m_manualReset;
    bool m_signalled;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
};
