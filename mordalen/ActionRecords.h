#pragma once

// Walks AVM1 action records: a code byte, and for codes from 0x80 a 16-bit
// length and that many payload bytes. The one place that knows the record
// layout, for the reader, the writer and the decompiler; it never reads
// outside the bytes it was given.

#include "platform/Export.h"

#include <cstddef>
#include <cstdint>

struct CActionRecord
{
    size_t offset = 0;            // of the code byte
    uint8_t code = 0;
    const uint8_t* data = nullptr; // the payload
    size_t length = 0;            // of the payload
    // The offset just past the record.
    size_t End() const { return offset + (code >= 0x80 ? 3 : 1) + length; }
};

class KESTRAVA_EXPORT CActionRecordWalker
{
public:
    enum class Status
    {
        Walking,
        // The bytes ran out at a record boundary.
        OutOfBytes,
        // A record's header or payload runs past the bytes.
        Overrun,
    };

    CActionRecordWalker(const uint8_t* bytes, size_t size, size_t start = 0);

    // The next record, or false when the bytes end or a record overruns them
    // (Status() tells which). ActionEnd is a record like any other. Inline:
    // reading a movie walks every action list more than once.
    bool Next(CActionRecord& record)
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
    Status GetStatus() const { return m_status; }
    // Where the next record starts (or the overrunning one).
    size_t Position() const { return m_at; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at;
    Status m_status = Status::Walking;
};

// The offset of the first ActionEnd that starts a record, or size when the
// records run out or overrun without one.
KESTRAVA_EXPORT size_t FindActionEnd(const uint8_t* actions, size_t size);

// Where an action list ends, found in one walk over its records: the
// reader appends a tag's actions to more than one list.
struct CActionsEnd
{
    // FindActionEnd's answer.
    size_t firstEnd;
    // Without an ActionEnd: the bytes of the whole records, up to one that
    // runs past the list.
    size_t wholeRecords;
};
KESTRAVA_EXPORT CActionsEnd FindActionsEnd(const uint8_t* actions, size_t size);
