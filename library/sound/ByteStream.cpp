/*
 * Serves a shared block of memory as a positioned stream, delaying reads to imitate data arriving
 * at m_rate bytes per millisecond since Init.
 */
#include "library/sound/ByteStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

DWORD timeGetTime()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CMemoryByteStream::Init(SoundBytes bytes, DWORD rate)
{
    CAutoLock lock(m_lock);
    m_bytes = std::move(bytes);
    m_length = m_bytes ? static_cast<int64_t>(m_bytes->size()) : 0;
    m_rate = rate;
    m_startTime = timeGetTime();
}

HRESULT CMemoryByteStream::SetPointer(int64_t position)
{
    CAutoLock lock(m_lock);
    if (position < 0 || position > m_length)
        return S_FALSE;
    m_position = position;
    return S_OK;
}

HRESULT CMemoryByteStream::Read(BYTE* buffer, DWORD count, BOOL, DWORD* read)
{
    CAutoLock lock(m_lock);
    const DWORD now = timeGetTime();
    // A read past the end is shortened, down to zero bytes at the end, and still returns S_OK;
    // callers must look at the count.
    if (m_position + count > m_length)
        count = static_cast<DWORD>(m_length - m_position);
    // The pacing of a stream that arrives over time; off at the full rate.
    const DWORD arrival = m_rate ? static_cast<DWORD>((m_position + count) / m_rate) : 0;
    // At rate 16, a read ending at byte 1600 is due 100 ms after Init. The unsigned difference
    // stays right when the clock wraps.
    if (now - m_startTime < arrival)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_startTime + arrival - now));
    if (count > 0)
        std::memcpy(buffer, m_bytes->data() + m_position, count);
    m_position += count;
    if (read)
        *read = count;
    return S_OK;
}

int64_t CMemoryByteStream::Size(int64_t* available)
{
    CAutoLock lock(m_lock);
    if (available) {
        // Multiplied in 64 bits, then capped at INT64_MAX before the signed cast, since two large
        // 32-bit factors can exceed it.
        const uint64_t arrived = static_cast<uint64_t>(timeGetTime() - m_startTime) * m_rate;
        *available = std::min<int64_t>(m_length, static_cast<int64_t>(std::min<uint64_t>(arrived, INT64_MAX)));
    }
    return m_length;
}
