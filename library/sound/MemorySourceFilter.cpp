/*
 * Offers a block of memory as a source filter whose one output pin is read through IAsyncReader.
 * LoadBuffer fills the stream and picks the media type; the pin turns sample times into byte
 * ranges and passes the reads to the engine. A connection holds only if the peer asked for
 * IAsyncReader while connecting, which m_queried records.
 */
#include "library/sound/MemorySourceFilter.h"

#include "platform/media/MemAllocator.h"
#include "platform/media/RiffChunks.h"

#include <algorithm>
#include <cstring>
#include <new>

bool IsWaveImage(const BYTE* data, uint64_t length)
{
    if (!data || length <= 32 || !IsRiffWaveHeader(data))
        return false;
    bool found = false;
    auto read = [data, length](uint64_t offset, BYTE* out, size_t size) {
        // Compares against what remains instead of adding offset and size, a sum that could
        // overflow.
        if (offset > length || size > length - offset)
            return false;
        std::memcpy(out, data + offset, size);
        return true;
    };
    WalkRiffChunks(length, read, [&found](const RiffChunk& chunk) {
        // Each chunk overwrites found, so the walk has to end at the first "fmt " chunk for the
        // result to stay true.
        found = IsChunk(chunk, "fmt ");
        return !found;
    });
    return found;
}

CMemorySourcePin::CMemorySourcePin(CMemorySourceFilter* filter, CAsyncReadEngine* engine, CCritSec* lock)
    : CBasePin(filter, lock, "Output", PINDIR_OUTPUT), m_source(filter), m_engine(engine)
{
}

HRESULT CMemorySourcePin::NonDelegatingQueryInterface(Iid iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == Iid::AsyncReader) {
        // Remembers that the peer asked for the reader; CompleteConnect depends on it.
        m_queried = true;
        return GetInterface(static_cast<IAsyncReader*>(this), out);
    }
    if (iid == Iid::Pin || iid == Iid::Unknown)
        return CBasePin::NonDelegatingQueryInterface(Iid::Pin, out);
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT CMemorySourcePin::InitAllocator(IMemAllocator** allocator)
{
    auto* made = new (std::nothrow) CMemAllocator;
    if (!made)
        return E_OUTOFMEMORY;
    // Holds the object during the query, so it is freed if the query hands out no reference.
    ComPtr<CMemAllocator> hold(made);
    return made->NonDelegatingQueryInterface(Iid::MemAllocator, reinterpret_cast<void**>(allocator));
}

HRESULT CMemorySourcePin::RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* props,
                                           IMemAllocator** actual)
{
    if (!preferred || !props || !actual)
        return E_POINTER;
    LONG alignment = 1;
    m_engine->Alignment(&alignment);
    // A requested alignment is kept if it is a nonzero multiple of the stream's. With a stream
    // alignment of 1, a request of 0 becomes 1 and 16 stays.
    if (props->cbAlign == 0 || props->cbAlign % alignment != 0)
        props->cbAlign = alignment;
    ALLOCATOR_PROPERTIES got;
    // The caller's allocator is taken if it accepts the properties with a fitting alignment;
    // otherwise the pin makes its own. Either way the caller receives a reference that it must
    // release.
    if (SUCCEEDED(preferred->SetProperties(props, &got)) && got.cbAlign % alignment == 0) {
        preferred->AddRef();
        *actual = preferred;
        return S_OK;
    }
    ComPtr<IMemAllocator> own;
    HRESULT hr = InitAllocator(own.Out());
    if (FAILED(hr))
        return hr;
    hr = own->SetProperties(props, &got);
    if (SUCCEEDED(hr) && got.cbAlign % alignment == 0) {
        *actual = own.Detach();
        return S_OK;
    }
    return SUCCEEDED(hr) ? VFW_E_BADALIGN : hr;
}

// Sample times carry byte offsets multiplied by kUnitsPerSecond, so dividing gives the range to
// read.
HRESULT CMemorySourcePin::SampleRange(IMediaSample* sample, int64_t& position, LONG& length, BYTE*& buffer)
{
    REFERENCE_TIME start = 0, stop = 0;
    HRESULT hr = sample->GetTime(&start, &stop);
    if (FAILED(hr))
        return hr;
    position = start / kUnitsPerSecond;
    int64_t count = (stop - start) / kUnitsPerSecond;
    int64_t total = 0, available = 0;
    m_engine->Length(&total, &available);
    if (position + count > total) {
        LONG alignment = 1;
        m_engine->Alignment(&alignment);
        // The end is rounded up to the alignment, so an aligned read may cover the last partial
        // block. A total of 1000 with alignment 512 becomes 1024; a request for 200 bytes at 900
        // is then cut to 124, and the sample's stop time is moved to match.
        total = (total + alignment - 1) / alignment * alignment;
        if (position + count > total) {
            // A start beyond the data reads nothing (and fails), not a
            // negative count.
            count = std::max<int64_t>(total - position, 0);
            REFERENCE_TIME newStop = total * kUnitsPerSecond;
            sample->SetTime(&start, &newStop);
        }
    }
    length = static_cast<LONG>(count);
    return sample->GetPointer(&buffer);
}

HRESULT CMemorySourcePin::Request(IMediaSample* sample, DWORD_PTR user)
{
    if (!sample)
        return E_POINTER;
    int64_t position = 0;
    LONG length = 0;
    BYTE* buffer = nullptr;
    const HRESULT hr = SampleRange(sample, position, length, buffer);
    if (FAILED(hr))
        return hr;
    // The sample travels as the request's context, and WaitForNext gets it back from there.
    return m_engine->Request(position, length, TRUE, buffer, sample, user);
}

HRESULT CMemorySourcePin::WaitForNext(DWORD timeoutMs, IMediaSample** sample, DWORD_PTR* user)
{
    if (!sample)
        return E_POINTER;
    LONG actual = 0;
    IMediaSample* context = nullptr;
    const HRESULT hr = m_engine->WaitForNext(timeoutMs, &context, user, &actual);
    // The length is set only for a successful read, but the sample is handed back on failure too,
    // so the caller can reuse or release it.
    if (SUCCEEDED(hr) && context)
        context->SetActualDataLength(actual);
    *sample = context;
    return hr;
}

HRESULT CMemorySourcePin::SyncReadAligned(IMediaSample* sample)
{
    if (!sample)
        return E_POINTER;
    int64_t position = 0;
    LONG length = 0;
    BYTE* buffer = nullptr;
    HRESULT hr = SampleRange(sample, position, length, buffer);
    if (FAILED(hr))
        return hr;
    LONG actual = 0;
    hr = m_engine->SyncReadAligned(position, length, buffer, &actual, sample);
    // Set even after a failure; actual starts at 0, so old contents are not taken for data unless
    // the engine reported bytes.
    sample->SetActualDataLength(actual);
    return hr;
}

HRESULT CMemorySourcePin::SyncRead(int64_t position, LONG length, BYTE* buffer)
{
    return m_engine->SyncRead(position, length, buffer);
}

HRESULT CMemorySourcePin::Length(int64_t* total, int64_t* available)
{
    return m_engine->Length(total, available);
}

HRESULT CMemorySourcePin::BeginFlush()
{
    return m_engine->BeginFlush();
}

HRESULT CMemorySourcePin::EndFlush()
{
    return m_engine->EndFlush();
}

HRESULT CMemorySourcePin::Connect(IPin* receivePin, const CMediaType* type)
{
    return m_source->Connect(receivePin, type);
}

HRESULT CMemorySourcePin::CheckMediaType(const CMediaType& type)
{
    CAutoLock lock(*m_lock);
    const CMediaType& offered = m_source->MediaType();
    if (type.majortype == offered.majortype && (offered.subtype == GUID_NULL || offered.subtype == type.subtype))
        return S_OK;
    // S_FALSE passes SUCCEEDED, so a caller has to compare with S_OK to see the refusal.
    return S_FALSE;
}

HRESULT CMemorySourcePin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    if (!type)
        return E_POINTER;
    *type = m_source->MediaType();
    return S_OK;
}

HRESULT CMemorySourcePin::CheckConnect(IPin* pin)
{
    // Cleared before the base check, so a query left from an earlier attempt cannot vouch for this
    // peer.
    m_queried = false;
    return CBasePin::CheckConnect(pin);
}

HRESULT CMemorySourcePin::CompleteConnect(IPin*)
{
    return m_queried ? S_OK : VFW_E_NO_TRANSPORT;
}

HRESULT CMemorySourcePin::BreakConnect()
{
    m_queried = false;
    return S_OK;
}

CMemorySourceFilter::CMemorySourceFilter()
    : CBaseFilter(&m_filterLock, kClassId), m_engine(m_stream),
      m_pin(std::make_unique<CMemorySourcePin>(this, &m_engine, &m_filterLock))
{
}

CMemorySourceFilter::~CMemorySourceFilter() = default;

HRESULT CMemorySourceFilter::NonDelegatingQueryInterface(Iid iid, void** out)
{
    if (iid == Iid::AMovieSetup)
        return GetInterface(static_cast<IBaseFilter*>(this), out);
    return CBaseFilter::NonDelegatingQueryInterface(iid, out);
}

CBasePin* CMemorySourceFilter::GetPin(int n)
{
    return n == 0 ? m_pin.get() : nullptr;
}

HRESULT CMemorySourceFilter::Connect(IPin* pin, const CMediaType* type)
{
    // The qualified call matters: the pin's own Connect forwards to this method, so a virtual call
    // would recurse without end.
    return m_pin->CBasePin::Connect(pin, type);
}

HRESULT CMemorySourceFilter::LoadBuffer(SoundBytes bytes)
{
    CAutoLock lock(m_filterLock);
    m_bytes = std::move(bytes);
    m_length = m_bytes ? static_cast<int64_t>(m_bytes->size()) : 0;
    m_stream.Init(m_bytes, 0xFFFFFFFFu);
    // Null bytes count as length 0 and not as a wave. Whatever is not a wave image is offered as
    // MPEG audio without a look at its contents; the parser downstream decides.
    m_wave = IsWaveImage(m_bytes ? m_bytes->data() : nullptr, static_cast<uint64_t>(m_length)) ? 1 : 0;
    m_mediaType = CMediaType();
    m_mediaType.majortype = MEDIATYPE_Stream;
    m_mediaType.subtype = m_wave ? MEDIASUBTYPE_WAVE : MEDIASUBTYPE_MPEG1Audio;
    return S_OK;
}
