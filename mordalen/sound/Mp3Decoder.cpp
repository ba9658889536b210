/*
 * Looks for the first frame before loading the codec module, so null data or data without a frame
 * returns false without loading anything.
 */
#include "mordalen/sound/Mp3Decoder.h"

#include "mordalen/sound/Mp3Codec.h"
#include "mordalen/sound/Mp3Frame.h"

bool DecodeMp3(const uint8_t* data, size_t size, PcmSound& sound, const SoundProgress& progress)
{
    size_t offset = 0;
    Mp3FrameHeader first;
    if (!data || !FindFirstMp3Frame(data, size, offset, first))
        return false;
    const Mp3Codec* codec = LoadMp3Codec();
    return codec && codec->decode(data, size, offset, sound, progress);
}
