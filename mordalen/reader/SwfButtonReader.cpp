#include "mordalen/reader/SwfButtonReader.h"

#include "mordalen/reader/SwfActionBytes.h"
#include "mordalen/reader/SwfRecords.h"
#include "mordalen/reader/SwfSoundReader.h"

namespace {

// The release condition (OverDownToOverUp) that DefineButton's actions run on.
constexpr uint8_t kReleaseCondition = 0x08;

void ReadRecords(CSwfStream& tag, int buttonVersion, const CSwfReadContext& context, CButtonDesc& button)
{
    // The closing zero is missing at the end of some tags.
    while (!tag.AtEnd()) {
        uint8_t flags = tag.ReadU8();
        if (flags == 0)
            return;
        CButtonRecordDesc record;
        record.m_stateFlags = flags & 0x0F;
        int id = context.FindId(tag.ReadU16());
        record.m_depth = tag.ReadU16();
        record.m_matrix = ReadMatrix(tag);
        if (buttonVersion >= 2) {
            record.m_colorXform = ReadColorXform(tag, true);
            if (flags & 0x10)
                SkipFilterList(tag);
            if (flags & 0x20)
                tag.ReadU8();   // blend mode
        }
        // A record that shows no character of the dictionary adds nothing.
        if (id != 0) {
            record.m_characterId = static_cast<uint16_t>(id);
            button.m_records.push_back(record);
        }
    }
}

// Keeps the chain of BUTTONCONDACTIONs, each record's actions closed with
// ActionEnd when the tag lacks it and without a last action that runs past
// the record, so that the chain can be written again.
void ReadConditionActions(CSwfStream& tag, CButtonDesc& button)
{
    for (;;) {
        uint16_t size = tag.ReadU16();
        const uint8_t* conditions = tag.ReadBytes(2);
        if (size != 0 && size < 4)
            CSwfStream::Fail("a button action record is shorter than its header");
        size_t count = size == 0 ? tag.GetRemaining() : size - 4u;
        const uint8_t* actions = tag.ReadBytes(count);
        const int32_t start = button.m_actionSize;
        const uint8_t header[4] = {0, 0, conditions[0], conditions[1]};
        AppendRaw(button.m_actionBytes, button.m_actionSize, header, sizeof header);
        AppendClosedActions(button.m_actionBytes, button.m_actionSize, actions, count);
        if (size == 0)
            return;
        const int32_t length = button.m_actionSize - start;
        if (length > 0xFFFF)
            CSwfStream::Fail("a button action record is too long");
        button.m_actionBytes[start] = static_cast<unsigned char>(length & 0xFF);
        button.m_actionBytes[start + 1] = static_cast<unsigned char>(length >> 8);
    }
}

} // namespace

std::unique_ptr<CButtonDesc> ReadButton(CSwfStream& tag, int buttonVersion, const CSwfReadContext& context)
{
    auto button = std::make_unique<CButtonDesc>();
    if (buttonVersion == 1) {
        ReadRecords(tag, 1, context, *button);
        size_t count = tag.GetRemaining();
        const uint8_t* actions = tag.ReadBytes(count);
        const CActionsEnd end = FindActionsEnd(actions, count);
        if (end.firstEnd > 0) {
            const uint8_t header[4] = {0, 0, kReleaseCondition, 0};
            AppendRaw(button->m_actionBytes, button->m_actionSize, header, sizeof header);
            AppendClosedActions(button->m_actionBytes, button->m_actionSize, actions, count, end);
        }
        return button;
    }
    tag.ReadU8();   // track as menu
    size_t offsetPos = tag.GetPos();
    uint16_t actionOffset = tag.ReadU16();
    ReadRecords(tag, 2, context, *button);
    if (actionOffset != 0) {
        tag.Seek(offsetPos + actionOffset);
        ReadConditionActions(tag, *button);
    }
    return button;
}

void ReadButtonCxform(CSwfStream& tag, CSwfReadContext& context)
{
    CCharacterDesc* character = context.FindCharacter(tag.ReadU16());
    CColorXformDesc xform = ReadColorXform(tag, false);
    if (!character || character->m_kind != kButtonCharacter)
        return;
    for (CButtonRecordDesc& record : static_cast<CButtonDesc*>(character)->m_records)
        record.m_colorXform = xform;
}

void ReadButtonSound(CSwfStream& tag, CSwfReadContext& context)
{
    CCharacterDesc* character = context.FindCharacter(tag.ReadU16());
    auto* button = character && character->m_kind == kButtonCharacter ? static_cast<CButtonDesc*>(character) : nullptr;
    // The four transitions in the order of the state slots: back to up, over,
    // pressed down, released.
    for (size_t slot = 0; slot < 4 && !tag.AtEnd(); ++slot) {
        uint16_t soundId = tag.ReadU16();
        if (soundId == 0)
            continue;
        CSoundInfoDesc info = ReadSoundInfo(tag);
        int id = context.FindId(soundId);
        CCharacterDesc* sound = context.FindCharacter(soundId);
        if (button && sound && sound->m_kind == kSoundCharacter) {
            info.m_soundId = static_cast<uint16_t>(id);
            button->m_stateSounds[slot] = std::move(info);
        }
    }
}
