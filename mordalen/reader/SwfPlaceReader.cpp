#include "mordalen/reader/SwfPlaceReader.h"

#include "mordalen/reader/SwfRecords.h"

#include <algorithm>

namespace {

// CLIPACTIONS into the description's form: the records only, each with
// 32-bit event flags (SWF 5 files have 16-bit ones, whose bits are the first
// two bytes of the later form).
void ReadClipActions(CSwfStream& tag, int swfVersion, std::vector<uint8_t>& out)
{
    size_t flagBytes = swfVersion >= 6 ? 4 : 2;
    tag.ReadU16();            // reserved
    tag.Skip(flagBytes);      // all event flags: the writer forms them again
    // The closing zero flags are missing at the end of some tags.
    while (!tag.AtEnd()) {
        const uint8_t* flags = tag.ReadBytes(flagBytes);
        if (std::all_of(flags, flags + flagBytes, [](uint8_t b) { return b == 0; }))
            return;
        const uint8_t* sizeBytes = tag.ReadBytes(4);
        size_t size = static_cast<size_t>(sizeBytes[0]) | (static_cast<size_t>(sizeBytes[1]) << 8)
            | (static_cast<size_t>(sizeBytes[2]) << 16) | (static_cast<size_t>(sizeBytes[3]) << 24);
        const uint8_t* body = tag.ReadBytes(size);
        out.insert(out.end(), flags, flags + flagBytes);
        out.insert(out.end(), 4 - flagBytes, 0);
        out.insert(out.end(), sizeBytes, sizeBytes + 4);
        out.insert(out.end(), body, body + size);
    }
}

// The dictionary id and kind of the character a tag places; 0 and -1 for
// one the description lacks and for a sound, which players do not place.
void SetPlacedCharacter(uint16_t swfId, const CSwfReadContext& context, CSwfPlaceTag& place)
{
    const CCharacterDesc* character = context.FindCharacter(swfId);
    if (character && character->m_kind != kSoundCharacter) {
        place.m_characterId = context.FindId(swfId);
        place.m_characterKind = character->m_kind;
    }
}

} // namespace

CSwfPlaceTag ReadPlaceObject(CSwfStream& tag, int placeVersion, const CSwfReadContext& context)
{
    CSwfPlaceTag place;
    if (placeVersion == 1) {
        place.m_hasCharacter = true;
        SetPlacedCharacter(tag.ReadU16(), context, place);
        place.m_depth = tag.ReadU16();
        place.m_matrix = ReadMatrix(tag);
        // The colour transform is optional: present when bytes remain.
        if (!tag.AtEnd())
            place.m_colorXform = ReadColorXform(tag, false);
        return place;
    }
    uint8_t flags = tag.ReadU8();
    uint8_t flags3 = placeVersion >= 3 ? tag.ReadU8() : 0;
    place.m_move = flags & 0x01;
    place.m_hasCharacter = flags & 0x02;
    place.m_depth = tag.ReadU16();
    bool hasImage = flags3 & 0x10;
    // Players read a class name for HasImage only when HasCharacter is
    // clear; with both, the character id follows the depth.
    if ((flags3 & 0x08) || (hasImage && !place.m_hasCharacter))
        tag.ReadString();   // class name
    if (place.m_hasCharacter)
        SetPlacedCharacter(tag.ReadU16(), context, place);
    if (flags & 0x04)
        place.m_matrix = ReadMatrix(tag);
    if (flags & 0x08)
        place.m_colorXform = ReadColorXform(tag, true);
    if (flags & 0x10)
        place.m_ratio = static_cast<uint16_t>(tag.ReadU16());
    if (flags & 0x20) {
        place.m_hasName = true;
        place.m_name = context.DecodeString(tag.ReadString());
    }
    if (flags & 0x40)
        place.m_clipDepth = tag.ReadU16();
    if (flags3 & 0x01)
        SkipFilterList(tag);
    if (flags3 & 0x02)
        tag.ReadU8();       // blend mode
    if (flags3 & 0x04)
        tag.ReadU8();       // bitmap cache
    if (flags3 & 0x20)
        tag.ReadU8();       // visible
    if (flags3 & 0x40)
        tag.Skip(4);        // opaque background colour
    if (flags & 0x80)
        ReadClipActions(tag, context.GetSwfVersion(), place.m_clipActions);
    return place;
}
