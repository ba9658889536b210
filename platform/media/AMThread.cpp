#include "platform/media/AMThread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

// What the thread's last steps write: shared with the thread, so that it
// outlives an object that the thread itself destroyed.
struct CAMThread::CShared
{
    std::atomic<bool> running{false};
    std::mutex callLock; // one caller at a time
    std::mutex mutex;
    std::condition_variable changed;
    bool requestPending = false;
    bool replyPending = false;
    DWORD command = 0;
    DWORD reply = 0;
};

CAMThread::CAMThread() : m_shared(std::make_shared<CShared>()) {}

CAMThread::~CAMThread()
{
    // The derived class has stopped the thread already; this only joins one
    // that ended on its own.
    Close();
}

bool CAMThread::ThreadExists() const
{
    return m_shared->running.load();
}

bool CAMThread::Create()
{
    if (m_shared->running)
        return false;
    Close();
    m_shared->running = true;
    // The thread starts its work only once its handle is stored: a thread
    // that ends its own object must find the handle there to let it go.
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_thread = std::thread([this, shared = m_shared] {
        { std::lock_guard<std::mutex> started(shared->mutex); }
        ThreadProc();
        shared->running = false;
    });
    return true;
}

void CAMThread::Close()
{
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void CAMThread::MarkEnded()
{
    m_shared->running = false;
}

void CAMThread::StopThread(DWORD stopCommand)
{
    if (ThreadExists())
        CallWorker(stopCommand);
    Close();
}

DWORD CAMThread::CallWorker(DWORD command)
{
    CShared& shared = *m_shared;
    std::lock_guard<std::mutex> call(shared.callLock);
    if (!shared.running)
        return static_cast<DWORD>(E_FAIL);
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.command = command;
        shared.requestPending = true;
        shared.replyPending = true;
        shared.changed.notify_all();
    }
    RequestPosted();
    std::unique_lock<std::mutex> lock(shared.mutex);
    shared.changed.wait(lock, [&shared] { return !shared.replyPending; });
    const DWORD reply = shared.reply;
    lock.unlock();
    if (!shared.running)
        Close();
    return reply;
}

bool CAMThread::CheckRequest(DWORD* command)
{
    CShared& shared = *m_shared;
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (!shared.requestPending)
        return false;
    if (command)
        *command = shared.command;
    return true;
}

DWORD CAMThread::GetRequest()
{
    CShared& shared = *m_shared;
    std::unique_lock<std::mutex> lock(shared.mutex);
    shared.changed.wait(lock, [&shared] { return shared.requestPending; });
    shared.requestPending = false;
    return shared.command;
}

void CAMThread::Reply(DWORD result)
{
    CShared& shared = *m_shared;
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.reply = result;
    shared.replyPending = false;
    shared.changed.notify_all();
}
