#include "mordalen/ActionRecords.h"

#include "mordalen/ActionCodes.h"

CActionRecordWalker::CActionRecordWalker(const uint8_t* bytes, size_t size, size_t start)
    : m_bytes(bytes), m_size(size), m_at(start < size ? start : size)
{
}

bool CActionRecordWalker::Next(CActionRecord& record)
{
    if (m_status != Status::Walking)
        return false;
    if (m_at >= m_size) {
        m_status = Status::OutOfBytes;
        return false;
    }
    record.offset = m_at;
    record.code = m_bytes[m_at];
    if (record.code < 0x80) {
        record.data = m_bytes + m_at + 1;
        record.length = 0;
        m_at += 1;
        return true;
    }
    if (m_size - m_at < 3) {
        m_status = Status::Overrun;
        return false;
    }
    record.length = static_cast<size_t>(m_bytes[m_at + 1]) | (static_cast<size_t>(m_bytes[m_at + 2]) << 8);
    if (m_size - m_at - 3 < record.length) {
        m_status = Status::Overrun;
        return false;
    }
    record.data = m_bytes + m_at + 3;
    m_at += 3 + record.length;
    return true;
}

size_t FindActionEnd(const uint8_t* actions, size_t size)
{
    CActionRecordWalker walker(actions, size);
    CActionRecord record;
    while (walker.Next(record))
        if (record.code == ActEnd)
            return record.offset;
    return size;
}
