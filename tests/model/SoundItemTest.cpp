/*
 * Tests how library sounds and the sounds placed on frames are stored, copied, compared and
 * converted. Sound items start from one byte record; LoadBytes reads it into an object, StoreBytes
 * writes it back, and the tests compare the bytes or alter a clone. Frame sounds instead go
 * through ToSwfSoundInfo into a sound info record and back through FromSwfSoundInfo, with PointsOf
 * and InfoWith translating envelopes to and from plain integer lists. The tests share only
 * constant fixtures and these helpers, so they can run in any order.
 */
#include "ArchiveBytes.h"

#include "model/movie/FrameSound.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// A sound record of data version 3: header of an MP3 at 22050 Hz, stereo,
// three data bytes, then the further field, the output format and the two
// rates.
const Bytes kSoundRecordV3 = ParseHexFixture(R"(
    05 00 00 00             # id 5
    05 62 2E 6D 70 33       # name "b.mp3"
    02 2F 62                # path "/b"
    04 00 00 00             # folder id 4
    02 00 00 00             # compression 2
    02 02 01 01             # format MP3, rate code 2, 16-bit, stereo
    40 1F 00 00             # 8000 samples
    20 00                   # seek samples 32
    03 00 00 00 AA BB CC    # data
    07 00 00 00             # the object's further field
    22 56 00 00 20 00 00 00 01 00 00 00   # output format 22050 Hz, 32 kbit/s, mono
    22 56 00 00 00 FA 00 00 # the object's rates: 22050 Hz, 64000 bit/s
)");

// The same record before data version 3: no rates at the end.
Bytes SoundRecordV2()
{
    // The two rates are 32-bit values, so the last 8 bytes go. Fields added at the end of the
    // fixture would make this cut the wrong ones.
    return Bytes(kSoundRecordV3.begin(), kSoundRecordV3.end() - 8);
}

TEST(ModelSoundItem, RecordRoundTripsAndOlderVersionsKeepDataAndFormat)
{
    CSoundItem item;
    LoadBytes(item, kSoundRecordV3);
    EXPECT_EQ(StoreBytes(item), kSoundRecordV3);
    EXPECT_EQ(item.GetInstance()->m_bitRate, 64000);

    CSoundItem older;
    // The third argument is the data version to read as; with 2 the reader must stop after the
    // output format and not look for the rates.
    LoadBytes(older, SoundRecordV2(), 2);
    const CSoundObject* sound = older.GetInstance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(older.m_name, "b.mp3");
    EXPECT_EQ(older.m_compression, CSoundItem::CustomFormat);
    // Stops the test on a wrong size, since the memcmp below reads three bytes.
    ASSERT_EQ(sound->GetDataSize(), 3);
    EXPECT_EQ(std::memcmp(sound->GetData(), "\xAA\xBB\xCC", 3), 0);
    EXPECT_EQ(sound->m_sampleCount, 8000);
    EXPECT_EQ(sound->m_seekSamples, 32);
    EXPECT_EQ(older.GetFormat()->m_sampleRate, 22050);
    // Mono comes from the output format; the sound's own header says stereo.
    EXPECT_EQ(older.GetFormat()->m_channels, 1);
    // The two rates stay as a new object has them.
    EXPECT_EQ(sound->m_sampleRate, 0);
    EXPECT_EQ(sound->m_bitRate, 0);
    // One item has rates of 22050 and 64000 and the other has zeros, so equality must leave these
    // two fields out.
    EXPECT_TRUE(older.IsSameSound(item));
}

TEST(ModelSoundItem, DamagedDataSizesAreRefusedBeforeAllocation)
{
    // Sizes are little-endian: FF FF FF FF is -1 and FF FF FF 7F is 2147483647. Each record ends
    // after three data bytes, so even a size of 4 asks for too much.
    const struct
    {
        const char* what;
        Bytes size;
    } cases[] = {
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"past the end", {0xFF, 0xFF, 0xFF, 0x7F}},
        {"one byte more than there is", {0x04, 0x00, 0x00, 0x00}},
    };
    // The record up to its data size.
    const size_t sizeOffset = 31;
    // Proves that the offset points at the data size: id 4 + name 6 + path 3 + folder 4 +
    // compression 4 + format 4 + samples 4 + seek 2 = 31. If a field before it changes length in
    // the fixture, this fails instead of the cases below overwriting other bytes.
    Bytes intact(kSoundRecordV3.begin(), kSoundRecordV3.begin() + sizeOffset);
    intact.insert(intact.end(), {0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC});
    ASSERT_EQ(intact, Bytes(kSoundRecordV3.begin(), kSoundRecordV3.begin() + sizeOffset + 7));
    for (const auto& c : cases) {
        Bytes record(kSoundRecordV3.begin(), kSoundRecordV3.begin() + sizeOffset);
        record.insert(record.end(), c.size.begin(), c.size.end());
        record.insert(record.end(), {0xAA, 0xBB, 0xCC});
        CSoundItem item;
        EXPECT_THROW(LoadBytes(item, record), CArchiveException) << c.what;
    }
}

TEST(ModelSoundItem, LinkageIsKeptByCopiesButNotByTheRecord)
{
    CSoundItem item;
    LoadBytes(item, kSoundRecordV3);
    item.m_linkage.Set(CLinkageInfo::Export, "beep", "", "Beep", 1);
    // Clone hands over a raw pointer that the caller must free. The copy has the same linkage and
    // an equal sound, but in an object of its own, so editing one item leaves the other alone.
    std::unique_ptr<CSoundItem> copy(item.Clone());
    EXPECT_EQ(copy->m_linkage.GetIdentifier(), "beep");
    EXPECT_NE(copy->GetInstance(), item.GetInstance()) << "a copy owns its own sound";
    EXPECT_TRUE(copy->IsSameSound(item));

    // Linkage is not among the stored bytes: an item read back has none, and whoever saves items
    // must keep it elsewhere.
    CSoundItem reloaded;
    LoadBytes(reloaded, StoreBytes(item));
    EXPECT_EQ(reloaded.m_linkage.GetKind(), CLinkageInfo::None);
}

TEST(ModelSoundItem, SameSoundComparesSettingsHeaderAndData)
{
    CSoundItem base;
    LoadBytes(base, kSoundRecordV3);
    // Each change touches one property and moves it off the fixture's value, for example
    // compression 2 to 3, one channel to two, or the last data byte CC to 0. A new field that
    // matters for equality needs a row here.
    const struct
    {
        const char* what;
        void (*change)(CSoundItem&);
    } cases[] = {
        {"compression", [](CSoundItem& s) { s.m_compression = 3; }},
        {"format", [](CSoundItem& s) { s.SetFormat(22050, 32, 2); }},
        {"rate code", [](CSoundItem& s) { s.GetInstance()->m_rateCode = 3; }},
        {"sample count", [](CSoundItem& s) { s.GetInstance()->m_sampleCount = 1; }},
        {"seek samples", [](CSoundItem& s) { s.GetInstance()->m_seekSamples = 0; }},
        {"data byte", [](CSoundItem& s) { s.GetInstance()->GetData()[2] = 0; }},
        {"data size", [](CSoundItem& s) { s.GetInstance()->AllocData(4); }},
    };
    for (const auto& c : cases) {
        // A fresh clone for each case, so that a difference cannot come from an earlier change.
        std::unique_ptr<CSoundItem> other(base.Clone());
        c.change(*other);
        EXPECT_FALSE(base.IsSameSound(*other)) << c.what;
    }
    // Name and path do not count: a renamed copy is still the same sound.
    std::unique_ptr<CSoundItem> renamed(base.Clone());
    renamed->SetNameAndPath("other", "/other");
    EXPECT_TRUE(base.IsSameSound(*renamed));
}

TEST(ModelSoundItem, ExportFormatFollowsTheCompression)
{
    CMovieModel movie;
    movie.m_soundSampleRate = 22050;
    movie.m_soundBitRate = 48;
    movie.m_stereo = 1;
    CSoundItem item;
    LoadBytes(item, kSoundRecordV3);
    // Changes the one shared item, so edits to its sound further down show in later calls.
    auto format = [&](int compression) {
        item.m_compression = compression;
        const SoundSettings s = item.GetExportFormat(movie);
        return std::vector<int>{s.m_sampleRate, s.m_kbps, s.m_channels};
    };
    // An MP3 keeps its own values: 64000 bit/s becomes 64 kbit/s, and the stereo flag of 1 becomes
    // two channels.
    EXPECT_EQ(format(CSoundItem::OwnProperties), (std::vector<int>{22050, 64, 2}));
    EXPECT_EQ(format(CSoundItem::CustomFormat), (std::vector<int>{22050, 32, 1}));
    EXPECT_EQ(format(CSoundItem::MovieSettings), (std::vector<int>{22050, 48, 2}));
    // A compression outside the known values falls back to the movie's settings.
    EXPECT_EQ(format(9), (std::vector<int>{22050, 48, 2}));
    // Not MP3: the custom kbit/s; an unknown rate code is 44100 Hz.
    item.GetInstance()->m_formatCode = kSoundFormatRawLittleEndian;
    // The object's rate field still holds 22050, yet 44100 is expected: here the rate follows the
    // header's code, not that field.
    item.GetInstance()->m_rateCode = 0;
    item.GetInstance()->m_stereoFlag = 0;
    EXPECT_EQ(format(CSoundItem::OwnProperties), (std::vector<int>{44100, 32, 1}));
}

TEST(ModelSoundItem, InitFromFileAndInstances)
{
    CSoundItem item;
    item.InitFromFile("/music/loop.wav");
    EXPECT_EQ(item.m_name, "loop.wav");
    EXPECT_EQ(item.m_id, -1);
    EXPECT_EQ(item.GetFormat()->m_kbps, 96);
    CSoundObject* first = item.GetInstance();
    ASSERT_NE(first, nullptr);
    // Setting the instance it already has must change nothing; freeing the old object first would
    // leave the item with a dangling pointer.
    item.SetInstance(first);
    EXPECT_EQ(item.GetInstance(), first) << "the same object is kept, not freed";
    item.SetInstance(NewSoundObject());
    EXPECT_NE(item.GetInstance(), nullptr);

    // An item that never had a sound or a format stores an empty one.
    CSoundItem empty;
    CSoundItem reloaded;
    // Storing must cope with an item that has neither part; the reader then gets a sound of 0
    // bytes and a format of 44100 Hz.
    LoadBytes(reloaded, StoreBytes(empty));
    EXPECT_EQ(reloaded.GetInstance()->GetDataSize(), 0);
    EXPECT_EQ(reloaded.GetFormat()->m_sampleRate, 44100);
}

using Envelope = std::vector<std::vector<int>>;

// Flattens each point to position, left level, right level, so that whole envelopes compare with
// == and print when they differ.
Envelope PointsOf(const CSoundInfoDesc& info)
{
    Envelope points;
    for (const CSoundEnvelopePoint& p : info.m_envelope)
        points.push_back({p.m_position, p.m_leftLevel, p.m_rightLevel});
    return points;
}

// The reverse of PointsOf. Levels are cut to 16 bits, so test values must lie in 0 to 65535.
CSoundInfoDesc InfoWith(const Envelope& points)
{
    CSoundInfoDesc info;
    for (const auto& p : points)
        info.m_envelope.push_back({p[0], uint16_t(p[1]), uint16_t(p[2])});
    return info;
}

// 11025 samples at 22050 Hz: L = 22050 positions.
constexpr uint32_t kSamples = 11025;
// Envelope positions count at 44100 per second whatever the sound's rate: 11025 * 44100 / 22050 =
// 22050.
constexpr uint32_t kRate = 22050;

TEST(ModelFrameSound, SyncsConvertBothWays)
{
    // Event and Start share one sync code and differ only in the no-multiple flag, so both fields
    // must survive the trip.
    const struct
    {
        int sync;
        uint8_t code;
        uint8_t noMultiple;
    } cases[] = {
        {CFrameSound::Event, kSoundSyncEvent, 0},
        {CFrameSound::Start, kSoundSyncEvent, 1},
        {CFrameSound::Stop, kSoundSyncStop, 0},
        {CFrameSound::Stream, kSoundSyncStream, 0},
    };
    for (const auto& c : cases) {
        CFrameSound sound;
        sound.Set(3, c.sync, 4, CFrameSound::NoEffect);
        CSoundInfoDesc info;
        // The frame sound has id 3, but 9 comes back: ToSwfSoundInfo leaves the id alone, and the
        // caller has to fill it in.
        info.m_soundId = 9;
        sound.ToSwfSoundInfo(info, kSamples, kRate);
        EXPECT_EQ(info.m_syncCode, c.code) << c.sync;
        EXPECT_EQ(info.m_noMultiple, c.noMultiple) << c.sync;
        EXPECT_EQ(info.m_loopCount, 4);
        CFrameSound back;
        back.FromSwfSoundInfo(info, kSamples, kRate);
        EXPECT_EQ(back.m_sync, c.sync);
        EXPECT_EQ(back.m_soundId, 9);
    }
    CSoundInfoDesc stopOnce;
    stopOnce.m_syncCode = kSoundSyncStop;
    stopOnce.m_noMultiple = 1;
    CFrameSound read;
    read.FromSwfSoundInfo(stopOnce, kSamples, kRate);
    EXPECT_EQ(read.m_sync, CFrameSound::Event) << "an unknown combination is an event sound";
    EXPECT_EQ(read.m_loops, 1) << "a loop count of 0 plays once";
}

TEST(ModelFrameSound, EffectsBecomeEnvelopesAndAreRecognisedAgain)
{
    const int F = CFrameSound::FullLevel;
    // Positions follow from the length of 22050. A fade in ends at a quarter, 5512.5 cut to 5512;
    // a fade out starts at three quarters, 16537.5 cut to 16537; pans run the full length.
    const struct
    {
        int effect;
        Envelope points;
    } cases[] = {
        {CFrameSound::NoEffect, {}},
        {CFrameSound::LeftChannel, {{0, F, 0}}},
        {CFrameSound::RightChannel, {{0, 0, F}}},
        {CFrameSound::FadeLeftToRight, {{0, F, 0}, {22050, 0, F}}},
        {CFrameSound::FadeRightToLeft, {{0, 0, F}, {22050, F, 0}}},
        {CFrameSound::FadeIn, {{0, 0, 0}, {5512, F, F}}},
        {CFrameSound::FadeOut, {{16537, F, F}, {22050, 0, 0}}},
        {CFrameSound::Custom, {}},
    };
    for (const auto& c : cases) {
        CFrameSound sound;
        sound.Set(1, CFrameSound::Event, 1, c.effect);
        CSoundInfoDesc info;
        sound.ToSwfSoundInfo(info, kSamples, kRate);
        EXPECT_EQ(PointsOf(info), c.points) << c.effect;
        CFrameSound back;
        back.FromSwfSoundInfo(info, kSamples, kRate);
        // A custom effect carries no envelope, so it comes back as none.
        EXPECT_EQ(back.m_effect, c.effect == CFrameSound::Custom ? CFrameSound::NoEffect : c.effect) << c.effect;
    }
}

TEST(ModelFrameSound, ImportedEnvelopesThatAreNoPreset)
{
    const int F = CFrameSound::FullLevel;
    // Recognition is looser than writing in one respect: the inner end of a fade may lie anywhere.
    // The outer end is exact, so a fade out or pan must finish at 22050, and one position less
    // makes it custom.
    const struct
    {
        const char* what;
        Envelope points;
        int effect;
    } cases[] = {
        {"fade in ending anywhere", {{0, 0, 0}, {100, F, F}}, CFrameSound::FadeIn},
        {"fade out starting anywhere", {{7, F, F}, {22050, 0, 0}}, CFrameSound::FadeOut},
        {"fade out ending before the length", {{16537, F, F}, {22049, 0, 0}}, CFrameSound::Custom},
        {"pan ending before the length", {{0, F, 0}, {22000, 0, F}}, CFrameSound::Custom},
        {"one point later on", {{5, F, 0}}, CFrameSound::Custom},
        {"one point at half level", {{0, F / 2, 0}}, CFrameSound::Custom},
        {"three points", {{0, 0, 0}, {10, F, F}, {20, 0, 0}}, CFrameSound::Custom},
    };
    for (const auto& c : cases) {
        CFrameSound sound;
        sound.FromSwfSoundInfo(InfoWith(c.points), kSamples, kRate);
        EXPECT_EQ(sound.m_effect, c.effect) << c.what;
        // The imported points are not kept, even for a custom effect; only the effect's kind
        // remains.
        EXPECT_TRUE(sound.m_envelope.empty()) << c.what;
    }
}

// A sound without a rate has no length: fades cannot be placed or recognised,
// the channel effects still can.
TEST(ModelFrameSound, RateOfZeroHasNoLength)
{
    const int F = CFrameSound::FullLevel;
    for (int effect : {CFrameSound::FadeLeftToRight, CFrameSound::FadeIn, CFrameSound::FadeOut}) {
        CFrameSound sound;
        sound.Set(1, CFrameSound::Event, 1, effect);
        CSoundInfoDesc info;
        sound.ToSwfSoundInfo(info, kSamples, 0);
        EXPECT_TRUE(info.m_envelope.empty()) << effect;
    }
    // A channel effect is a single point at position 0 and needs no length.
    CFrameSound left;
    left.Set(1, CFrameSound::Event, 1, CFrameSound::LeftChannel);
    CSoundInfoDesc info;
    left.ToSwfSoundInfo(info, kSamples, 0);
    EXPECT_EQ(PointsOf(info), (Envelope{{0, F, 0}}));

    CFrameSound read;
    // The second point sits at 0 on purpose: if a missing length were taken as 0, this would pass
    // for a fade out that ends exactly there.
    read.FromSwfSoundInfo(InfoWith({{16537, F, F}, {0, 0, 0}}), kSamples, 0);
    EXPECT_EQ(read.m_effect, CFrameSound::Custom);
}

TEST(ModelFrameSound, RecordWritesTheEnvelopeOnceAndLoadingAppends)
{
    const Bytes expected = ParseHexFixture(R"(
        02 00 00 00 01 00 00 00 03 00 00 00 07 00 00 00   # sound 2, start, 3 loops, custom
        02 00 00 00                                       # two points
        0A 00 00 00 00 80 00 00                           # 10: full left
        14 00 00 00 FF 7F 01 00                           # 20
    )");
    CFrameSound sound;
    sound.Set(2, CFrameSound::Start, 3, CFrameSound::Custom);
    sound.m_envelope = {{10, 0x8000, 0}, {20, 0x7FFF, 1}};
    EXPECT_EQ(StoreBytes(sound), expected);
    EXPECT_EQ(sound.m_envelope.size(), 2u);

    CFrameSound read;
    // Loading does not clear the envelope. This point stays at index 0 and the two from the record
    // follow, so code that reuses an object must empty it first.
    read.m_envelope.push_back({1, 1, 1});
    LoadBytes(read, expected);
    ASSERT_EQ(read.m_envelope.size(), 3u);
    EXPECT_EQ(read.m_envelope[1].m_leftLevel, 0x8000);
    // True although one envelope has three points and the other two: the settings compared do not
    // include the envelope.
    EXPECT_TRUE(read.IsSameSettings(sound));
    EXPECT_TRUE(read.IsLooped());
    EXPECT_FALSE(read.IsEmpty());
    CFrameSound none;
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.IsLooped());
}

} // namespace
