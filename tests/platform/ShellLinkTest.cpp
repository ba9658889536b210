#include "platform/ShellLink.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// movie.lnk is a small shortcut in the Shell Link binary format, written by
// a script from the format's published layout: a 76-byte header (flags: link
// info, relative path, Unicode strings), link info whose local base path is
// "C:\Projects\movie.kvp", and the relative path ".\movie.kvp".
std::string CopyFixture(const std::string& folder)
{
    std::string path = folder + "/movie.lnk";
    QFile::copy(QString::fromStdString(TestDataPath("platform/movie.lnk")), QString::fromStdString(path));
    return path;
}

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST(ShellLink, RelativeTargetBesideTheLinkWins)
{
    const std::string folder = MakeTestFolder();
    const std::string link = CopyFixture(folder);
    std::ofstream(folder + "/movie.kvp") << "x";
    CString target;
    ASSERT_EQ(ResolveShellLink(link.c_str(), target), S_OK);
    EXPECT_EQ(target, CString((folder + "/movie.kvp").c_str()));
}

TEST(ShellLink, RecordedPathWhenNothingIsBesideTheLink)
{
    const std::string link = CopyFixture(MakeTestFolder());
    CString target;
    ASSERT_EQ(ResolveShellLink(link.c_str(), target), S_OK);
    EXPECT_EQ(target, "C:/Projects/movie.kvp");
}

TEST(ShellLink, SymbolicLinksAreFollowed)
{
    const std::string folder = MakeTestFolder();
    std::ofstream(folder + "/real.kvp") << "x";
    ASSERT_EQ(::symlink((folder + "/real.kvp").c_str(), (folder + "/a.lnk").c_str()), 0);
    ASSERT_EQ(::symlink((folder + "/a.lnk").c_str(), (folder + "/b.lnk").c_str()), 0);
    CString target;
    ASSERT_EQ(ResolveShellLink((folder + "/b.lnk").c_str(), target), S_OK);
    EXPECT_EQ(target, CString((folder + "/real.kvp").c_str()));
}

TEST(ShellLink, NonLinksAndDamagedLinksResolveToNothing)
{
    const std::string folder = MakeTestFolder();
    std::ofstream(folder + "/plain.lnk") << "not a shortcut at all, just text";
    const std::vector<char> good = ReadAll(TestDataPath("platform/movie.lnk"));
    CString target = "stale";
    EXPECT_TRUE(FAILED(ResolveShellLink((folder + "/plain.lnk").c_str(), target)));
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_TRUE(FAILED(ResolveShellLink((folder + "/missing.lnk").c_str(), target)));
    // Every truncation of a real shortcut fails cleanly.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const std::string path = folder + "/cut.lnk";
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(good.data(), static_cast<long>(cut));
        target = "stale";
        EXPECT_TRUE(FAILED(ResolveShellLink(path.c_str(), target))) << cut;
        EXPECT_TRUE(target.IsEmpty()) << cut;
    }
}

} // namespace
