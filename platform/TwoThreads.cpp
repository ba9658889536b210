#include "platform/TwoThreads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

class CSecondThread
{
public:
    CSecondThread() : m_thread([this] { Run(); }) {}
    ~CSecondThread()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    bool IsCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

    void Post(std::packaged_task<void()> job)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void Run()
    {
        for (;;) {
            std::packaged_task<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                // Jobs still queued run before the thread ends: someone waits for them.
                if (m_jobs.empty())
                    return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace

std::future<void> StartOnSecondThread(std::function<void()> job)
{
    std::packaged_task<void()> task(std::move(job));
    std::future<void> done = task.get_future();
    // Read once: each read opens a file of the system's, which costs more
    // than the hand-over.
    static const unsigned cores = std::thread::hardware_concurrency();
    if (cores < 2) {
        task();
        return done;
    }
    static CSecondThread second;
    if (second.IsCurrent())
        task();
    else
        second.Post(std::move(task));
    return done;
}
