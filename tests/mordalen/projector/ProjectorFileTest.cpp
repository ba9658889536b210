#include "mordalen/projector/ProjectorFile.h"

#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class ProjectorFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = QString::fromStdString(MakeTestFolder());
        Write("player", "#!stub program");
        Write("Player/player.html", "<html>");
        Write("Player/ruffle/ruffle.js", "js");
        Write("movie.swf", QByteArray("FWS\x07\0\0\0", 8));
    }
    std::string Path(const char* name) const { return (m_folder + '/' + name).toStdString(); }
    void Write(const char* name, const QByteArray& bytes) const
    {
        const QString path = m_folder + '/' + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Read(const char* name) const
    {
        QFile file(m_folder + '/' + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    int Make(const char* movie = "movie.swf", const char* player = "player")
    {
        return WriteProjectorFile(Path(movie), Path("out.bin"), Path(player), Path("Player"), m_error);
    }

    QString m_folder;
    std::string m_error;
};

TEST_F(ProjectorFile, TheProgramComesFirstThenTheMovieAndThePlayerFiles)
{
    ASSERT_EQ(Make(), 1) << m_error;
    EXPECT_TRUE(Read("out.bin").startsWith("#!stub program"));
    EXPECT_TRUE(QFileInfo(m_folder + "/out.bin").isExecutable());
    std::vector<CProjectorEntry> entries;
    ASSERT_TRUE(ReadProjectorPayload(Path("out.bin"), entries, m_error)) << m_error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, PROJECTOR_MOVIE_ENTRY);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(entries[0].data.data()), int(entries[0].data.size())),
              Read("movie.swf"));
    EXPECT_EQ(entries[1].name, "Player/player.html");
    EXPECT_EQ(entries[2].name, "Player/ruffle/ruffle.js");
}

TEST_F(ProjectorFile, MissingInputsWriteNothing)
{
    EXPECT_EQ(Make("none.swf"), 0);
    EXPECT_NE(m_error.find("none.swf"), std::string::npos) << m_error;
    EXPECT_EQ(Make("movie.swf", "no-player"), 0);
    EXPECT_NE(m_error.find("no-player"), std::string::npos) << m_error;
    EXPECT_FALSE(QFile::exists(m_folder + "/out.bin"));
}

TEST_F(ProjectorFile, DamagedPayloadsAreRefusedWithTheirReason)
{
    ASSERT_EQ(Make(), 1);
    const QByteArray good = Read("out.bin");
    const int payload = int(QByteArray("#!stub program").size());
    // The first entry's name rewritten to climb out of its folder.
    QByteArray climbing = good;
    climbing.replace(payload + 4, 9, "../ie.swf");
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"plain program", "#!stub program", "No movie is attached"},
        {"cut in the entries", good.left(payload + 20) + good.right(16), "truncated"},
        {"climbing name", climbing, "outside its folder"},
        {"offset beyond the file", good.left(good.size() - 8) + QByteArray("\xff\xff\xff\xff\0\0\0\0", 8), "beyond"},
    };
    for (const Case& c : cases) {
        Write("bad.bin", c.bytes);
        std::vector<CProjectorEntry> entries;
        EXPECT_FALSE(ReadProjectorPayload(Path("bad.bin"), entries, m_error)) << c.name;
        EXPECT_NE(m_error.find(c.reason), std::string::npos) << c.name << ": " << m_error;
        EXPECT_TRUE(entries.empty()) << c.name;
    }
}

} // namespace
