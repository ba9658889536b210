/*
 * Plays whole sounds through CSoundPlayer and checks what reaches the audio device. The fixture
 * replaces the device factory with one whose null devices add to a shared tally, so a test loads
 * bytes, plays, waits for EC_COMPLETE and compares the tally with the length of the sound. Other
 * tests cover refused data, seeking, replay, the notification to an owner object and destruction
 * during playback. The last test removes the replacement and uses the real output, so its
 * expectations depend on whether the machine has a sound device.
 */
#include "SoundFixtures.h"

#include "library/sound/AudioSplitterFilter.h"
#include "library/sound/SoundPlayer.h"
#include "platform/RegisteredMessages.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/PlaybackModule.h"
#include "support/LoadedLibrary.h"
#include "support/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

// An upper bound for waits that normally end much sooner; only a failing run uses it up.
constexpr long kGenerousMs = 30000;

// Every graph made while a test runs plays into a counting null device.
class SoundPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory holds its own reference to the tally, and each device it makes counts into
        // that one tally. A test that plays several sounds must therefore reset the byte count or
        // expect the sum.
        SetAudioDeviceFactory([tally = m_tally] { return std::make_unique<CNullAudioDevice>(tally); });
    }
    void TearDown() override { SetAudioDeviceFactory(nullptr); }

    // Waits for the graph's next event.
    long NextEvent(CSoundPlayer& player)
    {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        // -1 stands for no event in time and differs from EC_COMPLETE, so a stalled graph fails
        // the caller's comparison.
        if (player.GetMediaEvent()->GetEvent(&code, &p1, &p2, kGenerousMs) != S_OK)
            return -1;
        // The event's parameters belong to the caller until they are freed; the code was copied
        // out and stays valid.
        player.GetMediaEvent()->FreeEventParams(code, p1, p2);
        return code;
    }

    std::vector<std::string> FilterNames(CSoundPlayer& player)
    {
        // The cast is unchecked and relies on CreateGraph having made a CFilterGraph.
        return static_cast<CFilterGraph*>(player.Graph())->FilterNames();
    }

    std::shared_ptr<AudioTally> m_tally = std::make_shared<AudioTally>();
};

TEST_F(SoundPlayerTest, LameMp3PlaysEveryFrameIntoTheDevice)
{
    // The three rates cover MPEG-1, MPEG-2 and MPEG-2.5, where a Layer III frame holds 1152, 576
    // and 576 samples.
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
    // 33075 frames are 1.5 seconds. A frame is one sample for each channel, so the tally must show
    // 33075 and not twice that for stereo.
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

TEST_F(SoundPlayerTest, KeepsItsOwnCopyOfTheBytes)
{
    const Mp3Fixture mp3 = MakeMp3(1.0, 22050, 1, 32);
    CSoundPlayer player;
    ASSERT_TRUE(player.CreateGraph());
    {
        // The library may free or replace the sound's data at once.
        auto caller = std::make_unique<Bytes>(mp3.bytes);
        // The vector is freed at the end of this block, before playback starts, so a player that
        // kept only the pointer would read freed memory.
        ASSERT_TRUE(player.LoadFromMemory(caller->data(), static_cast<int32_t>(caller->size())));
    }
    ASSERT_TRUE(player.Play());
    EXPECT_EQ(NextEvent(player), EC_COMPLETE);
    EXPECT_EQ(m_tally->Frames(), uint64_t(mp3.frames) * uint64_t(mp3.samplesPerFrame));
}

TEST_F(SoundPlayerTest, RefusesWithoutGraphOrWithUnplayableData)
{
    CSoundPlayer player;
    const Bytes wave = MakeWave(100, 22050, 1);
    // The bytes are playable, so the missing graph is the only reason to refuse them.
    EXPECT_FALSE(player.LoadFromMemory(wave.data(), static_cast<int32_t>(wave.size())));
    EXPECT_EQ(player.Source(), nullptr);
    EXPECT_FALSE(player.Play());
    EXPECT_FALSE(player.SetPosition(1.0));
    EXPECT_FALSE(player.SetNotifyWindow(nullptr));
    ASSERT_TRUE(player.CreateGraph());
    IGraphBuilder* graph = player.Graph();
    // A second call is refused and leaves the first graph in place, so the pointer taken above
    // stays valid.
    EXPECT_FALSE(player.CreateGraph());
    EXPECT_EQ(player.Graph(), graph);

    Bytes layer2;
    for (int i = 0; i < 12; ++i) {
        // Well-formed MPEG-1 Layer II frames at 64 kbit/s: 144 * 64000 / 44100 is 208.98, cut to
        // 208. The headers line up from frame to frame, so it is the layer that makes them
        // unplayable.
        const Bytes frame = MakeFrame({3, 2, 4, 0, 0, 0, 0}, 208);
        layer2.insert(layer2.end(), frame.begin(), frame.end());
    }
    // In the A-law case offset 20 is the low byte of the format tag, after 12 bytes of RIFF header
    // and 8 of chunk header; 6 replaces the 1 of PCM.
    struct Case
    {
        const char* name;
        Bytes bytes;
    } cases[] = {{"junk", Bytes(5000, 0x42)}, {"Layer II", layer2}, {"empty", {}},
                 {"WAVE of 8-bit A-law", [] { Bytes b = MakeWave(100, 8000, 1); b[20] = 6; return b; }()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player for each case, so that one refusal cannot influence the next.
        CSoundPlayer refused;
        ASSERT_TRUE(refused.CreateGraph());
        EXPECT_FALSE(refused.LoadFromMemory(c.bytes.data(), static_cast<int32_t>(c.bytes.size())));
    }
    CSoundPlayer negative;
    ASSERT_TRUE(negative.CreateGraph());
    // Good bytes with a negative length: converted to an unsigned size unchecked, -1 would become
    // a huge count.
    EXPECT_FALSE(negative.LoadFromMemory(wave.data(), -1));
}

TEST_F(SoundPlayerTest, PlaysAgainFromTheStartAfterCompletion)
{
    const Bytes wave = MakeWave(11025, 11025, 1);
    CSoundPlayer player;
    ASSERT_TRUE(player.CreateGraph());
    ASSERT_TRUE(player.LoadFromMemory(wave.data(), static_cast<int32_t>(wave.size())));
    EXPECT_TRUE(player.IsStopped());
    // Stopping a stopped player succeeds, and so does Play on a running one below; neither counts
    // as an error.
    EXPECT_TRUE(player.Stop());
    ASSERT_TRUE(player.Play());
    EXPECT_TRUE(player.IsRunning());
    EXPECT_TRUE(player.Play());
    EXPECT_EQ(NextEvent(player), EC_COMPLETE);
    // What the pane does on completion.
    EXPECT_TRUE(player.Pause());
    EXPECT_TRUE(player.IsPaused());
    // Rewinds while paused, so that the second Play starts at the first sample instead of at the
    // end.
    EXPECT_TRUE(player.SetPosition(0.0));
    EXPECT_TRUE(player.Stop());
    ASSERT_TRUE(player.Play());
    EXPECT_EQ(NextEvent(player), EC_COMPLETE);
    // The tally is not reset between the passes, so a complete second pass doubles it.
    EXPECT_EQ(m_tally->Frames(), 2u * 11025u);
}

TEST_F(SoundPlayerTest, SeeksBeforePlaying)
{
    const Mp3Fixture mp3 = MakeMp3(3.0, 44100, 2, 128);
    CSoundPlayer player;
    ASSERT_TRUE(player.CreateGraph());
    ASSERT_TRUE(player.LoadFromMemory(mp3.bytes.data(), static_cast<int32_t>(mp3.bytes.size())));
    ASSERT_TRUE(player.SetPosition(1.5));
    int64_t current = 0, stop = 0;
    player.Splitter()->GetPositions(&current, &stop);
    // Positions inside the graph count units of 100 nanoseconds: 1.5 seconds are 15,000,000.
    EXPECT_EQ(current, 15'000'000);
    ASSERT_TRUE(player.Play());
    EXPECT_EQ(NextEvent(player), EC_COMPLETE);
    // The rest of the sound from the frame after the seek point.
    const uint64_t frameSamples = uint64_t(mp3.samplesPerFrame);
    // 66150 is 1.5 * 44100, the samples skipped by the seek. Playback resumes on a frame boundary,
    // so the count may be off by up to two frames, 2304 samples.
    const uint64_t rest = uint64_t(mp3.frames) * frameSamples - 66150;
    EXPECT_NEAR(double(m_tally->Frames()), double(rest), double(2 * frameSamples));

    const Bytes wave = MakeWave(22050, 22050, 1);
    CSoundPlayer wavePlayer;
    ASSERT_TRUE(wavePlayer.CreateGraph());
    ASSERT_TRUE(wavePlayer.LoadFromMemory(wave.data(), static_cast<int32_t>(wave.size())));
    ASSERT_TRUE(wavePlayer.SetPosition(0.25));
    // The MP3 player above counted into the same tally.
    m_tally->bytes = 0;
    ASSERT_TRUE(wavePlayer.Play());
    EXPECT_EQ(NextEvent(wavePlayer), EC_COMPLETE);
    // 0.25 * 22050 is 5512.5, cut to the whole frame 5512. PCM can start at any frame, so this
    // count is exact, 16538, unlike the one for MP3.
    EXPECT_EQ(m_tally->Frames(), 22050u - 5512u);
}

// Receives the player's notification on the user-interface thread.
class NotifyReceiver : public QObject
{
public:
    // Takes every registered message but counts only the player's. Qt delivers events in the
    // thread the receiver lives in, here the test's own, so the plain counter needs no lock.
    bool event(QEvent* event) override
    {
        if (event->type() == CRegisteredMessageEvent::EventType()) {
            auto* message = static_cast<CRegisteredMessageEvent*>(event);
            if (message->message == kSoundPlayerNotify)
                ++received;
            return true;
        }
        return QObject::event(event);
    }
    int received = 0;
};

TEST_F(SoundPlayerTest, PostsTheNotificationToTheOwner)
{
    const Bytes wave = MakeWave(2205, 22050, 1);
    // Declared before the player, so the player is destroyed first and its notification target
    // stays alive until then.
    NotifyReceiver receiver;
    CSoundPlayer player;
    ASSERT_TRUE(player.CreateGraph());
    ASSERT_TRUE(player.LoadFromMemory(wave.data(), static_cast<int32_t>(wave.size())));
    // Set before Play, so that the completion of this sound of a tenth of a second cannot come
    // before there is a receiver.
    ASSERT_TRUE(player.SetNotifyWindow(&receiver));
    ASSERT_TRUE(player.Play());
    QDeadlineTimer deadline(kGenerousMs);
    // The notification arrives as a Qt event, which is delivered only while this thread processes
    // events.
    while (receiver.received == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(receiver.received, 1);
    // The notification only announces the event, which is still in the graph's queue and has to be
    // fetched.
    EXPECT_EQ(NextEvent(player), EC_COMPLETE);
    player.Stop();
}

TEST_F(SoundPlayerTest, GoesAwayWhilePlayingOrPaused)
{
    const Mp3Fixture mp3 = MakeMp3(2.0, 44100, 2, 128);
    // There is no call to Stop: the player leaves scope paused in the first round and running in
    // the second, and its destructor must end the playback without hanging.
    for (const bool running : {false, true}) {
        CSoundPlayer player;
        ASSERT_TRUE(player.CreateGraph());
        ASSERT_TRUE(player.LoadFromMemory(mp3.bytes.data(), static_cast<int32_t>(mp3.bytes.size())));
        ASSERT_TRUE(running ? player.Play() : player.Pause());
    }
}

// The sound device comes from the playback module, loaded with the first
// sound. Without a sound device the real output refuses at once, and loading
// fails instead of hanging.
TEST_F(SoundPlayerTest, TheSoundDeviceLoadsWithTheFirstSoundAndFailsCleanlyWhereThereIsNone)
{
    // Removes the counting factory that SetUp installed, so that the real output is used.
    SetAudioDeviceFactory(nullptr);
    const Bytes wave = MakeWave(2205, 22050, 1);
    CSoundPlayer player;
    ASSERT_TRUE(player.CreateGraph());
    // The result is only kept here, because whether loading succeeds depends on the machine; the
    // modules must be loaded either way.
    const bool loaded = player.LoadFromMemory(wave.data(), static_cast<int32_t>(wave.size()));
    EXPECT_TRUE(IsLibraryLoaded(kPlaybackModule));
    EXPECT_TRUE(IsLibraryLoaded("libQt6Multimedia.so.6"));

    // Opens a device of its own to learn whether this machine has one, and the branches below hold
    // the player's result against that.
    const std::unique_ptr<IAudioDevice> device = GetAudioDeviceFactory()();
    ASSERT_NE(device, nullptr);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    // One channel of 16 bits makes blocks of 2 bytes, and 22050 of them a second make 44100 bytes,
    // the same format as the wave above.
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    const HRESULT opened = device->Open(format);
    if (opened == VFW_E_NO_AUDIO_HARDWARE) {
        EXPECT_FALSE(loaded);
        // Play itself may succeed or fail here; only a successful Play with an event already
        // waiting is ruled out.
        EXPECT_FALSE(player.Play() && player.GetMediaEvent()->GetEvent(nullptr, nullptr, nullptr, 0) == S_OK);
    } else {
        EXPECT_EQ(opened, S_OK);
        EXPECT_TRUE(loaded);
    }
    player.Stop();
}

} // namespace
