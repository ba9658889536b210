// Every module's string list in one program: no two texts may share an id.

#include "AllStringLists.h"

#include <gtest/gtest.h>

#ifdef KESTRAVA_BROKEN_STRING_TABLE
// A list that takes an id another module owns: the check must name both.
#define BROKEN_STRINGS(X) X(IDS_BROKEN, 57344, "Broken")
KESTRAVA_STRING_TABLE(Broken, BROKEN_STRINGS)
#endif

namespace {

TEST(StringIds, NoTwoTextsShareAnId)
{
    const std::vector<StringTable> tables = RegisteredStringTables();
    ASSERT_FALSE(tables.empty());
    for (const StringIdClash& clash : FindStringIdClashes(tables))
        ADD_FAILURE() << "id " << clash.id << " is claimed by " << clash.first << " and " << clash.second;
}

} // namespace
