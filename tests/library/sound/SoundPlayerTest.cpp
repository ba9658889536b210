#include "SoundFixtures.h"

#include "library/sound/AudioSplitterFilter.h"
#include "library/sound/SoundPlayer.h"
#include "platform/RegisteredMessages.h"
#include "platform/media/FilterGraph.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

constexpr long kGenerousMs = 30000;

// Every graph made while a test runs plays into a counting null device.
class SoundPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAudioDeviceFactory([tally = m_tally] { return std::make_unique<CNullAudioDevice>(tally); });
    }
    void TearDown() override { SetAudioDeviceFactory(nullptr); }

    // Waits for the graph's next event.
    long NextEvent(CSoundPlayer& player)
    {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        if (player.GetMediaEvent()->GetEvent(&code, &p1, &p2, kGenerousMs) != S_OK)
            return -1;
        player.GetMediaEvent()->FreeEventParams(code, p1, p2);
        return code;
    }

    std::vector<std::string> FilterNames(CSoundPlayer& player)
    {
        return static_cast<CFilterGraph*>(player.Graph())->FilterNames();
    }

    std::shared_ptr<AudioTally> m_tally = std::make_shared<AudioTally>();
};

TEST_F(SoundPlayerTest, LameMp3PlaysEveryFrameIntoTheDevice)
{
    for (const auto& [rate, channels, kbps] : {std::tuple{44100, 2, 128}, {22050, 1, 32}, {11025, 1, 16}}) {
        SCOPED_TRACE(rate);
        m_tally->bytes = 0;
        const Mp3Fixture mp3 = MakeMp3(1.5, rate, channels, kbps);
        CSoundPlayer player;
        ASSERT_TRUE(player.CreateGraph());
        ASSERT_TRUE(player.LoadFromMemory(mp3.bytes.data(), static_cast<int32_t>(mp3.bytes.size())));
        EXPECT_NE(player.Splitter(), nullptr);
        ASSERT_TRUE(player.Play());
        EXPECT_EQ(NextEvent(player), EC_COMPLETE);
        // The first frame is sound too: every frame's samples arrive.
        EXPECT_EQ(m_tally->Frames(), uint64_t(mp3.frames) * uint64_t(mp3.samplesPerFrame));
        EXPECT_EQ(m_tally->sampleRate, uint32_t(mp3.sampleRate));
        EXPECT_EQ(m_tally->channels, uint32_t(mp3.channels));
        EXPECT_TRUE(player.Stop());
    }
}

TEST_F(SoundPlayerTest, WavePlaysFromTheSourceWithoutSplitter)
{
    const Bytes wave = MakeWave(33075, 22050, 2);
    CSoundPlayer player;
    ASSERT_TRUE(player.CreateGraph());
    ASSERT_TRUE(player.LoadFromMemory(wave.data(), static_cast<int32_t>(wave.size())));
    EXPECT_EQ(player.Splitter(), nullptr);
    const auto names = FilterNames(player);
    EXPECT_EQ(std::count(names.begin(), names.end(), "AudioSplitter"), 0);
    ASSERT_TRUE(player.Play());
    EXPECT_EQ(NextEvent(player), EC_COMPLETE);
    EXPECT_EQ(m_tally->Frames(), 33075u);
    EXPECT_EQ(m_tally->channels, 2u);
}
} // namespace
