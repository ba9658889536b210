#pragma once

// A worker thread with a request and reply protocol: a caller's CallWorker
// hands a command to the thread and waits until the thread answers it with
// Reply; the thread looks for commands with CheckRequest and takes them with
// GetRequest.
//
// The thread runs the derived class's ThreadProc, so the derived class ends
// it (StopThread) in its own destructor, before its parts go; the base's
// destructor only joins what was left. A thread that ends its own object
// (the last reference released on it) is let go instead of joined, and its
// last steps touch only state that outlives the object.

#include "platform/media/MediaTypes.h"

#include <memory>
#include <thread>

class CAMThread
{
public:
    CAMThread();
    virtual ~CAMThread();
    CAMThread(const CAMThread&) = delete;
    CAMThread& operator=(const CAMThread&) = delete;

    // Starts ThreadProc; false when the thread already runs.
    bool Create();
    bool ThreadExists() const;
    // Waits for the thread to end after it answered its last command; on the
    // thread itself, lets the thread go, so that nothing joinable is left.
    void Close();

    DWORD CallWorker(DWORD command);
    bool CheckRequest(DWORD* command = nullptr);
    DWORD GetRequest();
    void Reply(DWORD result);

protected:
    virtual DWORD ThreadProc() = 0;
    // For a thread that clears its handle itself before its last Reply.
    void MarkEnded();
    // Ends a running thread with its stop command and joins it, also one
    // that has marked itself ended and is still finishing.
    void StopThread(DWORD stopCommand);
    // Called on the caller's thread after a command is posted: a thread that
    // waits on a condition of its own besides requests wakes it here.
    virtual void RequestPosted() {}

private:
    struct CShared;
    std::shared_ptr<CShared> m_shared;
    std::thread m_thread;
};
