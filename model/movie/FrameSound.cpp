/*
 * Converts a keyframe's sound settings to and from the sound-info record, and stores them in the
 * archive. Going out, the effect number becomes one or two envelope points; coming in,
 * EffectOfEnvelope recognises the effect from the shape of those points. The two directions must
 * agree on levels, positions and rounding, or an effect written by ToSwfSoundInfo would come back
 * as Custom. Both scale the sound's length through EnvelopeLength, which has no answer when the
 * rate is 0.
 */
#include "model/movie/FrameSound.h"

#include "platform/Archive.h"

namespace {

constexpr uint16_t kFull = CFrameSound::FullLevel;
constexpr double kEnvelopeRate = 44100.0;

// The sound's length in envelope positions; none for a rate of 0.
std::optional<double> EnvelopeLength(uint32_t sampleCount, uint32_t sampleRate)
{
    if (sampleRate == 0)
        return std::nullopt;
    // 11025 samples at 22050 Hz last half a second, which is position 22050.
    return double(sampleCount) * kEnvelopeRate / double(sampleRate);
}

CSoundEnvelopePoint Point(double position, uint16_t left, uint16_t right)
{
    // Cuts off the fraction, and EffectOfEnvelope cuts the length in the same way before it
    // compares; rounding in one place alone would break the match.
    return CSoundEnvelopePoint{int32_t(position), left, right};
}

bool IsLevels(const CSoundEnvelopePoint& p, uint16_t left, uint16_t right)
{
    return p.m_leftLevel == left && p.m_rightLevel == right;
}

} // namespace

void CSoundEnvPoint::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        // Levels go out as signed 16-bit values, so full level 0x8000 is stored as -32768; the
        // casts on reading turn it back into 0x8000.
        ar << m_point.m_position << int16_t(m_point.m_leftLevel) << int16_t(m_point.m_rightLevel);
        return;
    }
    int16_t left, right;
    ar >> m_point.m_position >> left >> right;
    m_point.m_leftLevel = uint16_t(left);
    m_point.m_rightLevel = uint16_t(right);
}

void CFrameSound::Set(int soundId, int sync, int loops, int effect)
{
    m_soundId = soundId;
    m_sync = sync;
    m_loops = loops;
    m_effect = effect;
}

bool CFrameSound::IsSameSettings(const CFrameSound& other) const
{
    return m_sync == other.m_sync && m_loops == other.m_loops && m_effect == other.m_effect;
}

void CFrameSound::ToSwfSyncAndLoops(CSoundInfoDesc& info) const
{
    // Start and Event share the event code and differ in m_noMultiple alone, which is how
    // FromSwfSoundInfo tells them apart. An unknown sync value is written like Event.
    switch (m_sync) {
    case Start: info.m_syncCode = kSoundSyncEvent; info.m_noMultiple = 1; break;
    case Stop: info.m_syncCode = kSoundSyncStop; info.m_noMultiple = 0; break;
    case Stream: info.m_syncCode = kSoundSyncStream; info.m_noMultiple = 0; break;
    default: info.m_syncCode = kSoundSyncEvent; info.m_noMultiple = 0; break;
    }
    info.m_loopCount = uint16_t(m_loops);
}

void CFrameSound::ToSwfSoundInfo(CSoundInfoDesc& info, uint32_t sampleCount, uint32_t sampleRate) const
{
    ToSwfSyncAndLoops(info);

    std::vector<CSoundEnvelopePoint>& points = info.m_envelope;
    // The two channel effects need a single point at position 0 and no length, so they are settled
    // before the length is asked for and work even with a rate of 0. Points are appended to
    // whatever envelope info already has.
    if (m_effect == LeftChannel) {
        points.push_back(Point(0, kFull, 0));
        return;
    }
    if (m_effect == RightChannel) {
        points.push_back(Point(0, 0, kFull));
        return;
    }
    const std::optional<double> length = EnvelopeLength(sampleCount, sampleRate);
    if (!length)
        return;
    const double L = *length;
    switch (m_effect) {
    case FadeLeftToRight:
        points.push_back(Point(0, kFull, 0));
        points.push_back(Point(L, 0, kFull));
        break;
    case FadeRightToLeft:
        points.push_back(Point(0, 0, kFull));
        points.push_back(Point(L, kFull, 0));
        break;
    case FadeIn:
        points.push_back(Point(0, 0, 0));
        // For a sound of one second, length 44100, the volume reaches full at position 11025;
        // FadeOut mirrors this, leaving full at 33075 and reaching silence at 44100.
        points.push_back(Point(L * 0.25, kFull, kFull));
        break;
    case FadeOut:
        // Three quarters of the length, computed as the stored files have it.
        points.push_back(Point(double(sampleCount) * 3 * kEnvelopeRate / double(sampleRate) * 0.25, kFull, kFull));
        points.push_back(Point(L, 0, 0));
        break;
    default:
        break;
    }
}

void CFrameSound::FromSwfSoundInfo(const CSoundInfoDesc& info, uint32_t sampleCount, uint32_t sampleRate)
{
    m_soundId = info.m_soundId;
    if (info.m_syncCode == kSoundSyncStream)
        m_sync = Stream;
    else if (info.m_syncCode == kSoundSyncEvent)
        m_sync = info.m_noMultiple ? Start : Event;
    else if (info.m_syncCode == kSoundSyncStop && !info.m_noMultiple)
        m_sync = Stop;
    else
        m_sync = Event;
    // A count of 0 in the record means the sound plays once, which the model holds as 1.
    m_loops = info.m_loopCount == 0 ? 1 : info.m_loopCount;
    m_effect = EffectOfEnvelope(info.m_envelope, EnvelopeLength(sampleCount, sampleRate));
}

// Works by the number of points: none is NoEffect, one can be a channel effect, two can be a fade,
// and anything else is Custom.
int CFrameSound::EffectOfEnvelope(const std::vector<CSoundEnvelopePoint>& envelope, std::optional<double> length)
{
    if (envelope.empty())
        return NoEffect;
    auto atLength = [&length](const CSoundEnvelopePoint& p) { return length && p.m_position == int32_t(*length); };
    const CSoundEnvelopePoint& p0 = envelope[0];
    if (envelope.size() == 1) {
        if (p0.m_position != 0)
            return Custom;
        if (IsLevels(p0, kFull, 0))
            return LeftChannel;
        if (IsLevels(p0, 0, kFull))
            return RightChannel;
        return Custom;
    }
    if (envelope.size() != 2)
        return Custom;
    const CSoundEnvelopePoint& p1 = envelope[1];
    // Equal left and right levels at both points leave the two plain fades as candidates. FadeIn
    // is accepted wherever its second point lies, so it needs no length; FadeOut must end exactly
    // at the sound's length, but may start its descent anywhere.
    if (p0.m_leftLevel == p0.m_rightLevel && p1.m_leftLevel == p1.m_rightLevel) {
        if (p0.m_leftLevel == 0 && p0.m_position == 0 && p1.m_leftLevel == kFull)
            return FadeIn;
        if (p0.m_leftLevel == kFull && p1.m_leftLevel == 0 && atLength(p1))
            return FadeOut;
        return Custom;
    }
    // The sweeps between the channels need both ends to fit: the first point at 0 and the second
    // at the sound's length.
    if (IsLevels(p0, kFull, 0) && p0.m_position == 0 && IsLevels(p1, 0, kFull) && atLength(p1))
        return FadeLeftToRight;
    if (IsLevels(p0, 0, kFull) && p0.m_position == 0 && IsLevels(p1, kFull, 0) && atLength(p1))
        return FadeRightToLeft;
    return Custom;
}

void CFrameSound::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar.WriteFields(int32_t(m_soundId), int32_t(m_sync), int32_t(m_loops), int32_t(m_effect));
        ar.WriteListCount(static_cast<int32_t>(m_envelope.size()));
        for (const CSoundEnvelopePoint& point : m_envelope)
            CSoundEnvPoint(point).Serialize(ar, version);
        return;
    }
    int32_t soundId, sync, loops, effect;
    ar.ReadFields(soundId, sync, loops, effect);
    Set(soundId, sync, loops, effect);
    // 8 is the stored size of a point, a 4-byte position and two 2-byte levels, and has to follow
    // CSoundEnvPoint::Serialize.
    const int32_t count = ar.ReadListCount(8);
    m_envelope.reserve(m_envelope.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        CSoundEnvPoint point;
        point.Serialize(ar, version);
        m_envelope.push_back(point.m_point);
    }
}
