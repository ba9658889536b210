#include "mordalen/ActionRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WalkCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    std::string records; // "code@offset+length" of each record walked
    CActionRecordWalker::Status status;
    size_t end;          // FindActionEnd
    size_t whole;        // FindActionsEnd's whole records, when there is no end
};

std::string Walk(const std::vector<uint8_t>& bytes, CActionRecordWalker& walker)
{
    std::string out;
    CActionRecord record;
    while (walker.Next(record)) {
        out += std::to_string(record.code) + "@" + std::to_string(record.offset) + "+" +
               std::to_string(record.length) + " ";
        EXPECT_LE(record.End(), bytes.size());
        if (record.length > 0) {
            EXPECT_EQ(record.data, bytes.data() + record.offset + 3);
        }
    }
    return out;
}

TEST(ActionRecordWalker, WalksRecordsAndStopsSafely)
{
    using S = CActionRecordWalker::Status;
    const WalkCase cases[] = {
        {"empty", {}, "", S::OutOfBytes, 0, 0},
        {"stop then end", {0x07, 0x00}, "7@0+0 0@1+0 ", S::OutOfBytes, 1, 0},
        {"push with payload", {0x96, 0x02, 0x00, 0x08, 0x01, 0x26, 0x00}, "150@0+2 38@5+0 0@6+0 ", S::OutOfBytes, 6, 0},
        {"no end", {0x06, 0x07}, "6@0+0 7@1+0 ", S::OutOfBytes, 2, 2},
        {"length past the end", {0x07, 0x96, 0x05, 0x00, 0x01}, "7@0+0 ", S::Overrun, 5, 1},
        {"header cut", {0x07, 0x96, 0x01}, "7@0+0 ", S::Overrun, 3, 1},
        {"zero inside a payload is no end", {0x96, 0x01, 0x00, 0x00, 0x07}, "150@0+1 7@4+0 ", S::OutOfBytes, 5, 5},
        {"actions after an early end", {0x00, 0x07, 0x00}, "0@0+0 7@1+0 0@2+0 ", S::OutOfBytes, 0, 0},
    };
    for (const WalkCase& c : cases) {
        CActionRecordWalker walker(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(Walk(c.bytes, walker), c.records) << c.name;
        EXPECT_EQ(walker.GetStatus(), c.status) << c.name;
        EXPECT_EQ(FindActionEnd(c.bytes.data(), c.bytes.size()), c.end) << c.name;
        const CActionsEnd end = FindActionsEnd(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(end.firstEnd, c.end) << c.name;
        if (end.firstEnd == c.bytes.size()) {
            EXPECT_EQ(end.wholeRecords, c.whole) << c.name;
        }
    }
}

TEST(ActionRecordWalker, StartsAtAnOffsetAndReportsWhereItStopped)
{
    const std::vector<uint8_t> bytes = {0x06, 0x99, 0x02, 0x00, 0xFB, 0xFF, 0x8B, 0x09};
    CActionRecordWalker walker(bytes.data(), bytes.size(), 1);
    EXPECT_EQ(Walk(bytes, walker), "153@1+2 ");
    EXPECT_EQ(walker.GetStatus(), CActionRecordWalker::Status::Overrun);
    EXPECT_EQ(walker.Position(), 6u);

    CActionRecordWalker past(bytes.data(), bytes.size(), 100);
    CActionRecord record;
    EXPECT_FALSE(past.Next(record));
    EXPECT_EQ(past.GetStatus(), CActionRecordWalker::Status::OutOfBytes);
}

} // namespace
