#include "platform/media/playback/QtAudioDevice.h"

#include "platform/Export.h"
#include "platform/media/MediaResults.h"
#include "platform/media/PlaybackModule.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

bool CSampleBufferDevice::Push(const BYTE* data, size_t size)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (size > 0) {
        m_changed.wait(lock, [this] { return m_aborted || m_bytes.size() < m_capacity; });
        if (m_aborted)
            return false;
        const size_t part = std::min(size, m_capacity - m_bytes.size());
        m_bytes.insert(m_bytes.end(), data, data + part);
        data += part;
        size -= part;
    }
    return true;
}

bool CSampleBufferDevice::WaitEmpty()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_aborted || m_bytes.empty(); });
    return !m_aborted;
}

void CSampleBufferDevice::Abort()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aborted = true;
    m_bytes.clear();
    m_changed.notify_all();
}

void CSampleBufferDevice::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aborted = false;
    m_bytes.clear();
    m_changed.notify_all();
}

qint64 CSampleBufferDevice::bytesAvailable() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<qint64>(m_bytes.size()) + QIODevice::bytesAvailable();
}

qint64 CSampleBufferDevice::readData(char* data, qint64 maxSize)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t count = std::min(static_cast<size_t>(std::max<qint64>(maxSize, 0)), m_bytes.size());
    std::copy_n(m_bytes.begin(), count, data);
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(count));
    m_changed.notify_all();
    return static_cast<qint64>(count);
}

CQtAudioDevice::CQtAudioDevice() = default;

CQtAudioDevice::~CQtAudioDevice()
{
    if (m_buffer)
        m_buffer->Abort();
    if (m_sink)
        m_sink->stop();
}

HRESULT CQtAudioDevice::Open(const WAVEFORMATEX& format)
{
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull() || format.nBlockAlign == 0)
        return VFW_E_NO_AUDIO_HARDWARE;
    QAudioFormat qtFormat;
    qtFormat.setSampleRate(static_cast<int>(format.nSamplesPerSec));
    qtFormat.setChannelCount(format.nChannels);
    qtFormat.setSampleFormat(format.wBitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!output.isFormatSupported(qtFormat))
        return VFW_E_NO_AUDIO_HARDWARE;
    // Half a second of sound ahead of the device.
    m_buffer = std::make_unique<CSampleBufferDevice>(std::max<size_t>(format.nAvgBytesPerSec / 2, 4096));
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(output, qtFormat);
    return S_OK;
}

void CQtAudioDevice::Start()
{
    if (!m_sink)
        return;
    if (!m_started) {
        m_sink->start(m_buffer.get());
        m_started = true;
    } else {
        m_sink->resume();
    }
}

void CQtAudioDevice::Pause()
{
    if (m_sink && m_started)
        m_sink->suspend();
}

HRESULT CQtAudioDevice::Write(const BYTE* data, size_t size)
{
    if (!m_buffer)
        return VFW_E_NOT_CONNECTED;
    return m_buffer->Push(data, size) ? S_OK : S_FALSE;
}

HRESULT CQtAudioDevice::Drain()
{
    if (!m_buffer)
        return VFW_E_NOT_CONNECTED;
    return m_buffer->WaitEmpty() ? S_OK : S_FALSE;
}

void CQtAudioDevice::Abort()
{
    if (m_buffer)
        m_buffer->Abort();
}

void CQtAudioDevice::Reset()
{
    if (m_buffer)
        m_buffer->Reset();
}

extern "C" KESTRAVA_EXPORT IAudioDevice* KestravaCreateAudioDevice()
{
    return new CQtAudioDevice;
}
