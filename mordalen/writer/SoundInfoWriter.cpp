#include "mordalen/writer/SoundInfoWriter.h"

#include "mordalen/writer/SwfBuffer.h"

#include <algorithm>

void WriteSoundInfo(CSwfBuffer& out, const CSoundInfoDesc& info)
{
    // The envelope count is one byte; later points cannot be carried.
    const size_t points = std::min<size_t>(info.m_envelope.size(), 255);
    const bool hasLoops = info.m_loopCount > 1;
    out.WriteBits(0, 2);
    out.WriteBits(info.m_syncCode == kSoundSyncStop ? 1 : 0, 1);
    out.WriteBits(info.m_noMultiple ? 1 : 0, 1);
    out.WriteBits(points > 0 ? 1 : 0, 1);
    out.WriteBits(hasLoops ? 1 : 0, 1);
    out.WriteBits(0, 2);   // no in or out point
    out.FlushBits();
    if (hasLoops)
        out.WriteU16(info.m_loopCount);
    if (points > 0) {
        out.WriteU8(static_cast<uint32_t>(points));
        for (size_t i = 0; i < points; ++i) {
            const CSoundEnvelopePoint& point = info.m_envelope[i];
            out.WriteU32(static_cast<uint32_t>(point.m_position));
            out.WriteU16(point.m_leftLevel);
            out.WriteU16(point.m_rightLevel);
        }
    }
}
