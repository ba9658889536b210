#pragma once

// The sound device through Qt Multimedia: a QAudioSink that pulls the
// samples from a bounded buffer which the renderer's Write fills. The sink is
// made and driven on the thread that opens the device (the user-interface
// thread that builds the graph); Write and Drain run on the streaming thread.
// Part of the playback module (PlaybackModule.h).

#include "platform/media/AudioDevice.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include <QIODevice>

class QAudioSink;

class CSampleBufferDevice final : public QIODevice
{
public:
    explicit CSampleBufferDevice(size_t capacity) : m_capacity(capacity) {}

    // Blocks while full; false once aborted.
    bool Push(const BYTE* data, size_t size);
    bool WaitEmpty();
    void Abort();
    void Reset();

    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const size_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<char> m_bytes;
    bool m_aborted = false;
};

class CQtAudioDevice final : public IAudioDevice
{
public:
    CQtAudioDevice();
    ~CQtAudioDevice() override;

    HRESULT Open(const WAVEFORMATEX& format) override;
    void Start() override;
    void Pause() override;
    HRESULT Write(const BYTE* data, size_t size) override;
    HRESULT Drain() override;
    void Abort() override;
    void Reset() override;

private:
    std::unique_ptr<CSampleBufferDevice> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
    bool m_started = false;
};
