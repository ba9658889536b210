#include "model/FrameSound.h"

#include "platform/Archive.h"

void CFrameSound::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_soundId) << int32_t(m_sync) << int32_t(m_loops) << int32_t(m_effect);
        ar.WriteListCount(static_cast<int32_t>(m_envelope.size()));
        for (const EnvelopePoint& p : m_envelope)
            ar << p.position << p.leftLevel << p.rightLevel;
        return;
    }
    int32_t soundId, sync, loops, effect;
    ar >> soundId >> sync >> loops >> effect;
    m_soundId = soundId;
    m_sync = sync;
    m_loops = loops;
    m_effect = effect;
    const int32_t count = ar.ReadListCount(8);
    m_envelope.reserve(m_envelope.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        EnvelopePoint p;
        ar >> p.position >> p.leftLevel >> p.rightLevel;
        m_envelope.push_back(p);
    }
}
