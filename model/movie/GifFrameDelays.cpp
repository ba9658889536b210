#include "model/movie/GifFrameDelays.h"

#include <cstdint>

namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kColorTableFlag = 0x80;
constexpr int kHeaderBytes = 6;
constexpr int kScreenDescriptorBytes = 7;
constexpr int kImageDescriptorBytes = 9;
// Block size, packed fields, delay (2 bytes), transparent colour index.
constexpr int kGraphicControlBytes = 4;

class CGifCursor
{
public:
    explicit CGifCursor(const QByteArray& bytes) : m_data(bytes) {}

    bool AtEnd() const { return m_pos >= m_data.size(); }
    bool Has(qsizetype count) const { return count >= 0 && m_data.size() - m_pos >= count; }
    uint8_t Byte(qsizetype offset = 0) const { return uint8_t(m_data[m_pos + offset]); }
    bool Skip(qsizetype count)
    {
        if (!Has(count))
            return false;
        m_pos += count;
        return true;
    }
    // A colour table of 3 · 2^(size + 1) bytes when the packed flags have one.
    bool SkipColorTable(uint8_t flags)
    {
        return !(flags & kColorTableFlag) || Skip(3 * (qsizetype(1) << ((flags & 7) + 1)));
    }
    // Data sub-blocks up to and including the empty one that ends them.
    bool SkipSubBlocks()
    {
        while (Has(1)) {
            const uint8_t size = Byte();
            if (!Skip(1 + size))
                return false;
            if (size == 0)
                return true;
        }
        return false;
    }

private:
    const QByteArray& m_data;
    qsizetype m_pos = 0;
};

} // namespace

std::vector<std::optional<int>> ReadGifFrameDelays(const QByteArray& bytes)
{
    std::vector<std::optional<int>> delays;
    if (!bytes.startsWith("GIF8"))
        return delays;
    CGifCursor gif(bytes);
    if (!gif.Skip(kHeaderBytes) || !gif.Has(kScreenDescriptorBytes))
        return delays;
    const uint8_t screenFlags = gif.Byte(4);
    if (!gif.Skip(kScreenDescriptorBytes) || !gif.SkipColorTable(screenFlags))
        return delays;
    std::optional<int> pending;
    while (!gif.AtEnd()) {
        const uint8_t introducer = gif.Byte();
        gif.Skip(1);
        if (introducer == kTrailer)
            break;
        if (introducer == kExtensionIntroducer) {
            if (!gif.Has(1))
                break;
            const uint8_t label = gif.Byte();
            gif.Skip(1);
            if (label == kGraphicControlLabel && gif.Has(1 + kGraphicControlBytes)
                && gif.Byte() >= kGraphicControlBytes)
                pending = gif.Byte(2) | gif.Byte(3) << 8;
            if (!gif.SkipSubBlocks())
                break;
        } else if (introducer == kImageSeparator) {
            // A control block belongs to the one image that follows it.
            delays.push_back(pending);
            pending.reset();
            if (!gif.Has(kImageDescriptorBytes))
                break;
            const uint8_t imageFlags = gif.Byte(8);
            // The descriptor, its colour table and the LZW code size.
            if (!gif.Skip(kImageDescriptorBytes) || !gif.SkipColorTable(imageFlags) || !gif.Skip(1)
                || !gif.SkipSubBlocks())
                break;
        } else {
            // Bytes that are no GIF block.
            break;
        }
    }
    return delays;
}
