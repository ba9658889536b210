#include "mordalen/writer/SoundWriter.h"

#include "mordalen/SwfTagCodes.h"
#include "mordalen/sound/SoundObject.h"
#include "mordalen/writer/SwfBuffer.h"

void WriteSoundTag(CSwfBuffer& out, int characterId, const CSoundObject& sound)
{
    const size_t tag = out.BeginTag(kTagDefineSound);
    out.WriteU16(static_cast<uint32_t>(characterId));
    out.WriteBits(sound.m_formatCode & 0x0F, 4);
    out.WriteBits(sound.m_rateCode & 0x03, 2);
    out.WriteBits(sound.m_sampleSizeFlag ? 1 : 0, 1);
    out.WriteBits(sound.m_stereoFlag ? 1 : 0, 1);
    out.WriteU32(static_cast<uint32_t>(sound.m_sampleCount));
    if (sound.m_formatCode == kSoundFormatMp3)
        out.WriteU16(static_cast<uint16_t>(sound.m_seekSamples));
    if (sound.GetData() && sound.GetDataSize() > 0)
        out.WriteBytes(sound.GetData(), static_cast<size_t>(sound.GetDataSize()));
    out.EndTag(tag);
}
