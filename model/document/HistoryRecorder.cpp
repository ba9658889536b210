/*
 * Keeps one recorder for the whole process behind a mutex and hands it out by copy, so that
 * callers run it after the lock is released.
 */
#include "model/document/HistoryRecorder.h"

#include "model/document/UntitledDoc.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& RecorderMutex()
{
    static std::mutex mutex;
    return mutex;
}

HistoryRecorder& Recorder()
{
    static HistoryRecorder recorder = AddHistoryToMovieDocument;
    return recorder;
}

} // namespace

HistoryRecorder SetHistoryRecorder(HistoryRecorder recorder)
{
    std::lock_guard lock(RecorderMutex());
    return std::exchange(Recorder(), std::move(recorder));
}

HistoryRecorder GetHistoryRecorder()
{
    std::lock_guard lock(RecorderMutex());
    return Recorder();
}
