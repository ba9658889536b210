#include "mordalen/reader/SwfStream.h"

#include <cstring>

std::string_view CSwfStream::ReadString()
{
    AlignBits();
    const void* end = std::memchr(m_data + m_pos, 0, GetRemaining());
    if (!end)
        Fail("a string has no terminating zero");
    size_t length = static_cast<size_t>(static_cast<const uint8_t*>(end) - (m_data + m_pos));
    std::string_view text(reinterpret_cast<const char*>(m_data + m_pos), length);
    m_pos += length + 1;
    return text;
}

CSwfStream CSwfStream::ReadSub(size_t count)
{
    return CSwfStream(ReadBytes(count), count);
}

void CSwfStream::Seek(size_t pos)
{
    if (pos > m_size)
        Fail("an offset points past the end of the tag");
    AlignBits();
    m_pos = pos;
}

void CSwfStream::CheckCount(uint64_t count, size_t minBytes) const
{
    if (minBytes > 0 && count > GetRemaining() / minBytes)
        Fail("a count is larger than the data can hold");
}
