/*
 * Checks that the undo captions are distinct over the whole id range and empty outside it, and
 * that a short buffer gets a cut text, by way of a helper that keeps the callers' buffer protocol.
 */
#include "veltharn/UndoCaptionIds.h"
#include "veltharn/Veltharn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

std::string Caption(int id)
{
    // The callers' protocol: room for 250 characters and a NUL placed after
    // the 250th before the call.
    char buffer[251];
    // With the filler in place, a call that wrote nothing would come back as 250 characters and
    // fail both the length and the empty checks.
    std::memset(buffer, 'x', sizeof buffer);
    buffer[250] = '\0';
    LoadUndoCaption(id, buffer, 250);
    return buffer;
}

TEST(UndoCaptions, EveryStepKindHasItsOwnText)
{
    std::set<std::string> texts;
    for (int id = UNDO_CAPTION_FIRST; id <= UNDO_CAPTION_LAST; ++id) {
        const std::string text = Caption(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_LT(text.size(), 250u) << id;
        texts.insert(text);
    }
    // The set drops duplicates, so the sizes match only if no two ids share a text.
    EXPECT_EQ(texts.size(), size_t(UNDO_CAPTION_LAST - UNDO_CAPTION_FIRST + 1));
    EXPECT_EQ(Caption(223), "New Symbol");
    EXPECT_EQ(Caption(232), "Create Motion Tween");
}

TEST(UndoCaptions, UnknownIdsGiveAnEmptyCaption)
{
    for (int id : {0, -1, UNDO_CAPTION_FIRST - 1, UNDO_CAPTION_LAST + 1, 100000})
        EXPECT_EQ(Caption(id), "") << id;
}

TEST(UndoCaptions, SmallBuffersAreCutAndNeverOverrun)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // Six bytes hold five characters and the NUL, and the result counts the characters without it.
    EXPECT_EQ(LoadUndoCaption(232, buffer, 6), 5);
    EXPECT_STREQ(buffer, "Creat");
    EXPECT_EQ(buffer[6], '#');
    EXPECT_EQ(LoadUndoCaption(232, buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(LoadUndoCaption(232, buffer, 0), 0);
    EXPECT_EQ(LoadUndoCaption(232, nullptr, 10), 0);
}

} // namespace
