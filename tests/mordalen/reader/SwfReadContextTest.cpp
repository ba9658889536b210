// The map from a file's character ids to dictionary ids grows with the ids
// a file uses: ids past its end are free, ids at both ends of the 16-bit
// range are kept, and a reserved id stays taken.

#include "mordalen/reader/SwfReadContext.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

TEST(SwfReadContext, CharacterIdsAcrossTheWholeRange)
{
    CMovieHeaderDesc header;
    CSwfReadContext context(7, header);
    // Defined in this order: the table grows from a high id first, then
    // from low ones, and must keep what it held.
    const uint16_t defined[] = {40000, 0, 1, 65535, 300};
    for (uint16_t swfId : defined) {
        ASSERT_TRUE(context.IsFreeId(swfId)) << swfId;
        context.AddCharacter(swfId, std::make_unique<CCharacterDesc>(kShapeCharacter));
    }
    for (size_t i = 0; i < std::size(defined); ++i) {
        EXPECT_FALSE(context.IsFreeId(defined[i])) << defined[i];
        EXPECT_EQ(context.FindId(defined[i]), int(i) + 1) << defined[i];
        EXPECT_EQ(context.FindCharacter(defined[i]), header.m_dictionary[i].get()) << defined[i];
    }
    for (uint16_t free : {2, 299, 39999, 40001, 65534}) {
        EXPECT_TRUE(context.IsFreeId(free)) << free;
        EXPECT_EQ(context.FindId(free), 0) << free;
        EXPECT_EQ(context.FindCharacter(free), nullptr) << free;
    }

    CMovieHeaderDesc emptyHeader;
    CSwfReadContext empty(7, emptyHeader);
    EXPECT_TRUE(empty.IsFreeId(65535));
    EXPECT_EQ(empty.FindCharacter(65535), nullptr);
    empty.ReserveId(65000);
    EXPECT_FALSE(empty.IsFreeId(65000));
    EXPECT_EQ(empty.FindId(65000), 0);
    EXPECT_EQ(empty.FindCharacter(65000), nullptr);
    EXPECT_TRUE(empty.IsFreeId(64999));
}

} // namespace
