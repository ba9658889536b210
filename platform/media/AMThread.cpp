#include "platform/media/AMThread.h"

CAMThread::~CAMThread()
{
    // The owner ends the thread with its own command; a thread still running
    // here would use a destroyed object.
    Close();
}

bool CAMThread::Create()
{
    if (m_running)
        return false;
    Close();
    m_running = true;
    m_thread = std::thread([this] {
        ThreadProc();
        m_running = false;
    });
    return true;
}

void CAMThread::Close()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

DWORD CAMThread::CallWorker(DWORD command)
{
    std::lock_guard<std::mutex> call(m_callLock);
    if (!m_running)
        return static_cast<DWORD>(E_FAIL);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_command = command;
    m_requestPending = true;
    m_replyPending = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_replyPending; });
    const DWORD reply = m_reply;
    lock.unlock();
    if (!m_running)
        Close();
    return reply;
}

bool CAMThread::CheckRequest(DWORD* command)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_requestPending)
        return false;
    if (command)
        *command = m_command;
    return true;
}

DWORD CAMThread::GetRequest()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_requestPending; });
    m_requestPending = false;
    return m_command;
}

void CAMThread::Reply(DWORD result)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reply = result;
    m_replyPending = false;
    m_changed.notify_all();
}
