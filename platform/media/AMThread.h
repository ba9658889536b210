#pragma once

// A worker thread with a request and reply protocol: a caller's CallWorker
// hands a command to the thread and waits until the thread answers it with
// Reply; the thread looks for commands with CheckRequest and takes them with
// GetRequest.

#include "platform/media/MediaTypes.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CAMThread
{
public:
    CAMThread() = default;
    virtual ~CAMThread();
    CAMThread(const CAMThread&) = delete;
    CAMThread& operator=(const CAMThread&) = delete;

    // Starts ThreadProc; false when the thread already runs.
    bool Create();
    bool ThreadExists() const { return m_running.load(); }
    // Waits for the thread to end after it answered its last command.
    void Close();

    DWORD CallWorker(DWORD command);
    bool CheckRequest(DWORD* command = nullptr);
    DWORD GetRequest();
    void Reply(DWORD result);

protected:
    virtual DWORD ThreadProc() = 0;
    // For a thread that clears its handle itself before its last Reply.
    void MarkEnded() { m_running = false; }

private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::mutex m_callLock;     // one caller at a time
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_requestPending = false;
    bool m_replyPending = false;
    DWORD m_command = 0;
    DWORD m_reply = 0;
};
