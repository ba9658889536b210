#include "mordalen/reader/SwfActionBytes.h"

#include "mordalen/reader/SwfStream.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Grows a malloc buffer to hold extra more bytes; the new bytes follow size.
unsigned char* Grow(CActionBytes& bytes, int32_t size, size_t extra)
{
    if (extra > static_cast<size_t>(std::numeric_limits<int32_t>::max() - size))
        CSwfStream::Fail("the actions are too large");
    void* grown = std::realloc(bytes.get(), static_cast<size_t>(size) + extra);
    if (!grown)
        throw std::bad_alloc();
    (void)bytes.release();
    bytes.reset(static_cast<unsigned char*>(grown));
    return bytes.get() + size;
}

} // namespace

void AppendRaw(CActionBytes& bytes, int32_t& size, const uint8_t* data, size_t count)
{
    if (count == 0)
        return;
    std::memcpy(Grow(bytes, size, count), data, count);
    size += static_cast<int32_t>(count);
}

void AppendClosedActions(CActionBytes& bytes, int32_t& size, const uint8_t* actions, size_t count)
{
    AppendClosedActions(bytes, size, actions, count, FindActionsEnd(actions, count));
}

void AppendClosedActions(CActionBytes& bytes, int32_t& size, const uint8_t* actions, size_t count,
                         const CActionsEnd& end)
{
    const bool closed = end.firstEnd < count;
    // A last record that runs past the actions is where players stop; it
    // is left out, so that the list can be written again.
    if (!closed)
        count = end.wholeRecords;
    unsigned char* out = Grow(bytes, size, count + (closed ? 0 : 1));
    if (count > 0)
        std::memcpy(out, actions, count);
    if (!closed)
        out[count] = 0;
    size += static_cast<int32_t>(count + (closed ? 0 : 1));
}

void AppendActions(CActionBytes& bytes, int32_t& size, const uint8_t* actions, size_t count)
{
    AppendActions(bytes, size, actions, count, FindActionsEnd(actions, count));
}

void AppendActions(CActionBytes& bytes, int32_t& size, const uint8_t* actions, size_t count, const CActionsEnd& end)
{
    if (end.firstEnd == 0)
        return;
    // Actions after an early ActionEnd (jump targets of some compilers) stay
    // where they are; the next list then follows them.
    if (size > 0 && FindActionEnd(bytes.get(), static_cast<size_t>(size)) == static_cast<size_t>(size) - 1)
        --size;
    AppendClosedActions(bytes, size, actions, count, end);
}
