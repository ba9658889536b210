#pragma once

// One MPEG audio frame on its way from the splitter's worker to its output
// pin's delivery thread, and the queue between them. A null entry marks the
// end of the stream. Both sides wait on the queue's condition: the worker
// for room, the delivery thread for an entry; Wake ends either wait early so
// that each can look at its own stop signal.

#include "platform/media/MediaTypes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CAudioPacket
{
public:
    virtual ~CAudioPacket() = default;
    size_t Size() const { return m_bytes.size(); }

    std::vector<BYTE> m_bytes;
    REFERENCE_TIME m_start = kNoTime;
    REFERENCE_TIME m_stop = kNoTime;
    bool m_syncPoint = false;
    bool m_discontinuity = false;
};

// The bytes that may wait in the queue for a sound of the given rate: two
// seconds of it, and never less than a few of the largest frames, so that a
// sound of unknown or tiny rate still plays.
uint64_t QueueLimitForRate(uint64_t bytesPerSecond);

class CAudioPacketQueue
{
public:
    explicit CAudioPacketQueue(uint64_t limitBytes = QueueLimitForRate(0)) : m_limit(limitBytes) {}

    // Appends a packet (null: the end marker).
    void Push(std::unique_ptr<CAudioPacket> packet);
    // The number of entries before the call; when at least one, the head is
    // taken into head.
    size_t Take(std::unique_ptr<CAudioPacket>& head);
    void Clear();
    uint64_t QueuedBytes() const;
    uint64_t LimitBytes() const { return m_limit; }

    // Waits until the queue holds no more than its limit (true) or until
    // stopped() holds (false). One packet always fits into a queue at its
    // limit, so a frame larger than the limit still passes.
    bool WaitForRoom(const std::function<bool()>& stopped);
    // Waits until an entry is queued (true) or until stopped() holds (false).
    bool WaitForEntry(const std::function<bool()>& stopped);
    // Makes the waiters look at their stop signals again: call after one
    // changed.
    void Wake();

private:
    const uint64_t m_limit;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::unique_ptr<CAudioPacket>> m_packets;
    uint64_t m_bytes = 0;
};
