#include "swf/ui/SwfTargetFrames.h"

#include "mordalen/reader/SwfInflate.h"
#include "mordalen/reader/SwfStream.h"

#include <map>
#include <vector>

namespace {

constexpr uint16_t kTagEnd = 0;
constexpr uint16_t kTagPlaceObject2 = 26;
constexpr uint16_t kTagDefineSprite = 39;
constexpr uint8_t kPlaceHasColorTransform = 0x08;
constexpr uint8_t kPlaceHasMatrix = 0x04;
constexpr uint8_t kPlaceHasCharacter = 0x02;
constexpr uint8_t kPlaceHasRatio = 0x10;
constexpr uint8_t kPlaceHasName = 0x20;

void SkipMatrix(CSwfStream& s)
{
    for (int pair = 0; pair < 2; ++pair)
        if (s.ReadFlag()) {
            const int bits = int(s.ReadUBits(5));
            s.ReadUBits(bits);
            s.ReadUBits(bits);
        }
    const int bits = int(s.ReadUBits(5));
    s.ReadUBits(bits);
    s.ReadUBits(bits);
    s.AlignBits();
}

void SkipColorTransformWithAlpha(CSwfStream& s)
{
    const bool add = s.ReadFlag();
    const bool mult = s.ReadFlag();
    const int bits = int(s.ReadUBits(4));
    for (int i = 0; i < (add ? 4 : 0) + (mult ? 4 : 0); ++i)
        s.ReadUBits(bits);
    s.AlignBits();
}

int Count(CSwfStream& s, const std::string& name)
{
    const int nbits = int(s.ReadUBits(5));
    for (int i = 0; i < 4; ++i)
        s.ReadUBits(nbits);
    s.AlignBits();
    s.Skip(4); // frame rate and count
    std::map<uint16_t, int> spriteFrames;
    int found = 0;
    while (!s.AtEnd()) {
        const uint16_t header = s.ReadU16();
        const uint16_t code = header >> 6;
        size_t length = header & 0x3F;
        if (length == 0x3F)
            length = s.ReadU32();
        CSwfStream tag = s.ReadSub(length);
        if (code == kTagEnd)
            break;
        if (code == kTagDefineSprite) {
            const uint16_t id = tag.ReadU16();
            spriteFrames[id] = tag.ReadU16();
        } else if (code == kTagPlaceObject2) {
            const uint8_t flags = tag.ReadU8();
            tag.Skip(2); // depth
            if (!(flags & kPlaceHasCharacter) || !(flags & kPlaceHasName))
                continue;
            const uint16_t character = tag.ReadU16();
            if (flags & kPlaceHasMatrix)
                SkipMatrix(tag);
            if (flags & kPlaceHasColorTransform)
                SkipColorTransformWithAlpha(tag);
            if (flags & kPlaceHasRatio)
                tag.Skip(2);
            if (tag.ReadString() == name) {
                const auto sprite = spriteFrames.find(character);
                found = sprite == spriteFrames.end() ? 1 : sprite->second;
            }
        }
    }
    return found;
}

} // namespace

int CountTargetFrames(const QByteArray& movie, const QString& target)
{
    if (movie.size() < 8)
        return 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(movie.constData());
    const bool compressed = bytes[0] == 'C';
    if ((!compressed && bytes[0] != 'F') || bytes[1] != 'W' || bytes[2] != 'S')
        return 0;
    const uint32_t length = uint32_t(bytes[4]) | (uint32_t(bytes[5]) << 8) | (uint32_t(bytes[6]) << 16)
        | (uint32_t(bytes[7]) << 24);
    std::vector<uint8_t> body;
    if (compressed) {
        if (length < 8 || !InflateSwfBody(bytes + 8, size_t(movie.size()) - 8, length - 8, body))
            return 0;
    } else {
        body.assign(bytes + 8, bytes + movie.size());
    }
    QString name = target;
    if (name.startsWith('/'))
        name.remove(0, 1);
    try {
        CSwfStream stream(body.data(), body.size());
        return Count(stream, name.toStdString());
    } catch (const CSwfFormatError&) {
        return 0;
    }
}
