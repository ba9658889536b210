#include "mordalen/writer/ButtonWriter.h"

#include "mordalen/SwfTagCodes.h"
#include "mordalen/writer/ActionBytes.h"
#include "mordalen/writer/SoundInfoWriter.h"
#include "mordalen/writer/SwfBuffer.h"
#include "mordalen/writer/SwfWriteError.h"

#include <algorithm>

void WriteButtonTags(CSwfBuffer& out, int characterId, const CButtonDesc& button)
{
    CSwfBuffer body;
    body.WriteU16(static_cast<uint32_t>(characterId));
    body.WriteU8(0);   // not tracked as a menu
    const size_t actionOffsetAt = body.Size();
    body.WriteU16(0);
    for (const CButtonRecordDesc& record : button.m_records) {
        const uint8_t states = record.m_stateFlags & 0x0F;
        // A record in no state, or of no character, shows nothing.
        if (states == 0 || record.m_characterId == 0)
            continue;
        body.WriteU8(states);
        body.WriteU16(record.m_characterId);
        body.WriteU16(record.m_depth);
        body.WriteMatrix(record.m_matrix);
        body.WriteColorXform(record.m_colorXform, true);
    }
    body.WriteU8(0);   // end of the records
    if (button.m_actionBytes && button.m_actionSize > 0) {
        // The offset counts from the offset field itself.
        if (body.Size() - actionOffsetAt > 0xFFFF)
            throw CSwfWriteError("A button has too many records for its handlers to be found");
        body.PatchU16(actionOffsetAt, static_cast<uint32_t>(body.Size() - actionOffsetAt));
        WriteButtonCondActions(body, button.m_actionBytes.get(), button.m_actionSize);
    }
    out.WriteTag(kTagDefineButton2, body);

    const bool hasSound = std::any_of(button.m_stateSounds.begin(), button.m_stateSounds.end(),
                                      [](const CSoundInfoDesc& sound) { return sound.m_soundId != 0; });
    if (!hasSound)
        return;
    // The tag's four transitions lead into the up, over, down and hit-frame
    // states in this order, as the four slots hold them.
    CSwfBuffer sounds;
    sounds.WriteU16(static_cast<uint32_t>(characterId));
    for (const CSoundInfoDesc& sound : button.m_stateSounds) {
        sounds.WriteU16(sound.m_soundId);
        if (sound.m_soundId != 0)
            WriteSoundInfo(sounds, sound);
    }
    out.WriteTag(kTagDefineButtonSound, sounds);
}
