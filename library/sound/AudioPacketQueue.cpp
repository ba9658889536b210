#include "library/sound/AudioPacketQueue.h"

void CAudioPacketQueue::Push(std::unique_ptr<CAudioPacket> packet)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bytes += packet ? packet->Size() : 0;
    m_packets.push_back(std::move(packet));
}

size_t CAudioPacketQueue::Take(std::unique_ptr<CAudioPacket>& head)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const size_t count = m_packets.size();
    if (count >= 1) {
        head = std::move(m_packets.front());
        m_packets.pop_front();
        m_bytes -= head ? head->Size() : 0;
    }
    return count;
}

void CAudioPacketQueue::Clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_packets.clear();
    m_bytes = 0;
}

uint64_t CAudioPacketQueue::QueuedBytes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bytes;
}
