#include "swf/export/FlatIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace {

// Kind in the high word, id in the low one, as the builder keys characters.
int64_t Key(int kind, int id)
{
    return (int64_t(kind) << 32) | uint32_t(id);
}

TEST(FlatIndex, FindsWhatWasInsertedAndNothingElse)
{
    // Keys that share a home slot (multiples of the table size, the same id
    // under other kinds, negative kinds and ids) must probe past each other,
    // and growth past the reserve must keep every key.
    const struct {
        const char* name;
        size_t reserve;
        std::vector<int64_t> keys;
    } cases[] = {
        {"ids counting up", 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"multiples of the table size", 0, {0, 16, 32, 48, 64, 128, 256, 1024, 4096}},
        {"one id under several kinds", 8, {Key(1, 5), Key(7, 5), Key(-1, 5), Key(3, 5), 5}},
        {"negative ids", 2, {-1, -2, -16, -17, Key(-2, -1), INT64_MIN, INT64_MAX}},
    };
    for (const auto& c : cases) {
        CFlatIndex<int64_t, int> index;
        index.Reserve(c.reserve);
        std::map<int64_t, int> expected;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_TRUE(index.Insert(c.keys[i], int(i) + 100)) << c.name << " key " << c.keys[i];
            expected[c.keys[i]] = int(i) + 100;
        }
        for (const auto& [key, value] : expected) {
            const int* found = index.Find(key);
            ASSERT_NE(found, nullptr) << c.name << " key " << key;
            EXPECT_EQ(*found, value) << c.name << " key " << key;
        }
        for (int64_t absent : {int64_t(99999), Key(2, 5), int64_t(-3), int64_t(1) << 40}) {
            if (!expected.count(absent)) {
                EXPECT_EQ(index.Find(absent), nullptr) << c.name << " key " << absent;
            }
        }
    }
}

TEST(FlatIndex, TheFirstValueOfAKeyStays)
{
    CFlatIndex<int, const char*> index;
    EXPECT_EQ(index.Find(1), nullptr);
    EXPECT_TRUE(index.Insert(1, "first"));
    EXPECT_FALSE(index.Insert(1, "second"));
    // Growing the table must not bring the refused value back.
    for (int id = 2; id < 200; ++id)
        index.Insert(id, "other");
    ASSERT_NE(index.Find(1), nullptr);
    EXPECT_STREQ(*index.Find(1), "first");
}

} // namespace
