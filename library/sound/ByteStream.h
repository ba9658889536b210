#pragma once

// A byte stream that the asynchronous reader serves: positioned reads under
// the stream's own lock, its length, and what has arrived so far.

#include "platform/media/CritSec.h"
#include "platform/media/MediaTypes.h"

#include <memory>
#include <vector>

using SoundBytes = std::shared_ptr<const std::vector<BYTE>>;

class CByteStream
{
public:
    virtual ~CByteStream() = default;
    // S_FALSE (position unchanged) for a position outside 0..length.
    virtual HRESULT SetPointer(int64_t position) = 0;
    virtual HRESULT Read(BYTE* buffer, DWORD count, BOOL aligned, DWORD* read) = 0;
    // The total length; available (when given) receives what has arrived.
    virtual int64_t Size(int64_t* available = nullptr) = 0;
    virtual LONG Alignment() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Milliseconds of a steady clock, wrapping at 32 bits like the system timer.
DWORD timeGetTime();

// A block of bytes in memory, made available at a given rate (bytes per
// millisecond) from the moment it was taken; the source sets the rate to
// 0xFFFFFFFF, so everything is there at once. The stream holds a reference
// to the bytes, so they live as long as any reader can reach them.
class CMemoryByteStream final : public CByteStream
{
public:
    void Init(SoundBytes bytes, DWORD rate);

    HRESULT SetPointer(int64_t position) override;
    HRESULT Read(BYTE* buffer, DWORD count, BOOL aligned, DWORD* read) override;
    int64_t Size(int64_t* available = nullptr) override;
    LONG Alignment() override { return 1; }
    void Lock() override { m_lock.lock(); }
    void Unlock() override { m_lock.unlock(); }

private:
    CCritSec m_lock;
    SoundBytes m_bytes;
    int64_t m_length = 0;
    int64_t m_position = 0;
    DWORD m_rate = 0;
    DWORD m_startTime = 0;
};
