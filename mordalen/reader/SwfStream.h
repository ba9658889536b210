#pragma once

// A bounded reader over SWF bytes: little-endian integers, strings and the
// bit fields of SWF records. It never reads past its data: every read that
// would throws CSwfFormatError, so parsers need no checks of their own.
// Errors say what was wrong; the tag loop adds which tag and where.

#include "platform/Export.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

class KESTRAVA_EXPORT CSwfFormatError : public std::exception
{
public:
    // reason: a static text.
    explicit CSwfFormatError(const char* reason) : m_reason(reason) {}
    const char* what() const noexcept override { return m_reason; }

private:
    const char* m_reason;
};

class KESTRAVA_EXPORT CSwfStream
{
public:
    CSwfStream() = default;
    CSwfStream(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t GetPos() const { return m_pos; }
    size_t GetSize() const { return m_size; }
    size_t GetRemaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }
    const uint8_t* GetCurrent() const { return m_data + m_pos; }

    // Byte reads start at the next whole byte, as SWF's byte-aligned types do.
    // Inline: every tag header, style and placement is read through them.
    uint8_t ReadU8() { return *ReadBytes(1); }
    uint16_t ReadU16()
    {
        const uint8_t* b = ReadBytes(2);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    int16_t ReadS16() { return static_cast<int16_t>(ReadU16()); }
    uint32_t ReadU32()
    {
        const uint8_t* b = ReadBytes(4);
        return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8)
            | (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    // A null-terminated string; the terminator must lie inside the data.
    std::string_view ReadString();
    const uint8_t* ReadBytes(size_t count)
    {
        AlignBits();
        if (count > GetRemaining())
            Fail(kEndOfData);
        const uint8_t* bytes = m_data + m_pos;
        m_pos += count;
        return bytes;
    }
    void Skip(size_t count) { ReadBytes(count); }
    // The next count bytes as a stream of their own; this one moves past them.
    CSwfStream ReadSub(size_t count);
    // Moves to a byte position inside the data.
    void Seek(size_t pos);

    // Inline: shapes and glyph records are mostly bit fields.
    uint32_t ReadUBits(int count)
    {
        if (count == 0)
            return 0;
        if (count < 0 || count > 32)
            Fail("a bit field is wider than 32 bits");
        // Worked on in locals: the byte loads may alias the members, which
        // would otherwise be stored and reloaded for every byte.
        uint64_t buffer = m_bitBuffer;
        int left = m_bitsLeft;
        size_t pos = m_pos;
        while (left < count) {
            if (pos >= m_size)
                Fail(kEndOfData);
            buffer = (buffer << 8) | m_data[pos++];
            left += 8;
        }
        left -= count;
        m_bitBuffer = buffer;
        m_bitsLeft = left;
        m_pos = pos;
        return static_cast<uint32_t>((buffer >> left) & ((uint64_t{1} << count) - 1));
    }
    int32_t ReadSBits(int count) { return SignExtend(ReadUBits(count), count); }
    // The signed value of a count-bit field.
    static int32_t SignExtend(uint32_t value, int count)
    {
        if (count > 0 && count < 32 && (value & (1u << (count - 1))))
            value |= ~((1u << count) - 1);
        return static_cast<int32_t>(value);
    }
    // A signed 16.16 fixed-point bit field.
    double ReadFBits(int count) { return ReadSBits(count) / 65536.0; }
    bool ReadFlag() { return ReadUBits(1) != 0; }
    void AlignBits() { m_bitsLeft = 0; }
    // Whole bits still unread, counting those of a partly read byte.
    size_t GetBitsRemaining() const { return GetRemaining() * 8 + static_cast<size_t>(m_bitsLeft); }

    // Fails unless count records of at least minBytes each can still follow,
    // so that no count from the file sizes an allocation on its own.
    void CheckCount(uint64_t count, size_t minBytes) const;

    [[noreturn]] static void Fail(const char* reason) { throw CSwfFormatError(reason); }
    static constexpr const char* kEndOfData = "the data ends inside a field";

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    // Bytes taken for bit fields; the low m_bitsLeft bits are unread, and
    // fewer than 8 of them remain after every read.
    uint64_t m_bitBuffer = 0;
    int m_bitsLeft = 0;
};
