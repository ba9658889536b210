#include "platform/media/WaveParserFilter.h"

#include "platform/media/RiffChunks.h"

#include <algorithm>
#include <vector>

CWaveParserInputPin::CWaveParserInputPin(CWaveParserFilter* filter)
    : CBasePin(filter, &filter->m_filterLock, "input pin", PINDIR_INPUT), m_parser(filter)
{
}

HRESULT CWaveParserInputPin::CheckMediaType(const CMediaType& type)
{
    return type.majortype == MEDIATYPE_Stream && type.subtype == MEDIASUBTYPE_WAVE ? S_OK : S_FALSE;
}

HRESULT CWaveParserInputPin::CheckConnect(IPin* pin)
{
    const HRESULT hr = CBasePin::CheckConnect(pin);
    if (FAILED(hr))
        return hr;
    return ComPtr<IPin>(pin).As<IAsyncReader>(Iid::AsyncReader) ? S_OK : E_NOINTERFACE;
}

HRESULT CWaveParserInputPin::CompleteConnect(IPin* receivePin)
{
    ComPtr<IAsyncReader> reader = ComPtr<IPin>(receivePin).As<IAsyncReader>(Iid::AsyncReader);
    if (!reader)
        return E_NOINTERFACE;
    return m_parser->ParseHeader(reader.Get());
}

HRESULT CWaveParserInputPin::BreakConnect()
{
    if (m_parser->m_output->IsConnected()) {
        if (IPin* peer = m_parser->m_output->GetConnected())
            peer->Disconnect();
        m_parser->m_output->Disconnect();
    }
    m_parser->m_reader.Reset();
    return S_OK;
}

CWaveParserOutputPin::CWaveParserOutputPin(CWaveParserFilter* filter)
    : CBaseOutputPin(filter, &filter->m_filterLock, "output"), m_parser(filter)
{
}

HRESULT CWaveParserOutputPin::CheckMediaType(const CMediaType& type)
{
    CMediaType offered;
    return m_parser->OutputType(offered) && offered == type ? S_OK : S_FALSE;
}

HRESULT CWaveParserOutputPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (!type)
        return E_POINTER;
    return position == 0 && m_parser->OutputType(*type) ? S_OK : VFW_S_NO_MORE_ITEMS;
}

HRESULT CWaveParserOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props)
{
    const WAVEFORMATEX& format = m_parser->m_format;
    ALLOCATOR_PROPERTIES request;
    request.cBuffers = 4;
    // A tenth of a second, whole sample frames.
    request.cbBuffer = static_cast<long>(std::max<DWORD>(format.nAvgBytesPerSec / 10 / format.nBlockAlign, 1)
                                         * format.nBlockAlign);
    request.cbAlign = 1;
    const HRESULT hr = allocator->SetProperties(&request, props);
    if (FAILED(hr))
        return hr;
    return props->cbBuffer < request.cbBuffer ? E_FAIL : S_OK;
}

CWaveParserFilter::CWaveParserFilter()
    : CBaseFilter(&m_filterLock, kClassId), m_input(std::make_unique<CWaveParserInputPin>(this)),
      m_output(std::make_unique<CWaveParserOutputPin>(this))
{
}

CWaveParserFilter::~CWaveParserFilter()
{
    StopThread(0);
}

HRESULT CWaveParserFilter::NonDelegatingQueryInterface(Iid iid, void** out)
{
    if (iid == Iid::MediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), out);
    return CBaseFilter::NonDelegatingQueryInterface(iid, out);
}

CBasePin* CWaveParserFilter::GetPin(int n)
{
    if (n == 0)
        return m_input.get();
    if (n == 1 && m_reader)
        return m_output.get();
    return nullptr;
}

HRESULT CWaveParserFilter::ParseHeader(IAsyncReader* reader)
{
    int64_t total = 0, available = 0;
    if (FAILED(reader->Length(&total, &available)) || total < 12)
        return VFW_E_INVALIDMEDIATYPE;
    BYTE header[12];
    if (reader->SyncRead(0, 12, header) != S_OK || !IsRiffWaveHeader(header))
        return VFW_E_INVALIDMEDIATYPE;
    const uint64_t length = static_cast<uint64_t>(total);
    std::vector<BYTE> fmt;
    bool haveData = false;
    auto read = [reader](uint64_t offset, BYTE* out, size_t size) {
        return reader->SyncRead(static_cast<int64_t>(offset), static_cast<LONG>(size), out) == S_OK;
    };
    WalkRiffChunks(length, read, [&](const RiffChunk& chunk) {
        if (IsChunk(chunk, "fmt ") && chunk.size >= 16 && chunk.size <= 1024 && chunk.dataOffset + chunk.size <= length) {
            fmt.resize(chunk.size);
            if (!read(chunk.dataOffset, fmt.data(), fmt.size()))
                fmt.clear();
        } else if (IsChunk(chunk, "data") && !fmt.empty()) {
            m_dataOffset = chunk.dataOffset;
            // A data chunk longer than the file (a streaming writer's) is cut.
            m_dataSize = std::min<uint64_t>(chunk.size, length - chunk.dataOffset);
            haveData = true;
            return false;
        }
        return true;
    });
    WAVEFORMATEX format;
    if (!haveData || !WAVEFORMATEX::FromBytes(fmt.data(), fmt.size(), format) || format.wFormatTag != WAVE_FORMAT_PCM
        || format.nChannels == 0 || format.nSamplesPerSec == 0
        || (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        || format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8)
        return VFW_E_INVALIDMEDIATYPE;
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    format.cbSize = 0;
    m_format = format;
    m_dataSize -= m_dataSize % format.nBlockAlign;
    m_seekBytes = 0;
    m_reader = ComPtr<IAsyncReader>(reader);
    return S_OK;
}

bool CWaveParserFilter::OutputType(CMediaType& type) const
{
    if (!m_reader)
        return false;
    type = CMediaType();
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.lSampleSize = m_format.nBlockAlign;
    type.SetWaveFormat(m_format);
    return true;
}

REFERENCE_TIME CWaveParserFilter::BytesToTime(uint64_t bytes) const
{
    return m_format.nAvgBytesPerSec == 0
               ? 0
               : static_cast<REFERENCE_TIME>(bytes / m_format.nBlockAlign * kUnitsPerSecond / m_format.nSamplesPerSec);
}

HRESULT CWaveParserFilter::Stop()
{
    CAutoLock lock(m_filterLock);
    if (m_output->IsConnected())
        m_output->DeliverBeginFlush();
    StopThread(0);
    if (m_output->IsConnected())
        m_output->DeliverEndFlush();
    m_go.SetEvent();
    const HRESULT hr = CBaseFilter::Stop();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CWaveParserFilter::Pause()
{
    CAutoLock lock(m_filterLock);
    const bool wasStopped = m_state == State_Stopped;
    const HRESULT hr = CBaseFilter::Pause();
    if (FAILED(hr))
        return hr;
    if (wasStopped && m_reader && m_output->IsConnected())
        Create();
    return S_OK;
}

DWORD CWaveParserFilter::ThreadProc()
{
    m_go.SetEvent();
    bool byCommand = false;
    for (;;) {
        uint64_t position = std::min<uint64_t>(m_seekBytes, m_dataSize);
        if (byCommand)
            Reply(0);
        m_go.Wait();
        m_output->DeliverNewSegment(BytesToTime(position), BytesToTime(m_dataSize), 1.0);
        HRESULT hr = S_OK;
        while (hr == S_OK && !CheckRequest() && position < m_dataSize) {
            ComPtr<IMediaSample> sample;
            hr = m_output->GetDeliveryBuffer(sample.Out(), nullptr, nullptr, 0);
            if (FAILED(hr))
                break;
            const uint64_t count = std::min<uint64_t>(static_cast<uint64_t>(sample->GetSize()), m_dataSize - position);
            BYTE* buffer = nullptr;
            sample->GetPointer(&buffer);
            hr = m_reader->SyncRead(static_cast<int64_t>(m_dataOffset + position), static_cast<LONG>(count), buffer);
            if (hr != S_OK)
                break;
            REFERENCE_TIME start = BytesToTime(position), stop = BytesToTime(position + count);
            sample->SetActualDataLength(static_cast<long>(count));
            sample->SetTime(&start, &stop);
            sample->SetSyncPoint(TRUE);
            hr = m_output->Deliver(sample.Get());
            position += count;
        }
        if (!CheckRequest())
            m_output->DeliverEndOfStream();
        const DWORD command = GetRequest();
        if (command == 0) {
            MarkEnded();
            Reply(0);
            return 0;
        }
        byCommand = true;
    }
}

HRESULT CWaveParserFilter::GetCapabilities(DWORD* caps)
{
    if (!caps)
        return E_POINTER;
    *caps = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards
            | AM_SEEKING_CanGetDuration;
    return S_OK;
}







HRESULT CWaveParserFilter::GetDuration(int64_t* duration)
{
    if (!duration)
        return E_POINTER;
    if (!m_reader)
        return VFW_E_NOT_CONNECTED;
    *duration = BytesToTime(m_dataSize);
    return S_OK;
}


HRESULT CWaveParserFilter::SetPositions(int64_t* current, DWORD currentFlags, int64_t*, DWORD)
{
    if (!current || (currentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_AbsolutePositioning)
        return S_OK;
    CAutoLock lock(m_filterLock);
    if (!m_reader)
        return VFW_E_NOT_CONNECTED;
    const int64_t time = std::max<int64_t>(*current, 0);
    const uint64_t frames = static_cast<uint64_t>(time) * m_format.nSamplesPerSec / kUnitsPerSecond;
    m_seekBytes = std::min<uint64_t>(frames * m_format.nBlockAlign, m_dataSize);
    if (ThreadExists() && m_output->IsConnected()) {
        m_output->DeliverBeginFlush();
        CallWorker(1);
        m_output->DeliverEndFlush();
        m_go.SetEvent();
    }
    return S_OK;
}

HRESULT CWaveParserFilter::GetPositions(int64_t* current, int64_t* stop)
{
    if (current)
        *current = BytesToTime(m_seekBytes);
    if (stop)
        *stop = BytesToTime(m_dataSize);
    return S_OK;
}


HRESULT CWaveParserFilter::GetRate(double* rate)
{
    if (!rate)
        return E_POINTER;
    *rate = 1.0;
    return S_OK;
}

