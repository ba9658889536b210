#pragma once

// One MPEG audio frame on its way from the splitter's worker to its output
// pin's delivery thread, and the queue between them. A null entry marks the
// end of the stream.

#include "platform/media/MediaTypes.h"

#include <deque>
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

class CAudioPacketQueue
{
public:
    // Appends a packet (null: the end marker).
    void Push(std::unique_ptr<CAudioPacket> packet);
    // The number of entries before the call; when at least one, the head is
    // taken into head.
    size_t Take(std::unique_ptr<CAudioPacket>& head);
    void Clear();
    uint64_t QueuedBytes() const;

private:
    mutable std::mutex m_lock;
    std::deque<std::unique_ptr<CAudioPacket>> m_packets;
    uint64_t m_bytes = 0;
};
