/*
 * Lends a fixed pool of media samples and takes them back. SetProperties must come before Commit,
 * which builds the buffers; GetBuffer then lends one with a single reference, and the Release that
 * drops the last reference sends the sample back through ReleaseBuffer to the free list. Decommit
 * stops the lending at once, but the buffers live until the last lent one is home. One mutex
 * guards the pool state; a sample's own properties are not locked.
 */
#include "platform/media/MemAllocator.h"

CMediaSample::CMediaSample(CMemAllocator& allocator, long size)
    : m_allocator(allocator), m_buffer(static_cast<size_t>(size))
{
}

HRESULT CMediaSample::QueryInterface(Iid iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == Iid::Unknown || iid == Iid::MediaSample)
        return GetInterface(static_cast<IMediaSample*>(this), out);
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG CMediaSample::AddRef()
{
    return ++m_refs;
}

ULONG CMediaSample::Release()
{
    // The count is kept in a local because ReleaseBuffer may destroy this sample, when the
    // allocator is decommitted and this was the last one out. No member may be touched after that
    // call.
    const ULONG left = --m_refs;
    if (left == 0)
        m_allocator.ReleaseBuffer(this);
    return left;
}

HRESULT CMediaSample::GetPointer(BYTE** buffer)
{
    if (!buffer)
        return E_POINTER;
    *buffer = m_buffer.data();
    return S_OK;
}

HRESULT CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop)
{
    if (!start || !stop)
        return E_POINTER;
    // A start without a stop is still a valid time: the stop is then reported as one unit later,
    // so a start of 500 gives 500 and 501.
    if (!m_hasStart)
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = m_start;
    *stop = m_hasStop ? m_stop : m_start + 1;
    return S_OK;
}

HRESULT CMediaSample::SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop)
{
    m_hasStart = start != nullptr;
    // A stop without a start is dropped, and a null start clears both times.
    m_hasStop = start && stop;
    m_start = start ? *start : 0;
    m_stop = m_hasStop ? *stop : 0;
    return S_OK;
}

HRESULT CMediaSample::SetSyncPoint(BOOL sync)
{
    m_sync = sync != FALSE;
    return S_OK;
}

HRESULT CMediaSample::SetPreroll(BOOL preroll)
{
    m_preroll = preroll != FALSE;
    return S_OK;
}

HRESULT CMediaSample::SetActualDataLength(long length)
{
    // A length equal to the buffer size is allowed; a refused length leaves the old one in place.
    if (length < 0 || length > GetSize())
        return VFW_E_BUFFER_OVERFLOW;
    m_actual = length;
    return S_OK;
}

HRESULT CMediaSample::SetDiscontinuity(BOOL discontinuity)
{
    m_discontinuity = discontinuity != FALSE;
    return S_OK;
}

HRESULT CMediaSample::GetMediaTime(int64_t* start, int64_t* stop)
{
    if (!start || !stop)
        return E_POINTER;
    if (!m_hasMediaTime)
        return VFW_E_MEDIA_TIME_NOT_SET;
    *start = m_mediaStart;
    *stop = m_mediaStop;
    return S_OK;
}

HRESULT CMediaSample::SetMediaTime(const int64_t* start, const int64_t* stop)
{
    // Unlike SetTime, this needs both ends: with one missing the media time counts as not set.
    m_hasMediaTime = start && stop;
    m_mediaStart = start ? *start : 0;
    m_mediaStop = stop ? *stop : 0;
    return S_OK;
}

void CMediaSample::ResetProperties()
{
    // Runs before each loan so that nothing from the previous user shows. The old time values stay
    // in their fields, but the cleared flags keep the getters from returning them.
    m_actual = 0;
    m_hasStart = m_hasStop = m_hasMediaTime = false;
    m_sync = m_preroll = m_discontinuity = false;
}

CMemAllocator::~CMemAllocator() = default;

HRESULT CMemAllocator::NonDelegatingQueryInterface(Iid iid, void** out)
{
    if (iid == Iid::MemAllocator || iid == Iid::Unknown)
        return GetInterface(static_cast<IMemAllocator*>(this), out);
    return CUnknown::NonDelegatingQueryInterface(iid, out);
}

HRESULT CMemAllocator::SetProperties(const ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_committed)
        return VFW_E_ALREADY_COMMITTED;
    // After Decommit some samples may still be out with the old buffer size. With 3 of 4 back the
    // request is refused, since Commit would reuse those samples.
    if (m_free.size() != m_samples.size())
        return VFW_E_BUFFERS_OUTSTANDING;
    if (request->cBuffers <= 0 || request->cbBuffer <= 0)
        return E_INVALIDARG;
    // Plain memory: any alignment that is a power of two is met.
    const long align = request->cbAlign <= 0 ? 1 : request->cbAlign;
    // A power of two shares no bit with its predecessor: 16 & 15 is 0, while 12 & 11 is 8 and is
    // refused.
    if ((align & (align - 1)) != 0)
        return VFW_E_BADALIGN;
    m_props = *request;
    m_props.cbAlign = align;
    // No prefix is granted, whatever was asked; the caller learns this from the properties
    // returned in actual.
    m_props.cbPrefix = 0;
    m_propsSet = true;
    *actual = m_props;
    return S_OK;
}

HRESULT CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* props)
{
    if (!props)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_mutex);
    *props = m_props;
    return S_OK;
}

HRESULT CMemAllocator::Commit()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_propsSet)
        return VFW_E_SIZENOTSET;
    if (m_committed)
        return S_OK;
    // Samples are still here when Decommit found some of them lent. They are then reused, and
    // their size still fits because SetProperties refuses changes while one is out.
    if (m_samples.empty()) {
        for (long i = 0; i < m_props.cBuffers; ++i) {
            m_samples.push_back(std::make_unique<CMediaSample>(*this, m_props.cbBuffer));
            m_free.push_back(m_samples.back().get());
        }
    }
    m_committed = true;
    return S_OK;
}

HRESULT CMemAllocator::Decommit()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cleared first, because FreeBuffersWhenIdle acts on a decommitted pool only and woken
    // GetBuffer callers test this flag to give up.
    m_committed = false;
    FreeBuffersWhenIdle();
    m_returned.notify_all();
    return S_OK;
}

// Buffers go once every one was returned; lent samples still point into them.
void CMemAllocator::FreeBuffersWhenIdle()
{
    // The caller must hold m_mutex.
    if (!m_committed && m_free.size() == m_samples.size()) {
        m_free.clear();
        m_samples.clear();
    }
}

HRESULT CMemAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*, DWORD)
{
    if (!sample)
        return E_POINTER;
    *sample = nullptr;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Blocks without a time limit until a sample comes back or the pool is decommitted; the time
    // and flag arguments play no part.
    m_returned.wait(lock, [this] { return !m_committed || !m_free.empty(); });
    if (!m_committed)
        return VFW_E_NOT_COMMITTED;
    CMediaSample* lent = m_free.back();
    m_free.pop_back();
    lent->ResetProperties();
    // The caller owns this one reference, so it must not add another for itself.
    lent->m_refs = 1;
    // A lent sample keeps its allocator alive.
    NonDelegatingAddRef();
    *sample = lent;
    return S_OK;
}

HRESULT CMemAllocator::ReleaseBuffer(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The cast is unchecked: the sample must be one that this allocator lent, and it must be
        // returned once per loan.
        m_free.push_back(static_cast<CMediaSample*>(sample));
        FreeBuffersWhenIdle();
        m_returned.notify_all();
    }
    // Drops the reference taken in GetBuffer. It comes after the lock's scope because it may
    // destroy the allocator, and m_mutex with it.
    NonDelegatingRelease();
    return S_OK;
}
