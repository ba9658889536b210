#pragma once

// RIFF WAVE files with PCM samples of 8 or 16 bits, one or two channels.

#include "mordalen/sound/PcmSound.h"
#include "platform/Export.h"

#include <cstddef>
#include <cstdint>

// True when the bytes start like a RIFF WAVE file.
bool IsWavData(const uint8_t* data, size_t size);

// Decodes the PCM samples (8-bit samples become 16-bit). False for any other
// encoding, sample size or channel count, and for a file whose chunks do not
// fit its bytes; a data chunk longer than the file (as streaming writers
// leave it) is cut to the bytes present.
KESTRAVA_EXPORT bool ReadWavData(const uint8_t* data, size_t size, PcmSound& sound);
