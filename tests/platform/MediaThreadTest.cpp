#include "platform/media/AMThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// A one-shot gate between the test and a worker thread.
class Gate
{
public:
    // Notifies under the lock, so that the waiter cannot return and destroy
    // the gate while the notification is still under way.
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// A thread that marks itself ended and then still works on its object's own
// parts, as a filter's thread does while it finishes a delivery.
class CFinishingThread final : public CAMThread
{
public:
    CFinishingThread(Gate& marked, std::atomic<bool>& finished, std::atomic<bool>& joined)
        : m_marked(marked), m_finished(finished), m_joined(joined)
    {
    }
    ~CFinishingThread() override
    {
        m_release.Open();
        StopThread(0);
        // Still inside the derived part: its members are all there.
        m_joined = m_finished.load();
    }

protected:
    DWORD ThreadProc() override
    {
        MarkEnded();
        m_marked.Open();
        m_release.Wait();
        m_log.assign(1000, 7);
        m_finished = true;
        return 0;
    }

private:
    Gate& m_marked;
    std::atomic<bool>& m_finished;
    std::atomic<bool>& m_joined;
    Gate m_release;
    std::vector<int> m_log;
};

TEST(MediaThread, StoppingJoinsAThreadThatMarkedItselfEndedBeforeTheOwnerGoes)
{
    Gate marked;
    std::atomic<bool> finished{false}, joined{false};
    auto thread = std::make_unique<CFinishingThread>(marked, finished, joined);
    ASSERT_TRUE(thread->Create());
    ASSERT_TRUE(marked.Wait());
    EXPECT_FALSE(thread->ThreadExists());
    thread.reset();
    EXPECT_TRUE(joined) << "the derived part went while its thread still ran";
}

// Opens its gate when the thread that made it exits.
struct ThreadExit
{
    Gate* gate;
    ~ThreadExit() { gate->Open(); }
};

// The last reference to a filter may go on the filter's own thread: the
// object is destroyed there, and no joinable thread may be left (its
// destruction would end the program).
class CSelfEndingThread final : public CAMThread
{
public:
    explicit CSelfEndingThread(Gate& exited) : m_exited(exited) {}

protected:
    DWORD ThreadProc() override
    {
        thread_local ThreadExit exit{&m_exited};
        delete this;
        return 0;
    }

private:
    Gate& m_exited;
};

TEST(MediaThread, AnObjectDestroyedOnItsOwnThreadLeavesNoJoinableThread)
{
    Gate exited;
    auto* thread = new CSelfEndingThread(exited);
    ASSERT_TRUE(thread->Create());
    EXPECT_TRUE(exited.Wait());
}

// Commands reach the thread and come back answered, and a thread stopped by
// its command can be started again.
class CEchoThread final : public CAMThread
{
public:
    ~CEchoThread() override { StopThread(0); }

protected:
    DWORD ThreadProc() override
    {
        for (;;) {
            const DWORD command = GetRequest();
            if (command == 0) {
                MarkEnded();
                Reply(0);
                return 0;
            }
            Reply(command * 10);
        }
    }
};

TEST(MediaThread, CommandsAreAnsweredAndAStoppedThreadStartsAgain)
{
    CEchoThread thread;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(thread.Create());
        EXPECT_FALSE(thread.Create()) << "already running";
        EXPECT_EQ(thread.CallWorker(4), 40u);
        EXPECT_EQ(thread.CallWorker(0), 0u);
        EXPECT_FALSE(thread.ThreadExists());
        EXPECT_EQ(thread.CallWorker(4), static_cast<DWORD>(E_FAIL)) << "no thread to answer";
    }
}

} // namespace
