#pragma once

// Finds the frames of an MPEG audio byte stream read through IAsyncReader:
// a bit reader over a 2048-byte read cache, the frame-header decoder of
// MPEG-1, MPEG-2 and MPEG-2.5, the search for the first frame (past ID3v2
// tags and a VBR header frame), the search for each following frame, and a
// running estimate of the duration.

#include "platform/media/Unknown.h"

#include <atomic>
#include <map>
#include <vector>

struct CMpegFrameHeader
{
    enum Version { kMpeg25 = 0, kReserved = 1, kMpeg2 = 2, kMpeg1 = 3 };
    enum ChannelMode { kStereo = 0, kJointStereo = 1, kDualChannel = 2, kSingleChannel = 3 };

    int sync = 0;
    int version = 0;
    int layer = 0;  // the layer number 1..3 once decoded
    int protection = 0;
    int bitRateIndex = 0;
    int sampleRateIndex = 0;
    int padding = 0;
    int privateBit = 0;
    int channelMode = 0;
    int modeExtension = 0;
    int copyright = 0;
    int original = 0;
    int emphasis = 0;

    int sampleRate = 0;      // Hz
    int frameLength = 0;     // bytes, header included
    int bytesPerSecond = 0;
    int bitsPerSecond = 0;
    int64_t frameDuration = 0;  // 100 ns

    bool IsSingleChannel() const { return channelMode == kSingleChannel; }
    bool IsMpeg1() const { return version == kMpeg1; }
};

class CAudioFrameParser
{
public:
    static constexpr int kCacheSize = 2048;
    static constexpr int64_t kFirstFrameLimit = 65536;
    static constexpr int kScanWindow = 8192;

    // Opens the stream; result receives E_UNEXPECTED without a reader,
    // E_FAIL for a stream that is not MPEG audio Layer III.
    CAudioFrameParser(IAsyncReader* reader, HRESULT* result);
    ~CAudioFrameParser();
    CAudioFrameParser(const CAudioFrameParser&) = delete;
    CAudioFrameParser& operator=(const CAudioFrameParser&) = delete;

    HRESULT Open();
    bool FindNextFrame(int* frameLength, int64_t* frameDuration, int window);
    void Seek(int64_t offset);
    int64_t GetBytePosition() const;
    HRESULT ReadBytes(BYTE* buffer, LONG count);

    // The bits and headers, for the searches and their tests.
    uint64_t ReadBits(int n, bool peek = false);
    bool ScanHeader(CMpegFrameHeader& header, int64_t n, CMediaType* type, int* bitsPerSecond);
    bool DecodeHeader(CMpegFrameHeader& header, uint32_t word);
    static bool IsValidHeaderWord(uint32_t word);
    // Fills the derived fields from the coded ones; false for reserved or
    // free-format values.
    static bool ComputeHeader(CMpegFrameHeader& header);
    static void BuildMediaType(const CMpegFrameHeader& header, CMediaType& type);

    const CMediaType& MediaType() const { return m_mediaType; }
    int64_t Duration() const { return m_duration; }
    const CMpegFrameHeader& FirstHeader() const { return m_firstHeader; }
    int64_t AudioStart() const { return m_audioStart; }
    int64_t DataEnd() const { return m_dataEnd; }
    bool IsVbr() const { return m_vbr != 0; }
    size_t CountedFrames() const { return m_counted.size(); }

private:
    HRESULT Read(BYTE* buffer, int64_t count);
    bool FindFirstFrame();
    int64_t ReadId3v2Size(int64_t tagStart, int majorVersion);
    bool CheckVbrHeader(int64_t candidateStart);
    bool PeekWord(int64_t offset, uint32_t& word);
    bool ReadHeaderFields(CMpegFrameHeader& header);
    void CountFrame(int bytesPerSecond);
    bool AllocCache();

    CMediaType m_mediaType;
    std::atomic<int64_t> m_duration{0};
    CMpegFrameHeader m_firstHeader;
    int64_t m_audioStart = 0;
    int64_t m_dataEnd = 0;
    int64_t m_rateSum = 0;
    std::map<int64_t, int> m_counted;
    ComPtr<IAsyncReader> m_reader;
    std::vector<BYTE> m_cache;
    int64_t m_cacheStart = 0;
    int64_t m_cacheValid = 0;
    int64_t m_position = 0;
    int64_t m_total = 0;
    int m_vbr = 0;
    uint64_t m_bits = 0;
    int m_bitCount = 0;
};
