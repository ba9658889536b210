/*
 * Takes the place of a sound device without playing anything: Open checks and records the format,
 * Write adds up sizes without reading the data, and Drain counts its calls, with the results kept
 * in m_tally.
 */
#include "platform/media/AudioDevice.h"

#include "platform/media/MediaResults.h"

HRESULT CNullAudioDevice::Open(const WAVEFORMATEX& format)
{
    if (format.nBlockAlign == 0)
        return VFW_E_INVALIDMEDIATYPE;
    m_tally->blockAlign = format.nBlockAlign;
    m_tally->sampleRate = format.nSamplesPerSec;
    m_tally->channels = format.nChannels;
    return S_OK;
}

HRESULT CNullAudioDevice::Write(const BYTE* data, size_t size)
{
    // A null pointer is accepted when there is nothing to write.
    if (!data && size > 0)
        return E_POINTER;
    m_tally->bytes += size;
    return S_OK;
}

HRESULT CNullAudioDevice::Drain()
{
    ++m_tally->drained;
    return S_OK;
}
