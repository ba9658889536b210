#pragma once

// The sound of a keyframe: which sound, how it syncs, how often it plays and
// which volume effect it applies; and its conversion to and from the
// sound-info record of the movie description.

#include "model/movie/ModelObject.h"
#include "mordalen/SoundInfoDesc.h"

#include <cstdint>
#include <optional>
#include <vector>

// The stored form of one envelope point.
class CSoundEnvPoint : public CModelObject
{
public:
    CSoundEnvPoint() = default;
    explicit CSoundEnvPoint(const CSoundEnvelopePoint& point) : m_point(point) {}

    void Serialize(CArchive& ar, int version) override;

    CSoundEnvelopePoint m_point;
};

class CFrameSound : public CModelObject
{
public:
    enum Sync { Event = 0, Start = 1, Stop = 2, Stream = 3 };
    enum Effect {
        NoEffect = 0,
        LeftChannel = 1,
        RightChannel = 2,
        FadeLeftToRight = 3,
        FadeRightToLeft = 4,
        FadeIn = 5,
        FadeOut = 6,
        Custom = 7,
    };
    // Envelope level of full volume.
    static constexpr uint16_t FullLevel = 0x8000;

    static constexpr uint32_t MinRecordBytes = 20;

    CFrameSound() = default;
    CFrameSound(const CFrameSound&) = default;
    CFrameSound& operator=(const CFrameSound&) = default;

    void Set(int soundId, int sync, int loops, int effect);
    bool IsEmpty() const { return m_soundId < 1; }
    bool IsLooped() const { return m_loops > 1; }
    // Same sync, loops and effect; the sound is not compared.
    bool IsSameSettings(const CFrameSound& other) const;
    void CopyFrom(const CFrameSound& other) { *this = other; }

    // The sync and loop count of the record.
    void ToSwfSyncAndLoops(CSoundInfoDesc& info) const;
    // The sync, loop count and effect envelope of the record, for a sound of
    // sampleCount samples at sampleRate Hz (envelope positions count 44.1 kHz
    // samples). A rate of 0 gives no length: the effects that need one
    // (the fades) add no points.
    void ToSwfSoundInfo(CSoundInfoDesc& info, uint32_t sampleCount, uint32_t sampleRate) const;
    // The reverse; the effect is recognised from the envelope, which is not
    // kept. With a rate of 0, envelopes that must end at the sound's length
    // are custom.
    void FromSwfSoundInfo(const CSoundInfoDesc& info, uint32_t sampleCount, uint32_t sampleRate);

    void Serialize(CArchive& ar, int version) override;

    int m_soundId = 0;
    int m_sync = Event;
    int m_loops = 1;
    int m_effect = NoEffect;
    std::vector<CSoundEnvelopePoint> m_envelope;

private:
    static int EffectOfEnvelope(const std::vector<CSoundEnvelopePoint>& envelope, std::optional<double> length);
};
