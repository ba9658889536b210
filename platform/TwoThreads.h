#pragma once

// Work over many independent elements shared with a second thread: one
// thread that lives with the process and takes one job at a time, so that
// a job costs a wake-up rather than a thread's start.

#include "platform/Export.h"

#include <cstddef>
#include <functional>
#include <future>
#include <vector>

// Starts the job on the second thread, after those started before it; the
// future is ready when it ran, with what it threw. A job started from the
// second thread itself, or on a machine of one core, runs at once here.
KESTRAVA_EXPORT std::future<void> StartOnSecondThread(std::function<void()> job);

// How many elements of per-item view work (moving a display item's points,
// measuring its bounds) repay handing half of them over.
constexpr size_t MinSharedItems = 256;

// Calls f on every element, those of the second half on the second thread
// when there are at least minCount of them (fewer would not repay the
// hand-over). Each call may touch only what belongs to its own element.
// What either half threw is thrown again once both are done.
template <class T, class F>
void ForEachOnTwoThreads(std::vector<T>& elements, size_t minCount, F f)
{
    const size_t half = elements.size() < minCount ? elements.size() : elements.size() / 2;
    std::future<void> second;
    if (half < elements.size())
        second = StartOnSecondThread([&elements, &f, half] {
            for (size_t i = half; i < elements.size(); ++i)
                f(elements[i]);
        });
    try {
        for (size_t i = 0; i < half; ++i)
            f(elements[i]);
    } catch (...) {
        if (second.valid())
            second.wait();
        throw;
    }
    if (second.valid())
        second.get();
}
