#pragma once

// A growing byte buffer with the SWF encodings: little-endian integers, bit
// fields (written most significant bit first and padded to a byte), RECT,
// MATRIX and colour transforms, and tag headers.

#include "mordalen/MatrixDesc.h"
#include "platform/Export.h"

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

class KESTRAVA_EXPORT CSwfBuffer
{
public:
    const std::vector<uint8_t>& Bytes() const
    {
        m_bytes.resize(m_size);
        return m_bytes;
    }
    size_t Size() const { return m_size; }
    void Reserve(size_t size) { m_bytes.reserve(size); }

    void WriteU8(uint32_t value)
    {
        FlushBits();
        *Extend(1) = static_cast<uint8_t>(value);
    }
    void WriteU16(uint32_t value)
    {
        FlushBits();
        uint8_t* at = Extend(2);
        at[0] = static_cast<uint8_t>(value);
        at[1] = static_cast<uint8_t>(value >> 8);
    }
    void WriteU32(uint32_t value);
    void WriteBytes(const void* data, size_t size);
    void Append(const CSwfBuffer& other) { WriteBytes(other.m_bytes.data(), other.m_size); }
    // A NUL-terminated string.
    void WriteString(std::string_view text);
    // Overwrite bytes already written.
    void PatchU16(size_t offset, uint32_t value);
    void PatchU32(size_t offset, uint32_t value);
    // Hands the bytes over, leaving the buffer empty.
    std::vector<uint8_t> Release();

    // Bit fields of up to 32 bits, collected in a word and moved to the
    // bytes when it fills; FlushBits moves them and pads the last byte with
    // zeros. Every byte-wise write flushes first, so Size and Bytes count the
    // bits only after a byte-wise write or FlushBits. Written for every shape
    // edge, so kept inline.
    void WriteBits(uint32_t value, int count)
    {
        if (count <= 0)
            return;
        // Worked on in locals, so that the call that moves a word out does
        // not force the pending bits through memory on every write.
        const uint64_t buffer = m_bitBuffer;
        int pending = m_bitCount;
        if (pending + count > 64) {
            pending -= 32;
            AppendWord(static_cast<uint32_t>(buffer >> pending));
        }
        m_bitBuffer = (buffer << count) | (value & ((uint64_t{1} << count) - 1));
        m_bitCount = pending + count;
    }
    void WriteSignedBits(int32_t value, int count) { WriteBits(static_cast<uint32_t>(value), count); }
    // Up to 64 bits: fields packed into one value are written with at most
    // two moves of the pending bits instead of one a field.
    void WriteLongBits(uint64_t value, int count)
    {
        if (count > 32) {
            WriteBits(static_cast<uint32_t>(value >> 32), count - 32);
            count = 32;
        }
        WriteBits(static_cast<uint32_t>(value), count);
    }
    void FlushBits()
    {
        if (m_bitCount != 0)
            MovePendingBits();
    }

    void WriteRect(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax);
    void WriteMatrix(const CMatrixDesc& matrix);
    void WriteIdentityMatrix();
    // CXFORMWITHALPHA (alpha true) or CXFORM.
    void WriteColorXform(const CColorXformDesc& xform, bool alpha);

    // A tag: the short header when the body is under 63 bytes, else (or
    // when forced) the long one. A body buffer must end on a whole byte.
    void WriteTag(int code, const CSwfBuffer& body) { WriteTag(code, body.m_bytes.data(), body.m_size); }
    void WriteTag(int code, const uint8_t* body, size_t size, bool forceLong = false);
    // A tag written in place: BeginTag writes the long header and answers
    // where it is, EndTag fills in the length of what followed.
    size_t BeginTag(int code);
    void EndTag(size_t tagStart);
    // Empties the buffer and keeps its storage.
    void Clear()
    {
        m_size = 0;
        m_bitBuffer = 0;
        m_bitCount = 0;
    }

private:
    // Room for count more bytes at the end, counted in the size: the bytes
    // are stored through the pointer, with no check or call per byte once
    // the room is there.
    uint8_t* Extend(size_t count)
    {
        if (m_bytes.size() - m_size < count)
            Grow(count);
        uint8_t* at = m_bytes.data() + m_size;
        m_size += count;
        return at;
    }
    void Grow(size_t count);
    // Two values of a MATRIX with their shared 5-bit bit count.
    void WriteMatrixPair(int32_t first, int32_t second);
    // Appends the word, most significant byte first. Bits above the pending
    // ones may remain in m_bitBuffer: they are shifted out, never written.
    void AppendWord(uint32_t word);
    // Moves every pending bit to the bytes, the last byte padded with zeros.
    void MovePendingBits();

    // Written up to m_size; the bytes after it are room made ahead, cut off
    // when the bytes are handed out.
    mutable std::vector<uint8_t> m_bytes;
    size_t m_size = 0;
    // The pending bits (the low m_bitCount ones), the last written lowest.
    uint64_t m_bitBuffer = 0;
    int m_bitCount = 0;
};

// Bits needed for an unsigned or signed bit field holding the value.
inline int UnsignedBitsNeeded(uint32_t value)
{
    return static_cast<int>(std::bit_width(value));
}
inline int SignedBitsNeeded(int32_t value)
{
    // One sign bit plus the magnitude bits of the value or its complement.
    return UnsignedBitsNeeded(value < 0 ? ~static_cast<uint32_t>(value) : static_cast<uint32_t>(value)) + 1;
}
// The coordinates that a 5-bit bit count holds: 31 signed bits.
constexpr int32_t kMinCoordinate = -(1 << 30);
constexpr int32_t kMaxCoordinate = (1 << 30) - 1;
// The value clamped to those coordinates.
int32_t ClampedCoordinate(int64_t value);
// The 16.16 fixed-point form of a matrix factor, clamped to its range; a
// factor that is not a number is 0.
int32_t ToFixed16(double value);
