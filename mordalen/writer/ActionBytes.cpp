#include "mordalen/writer/ActionBytes.h"

#include "mordalen/ActionCodes.h"
#include "mordalen/ActionRecords.h"
#include "mordalen/writer/SwfWriteError.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kClipEventKeyPress = 0x00020000;

uint32_t ReadU16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// The length of the action records to write: all of them, with the code
// after an early ActionEnd that jumps reach (players run it); bytes after
// an ActionEnd that form no whole record (padding) are left off.
size_t CheckActionRecords(const uint8_t* bytes, size_t size, const char* what)
{
    CActionRecordWalker walker(bytes, size);
    CActionRecord record;
    size_t lastEnd = 0;
    while (walker.Next(record))
        if (record.code == ActEnd)
            lastEnd = record.End();
    if (walker.GetStatus() == CActionRecordWalker::Status::Overrun) {
        if (lastEnd > 0)
            return lastEnd;
        throw CSwfWriteError(std::string(what) + ": an action record overruns its buffer at offset " +
                             std::to_string(walker.Position()));
    }
    return size;
}

} // namespace

void WriteActionRecords(CSwfBuffer& out, const uint8_t* bytes, int32_t size)
{
    if (!bytes || size <= 0) {
        out.WriteU8(0);
        return;
    }
    const size_t length = CheckActionRecords(bytes, static_cast<size_t>(size), "Frame actions");
    out.WriteBytes(bytes, length);
    if (bytes[length - 1] != 0)
        out.WriteU8(0);
}

void WriteClipActions(CSwfBuffer& out, const uint8_t* bytes, int32_t size)
{
    const size_t total = static_cast<size_t>(size);
    uint32_t allFlags = 0;
    size_t at = 0;
    // Records are checked first, so that the all-event flags come before them.
    std::vector<std::pair<size_t, size_t>> kept;   // offset and length of each record written
    while (total - at >= 8) {
        const uint32_t flags = ReadU32(bytes + at);
        if (flags == 0)
            break;
        const size_t length = ReadU32(bytes + at + 4);
        if (total - at - 8 < length)
            throw CSwfWriteError("Clip-event handlers: a record overruns its buffer");
        // A key-press handler without its key code (some files have them)
        // cannot be written; players never run it.
        if (!(flags & kClipEventKeyPress) || length >= 1) {
            allFlags |= flags;
            kept.emplace_back(at, 8 + length);
        }
        at += 8 + length;
    }
    if (at != total && !(total - at >= 4 && ReadU32(bytes + at) == 0))
        throw CSwfWriteError("Clip-event handlers: the records end in the middle of one");
    out.WriteU16(0);
    out.WriteU32(allFlags);
    for (const auto& [offset, length] : kept)
        out.WriteBytes(bytes + offset, length);
    out.WriteU32(0);
}

void WriteButtonCondActions(CSwfBuffer& out, const uint8_t* bytes, int32_t size)
{
    const size_t total = static_cast<size_t>(size);
    std::vector<size_t> starts;
    size_t at = 0;
    while (at < total) {
        if (total - at < 4)
            throw CSwfWriteError("Button handlers: a record overruns its buffer");
        starts.push_back(at);
        const size_t length = ReadU16(bytes + at);
        if (length == 0) {
            CheckActionRecords(bytes + at + 4, total - at - 4, "Button handlers");
            at = total;
            break;
        }
        if (length < 4 || total - at < length)
            throw CSwfWriteError("Button handlers: a record overruns its buffer");
        CheckActionRecords(bytes + at + 4, length - 4, "Button handlers");
        at += length;
    }
    const size_t first = out.Size();
    out.WriteBytes(bytes, total);
    if (!starts.empty())
        out.PatchU16(first + starts.back(), 0);
}
