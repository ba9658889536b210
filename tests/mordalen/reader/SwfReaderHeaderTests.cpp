#include "SwfTestFile.h"

#include "mordalen/Mordalen.h"
#include "mordalen/SwfTagCodes.h"
#include "platform/ProgressWork.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

std::string WriteFile(const std::vector<uint8_t>& bytes)
{
    static int counter = 0;
    std::string path = MakeTestFolder() + "/movie" + std::to_string(++counter) + ".swf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

CSwfTestFile HeaderFile(int version)
{
    CSwfTestFile file(version);
    file.SetFrame(-200, 10810, 100, 8100);
    file.SetFrameRate(0x1880);   // 24.5
    CSwfBuffer background;
    background.WriteU8(0x12);
    background.WriteU8(0x34);
    background.WriteU8(0x56);
    file.AddTag(kTagSetBackgroundColor, background);
    file.AddShowFrame();
    return file;
}

} // namespace

TEST(SwfReaderHeader, ReadsHeaderFieldsOfPlainAndCompressedFiles)
{
    for (bool compressed : {false, true}) {
        std::unique_ptr<CMovieDesc> movie;
        ASSERT_EQ(ReadSwf(HeaderFile(7).Build(compressed), movie), kSwfReadOk) << compressed;
        const CMovieHeaderDesc& head = *movie->m_header;
        EXPECT_EQ(head.m_swfVersion, 7);
        EXPECT_EQ(head.m_compress, compressed ? 1 : 0);
        EXPECT_EQ(head.m_originX, -200);
        EXPECT_EQ(head.m_originY, 100);
        EXPECT_EQ(head.m_width, 11010);
        EXPECT_EQ(head.m_height, 8000);
        EXPECT_FLOAT_EQ(head.m_frameRate, 24.5f);
        EXPECT_EQ(head.m_backgroundColor, 0x563412u);   // red in the low byte
        EXPECT_TRUE(head.m_dictionary.empty());
        ASSERT_EQ(movie->m_scenes.size(), 1u);
        EXPECT_EQ(MainScene(*movie).m_symbolFlag, 0);
    }
}

TEST(SwfReaderHeader, ActionScriptVersionFollowsThePlayerVersion)
{
    const struct { int swf; int actionScript; } cases[] = {{1, 1}, {5, 1}, {6, 2}, {8, 2}, {10, 2}};
    for (const auto& c : cases) {
        std::unique_ptr<CMovieDesc> movie;
        ASSERT_EQ(ReadSwf(HeaderFile(c.swf).Build(), movie), kSwfReadOk) << c.swf;
        EXPECT_EQ(movie->m_header->m_swfVersion, c.swf);
        EXPECT_EQ(movie->m_header->m_actionScriptVersion, c.actionScript) << c.swf;
    }
}

TEST(SwfReaderHeader, ReadMovieFileAnswersByWhatThePathHolds)
{
    CMovieDesc* movie = nullptr;
    ASSERT_EQ(ReadMovieFile(&movie, WriteFile(HeaderFile(6).Build(true)).c_str(), nullptr), 1);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->m_header->m_width, 11010);
    delete movie;

    CMovieDesc* none = nullptr;
    EXPECT_EQ(ReadMovieFile(&none, WriteFile({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}).c_str(), nullptr), -2);
    EXPECT_EQ(ReadMovieFile(&none, WriteFile({}).c_str(), nullptr), -2);
    EXPECT_EQ(ReadMovieFile(&none, (MakeTestFolder() + "/missing.swf").c_str(), nullptr), -1);
    EXPECT_EQ(ReadMovieFile(&none, MakeTestFolder().c_str(), nullptr), -1);
    EXPECT_EQ(none, nullptr);
}

TEST(SwfReaderHeader, FilesOfAnySizeReadAlikeOneAfterAnother)
{
    // Past a megabyte a file is read its header first; a small one whole,
    // into a buffer that the next file's bytes replace.
    constexpr int kUnknownTag = 1000;
    CSwfTestFile large = HeaderFile(6);
    large.AddTag(kUnknownTag, std::vector<uint8_t>(3 << 20, 0x5A));
    large.AddShowFrame();
    std::vector<uint8_t> notSwf = large.Build();
    notSwf[0] = 'G';
    const std::vector<uint8_t> files[] = {HeaderFile(6).Build(), large.Build(), large.Build(true), notSwf,
                                          HeaderFile(7).Build()};
    const int results[] = {1, 1, 1, -2, 1};
    const int frames[] = {1, 2, 2, 0, 1};
    for (size_t i = 0; i < std::size(files); ++i) {
        CMovieDesc* read = nullptr;
        ASSERT_EQ(ReadMovieFile(&read, WriteFile(files[i]).c_str(), nullptr), results[i]) << i;
        std::unique_ptr<CMovieDesc> movie(read);
        if (!movie)
            continue;
        EXPECT_EQ(movie->m_header->m_backgroundColor, 0x563412u) << i;
        EXPECT_EQ(movie->m_header->m_swfVersion, i == 4 ? 7 : 6) << i;
        ASSERT_EQ(MainScene(*movie).m_layers.size(), 1u) << i;
        EXPECT_EQ(MainScene(*movie).m_layers[0]->m_frameCount, frames[i]) << i;
    }
}

TEST(SwfReaderHeader, ReportsProgressAndStopsWhenTheWorkIsStopped)
{
    CSwfTestFile file(6);
    for (int i = 0; i < 50; ++i)
        file.AddShowFrame();
    std::vector<uint8_t> bytes = file.Build();

    CProgressWork work(nullptr, nullptr, 0, 2000, TRUE);
    work.SetPos(400, FALSE);
    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadMovieBytes(bytes.data(), bytes.size(), &work, movie), kSwfReadOk);
    // A quarter of what was left: the importer needs the rest.
    EXPECT_EQ(work.GetPos(), 800);

    CProgressWork stopped(nullptr, nullptr, 0, 2000, TRUE);
    stopped.RequestStop();
    std::unique_ptr<CMovieDesc> none;
    EXPECT_EQ(ReadMovieBytes(bytes.data(), bytes.size(), &stopped, none), kSwfReadCancelled);
    EXPECT_EQ(none, nullptr);
}
