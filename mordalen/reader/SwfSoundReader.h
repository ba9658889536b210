#pragma once

// Sounds: DefineSound, the SOUNDINFO of StartSound and button sounds, and
// sound streams (SoundStreamHead, SoundStreamHead2, SoundStreamBlock), whose
// blocks are gathered into one sound of the dictionary.

#include "mordalen/SoundInfoDesc.h"
#include "mordalen/reader/SwfStream.h"
#include "mordalen/sound/SoundObject.h"

#include <cstdint>
#include <memory>
#include <vector>

// tag: the data after the sound id.
std::unique_ptr<CSoundObject> ReadDefineSound(CSwfStream& tag);
// A SOUNDINFO; the sound id is left to the caller. In and out points have no
// place in the description and are dropped.
CSoundInfoDesc ReadSoundInfo(CSwfStream& tag);

// The stream sound of one timeline while its blocks are read.
class CSwfSoundStream
{
public:
    void ReadHead(CSwfStream& tag);
    // Returns true for the first block that carries sound: the stream starts
    // in that frame.
    bool ReadBlock(CSwfStream& tag);
    // The gathered sound, or null when no block carried any. MP3 and
    // uncompressed streams are kept as they are; ADPCM blocks each restart
    // the coder's state, so they cannot form one ADPCM sound and become
    // 16-bit uncompressed samples.
    std::unique_ptr<CSoundObject> TakeSound();

private:
    bool m_hasHead = false;
    uint8_t m_formatCode = 0;
    uint8_t m_rateCode = 0;
    uint8_t m_sampleSizeFlag = 0;
    uint8_t m_stereoFlag = 0;
    int16_t m_seekSamples = 0;
    uint16_t m_samplesPerBlock = 0;
    int64_t m_sampleCount = 0;
    std::vector<uint8_t> m_data;
};
