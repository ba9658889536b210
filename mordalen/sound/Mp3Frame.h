#pragma once

// MPEG audio layer III frame headers.

#include "platform/Export.h"

#include <cstddef>
#include <cstdint>

struct Mp3FrameHeader
{
    int m_sampleRate = 0;       // Hz
    int m_bitRate = 0;          // bits per second
    int m_channels = 0;
    int m_frameSize = 0;        // bytes, header included
    int m_samplesPerFrame = 0;  // per channel
};

// Reads the 4-byte header at data. False when the bytes are no layer III
// header (free-format and reserved values included) or shorter than 4.
KESTRAVA_EXPORT bool ParseMp3FrameHeader(const uint8_t* data, size_t size, Mp3FrameHeader& header);

// The offset of the first frame of an MP3 file: after an ID3v2 tag, the first
// header within the search window that is followed by a second header of the
// same rate and channels (or that ends exactly at the end of the data).
// Returns false when there is none.
KESTRAVA_EXPORT bool FindFirstMp3Frame(const uint8_t* data, size_t size, size_t& offset, Mp3FrameHeader& header);

// The bit rate in bits per second that an MP3 of this sample rate gets for a
// request of kbps: the nearest one its MPEG version allows.
KESTRAVA_EXPORT int NearestMp3BitRate(int sampleRate, int kbps);
