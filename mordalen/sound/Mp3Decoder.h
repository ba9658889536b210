#pragma once

// MP3 decoding through mpg123.

#include "mordalen/sound/PcmSound.h"
#include "platform/Export.h"

#include <cstddef>
#include <cstdint>

// Decodes MP3 frames (an MP3 file, with or without ID3 tags and junk in
// front, or the frames of an SWF sound) into 16-bit samples. False when no
// frame decodes or when the rate or channel count changes inside the stream.
// progress gets the share of the input consumed.
KESTRAVA_EXPORT bool DecodeMp3(const uint8_t* data, size_t size, PcmSound& sound, const SoundProgress& progress);
