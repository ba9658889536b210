#pragma once

// How a sound is started: the frame sound of a keyframe and the state sounds
// of a button.

#include <cstdint>
#include <vector>

struct CSoundEnvelopePoint
{
    int32_t m_position = 0;      // in 44.1 kHz samples
    uint16_t m_leftLevel = 0;    // 0x8000 = full
    uint16_t m_rightLevel = 0;
};
static_assert(sizeof(CSoundEnvelopePoint) == 8);

// Sync codes.
enum SoundSyncCode : uint8_t
{
    kSoundSyncEvent = 0,
    kSoundSyncStop = 1,
    kSoundSyncStream = 2,
};

struct CSoundInfoDesc
{
    uint16_t m_soundId = 0;      // character id, 0: no sound
    uint8_t m_syncCode = kSoundSyncEvent;
    uint8_t m_noMultiple = 0;    // 1: start sync, not started again while playing
    uint16_t m_loopCount = 0;
    std::vector<CSoundEnvelopePoint> m_envelope;
};
