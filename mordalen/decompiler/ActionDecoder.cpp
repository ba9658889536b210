#include "mordalen/decompiler/ActionDecoder.h"

#include "mordalen/ActionCodes.h"
#include "mordalen/reader/SwfReadContext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace decompiler {

CActionList::CActionList(const uint8_t* bytes, size_t size) : m_bytes(bytes)
{
    CActionRecordWalker walker(bytes, std::min<size_t>(size, UINT32_MAX));
    CActionRecord record;
    // Compiled code averages a little over three bytes per action.
    m_records.reserve(size / 3);
    while (walker.Next(record))
        m_records.push_back({static_cast<uint32_t>(record.offset), static_cast<uint16_t>(record.length), record.code});
    m_overran = walker.GetStatus() == CActionRecordWalker::Status::Overrun;
    m_stopOffset = walker.Position();
}

long CActionList::IndexAt(size_t offset, size_t near) const
{
    const size_t count = m_records.size();
    if (count == 0)
        return offset == 0 ? 0 : -1;
    if (offset == End(m_records.back()))
        return static_cast<long>(count);
    // The first record at or past the offset lies in [low, high]: steps that
    // double from near narrow the range, a binary search ends it.
    near = std::min(near, count - 1);
    size_t low = 0;
    size_t high = count;
    if (m_records[near].offset < offset) {
        low = near + 1;
        for (size_t step = 1; near + step < count; step *= 2) {
            if (m_records[near + step].offset >= offset) {
                high = near + step;
                break;
            }
            low = near + step + 1;
        }
    } else {
        high = near;
        for (size_t step = 1; step <= near; step *= 2) {
            if (m_records[near - step].offset < offset) {
                low = near - step + 1;
                break;
            }
            high = near - step;
        }
    }
    auto it = std::lower_bound(m_records.begin() + static_cast<long>(low), m_records.begin() + static_cast<long>(high),
                               offset, [](const Entry& r, size_t at) { return r.offset < at; });
    if (it == m_records.end() || it->offset != offset)
        return -1;
    return static_cast<long>(it - m_records.begin());
}

long CActionList::BranchTarget(size_t index, long delta) const
{
    long target = static_cast<long>(End(m_records[index])) + delta;
    if (target < 0)
        return -1;
    return IndexAt(static_cast<size_t>(target), index);
}

bool CPayloadReader::Need(size_t count)
{
    if (m_failed || m_size - m_at < count || m_at > m_size) {
        m_failed = true;
        return false;
    }
    return true;
}

uint8_t CPayloadReader::U8()
{
    return Need(1) ? m_data[m_at++] : 0;
}

uint16_t CPayloadReader::U16()
{
    if (!Need(2))
        return 0;
    uint16_t value = static_cast<uint16_t>(m_data[m_at] | (m_data[m_at + 1] << 8));
    m_at += 2;
    return value;
}

uint32_t CPayloadReader::U32()
{
    if (!Need(4))
        return 0;
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | m_data[m_at + static_cast<size_t>(i)];
    m_at += 4;
    return value;
}

float CPayloadReader::Float()
{
    uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double CPayloadReader::Double()
{
    uint64_t high = U32();
    uint64_t low = U32();
    uint64_t bits = (high << 32) | low;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string CPayloadReader::String()
{
    if (m_failed)
        return {};
    const void* zero = m_at < m_size ? std::memchr(m_data + m_at, 0, m_size - m_at) : nullptr;
    if (!zero) {
        m_failed = true;
        return {};
    }
    size_t length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - (m_data + m_at));
    std::string text;
    if (m_swfVersion >= 6) {
        text.assign(reinterpret_cast<const char*>(m_data + m_at), length);
    } else {
        for (size_t i = 0; i < length; ++i)
            AppendUtf8(text, m_data[m_at + i]);
    }
    m_at += length + 1;
    return text;
}

std::vector<std::string> ConstantPoolOf(const CActionRecord& record, int swfVersion)
{
    CPayloadReader payload(record, swfVersion);
    size_t count = payload.U16();
    std::vector<std::string> pool;
    // Each text takes at least its terminating byte: a count past the
    // payload reserves no more than the payload holds.
    pool.reserve(std::min(count, record.length));
    for (size_t k = 0; k < count; ++k) {
        std::string text = payload.String();
        if (payload.Failed())
            break;
        pool.push_back(std::move(text));
    }
    return pool;
}

bool LastConstantPool(const uint8_t* bytes, size_t size, CActionRecord& pool)
{
    CActionRecordWalker walker(bytes, size);
    CActionRecord record;
    bool found = false;
    while (walker.Next(record)) {
        if (record.code == ActConstantPool) {
            pool = record;
            found = true;
        }
    }
    return found;
}

} // namespace decompiler
