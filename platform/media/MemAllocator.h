/*
 * Ties two lifetimes together: the allocator owns its samples, and each lent sample in turn holds
 * a reference on the allocator. A sample therefore does not delete itself when its count reaches
 * zero but goes back to the pool, which alone decides when its memory is freed.
 */
#pragma once

// Media samples and the memory allocator that lends them: a fixed number of
// buffers of one size, lent by GetBuffer and returned when the last reference
// to a sample goes.

#include "platform/media/Unknown.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class CMemAllocator;

// Pooled object: its reference count covers one loan, not its lifetime, which belongs to the
// allocator's m_samples.
class CMediaSample final : public IMediaSample
{
public:
    CMediaSample(CMemAllocator& allocator, long size);

    HRESULT QueryInterface(Iid iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetPointer(BYTE** buffer) override;
    long GetSize() override { return static_cast<long>(m_buffer.size()); }
    HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
    HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop) override;
    HRESULT IsSyncPoint() override { return m_sync ? S_OK : S_FALSE; }
    HRESULT SetSyncPoint(BOOL sync) override;
    HRESULT IsPreroll() override { return m_preroll ? S_OK : S_FALSE; }
    HRESULT SetPreroll(BOOL preroll) override;
    long GetActualDataLength() override { return m_actual; }
    HRESULT SetActualDataLength(long length) override;
    HRESULT IsDiscontinuity() override { return m_discontinuity ? S_OK : S_FALSE; }
    HRESULT SetDiscontinuity(BOOL discontinuity) override;
    HRESULT GetMediaTime(int64_t* start, int64_t* stop) override;
    HRESULT SetMediaTime(const int64_t* start, const int64_t* stop) override;

private:
    // The allocator sets the count and resets the properties directly when it lends a sample.
    friend class CMemAllocator;
    void ResetProperties();

    CMemAllocator& m_allocator;
    std::vector<BYTE> m_buffer;
    // Zero while the sample lies in the pool and set to one by GetBuffer. Atomic, so holders on
    // different threads can drop their references without a lock.
    std::atomic<ULONG> m_refs{0};
    long m_actual = 0;
    REFERENCE_TIME m_start = 0, m_stop = 0;
    bool m_hasStart = false, m_hasStop = false;
    int64_t m_mediaStart = 0, m_mediaStop = 0;
    bool m_hasMediaTime = false;
    bool m_sync = false, m_preroll = false, m_discontinuity = false;
};

class CMemAllocator final : public CUnknown, public IMemAllocator
{
public:
    CMemAllocator() = default;
    ~CMemAllocator() override;
    KS_DECLARE_IUNKNOWN
    HRESULT NonDelegatingQueryInterface(Iid iid, void** out) override;

    HRESULT SetProperties(const ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    HRESULT GetProperties(ALLOCATOR_PROPERTIES* props) override;
    HRESULT Commit() override;
    HRESULT Decommit() override;
    HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags) override;
    HRESULT ReleaseBuffer(IMediaSample* sample) override;

private:
    // Destroys the samples if the pool is decommitted and complete; otherwise does nothing.
    void FreeBuffersWhenIdle();

    std::mutex m_mutex;
    // Signalled when a sample returns and on Decommit, the two events that can end a wait in
    // GetBuffer.
    std::condition_variable m_returned;
    ALLOCATOR_PROPERTIES m_props;
    // Stays true after Decommit, so the pool can be committed again with the same properties.
    bool m_propsSet = false;
    bool m_committed = false;
    // Owns the samples, lent or not.
    std::vector<std::unique_ptr<CMediaSample>> m_samples;
    // The samples not lent out, used as a stack. Its size equals that of m_samples exactly when
    // nothing is lent.
    std::vector<CMediaSample*> m_free;
};
