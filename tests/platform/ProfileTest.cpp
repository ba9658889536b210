#include "platform/Profile.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <filesystem>
#include <fstream>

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

// The profile stays open between accesses: each write must still reach the
// file at once, and a failure must not stick to the writes after it.
TEST(Profile, EachWriteReachesTheFileAndAFailureDoesNotStick)
{
    const std::string folder = MakeTestFolder();
    const std::string path = folder + "/profile.ini";
    SetProfileFile(path.c_str());
    ASSERT_TRUE(WriteProfileInt("Option", "Default SWF Version", 6));
    ASSERT_TRUE(WriteProfileSection("Recent File List", {{"File1", "/a.kvp"}}));
    {
        QSettings onDisk(QString::fromStdString(path), QSettings::IniFormat);
        EXPECT_EQ(onDisk.value("Option/Default SWF Version").toInt(), 6);
        EXPECT_EQ(onDisk.value("Recent File List/File1").toString(), "/a.kvp");
    }

    // The profile's folder is a file: the write fails; once it is a folder
    // the next write succeeds.
    const std::string blocked = folder + "/blocked";
    std::ofstream(blocked) << "not a folder";
    SetProfileFile((blocked + "/profile.ini").c_str());
    EXPECT_FALSE(WriteProfileInt("Option", "Default SWF Version", 5));
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    EXPECT_TRUE(WriteProfileInt("Option", "Default SWF Version", 5));
    EXPECT_EQ(GetProfileInt("Option", "Default SWF Version", 7), 5);

    // Pointed back at the first file, the profile reads what that file holds.
    SetProfileFile(path.c_str());
    EXPECT_EQ(GetProfileInt("Option", "Default SWF Version", 7), 6);
    SetProfileFile(CString());
}

} // namespace
