#include "platform/Paths.h"

#include "support/TestData.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Touch(const CString& path)
{
    int fd = ::open(path.GetString(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0) << path.GetString();
    ::close(fd);
}

TEST(Paths, ValidFilePaths)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"/a/b.txt", true},
        {"/a", true},
        {"/", false},
        {"a", false},
        {"a/b", false},
        {"/a//b", false},
        {"/a/b\tc", false},
        {"/a/b?c:d", true},
        {"", false},
    };
    for (const auto& [path, valid] : cases)
        EXPECT_EQ(IsValidFilePath(path), valid ? TRUE : FALSE) << path;
    EXPECT_FALSE(IsValidFilePath(nullptr));
}

TEST(Paths, Splitting)
{
    struct Case
    {
        const char* path;
        const char* title;
        const char* fileName;
        const char* extension;
        const char* titleOrName;
        const char* folder;
    };
    const std::vector<Case> cases = {
        {"/dir/movie.kvp", "movie", "movie.kvp", "kvp", "movie", "/dir"},
        {"/dir/movie", "", "movie", "", "/dir/movie", "/dir"},
        {"/d.x/movie", "", "movie", "x/movie", "movie", "/d.x"},
        {"/dir/Movie.KVP", "Movie", "Movie.KVP", "KVP", "Movie", "/dir"},
        {"a.swf", "a", "a.swf", "swf", "a", "a.swf"},
        {"/a.swf", "a", "a.swf", "swf", "a", "/a.swf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPathTitle(c.path), c.title) << c.path;
        EXPECT_EQ(GetPathFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(GetPathExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(GetPathTitleOrName(c.path), c.titleOrName) << c.path;
        EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(GetPathExtension("/dir/Movie.KVP", TRUE), "kvp");
}

TEST(Paths, ReplaceExtension)
{
    EXPECT_EQ(ReplacePathExtension("/dir/a.swf", "exe"), "/dir/a.exe");
    EXPECT_EQ(ReplacePathExtension("/dir/a", "exe"), "/dir/a.exe");
    // A dot in a folder name is not the file's extension.
    EXPECT_EQ(ReplacePathExtension("/d.x/movie", "exe"), "/d.x/movie.exe");
}

TEST(Paths, UniqueTempPathTakesTheFirstFreeCounter)
{
    const CString folder = MakeTestFolder().c_str();
    EXPECT_EQ(MakeUniqueTempPath(folder, "~as", "as"), folder + "/~as0.as");
    Touch(folder + "/~as0.as");
    EXPECT_EQ(MakeUniqueTempPath(folder + "/", "~as", "as"), folder + "/~as1.as");
    EXPECT_EQ(MakeUniqueTempPath(folder, nullptr, nullptr), folder + "/~0.tmp");
}

class PrivateTempFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = MakeTestFolder().c_str();
        SetTempRootForTesting(m_root);
    }
    void TearDown() override { SetTempRootForTesting(CString()); }

    CString m_root;
};

TEST_F(PrivateTempFolder, IsOwnedByTheUserWithMode0700)
{
    CString dir = GetTempDir();
    ASSERT_FALSE(dir.IsEmpty());
    EXPECT_EQ(dir.Left(m_root.GetLength()), m_root);
    EXPECT_EQ(dir.Right(1), "/");
    struct stat info {};
    ASSERT_EQ(::lstat(dir.Left(dir.GetLength() - 1).GetString(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(GetTempDir(), dir);
    EXPECT_EQ(MakeUniqueTempPath().Left(dir.GetLength()), dir);
}

TEST_F(PrivateTempFolder, AnUntrustedFolderOrLinkIsNotUsed)
{
    CString usual;
    usual.Format("%s/kestrava-%u", m_root.GetString(), static_cast<unsigned>(::getuid()));
    // A folder others can write to, planted under the usual name.
    ASSERT_EQ(::mkdir(usual.GetString(), 0777), 0);
    ::chmod(usual.GetString(), 0777);
    CString dir = GetTempDir();
    ASSERT_FALSE(dir.IsEmpty());
    EXPECT_NE(dir, usual + "/");
    struct stat info {};
    ASSERT_EQ(::lstat(dir.Left(dir.GetLength() - 1).GetString(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A link under the usual name is not followed either.
    ::rmdir(usual.GetString());
    CString elsewhere = CString(MakeTestFolder().c_str());
    ::chmod(elsewhere.GetString(), 0700);
    ASSERT_EQ(::symlink(elsewhere.GetString(), usual.GetString()), 0);
    SetTempRootForTesting(m_root);
    EXPECT_NE(GetTempDir(), usual + "/");
}

TEST_F(PrivateTempFolder, TempFilesAreCreatedExclusively)
{
    CString dir = GetTempDir();
    // A link planted under the first name is skipped, never followed.
    CString target = CString(MakeTestFolder().c_str()) + "/victim";
    ASSERT_EQ(::symlink(target.GetString(), (dir + "~k0.tmp").GetString()), 0);
    CString made = CreateUniqueTempFile(nullptr, "~k", "tmp");
    EXPECT_EQ(made, dir + "~k1.tmp");
    EXPECT_NE(::access(target.GetString(), F_OK), 0);
    CString other = MakeTempFileName("~k");
    EXPECT_EQ(other, dir + "~k2.tmp");
    EXPECT_EQ(::access(other.GetString(), F_OK), 0);
    EXPECT_TRUE(CreateUniqueTempFile("/nonexistent-folder", "~", "tmp").IsEmpty());
}

TEST(Paths, CreateDirectoryChainMakesEveryLevel)
{
    const CString root = MakeTestFolder().c_str();
    const CString deep = root + "/a/b/c";
    EXPECT_TRUE(EnsureDirectory(deep));
    struct stat info {};
    EXPECT_EQ(::stat(deep.GetString(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_TRUE(CreateDirectoryChain(deep));
    EXPECT_FALSE(CreateDirectoryChain("relative/path"));
    EXPECT_FALSE(EnsureDirectory((root + "//x").GetString()));
    Touch(root + "/file");
    EXPECT_FALSE(EnsureDirectory(root + "/file"));
    EXPECT_FALSE(EnsureDirectory(root + "/file/sub"));
}

TEST(Paths, AppPathsAndCodePages)
{
    EXPECT_FALSE(GetAppDir().IsEmpty());
    EXPECT_EQ(MakeAppPath("Classes/FP7", "/opt/k"), "/opt/k/Classes/FP7");
    EXPECT_EQ(MakeAppPath("x.ini"), GetAppDir() + "/x.ini");

    char original[] = "caf\xC3\xA9 \xE2\x82\xAC";
    char* text = original;
    AnsiToUtf8InPlace(&text);
    ASSERT_NE(text, original);
    char* utf8 = text;
    Utf8ToAnsiInPlace(&text);
    EXPECT_STREQ(text, original);
    std::free(utf8);
    std::free(text);
}

// Test programs that run at the same time share no temporary folder, so
// that none takes or removes a file another made under the same name: each
// makes its own for the run, and it goes when the program ends.
TEST(TestProgramSetUp, EachProgramRunsWithATemporaryFolderOfItsOwn)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KESTRAVA_SHOW_TEMP_DIR", "1");
    QProcess programs[2];
    for (QProcess& program : programs) {
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {});
    }
    QString folders[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(programs[i].waitForFinished(60000)) << i;
        ASSERT_EQ(programs[i].exitCode(), 0) << i;
        folders[i] = QString::fromUtf8(programs[i].readAllStandardOutput()).trimmed();
        ASSERT_FALSE(folders[i].isEmpty()) << i;
        EXPECT_FALSE(QFileInfo::exists(folders[i])) << folders[i].toStdString();
    }
    EXPECT_NE(folders[0], folders[1]);
    EXPECT_NE(folders[0], GetTempDir().ToQString());
}

} // namespace
