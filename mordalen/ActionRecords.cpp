#include "mordalen/ActionRecords.h"

#include "mordalen/ActionCodes.h"

CActionRecordWalker::CActionRecordWalker(const uint8_t* bytes, size_t size, size_t start)
    : m_bytes(bytes), m_size(size), m_at(start < size ? start : size)
{
}

size_t FindActionEnd(const uint8_t* actions, size_t size)
{
    return FindActionsEnd(actions, size).firstEnd;
}

CActionsEnd FindActionsEnd(const uint8_t* actions, size_t size)
{
    CActionRecordWalker walker(actions, size);
    CActionRecord record;
    while (walker.Next(record))
        if (record.code == ActEnd)
            return {record.offset, 0};
    return {size, walker.Position()};
}
