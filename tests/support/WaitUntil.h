#pragma once

// Waits for a condition that another thread makes true and that has no
// event of its own to wait on: true as soon as it holds, false after the
// deadline, so that a fault fails the test instead of hanging it.

#include <chrono>
#include <thread>

template <class Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
