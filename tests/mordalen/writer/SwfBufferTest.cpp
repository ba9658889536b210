// The SWF byte buffer against a plain bit-by-bit encoder: every mix of bit
// fields and byte-wise writes gives the same bytes, however often the
// buffer grows, is read in between or is cleared.

#include "mordalen/writer/SwfBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Bits most significant first, each byte-wise write padding the last byte.
class CReferenceBits
{
public:
    // Writes count bits from the highest down and opens a new zero byte whenever the position is
    // 0. Bits(0b101, 3) on an empty object gives 0xA0 and leaves m_bit at 3.
    void Bits(uint64_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (m_bit == 0)
                m_bytes.push_back(0);
            if ((value >> i) & 1)
                m_bytes.back() |= static_cast<uint8_t>(0x80 >> m_bit);
            m_bit = (m_bit + 1) % 8;
        }
    }
    void Byte(uint8_t value)
    {
        Pad();
        m_bytes.push_back(value);
    }
    // Resetting the position is enough, since bytes start at 0 and their unused low bits are zero
    // already. On a byte boundary it changes nothing.
    void Pad() { m_bit = 0; }
    std::vector<uint8_t> m_bytes;

private:
    int m_bit = 0;
};

// Shifting a 64-bit value by 64 is undefined, so a count of 64 returns the value whole.
uint64_t Low(uint64_t value, int count)
{
    return count == 64 ? value : value & ((uint64_t{1} << count) - 1);
}

TEST(SwfBuffer, MixedWritesGiveTheBytesOfAPlainEncoder)
{
    // The fixed seed makes a failing step repeatable. The generator is shared by both passes, so
    // the second runs on different values.
    std::mt19937 random(7);
    for (const bool readBetween : {false, true}) {
        SCOPED_TRACE(readBetween ? "read between writes" : "written straight");
        CSwfBuffer buffer;
        CReferenceBits reference;
        for (int step = 0; step < 20000; ++step) {
            const uint32_t kind = random() % 6;
            const uint64_t value = (uint64_t{random()} << 32) | random();
            if (kind < 3) {
                const int count = 1 + static_cast<int>(random() % 32);
                // The value goes in with its upper bits still set; the buffer must drop those
                // above count, as Low does for the reference.
                buffer.WriteBits(static_cast<uint32_t>(value), count);
                reference.Bits(Low(value, count), count);
            } else if (kind == 3) {
                const int count = 33 + static_cast<int>(random() % 32);
                buffer.WriteLongBits(value, count);
                reference.Bits(Low(value, count), count);
            } else if (kind == 4) {
                buffer.WriteU8(static_cast<uint8_t>(value));
                reference.Byte(static_cast<uint8_t>(value));
            } else {
                buffer.WriteU32(static_cast<uint32_t>(value));
                // WriteU32 is little-endian, unlike the bit fields, so the reference gets the
                // lowest byte first.
                for (int i = 0; i < 4; ++i)
                    reference.Byte(static_cast<uint8_t>(value >> (8 * i)));
            }
            if (readBetween && step % 97 == 0) {
                // Flushing pads the open byte, so the reference has to pad at the same step or
                // later fields would start at different bits.
                buffer.FlushBits();
                reference.Pad();
                ASSERT_EQ(buffer.Bytes(), reference.m_bytes) << "step " << step;
            }
        }
        buffer.FlushBits();
        EXPECT_EQ(buffer.Size(), reference.m_bytes.size());
        EXPECT_EQ(buffer.Release(), reference.m_bytes);
        EXPECT_EQ(buffer.Size(), 0u);
    }
}

TEST(SwfBuffer, ClearedBufferStartsAgainAndPatchesOnlyWrittenBytes)
{
    CSwfBuffer buffer;
    buffer.Reserve(1 << 16);
    for (int i = 0; i < 1000; ++i)
        buffer.WriteU32(0xFFFFFFFF);
    buffer.Clear();
    const size_t tag = buffer.BeginTag(12);
    buffer.WriteBits(0b101, 3);
    buffer.EndTag(tag);
    // The header is (12 << 6) | 0x3F = 0x033F, low byte first, followed by the 32-bit length 1.
    // The bits 101 are padded to 0xA0.
    EXPECT_EQ(buffer.Bytes(), (std::vector<uint8_t>{0x3F, 0x03, 1, 0, 0, 0, 0xA0}));
    // The buffer holds 7 bytes, so both patches reach one byte past its end, although far more had
    // been written before Clear.
    EXPECT_THROW(buffer.PatchU16(6, 0), std::out_of_range);
    EXPECT_THROW(buffer.PatchU32(4, 0), std::out_of_range);
}

} // namespace
