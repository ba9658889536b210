/*
 * Checks the tables that map string ids to texts: lookup across modules or in a named one,
 * formatting, and the search for ids claimed twice. Tables registered by one test stay visible to
 * the next, so ids and module names are chosen to suit only these tests.
 */
#include "platform/StringList.h"

#include <gtest/gtest.h>

namespace {

#define STRING_TABLE_TEST_STRINGS(X) \
    X(IDS_TEST_FIRST, 90101, "First %d") \
    X(IDS_TEST_SECOND, 90102, "Second")
KESTRAVA_STRING_TABLE(StringTableTest, STRING_TABLE_TEST_STRINGS)

TEST(StringTable, RegisteredTextsAreFoundByTheirIds)
{
    EXPECT_EQ(LoadResString(IDS_TEST_SECOND), "Second");
    EXPECT_EQ(FormatResString(IDS_TEST_FIRST, 7), "First 7");
    EXPECT_TRUE(HasResString(IDS_TEST_FIRST));
    EXPECT_FALSE(HasResString(90199));
    EXPECT_EQ(LoadResString(90199), "");
}

TEST(StringTable, AModuleRegisteredAgainKeepsItsFirstTable)
{
    // Another shared object's copy of a module's list registers under the
    // same name.
    static const StringEntry copy[] = {{IDS_TEST_SECOND, "IDS_TEST_SECOND", "Other"}};
    // The name is already registered, so this table is ignored: the text stays "Second" and the
    // module is listed once.
    RegisterStringTable({"StringTableTest", copy, 1});
    EXPECT_EQ(LoadResString(IDS_TEST_SECOND), "Second");
    int registered = 0;
    for (const StringTable& table : RegisteredStringTables())
        registered += std::string(table.module) == "StringTableTest";
    EXPECT_EQ(registered, 1);
}

TEST(StringTable, AModuleGivesOnlyItsOwnEntries)
{
    // Another module's table that claims the same id answers for itself.
    static const StringEntry other[] = {{IDS_TEST_SECOND, "IDS_TEST_SECOND", "Other module's"},
                                        {90103, "IDS_TEST_THIRD", "Third"}};
    RegisterStringTable({"StringTableTestOther", other, 2});
    struct Case
    {
        const char* module;
        UINT id;
        const char* expected;
    };
    // A named module answers from its own table only: 90103 exists in the other table yet gives an
    // empty text for "StringTableTest". A null module searches them all, and the clash on
    // IDS_TEST_SECOND goes to the table registered earlier.
    for (const Case& c : {Case{"StringTableTest", IDS_TEST_SECOND, "Second"},
                          Case{"StringTableTestOther", IDS_TEST_SECOND, "Other module's"},
                          Case{"StringTableTest", 90103, ""}, Case{"NoSuchModule", IDS_TEST_SECOND, ""},
                          Case{nullptr, IDS_TEST_SECOND, "Second"}, Case{nullptr, 90103, "Third"},
                          Case{nullptr, 90199, ""}}) {
        EXPECT_EQ(LoadResStringFrom(c.id, c.module), c.expected)
            << (c.module ? c.module : "(any module)") << " id " << c.id;
    }
    EXPECT_EQ(FormatResString(90199, 7, "x"), "");
}

TEST(StringTable, IdsClaimedTwiceAreNamedWithTheirModules)
{
    const StringEntry first[] = {{1, "IDS_A", "a"}, {2, "IDS_B", "b"}, {2, "IDS_B_AGAIN", "b2"}};
    const StringEntry second[] = {{3, "IDS_C", "c"}, {1, "IDS_D", "d"}};
    // A clash is reported where the repeat is met: the third entry of "One" repeats id 2 before
    // the second entry of "Two" repeats id 1, so id 2 comes first.
    auto clashes = FindStringIdClashes({{"One", first, 3}, {"Two", second, 2}});
    ASSERT_EQ(clashes.size(), 2u);
    EXPECT_EQ(clashes[0].id, 2u);
    EXPECT_EQ(clashes[0].first, "One:IDS_B");
    EXPECT_EQ(clashes[0].second, "One:IDS_B_AGAIN");
    EXPECT_EQ(clashes[1].id, 1u);
    EXPECT_EQ(clashes[1].first, "One:IDS_A");
    EXPECT_EQ(clashes[1].second, "Two:IDS_D");
    // The shorter counts leave out both repeats: ids 1 and 2 remain in "One" and id 3 in "Two".
    EXPECT_TRUE(FindStringIdClashes({{"One", first, 2}, {"Two", second, 1}}).empty());
}

} // namespace
