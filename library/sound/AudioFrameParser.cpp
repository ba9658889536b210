#include "library/sound/AudioFrameParser.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>

namespace {

// kbit/s by bit-rate index, per column: MPEG-1 Layer I, II, III; MPEG-2 and
// MPEG-2.5 Layer I; MPEG-2 and MPEG-2.5 Layers II and III.
constexpr int kBitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};

// Hz by sample-rate index, for MPEG-1, MPEG-2 and MPEG-2.5.
constexpr int kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

constexpr uint32_t kSameStreamMask = 0xFFFE0C00u;  // sync, version, layer, sample rate

constexpr uint32_t FourCc(const char (&text)[5])
{
    return (static_cast<uint32_t>(static_cast<BYTE>(text[0])) << 24)
           | (static_cast<uint32_t>(static_cast<BYTE>(text[1])) << 16)
           | (static_cast<uint32_t>(static_cast<BYTE>(text[2])) << 8) | static_cast<BYTE>(text[3]);
}

} // namespace

CAudioFrameParser::CAudioFrameParser(IAsyncReader* reader, HRESULT* result) : m_reader(reader)
{
    HRESULT hr = S_OK;
    int64_t available = 0;
    if (!reader)
        hr = E_UNEXPECTED;
    else if (FAILED(reader->Length(&m_total, &available)) || m_total < 0)
        hr = E_FAIL;
    else if (!AllocCache())
        hr = E_OUTOFMEMORY;
    else
        hr = Open();
    if (result)
        *result = hr;
}

CAudioFrameParser::~CAudioFrameParser() = default;

bool CAudioFrameParser::AllocCache()
{
    try {
        m_cache.resize(kCacheSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CAudioFrameParser::Seek(int64_t offset)
{
    int64_t available = 0;
    if (m_reader)
        m_reader->Length(&m_total, &available);
    m_position = std::clamp<int64_t>(offset, 0, m_total);
    m_bits = 0;
    m_bitCount = 0;
}

int64_t CAudioFrameParser::GetBytePosition() const
{
    return m_position - m_bitCount / 8;
}

HRESULT CAudioFrameParser::Read(BYTE* buffer, int64_t count)
{
    if (!m_reader)
        return E_NOINTERFACE;
    auto fromCache = [&] {
        if (m_position < m_cacheStart || m_position >= m_cacheStart + m_cacheValid)
            return;
        const int64_t n = std::min(count, m_cacheStart + m_cacheValid - m_position);
        std::memcpy(buffer, m_cache.data() + (m_position - m_cacheStart), static_cast<size_t>(n));
        buffer += n;
        count -= n;
        m_position += n;
    };
    fromCache();
    while (count > kCacheSize) {
        const HRESULT hr = m_reader->SyncRead(m_position, kCacheSize, buffer);
        if (hr != S_OK)
            return hr;
        buffer += kCacheSize;
        count -= kCacheSize;
        m_position += kCacheSize;
    }
    while (count > 0) {
        const int64_t fill = std::min<int64_t>(kCacheSize, m_total - m_position);
        if (fill <= 0)
            return S_FALSE;
        const HRESULT hr = m_reader->SyncRead(m_position, static_cast<LONG>(fill), m_cache.data());
        if (hr != S_OK)
            return hr;
        m_cacheStart = m_position;
        m_cacheValid = fill;
        fromCache();
    }
    return S_OK;
}

uint64_t CAudioFrameParser::ReadBits(int n, bool peek)
{
    if (n <= 0 || n > 64)
        return 0;
    if (n == 64) {
        // Only at a byte boundary with nothing buffered.
        BYTE bytes[8];
        if (m_bitCount != 0 || Read(bytes, 8) != S_OK)
            return 0;
        uint64_t value = 0;
        for (BYTE b : bytes)
            value = (value << 8) | b;
        if (peek)
            m_position -= 8;
        return value;
    }
    while (m_bitCount < n) {
        BYTE byte = 0;
        if (Read(&byte, 1) != S_OK)
            return 0;
        m_bits = (m_bits << 8) | byte;
        m_bitCount += 8;
    }
    const uint64_t value = (m_bits >> (m_bitCount - n)) & ((uint64_t{1} << n) - 1);
    if (!peek)
        m_bitCount -= n;
    return value;
}

HRESULT CAudioFrameParser::ReadBytes(BYTE* buffer, LONG count)
{
    if (!buffer || count < 0)
        return E_POINTER;
    Seek(GetBytePosition());
    return Read(buffer, count);
}

bool CAudioFrameParser::IsValidHeaderWord(uint32_t word)
{
    return (word & 0xFFE00000u) == 0xFFE00000u && ((word >> 17) & 3) != 0 && ((word >> 12) & 15) != 0
           && ((word >> 12) & 15) != 15 && ((word >> 10) & 3) != 3;
}

bool CAudioFrameParser::ComputeHeader(CMpegFrameHeader& h)
{
    if (h.version == CMpegFrameHeader::kReserved || h.layer == 0 || h.bitRateIndex == 15 || h.sampleRateIndex == 3
        || h.emphasis == 2)
        return false;
    h.layer = 4 - h.layer;
    const bool mpeg1 = h.version == CMpegFrameHeader::kMpeg1;
    const int column = mpeg1 ? h.layer - 1 : (h.layer == 1 ? 3 : 4);
    h.bitsPerSecond = 1000 * kBitRates[column][h.bitRateIndex];
    if (h.bitsPerSecond == 0)
        return false;
    const int row = mpeg1 ? 0 : (h.version == CMpegFrameHeader::kMpeg2 ? 1 : 2);
    h.sampleRate = kSampleRates[row][h.sampleRateIndex];
    const bool lsfLayer3 = h.layer == 3 && (h.version & 1) == 0;
    if (h.layer == 1)
        h.frameLength = (12 * h.bitsPerSecond / h.sampleRate + h.padding) * 4;
    else
        h.frameLength = (lsfLayer3 ? 72 : 144) * h.bitsPerSecond / h.sampleRate + h.padding;
    const int samples = h.layer == 1 ? 384 : (lsfLayer3 ? 576 : 1152);
    h.frameDuration = int64_t{samples} * kUnitsPerSecond / h.sampleRate;
    h.bytesPerSecond = h.bitsPerSecond / 8;
    return true;
}

bool CAudioFrameParser::ReadHeaderFields(CMpegFrameHeader& h)
{
    const uint32_t word = static_cast<uint32_t>(ReadBits(32));
    h = CMpegFrameHeader();
    h.sync = static_cast<int>(word >> 21);
    h.version = (word >> 19) & 3;
    h.layer = (word >> 17) & 3;
    h.protection = (word >> 16) & 1;
    h.bitRateIndex = (word >> 12) & 15;
    h.sampleRateIndex = (word >> 10) & 3;
    h.padding = (word >> 9) & 1;
    h.privateBit = (word >> 8) & 1;
    h.channelMode = (word >> 6) & 3;
    h.modeExtension = (word >> 4) & 3;
    h.copyright = (word >> 3) & 1;
    h.original = (word >> 2) & 1;
    h.emphasis = word & 3;
    return h.sync == 0x7FF && ComputeHeader(h);
}

void CAudioFrameParser::BuildMediaType(const CMpegFrameHeader& header, CMediaType& type)
{
    type = CMediaType();
    type.majortype = MEDIATYPE_Audio;
    type.subtype = WaveFormatSubtype(WAVE_FORMAT_MPEGLAYER3);
    WAVEFORMATEX wave;
    wave.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    wave.nChannels = header.IsSingleChannel() ? 1 : 2;
    wave.nSamplesPerSec = static_cast<DWORD>(header.sampleRate);
    wave.nAvgBytesPerSec = static_cast<DWORD>(header.bytesPerSecond);
    wave.nBlockAlign = static_cast<WORD>(header.frameLength);
    wave.wBitsPerSample = 0;
    wave.cbSize = 0;
    type.SetWaveFormat(wave);
}

bool CAudioFrameParser::ScanHeader(CMpegFrameHeader& header, int64_t n, CMediaType* type, int* bitsPerSecond)
{
    while (n >= 4) {
        if (ReadBits(11, true) == 0x7FF)
            break;
        ReadBits(8);
        --n;
    }
    if (n < 4)
        return false;
    if (!ReadHeaderFields(header))
        return false;
    if (type)
        BuildMediaType(header, *type);
    if (bitsPerSecond)
        *bitsPerSecond = header.bitsPerSecond;
    return true;
}

bool CAudioFrameParser::DecodeHeader(CMpegFrameHeader& header, uint32_t word)
{
    if (!IsValidHeaderWord(word))
        return false;
    Seek(GetBytePosition() - 4);
    return ReadHeaderFields(header);
}

bool CAudioFrameParser::PeekWord(int64_t offset, uint32_t& word)
{
    if (m_dataEnd - offset < 5)
        return false;
    Seek(offset);
    word = static_cast<uint32_t>(ReadBits(32, true));
    return true;
}

HRESULT CAudioFrameParser::Open()
{
    m_audioStart = 0;
    m_dataEnd = m_total;
    Seek(0);
    BYTE head[3] = {};
    if (m_total >= 3 && Read(head, 3) == S_OK && head[0] == 0 && head[1] == 0 && head[2] == 1)
        return E_FAIL;
    if (m_dataEnd > 128) {
        BYTE tag[3] = {};
        Seek(m_dataEnd - 128);
        if (Read(tag, 3) == S_OK && std::memcmp(tag, "TAG", 3) == 0)
            m_dataEnd -= 128;
    }
    Seek(0);
    m_vbr = 0;
    if (!FindFirstFrame() || m_firstHeader.layer != 3)
        return E_FAIL;

    const std::clock_t t0 = std::clock();
    int64_t previous = -1;
    int stable = 0;
    int length = 0;
    int64_t duration = 0;
    while (FindNextFrame(&length, &duration, kScanWindow)) {
        if (std::clock() - t0 >= CLOCKS_PER_SEC)
            break;
        Seek(GetBytePosition() + length);
        if (m_duration == previous) {
            if (++stable >= 10)
                break;
        } else {
            stable = 0;
        }
        previous = m_duration;
    }
    return S_OK;
}

int64_t CAudioFrameParser::ReadId3v2Size(int64_t tagStart, int majorVersion)
{
    if (m_dataEnd - GetBytePosition() < 6 || majorVersion == 0xFF)
        return -1;
    if (ReadBits(8) == 0xFF) {
        Seek(tagStart + 4);
        return -1;
    }
    const uint64_t flags = ReadBits(8);
    int64_t size = 0;
    for (int i = 0; i < 4; ++i) {
        const uint64_t byte = ReadBits(8);
        if (byte & 0x80) {
            Seek(tagStart + 4);
            return -1;
        }
        size = (size << 7) | static_cast<int64_t>(byte);
    }
    return (flags & 0x10) ? size + 10 : size;
}

bool CAudioFrameParser::CheckVbrHeader(int64_t candidateStart)
{
    Seek(candidateStart);
    CMpegFrameHeader header;
    if (ScanHeader(header, 512, &m_mediaType, nullptr) && GetBytePosition() == candidateStart + 4) {
        const int side = header.IsMpeg1() ? (header.IsSingleChannel() ? 17 : 32) : (header.IsSingleChannel() ? 9 : 17);
        uint32_t xing = 0, vbri = 0;
        const bool haveXing = PeekWord(candidateStart + 4 + side, xing);
        const bool haveVbri = PeekWord(candidateStart + 36, vbri);
        if ((haveXing && (xing == FourCc("Xing") || xing == FourCc("Info"))) || (haveVbri && vbri == FourCc("VBRI"))) {
            m_vbr = 1;
            Seek(candidateStart + header.frameLength);
            return true;
        }
    }
    m_vbr = 0;
    Seek(candidateStart + 4);
    return false;
}

// The search limit counts from the end of the last ID3v2 tag or VBR header
// frame, so that a large tag (cover art) does not hide the audio behind it.
bool CAudioFrameParser::FindFirstFrame()
{
    int64_t searchBase = 0;
    for (;;) {
        if (m_dataEnd - GetBytePosition() <= 4)
            return false;
        const int64_t wordStart = GetBytePosition();
        uint32_t h = static_cast<uint32_t>(ReadBits(32));
        if (GetBytePosition() - searchBase > kFirstFrameLimit)
            return false;
        const bool candidate = (h & 0xFFE00000u) == 0xFFE00000u && ((h >> 17) & 3) != 0 && ((h >> 10) & 3) != 3
                               && ((h >> 12) & 15) != 15;
        if (!candidate) {
            if ((h >> 8) == (FourCc("ID3 ") >> 8)) {
                const int64_t size = ReadId3v2Size(wordStart, static_cast<int>(h & 0xFF));
                if (size > 0 && GetBytePosition() + size <= m_dataEnd) {
                    Seek(GetBytePosition() + size);
                    searchBase = GetBytePosition();
                    continue;
                }
                Seek(wordStart + 4);
            }
            bool found = false;
            for (int attempt = 0; attempt < kFirstFrameLimit && !found; ++attempt) {
                if (m_dataEnd - GetBytePosition() <= 4)
                    return false;
                const uint32_t word = static_cast<uint32_t>(ReadBits(32));
                CMpegFrameHeader decoded;
                if (IsValidHeaderWord(word) && DecodeHeader(decoded, word)) {
                    h = word;
                    found = true;
                } else {
                    Seek(GetBytePosition() - 3);
                }
            }
            if (!found)
                return false;
        }
        const int64_t candidateStart = GetBytePosition() - 4;
        CMpegFrameHeader header;
        Seek(candidateStart);
        const bool decodes = IsValidHeaderWord(h) && ReadHeaderFields(header);
        if (decodes && !m_vbr && header.layer == 3 && CheckVbrHeader(candidateStart)) {
            m_audioStart = GetBytePosition();
            searchBase = m_audioStart;
            continue;
        }
        if (!decodes) {
            Seek(candidateStart + 4);
            continue;
        }
        const int64_t next = candidateStart + header.frameLength;
        if (next > m_dataEnd)
            return false;
        uint32_t word = 0;
        if (!PeekWord(next, word) || !IsValidHeaderWord(word) || (word & kSameStreamMask) != (h & kSameStreamMask)) {
            Seek(next + 1);
            continue;
        }
        // The candidate is confirmed by the frame after it, and is played.
        m_firstHeader = header;
        m_audioStart = candidateStart;
        Seek(m_audioStart);
        if (!m_vbr) {
            CMpegFrameHeader scanned;
            ScanHeader(scanned, 512, &m_mediaType, nullptr);
        }
        Seek(m_audioStart);
        return true;
    }
}

bool CAudioFrameParser::FindNextFrame(int* frameLength, int64_t* frameDuration, int window)
{
    const int64_t windowEnd = std::min(GetBytePosition() + window, m_dataEnd);
    if (windowEnd - GetBytePosition() < 4)
        return false;
    for (;;) {
        const int64_t from = GetBytePosition();
        CMpegFrameHeader header;
        if (ScanHeader(header, windowEnd - from, nullptr, nullptr)
            && header.IsSingleChannel() == m_firstHeader.IsSingleChannel()
            && header.sampleRate == m_firstHeader.sampleRate) {
            Seek(GetBytePosition() - 4);
            CountFrame(header.bytesPerSecond);
            if (frameLength)
                *frameLength = header.frameLength;
            if (frameDuration)
                *frameDuration = header.frameDuration;
            return true;
        }
        // A refused header was read: resynchronise one byte after its start.
        const int64_t at = GetBytePosition();
        if (at > windowEnd - 4 || at - from < 4)
            return false;
        Seek(at - 3);
    }
}

void CAudioFrameParser::CountFrame(int bytesPerSecond)
{
    const int64_t position = GetBytePosition();
    if (m_counted.count(position))
        return;
    m_rateSum += bytesPerSecond;
    m_counted.emplace(position, bytesPerSecond);
    const int64_t average = m_rateSum / static_cast<int64_t>(m_counted.size());
    if (average > 0)
        m_duration = (m_dataEnd - m_audioStart) * kUnitsPerSecond / average;
}
