/*
 * Turns compressed MP3 samples into PCM on the thread that delivers them. The input pin's Receive
 * hands the bytes to Decode, which feeds the decoder and pushes each filled buffer out through the
 * output pin before it returns. The output type is derived from the input's, so the input must be
 * connected first. Pause from the stopped state and EndFlush each open a fresh decoder.
 * m_streamLock guards that decoder, and Pause takes it after m_filterLock, an order that other
 * code must keep.
 */
#include "platform/media/Mp3DecoderFilter.h"

#include "platform/Modules.h"
#include "platform/media/PlaybackModule.h"

#include <QtGlobal>

#include <cstring>
#include <mutex>

namespace {

// One frame holds up to 1152 samples for each of 2 channels at 2 bytes, 4608 bytes, so a buffer
// takes 18432.
constexpr long kPcmBufferBytes = 1152 * 2 * 2 * 4;  // four stereo frames

} // namespace

CMp3DecoderInputPin::CMp3DecoderInputPin(CMp3DecoderFilter* filter)
    : CBaseInputPin(filter, &filter->m_filterLock, "XForm In"), m_decoder(filter)
{
}

HRESULT CMp3DecoderInputPin::CheckMediaType(const CMediaType& type)
{
    WAVEFORMATEX wave;
    // A type that does not fit is refused with S_FALSE, which FAILED does not catch; callers have
    // to compare with S_OK.
    if (type.majortype != MEDIATYPE_Audio || !type.GetWaveFormat(wave))
        return S_FALSE;
    return wave.wFormatTag == WAVE_FORMAT_MPEGLAYER3 && (wave.nChannels == 1 || wave.nChannels == 2)
                   && wave.nSamplesPerSec > 0
               ? S_OK
               : S_FALSE;
}

HRESULT CMp3DecoderInputPin::Receive(IMediaSample* sample)
{
    HRESULT hr = CBaseInputPin::Receive(sample);
    // S_FALSE ends the call as well and goes back to the sender, so a sample the base class turns
    // down never reaches the decoder.
    if (hr != S_OK)
        return hr;
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    return m_decoder->Decode(data, static_cast<size_t>(sample->GetActualDataLength()));
}

HRESULT CMp3DecoderInputPin::EndOfStream()
{
    // Outside streaming the end is swallowed and reported as S_OK, not passed downstream.
    if (CheckStreaming() != S_OK)
        return S_OK;
    return m_decoder->m_output->DeliverEndOfStream();
}

HRESULT CMp3DecoderInputPin::BeginFlush()
{
    CBaseInputPin::BeginFlush();
    return m_decoder->m_output->DeliverBeginFlush();
}

HRESULT CMp3DecoderInputPin::EndFlush()
{
    {
        // A flush starts a new stream: nothing of the old one stays buffered.
        std::lock_guard<std::mutex> lock(m_decoder->m_streamLock);
        // Decode holds the lock for its whole run, so this waits until a decode in progress is
        // over. If no decoder can be opened, m_stream stays null and later samples get
        // VFW_E_WRONG_STATE.
        m_decoder->ResetDecoder();
    }
    CBaseInputPin::EndFlush();
    return m_decoder->m_output->DeliverEndFlush();
}

HRESULT CMp3DecoderInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    CBasePin::NewSegment(start, stop, rate);
    return m_decoder->m_output->DeliverNewSegment(start, stop, rate);
}

CMp3DecoderOutputPin::CMp3DecoderOutputPin(CMp3DecoderFilter* filter)
    : CBaseOutputPin(filter, &filter->m_filterLock, "XForm Out"), m_decoder(filter)
{
}

HRESULT CMp3DecoderOutputPin::CheckMediaType(const CMediaType& type)
{
    CMediaType offered;
    // Accepts just the one type the filter would offer, compared in full with its format block;
    // without a connected input nothing is accepted.
    return m_decoder->OutputType(offered) && offered == type ? S_OK : S_FALSE;
}

HRESULT CMp3DecoderOutputPin::GetMediaType(int position, CMediaType* type)
{
    if (position < 0)
        return E_INVALIDARG;
    if (!type)
        return E_POINTER;
    // There is a single type, at position 0. Without a connected input even that position ends the
    // list.
    if (position > 0 || !m_decoder->OutputType(*type))
        return VFW_S_NO_MORE_ITEMS;
    return S_OK;
}

HRESULT CMp3DecoderOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props)
{
    ALLOCATOR_PROPERTIES request;
    request.cBuffers = 4;
    request.cbBuffer = kPcmBufferBytes;
    request.cbAlign = 1;
    const HRESULT hr = allocator->SetProperties(&request, props);
    if (FAILED(hr))
        return hr;
    // An allocator may succeed and still grant less than asked. A smaller buffer is refused here,
    // while the number of buffers is left to the allocator.
    return props->cbBuffer < request.cbBuffer ? E_FAIL : S_OK;
}

CMp3DecoderFilter::CMp3DecoderFilter()
    : CBaseFilter(&m_filterLock, kClassId), m_input(std::make_unique<CMp3DecoderInputPin>(this)),
      m_output(std::make_unique<CMp3DecoderOutputPin>(this))
{
}

CMp3DecoderFilter::~CMp3DecoderFilter() = default;

CBasePin* CMp3DecoderFilter::GetPin(int n)
{
    if (n == 0)
        return m_input.get();
    // The output pin is withheld until the input is connected, since it has no type to offer
    // before that. Callers must expect null for pin 1.
    if (n == 1 && m_input->IsConnected())
        return m_output.get();
    return nullptr;
}

bool CMp3DecoderFilter::OutputType(CMediaType& type) const
{
    WAVEFORMATEX in;
    if (!m_input->IsConnected() || !m_input->CurrentMediaType().GetWaveFormat(in))
        return false;
    WAVEFORMATEX out;
    out.wFormatTag = WAVE_FORMAT_PCM;
    out.nChannels = in.nChannels;
    out.nSamplesPerSec = in.nSamplesPerSec;
    out.wBitsPerSample = 16;
    // 2 bytes per 16-bit sample: stereo at 44100 Hz gives blocks of 4 bytes and 176400 bytes per
    // second.
    out.nBlockAlign = static_cast<WORD>(out.nChannels * 2);
    out.nAvgBytesPerSec = out.nSamplesPerSec * out.nBlockAlign;
    // Clears what the caller's object held, because the type comparison covers every field.
    type = CMediaType();
    type.majortype = MEDIATYPE_Audio;
    type.subtype = MEDIASUBTYPE_PCM;
    type.lSampleSize = out.nBlockAlign;
    type.SetWaveFormat(out);
    return true;
}

HRESULT CMp3DecoderFilter::Pause()
{
    CAutoLock lock(m_filterLock);
    // Pausing from the running state keeps the decoder, so that playback can go on where it was.
    if (m_state == State_Stopped) {
        std::lock_guard<std::mutex> stream(m_streamLock);
        if (!ResetDecoder())
            return E_OUTOFMEMORY;
    }
    return CBaseFilter::Pause();
}

bool CMp3DecoderFilter::ResetDecoder()
{
    // The old decoder goes first, so each failure below leaves m_stream null. The caller must hold
    // m_streamLock.
    m_stream.reset();
    WAVEFORMATEX in;
    if (!m_input->CurrentMediaType().GetWaveFormat(in))
        return false;
    QString error;
    // The module gives an untyped entry point; the cast is right only as long as the module's
    // function keeps the signature of OpenMp3StreamFunction.
    const auto open = reinterpret_cast<OpenMp3StreamFunction>(LoadModuleEntryOnce(kPlaybackModule, kMp3StreamEntry, &error));
    if (!open) {
        qWarning("%s", qUtf8Printable(error));
        return false;
    }
    m_stream.reset(open(static_cast<long>(in.nSamplesPerSec), in.nChannels));
    return m_stream != nullptr;
}

HRESULT CMp3DecoderFilter::Decode(const BYTE* data, size_t size)
{
    std::lock_guard<std::mutex> lock(m_streamLock);
    if (!m_stream)
        return VFW_E_WRONG_STATE;
    if (!m_stream->Feed(data, size))
        return E_FAIL;
    // Each round takes a new output buffer, and the ComPtr drops this filter's reference to it
    // when the round ends. One input sample may thus give several output samples or none.
    for (;;) {
        ComPtr<IMediaSample> out;
        HRESULT hr = m_output->GetDeliveryBuffer(out.Out(), nullptr, nullptr, 0);
        if (FAILED(hr))
            return hr;
        BYTE* pcm = nullptr;
        out->GetPointer(&pcm);
        size_t done = 0;
        const IMp3Stream::ReadResult result = m_stream->Read(pcm, static_cast<size_t>(out->GetSize()), &done);
        // Output is sent before the result is examined, so bytes that arrive together with
        // NeedMore or Damaged are not lost.
        if (done > 0) {
            out->SetActualDataLength(static_cast<long>(done));
            hr = m_output->Deliver(out.Get());
            // S_FALSE from downstream stops the loop too and travels back to the sender.
            if (hr != S_OK)
                return hr;
        }
        if (result == IMp3Stream::NeedMore)
            return S_OK;
        // A damaged frame is skipped: the decoder resynchronises on the next.
        if (result == IMp3Stream::Damaged && done == 0)
            return S_OK;
    }
}
