#include "mordalen/writer/SwfBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// Multipliers are 8.8 fixed point, offsets whole colour units; both are
// clamped to the 15 bits that a 4-bit bit count allows.
int32_t ColorTerm(double value, double scale)
{
    const double scaled = std::round(value * scale);
    return static_cast<int32_t>(std::clamp(scaled, -16384.0, 16383.0));
}

} // namespace

void CSwfBuffer::Grow(size_t count)
{
    // At least doubled, so that appends cost a constant time each.
    m_bytes.resize(std::max({m_size + count, 2 * m_bytes.size(), m_bytes.capacity(), size_t{64}}));
}

void CSwfBuffer::WriteU32(uint32_t value)
{
    FlushBits();
    uint8_t* at = Extend(4);
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

void CSwfBuffer::WriteBytes(const void* data, size_t size)
{
    FlushBits();
    if (size == 0)
        return;
    std::memcpy(Extend(size), data, size);
}

size_t CSwfBuffer::BeginTag(int code)
{
    const size_t start = Size();
    WriteU16(static_cast<uint32_t>(code << 6) | 0x3Fu);
    WriteU32(0);
    return start;
}

void CSwfBuffer::EndTag(size_t tagStart)
{
    FlushBits();
    PatchU32(tagStart + 2, static_cast<uint32_t>(Size() - tagStart - 6));
}

void CSwfBuffer::PatchU32(size_t offset, uint32_t value)
{
    PatchU16(offset, value & 0xFFFF);
    PatchU16(offset + 2, value >> 16);
}

std::vector<uint8_t> CSwfBuffer::Release()
{
    FlushBits();
    m_bytes.resize(m_size);
    m_size = 0;
    return std::move(m_bytes);
}

void CSwfBuffer::WriteString(std::string_view text)
{
    // An embedded NUL would end the string early in the player.
    WriteBytes(text.data(), std::min(text.size(), text.find('\0')));
    WriteU8(0);
}

void CSwfBuffer::PatchU16(size_t offset, uint32_t value)
{
    if (offset >= m_size || m_size - offset < 2)
        throw std::out_of_range("a patch past the bytes written");
    m_bytes[offset] = static_cast<uint8_t>(value);
    m_bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void CSwfBuffer::AppendWord(uint32_t word)
{
    uint8_t* at = Extend(4);
    at[0] = static_cast<uint8_t>(word >> 24);
    at[1] = static_cast<uint8_t>(word >> 16);
    at[2] = static_cast<uint8_t>(word >> 8);
    at[3] = static_cast<uint8_t>(word);
}

void CSwfBuffer::MovePendingBits()
{
    const int count = (m_bitCount + 7) / 8;
    // The pending bits at the top of a word, stored whole in big-endian
    // order into room made ahead; only their bytes are counted.
    const uint64_t top = m_bitBuffer << (64 - m_bitCount);
    const uint64_t bigEndian = __builtin_bswap64(top);
    if (m_bytes.size() - m_size < sizeof bigEndian)
        Grow(sizeof bigEndian);
    std::memcpy(m_bytes.data() + m_size, &bigEndian, sizeof bigEndian);
    m_size += static_cast<size_t>(count);
    m_bitBuffer = 0;
    m_bitCount = 0;
}

void CSwfBuffer::WriteRect(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax)
{
    FlushBits();
    xMin = ClampedCoordinate(xMin);
    xMax = ClampedCoordinate(xMax);
    yMin = ClampedCoordinate(yMin);
    yMax = ClampedCoordinate(yMax);
    const int bits = std::max({SignedBitsNeeded(xMin), SignedBitsNeeded(xMax), SignedBitsNeeded(yMin),
                               SignedBitsNeeded(yMax)});
    WriteBits(static_cast<uint32_t>(bits), 5);
    WriteSignedBits(xMin, bits);
    WriteSignedBits(xMax, bits);
    WriteSignedBits(yMin, bits);
    WriteSignedBits(yMax, bits);
    FlushBits();
}

void CSwfBuffer::WriteMatrix(const CMatrixDesc& matrix)
{
    FlushBits();
    // Most placements neither scale nor rotate: their factors need no
    // rounding.
    const bool plain = matrix.m_scaleX == 1 && matrix.m_scaleY == 1 && matrix.m_rotateSkew0 == 0 &&
                       matrix.m_rotateSkew1 == 0;
    const int32_t scaleX = plain ? 0x10000 : ToFixed16(matrix.m_scaleX);
    const int32_t scaleY = plain ? 0x10000 : ToFixed16(matrix.m_scaleY);
    const int32_t skew0 = plain ? 0 : ToFixed16(matrix.m_rotateSkew0);
    const int32_t skew1 = plain ? 0 : ToFixed16(matrix.m_rotateSkew1);
    const bool hasScale = scaleX != 0x10000 || scaleY != 0x10000;
    WriteBits(hasScale ? 1 : 0, 1);
    if (hasScale)
        WriteMatrixPair(scaleX, scaleY);
    const bool hasRotate = skew0 != 0 || skew1 != 0;
    WriteBits(hasRotate ? 1 : 0, 1);
    if (hasRotate)
        WriteMatrixPair(skew0, skew1);
    WriteMatrixPair(ClampedCoordinate(matrix.m_translateX), ClampedCoordinate(matrix.m_translateY));
    FlushBits();
}

void CSwfBuffer::WriteMatrixPair(int32_t first, int32_t second)
{
    const int bits = std::max(SignedBitsNeeded(first), SignedBitsNeeded(second));
    WriteBits(static_cast<uint32_t>(bits), 5);
    WriteSignedBits(first, bits);
    WriteSignedBits(second, bits);
}

void CSwfBuffer::WriteIdentityMatrix()
{
    CMatrixDesc identity;
    identity.m_scaleX = identity.m_scaleY = 1.0f;
    WriteMatrix(identity);
}


void CSwfBuffer::WriteColorXform(const CColorXformDesc& xform, bool alpha)
{
    FlushBits();
    int32_t mult[4] = {ColorTerm(xform.m_redMult, 256.0), ColorTerm(xform.m_greenMult, 256.0),
                       ColorTerm(xform.m_blueMult, 256.0), ColorTerm(xform.m_alphaMult, 256.0)};
    int32_t add[4] = {ColorTerm(xform.m_redAdd, 1.0), ColorTerm(xform.m_greenAdd, 1.0),
                      ColorTerm(xform.m_blueAdd, 1.0), ColorTerm(xform.m_alphaAdd, 1.0)};
    const int terms = alpha ? 4 : 3;
    bool hasMult = false;
    bool hasAdd = false;
    int bits = 1;
    for (int i = 0; i < terms; ++i) {
        hasMult = hasMult || mult[i] != 256;
        hasAdd = hasAdd || add[i] != 0;
    }
    for (int i = 0; i < terms; ++i) {
        if (hasMult)
            bits = std::max(bits, SignedBitsNeeded(mult[i]));
        if (hasAdd)
            bits = std::max(bits, SignedBitsNeeded(add[i]));
    }
    WriteBits(hasAdd ? 1 : 0, 1);
    WriteBits(hasMult ? 1 : 0, 1);
    WriteBits(static_cast<uint32_t>(bits), 4);
    if (hasMult)
        for (int i = 0; i < terms; ++i)
            WriteSignedBits(mult[i], bits);
    if (hasAdd)
        for (int i = 0; i < terms; ++i)
            WriteSignedBits(add[i], bits);
    FlushBits();
}

void CSwfBuffer::WriteTag(int code, const uint8_t* body, size_t size, bool forceLong)
{
    FlushBits();
    if (size < 0x3F && !forceLong) {
        WriteU16(static_cast<uint32_t>(code << 6) | static_cast<uint32_t>(size));
    } else {
        WriteU16(static_cast<uint32_t>(code << 6) | 0x3Fu);
        WriteU32(static_cast<uint32_t>(size));
    }
    WriteBytes(body, size);
}

int32_t ClampedCoordinate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, kMinCoordinate, kMaxCoordinate));
}

int32_t ToFixed16(double value)
{
    if (std::isnan(value))
        return 0;
    const double scaled = std::round(value * 65536.0);
    // Matrix factors have at most 31 bits in a 5-bit bit count.
    return static_cast<int32_t>(std::clamp(scaled, -1073741824.0, 1073741823.0));
}
