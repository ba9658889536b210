#include "platform/Profile.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

TEST(Profile, ReadsGiveTheDefaultUntilWritten)
{
    SetProfileFile(CString(MakeTestFolder().c_str()) + "/profile.ini");
    EXPECT_EQ(GetProfileInt("Option", "Default SWF Version", 7), 7);
    EXPECT_EQ(GetProfileString("Option", "Class Path", "."), ".");
    EXPECT_TRUE(WriteProfileInt("Option", "Default SWF Version", 6));
    EXPECT_TRUE(WriteProfileString("Option", "Class Path", "/a;/b c"));
    EXPECT_EQ(GetProfileInt("Option", "Default SWF Version", 7), 6);
    EXPECT_EQ(GetProfileString("Option", "Class Path", "."), "/a;/b c");
    EXPECT_EQ(GetProfileInt("Option", "Class Path", 5), 5) << "a text is not a number";

    std::vector<uint8_t> state{0, 1, 255, 7};
    EXPECT_TRUE(WriteProfileBinary("CommandBars", "State", state));
    std::vector<uint8_t> read;
    EXPECT_TRUE(GetProfileBinary("CommandBars", "State", read));
    EXPECT_EQ(read, state);
    RemoveProfileEntry("Option", nullptr);
    EXPECT_EQ(GetProfileInt("Option", "Default SWF Version", 7), 7);
    SetProfileFile(CString());
}

} // namespace
