#pragma once

// Media types of the media-graph layer: GUIDs, the media type record with its
// format block, wave formats, times and the small enumerations of the pin and
// filter interfaces.

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using REFERENCE_TIME = int64_t;  // units of 100 ns
using ULONG = uint32_t;
using DWORD_PTR = uintptr_t;
using LONG_PTR = intptr_t;

// A time field that holds no time.
constexpr REFERENCE_TIME kNoTime = static_cast<REFERENCE_TIME>(0x8000000000000000ull);
constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000;

struct GUID
{
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    friend bool operator==(const GUID&, const GUID&) = default;
};

constexpr GUID GUID_NULL{};
constexpr GUID MEDIATYPE_Stream{0xE436EB83, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr GUID MEDIATYPE_Audio{0x73647561, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
constexpr GUID MEDIASUBTYPE_WAVE{0xE436EB8B, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr GUID MEDIASUBTYPE_MPEG1Audio{0xE436EB87, 0x524F, 0x11CE, {0x9F, 0x53, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70}};
constexpr GUID FORMAT_WaveFormatEx{0x05589F81, 0xC356, 0x11CE, {0xBF, 0x01, 0x00, 0xAA, 0x00, 0x55, 0x59, 0x5A}};
constexpr GUID TIME_FORMAT_MEDIA_TIME{0x7B785574, 0x8C82, 0x11CF, {0xBC, 0x0C, 0x00, 0xAA, 0x00, 0xAC, 0x74, 0xF6}};
constexpr GUID TIME_FORMAT_BYTE{0x7B785572, 0x8C82, 0x11CF, {0xBC, 0x0C, 0x00, 0xAA, 0x00, 0xAC, 0x74, 0xF6}};

constexpr WORD WAVE_FORMAT_PCM = 0x0001;
constexpr WORD WAVE_FORMAT_MPEGLAYER3 = 0x0055;

// The audio subtype that carries a wave format tag in its first field.
constexpr GUID WaveFormatSubtype(WORD tag)
{
    return GUID{tag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}
constexpr GUID MEDIASUBTYPE_PCM = WaveFormatSubtype(WAVE_FORMAT_PCM);

// The 18-byte WAVEFORMATEX; kept as fields and written to the format block
// in its little-endian file layout.
struct WAVEFORMATEX
{
    WORD wFormatTag = 0;
    WORD nChannels = 0;
    DWORD nSamplesPerSec = 0;
    DWORD nAvgBytesPerSec = 0;
    WORD nBlockAlign = 0;
    WORD wBitsPerSample = 0;
    WORD cbSize = 0;

    static constexpr size_t kSize = 18;
    std::vector<BYTE> ToBytes() const;
    // False when the block is shorter than 16 bytes (cbSize is then 0).
    static bool FromBytes(const BYTE* bytes, size_t size, WAVEFORMATEX& format);
};

class CMediaType
{
public:
    GUID majortype{};
    GUID subtype{};
    BOOL bFixedSizeSamples = TRUE;
    BOOL bTemporalCompression = FALSE;
    ULONG lSampleSize = 1;
    GUID formattype{};
    std::vector<BYTE> format;

    // The wave format of an audio type; false for any other format block.
    bool GetWaveFormat(WAVEFORMATEX& wave) const;
    void SetWaveFormat(const WAVEFORMATEX& wave);

    friend bool operator==(const CMediaType&, const CMediaType&) = default;
};

enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };
enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };

struct ALLOCATOR_PROPERTIES
{
    long cBuffers = 0;
    long cbBuffer = 0;
    long cbAlign = 0;
    long cbPrefix = 0;
};

// IMediaSeeking capabilities and positioning flags.
enum : DWORD {
    AM_SEEKING_CanSeekAbsolute = 0x1,
    AM_SEEKING_CanSeekForwards = 0x2,
    AM_SEEKING_CanSeekBackwards = 0x4,
    AM_SEEKING_CanGetCurrentPos = 0x8,
    AM_SEEKING_CanGetStopPos = 0x10,
    AM_SEEKING_CanGetDuration = 0x20,
};
enum : DWORD {
    AM_SEEKING_NoPositioning = 0,
    AM_SEEKING_AbsolutePositioning = 1,
    AM_SEEKING_RelativePositioning = 2,
    AM_SEEKING_IncrementalPositioning = 3,
    AM_SEEKING_PositioningBitsMask = 3,
    AM_SEEKING_SeekToKeyFrame = 4,
};
