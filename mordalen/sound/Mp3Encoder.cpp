/*
 * Maps the requested rate to an allowed one before handing the sound to the codec: 16000 becomes
 * 22050, 32000 becomes 44100.
 */
#include "mordalen/sound/Mp3Encoder.h"

#include "mordalen/sound/Mp3Codec.h"

int SwfMp3Rate(int requestedRate)
{
    if (requestedRate <= 11025)
        return 11025;
    if (requestedRate <= 22050)
        return 22050;
    return 44100;
}

bool EncodeMp3(const PcmSound& sound, int sampleRate, int kbps, int channels, Mp3Encoding& encoding,
               const SoundProgress& progress)
{
    const Mp3Codec* codec = LoadMp3Codec();
    return codec && codec->encode(sound, SwfMp3Rate(sampleRate), kbps, channels, encoding, progress);
}
