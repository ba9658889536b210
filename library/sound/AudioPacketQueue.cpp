/*
 * Passes packets between two threads under one mutex and keeps m_bytes equal to the summed sizes
 * of the entries. Push, Take and Clear change both together, then notify after the lock is
 * released, so a woken waiter finds it free.
 */
#include "library/sound/AudioPacketQueue.h"

#include <algorithm>

namespace {

constexpr uint64_t kSecondsQueued = 2;
// An MPEG audio frame is under 3 KB; room for many of them.
constexpr uint64_t kFloorBytes = 64 * 1024;

} // namespace

uint64_t QueueLimitForRate(uint64_t bytesPerSecond)
{
    // At 16000 bytes per second two seconds are 32000, so the 65536 floor wins; at 40000 the limit
    // is 80000.
    return std::max(bytesPerSecond * kSecondsQueued, kFloorBytes);
}

void CAudioPacketQueue::Push(std::unique_ptr<CAudioPacket> packet)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bytes += packet ? packet->Size() : 0;
        m_packets.push_back(std::move(packet));
    }
    m_changed.notify_all();
}

// A result of 0 leaves head untouched, which tells an empty queue from a taken null end marker; 1
// means the queue is now empty.
size_t CAudioPacketQueue::Take(std::unique_ptr<CAudioPacket>& head)
{
    size_t count = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        count = m_packets.size();
        if (count >= 1) {
            head = std::move(m_packets.front());
            m_packets.pop_front();
            m_bytes -= head ? head->Size() : 0;
        }
    }
    if (count >= 1)
        m_changed.notify_all();
    return count;
}

void CAudioPacketQueue::Clear()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_packets.clear();
        m_bytes = 0;
    }
    m_changed.notify_all();
}

uint64_t CAudioPacketQueue::QueuedBytes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bytes;
}

bool CAudioPacketQueue::WaitForRoom(const std::function<bool()>& stopped)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [&] { return m_bytes <= m_limit || stopped(); });
    return m_bytes <= m_limit && !stopped();
}

bool CAudioPacketQueue::WaitForEntry(const std::function<bool()>& stopped)
{
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [&] { return !m_packets.empty() || stopped(); });
    // A queued entry wins over the stop signal: the result is true even when both hold.
    return !m_packets.empty();
}

void CAudioPacketQueue::Wake()
{
    // Taken and released, so that a waiter between its check and its sleep
    // cannot miss the notification.
    { std::lock_guard<std::mutex> lock(m_lock); }
    m_changed.notify_all();
}
