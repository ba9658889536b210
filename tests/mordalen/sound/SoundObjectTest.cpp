/*
 * Checks the sound object through import, cloning, buffer allocation and conversion. Most inputs
 * start as a generated tone that is written to a test file and read back by ImportFile; the MP3
 * cases run the encoder first and import its frames. Results are judged by the header fields, the
 * frame bytes and the sample count. SoundPtr owns the objects, while the progress work is borrowed
 * and has to outlive the call that uses it.
 */
#include "SoundFixtures.h"

#include "mordalen/Mordalen.h"
#include "mordalen/sound/Mp3Decoder.h"
#include "mordalen/sound/Mp3Frame.h"
#include "mordalen/sound/Mp3Encoder.h"
#include "mordalen/sound/SoundObject.h"
#include "platform/ProgressWork.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Objects made by NewSoundObject go back through FreeSoundObject, not through a plain delete in
// the test, so that both ends of the lifetime stay with the library.
struct SoundDeleter
{
    void operator()(CSoundObject* sound) const { FreeSoundObject(sound); }
};
using SoundPtr = std::unique_ptr<CSoundObject, SoundDeleter>;

SoundPtr NewSound()
{
    return SoundPtr(NewSoundObject());
}

std::string ToneFile(const std::string& name, const Tone& params)
{
    return WriteTestFile(name, MakeWav(params));
}

// Header fields and bytes of a sound as the project file keeps them.
void ExpectSameSound(const CSoundObject& a, const CSoundObject& b)
{
    EXPECT_EQ(a.m_formatCode, b.m_formatCode);
    EXPECT_EQ(a.m_rateCode, b.m_rateCode);
    EXPECT_EQ(a.m_sampleSizeFlag, b.m_sampleSizeFlag);
    EXPECT_EQ(a.m_stereoFlag, b.m_stereoFlag);
    EXPECT_EQ(a.m_sampleCount, b.m_sampleCount);
    EXPECT_EQ(a.m_seekSamples, b.m_seekSamples);
    EXPECT_EQ(a.m_reserved, b.m_reserved);
    EXPECT_EQ(a.m_sampleRate, b.m_sampleRate);
    EXPECT_EQ(a.m_bitRate, b.m_bitRate);
    // An assertion that stops the helper, because memcmp over a's size would read past b's buffer
    // if b were shorter. m_exportName and m_work are not compared here.
    ASSERT_EQ(a.GetDataSize(), b.GetDataSize());
    EXPECT_EQ(0, std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetDataSize())));
}

void ExpectEmpty(const CSoundObject& sound)
{
    EXPECT_EQ(nullptr, sound.GetData());
    EXPECT_EQ(0, sound.GetDataSize());
    EXPECT_EQ(0, sound.m_sampleCount);
    EXPECT_EQ(0, sound.m_formatCode);
}

} // namespace

TEST(SoundObjectRecord, IsASoundCharacter)
{
    SoundPtr sound = NewSound();
    EXPECT_EQ(kSoundCharacter, sound->m_kind);
    EXPECT_EQ(0, sound->IsSprite());
    EXPECT_TRUE(sound->m_exportName.IsEmpty());
    ExpectEmpty(*sound);
    EXPECT_EQ(nullptr, sound->m_work);
    // The dictionary deletes it through its base.
    std::unique_ptr<CCharacterDesc> record(NewSoundObject());
}

TEST(SoundObjectImport, EncodesWavFilesWithTheSettings)
{
    struct Case
    {
        Tone params;
        SoundSettings settings;
        BYTE rateCode;
        int outRate;
    };
    // The cases cover a plain match, 8-bit input, upsampling with mono turned into stereo, and
    // downsampling with stereo turned into mono. The rate codes expected are 1 for 11025 Hz, 2 for
    // 22050 Hz and 3 for 44100 Hz.
    const Case cases[] = {
        {{44100, 2, 16}, {44100, 96, 2}, 3, 44100},
        {{22050, 1, 8}, {22050, 48, 1}, 2, 22050},
        {{8000, 1, 16}, {11025, 32, 2}, 1, 11025},
        {{48000, 2, 16}, {22050, 64, 1}, 2, 22050},
    };
    for (const Case& c : cases) {
        SoundPtr sound = NewSound();
        ASSERT_EQ(1, sound->ImportFile(ToneFile("tone.wav", c.params).c_str(), &c.settings)) << c.params.sampleRate;
        EXPECT_EQ(kSoundFormatMp3, sound->m_formatCode);
        EXPECT_EQ(c.rateCode, sound->m_rateCode);
        EXPECT_EQ(1, sound->m_sampleSizeFlag);
        EXPECT_EQ(c.settings.m_channels == 2 ? 1 : 0, sound->m_stereoFlag);
        // The length is that of the source scaled to the new rate and cut to a whole number: 4000
        // frames at 8000 Hz become 4000 * 11025 / 8000 = 5512 at 11025 Hz.
        EXPECT_EQ(static_cast<int64_t>(c.params.seconds * c.params.sampleRate) * c.outRate / c.params.sampleRate, sound->m_sampleCount);
        EXPECT_GT(sound->m_seekSamples, 0);
        EXPECT_EQ(c.outRate, sound->m_sampleRate);
        // The request goes through NearestMp3BitRate, since the rate stored is the one the encoder
        // can give at this sample rate, in bits per second.
        EXPECT_EQ(NearestMp3BitRate(c.outRate, c.settings.m_kbps), sound->m_bitRate);

        // Starts at 1 so that the check for 0 below proves the search has set it, not that it was
        // left alone.
        size_t offset = 1;
        Mp3FrameHeader header;
        ASSERT_TRUE(FindFirstMp3Frame(sound->GetData(), static_cast<size_t>(sound->GetDataSize()), offset, header));
        EXPECT_EQ(0u, offset);
        EXPECT_EQ(c.outRate, header.m_sampleRate);
        EXPECT_EQ(c.settings.m_channels, header.m_channels);
        EXPECT_EQ(sound->m_bitRate, header.m_bitRate);
        // Both failure results are caught: -1 for stray bytes between or after the frames, 0 for
        // no data.
        EXPECT_GT(CountMp3Frames(sound->GetData(), static_cast<size_t>(sound->GetDataSize())), 0);
    }
}

TEST(SoundObjectImport, DefaultSettingsAre44100Hz96KbitStereo)
{
    SoundPtr sound = NewSound();
    // The tone itself is 22050 Hz mono, so 44100 Hz stereo in the result can come from nothing but
    // the defaults used for null settings.
    ASSERT_EQ(1, sound->ImportFile(ToneFile("default.wav", Tone{}).c_str(), nullptr));
    EXPECT_EQ(3, sound->m_rateCode);
    EXPECT_EQ(1, sound->m_stereoFlag);
    EXPECT_EQ(96000, sound->m_bitRate);
}

// An MP3 keeps its frames and tells its own format, whatever the settings;
// the tags around the frames are no sound. One at a rate an SWF's MP3 does
// not have is encoded with the settings.
TEST(SoundObjectImport, KeepsAnMp3FilesFramesAndFormat)
{
    Tone params;
    params.seconds = 1.0;
    Mp3Encoding encoded;
    ASSERT_TRUE(EncodeMp3(MakeTone(params), 44100, 128, 2, encoded, nullptr));
    // The size in an ID3v2 header leaves out the header's own 10 bytes, so a size of 10 makes a
    // tag of 20 bytes, which the resize below fills up.
    std::vector<uint8_t> file{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 10};
    file.resize(20, 0);
    file.insert(file.end(), encoded.m_frames.begin(), encoded.m_frames.end());
    const std::vector<uint8_t> id3v1{'T', 'A', 'G'};
    file.insert(file.end(), id3v1.begin(), id3v1.end());
    // An ID3v1 tag has a fixed length of 128 bytes: the three letters and 125 more.
    file.resize(file.size() + 125, 0);

    SoundPtr sound = NewSound();
    // Rate, bit rate and channel count all differ from the encoded file, so a sound that was
    // encoded again would fail the checks below.
    const SoundSettings settings{22050, 32, 1};
    ASSERT_EQ(1, sound->ImportFile(WriteTestFile("source.mp3", file).c_str(), &settings));
    EXPECT_EQ(kSoundFormatMp3, sound->m_formatCode);
    EXPECT_EQ(3, sound->m_rateCode);
    EXPECT_EQ(1, sound->m_stereoFlag);
    EXPECT_EQ(44100, sound->m_sampleRate);
    EXPECT_EQ(128000, sound->m_bitRate);
    // The size is compared first; it also shows that both tags are gone, and it keeps memcmp
    // inside the two buffers.
    ASSERT_EQ(static_cast<size_t>(sound->GetDataSize()), encoded.m_frames.size());
    EXPECT_EQ(0, std::memcmp(sound->GetData(), encoded.m_frames.data(), encoded.m_frames.size()));
    // Its length is the decoded sound's, which the decoder gives without the
    // encoder's delay before it.
    PcmSound decoded;
    ASSERT_TRUE(DecodeMp3(sound->GetData(), static_cast<size_t>(sound->GetDataSize()), decoded, nullptr));
    EXPECT_EQ(static_cast<int32_t>(decoded.GetFrameCount()), sound->m_sampleCount);
    // Kept frames have no seek samples, unlike an import that goes through the encoder, where the
    // count is above 0.
    EXPECT_EQ(0, sound->m_seekSamples);

    Mp3Encoding narrowband;
    ASSERT_TRUE(EncodeMp3(MakeTone(params), 11025, 32, 1, narrowband, nullptr));
    ASSERT_EQ(11025, narrowband.m_sampleRate);
    SoundPtr kept = NewSound();
    // Null settings mean 44100 Hz, 96 kbit stereo, so a result of 11025 Hz, 32 kbit mono shows
    // that the file's own frames were kept.
    ASSERT_EQ(1, kept->ImportFile(WriteTestFile("narrow.mp3", narrowband.m_frames).c_str(), nullptr));
    EXPECT_EQ(1, kept->m_rateCode);
    EXPECT_EQ(0, kept->m_stereoFlag);
    EXPECT_EQ(32000, kept->m_bitRate);
}

TEST(SoundObjectImport, BadFilesFailAndLeaveTheObjectAsItWas)
{
    std::vector<uint8_t> floatWav = MakeWav(Tone{});
    // Byte 20 is the low byte of the format tag: 12 bytes of RIFF header and 8 of chunk header
    // come before it. The value 3 means floating-point samples, where MakeWav wrote 1 for PCM.
    floatWav[20] = 3;
    // The noise is the same on each run, and its bytes stay within 0 to 250. No byte is 0xFF, so
    // no MP3 frame sync can turn up by chance.
    std::vector<uint8_t> noise(4096);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 7919 % 251);
    // One valid MP3 frame header and nothing that decodes after it.
    std::vector<uint8_t> lonelyHeader{0xFF, 0xFB, 0x90, 0x00};
    lonelyHeader.resize(417, 0);
    // The RIFF size of 4 covers just the WAVE mark, so there is neither a fmt nor a data chunk.
    const std::vector<uint8_t> riffOnly{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files{
        {"empty.wav", {}}, {"float.wav", floatWav}, {"noise.mp3", noise}, {"header.mp3", lonelyHeader}, {"riff.wav", riffOnly}};

    SoundPtr sound = NewSound();
    SoundPtr before = NewSound();
    ASSERT_EQ(1, sound->ImportFile(ToneFile("kept.wav", Tone{}).c_str(), nullptr));
    // Clone gives a snapshot with a buffer of its own, so a failed import that touched the object
    // would show up as a difference.
    before.reset(sound->Clone());
    for (const auto& [name, bytes] : files) {
        EXPECT_EQ(0, sound->ImportFile(WriteTestFile(name, bytes).c_str(), nullptr)) << name;
        ExpectSameSound(*before, *sound);
    }
    EXPECT_EQ(0, sound->ImportFile("/nonexistent/sound.wav", nullptr));
    // A path that exists but names a folder has to fail like a missing file.
    EXPECT_EQ(0, sound->ImportFile(MakeTestFolder().c_str(), nullptr));
    EXPECT_EQ(0, sound->ImportFile(nullptr, nullptr));
    ExpectSameSound(*before, *sound);
}

TEST(SoundObjectImport, ReportsProgressAndStopsWhenAsked)
{
    const std::string path = ToneFile("progress.wav", Tone{44100, 2, 16, 2.0});
    {
        // Declared before the sound, so it is destroyed after it and m_work does not dangle while
        // the sound lives.
        CProgressWork work(nullptr, nullptr, 0, 10000, TRUE);
        SoundPtr sound = NewSound();
        sound->m_work = &work;
        ASSERT_EQ(1, sound->ImportFile(path.c_str(), nullptr));
        EXPECT_EQ(10000, work.GetPos());
    }
    {
        CProgressWork work(nullptr, nullptr, 0, 10000, TRUE);
        // The stop is asked for before the import begins. Cancelling leaves by CWorkCancel, not by
        // a result of 0, so callers can tell it from a bad file.
        work.RequestStop();
        SoundPtr sound = NewSound();
        sound->m_work = &work;
        EXPECT_THROW(sound->ImportFile(path.c_str(), nullptr), CWorkCancel);
        ExpectEmpty(*sound);
    }
}

TEST(SoundObjectData, AllocDataGivesAZeroedBufferOfTheSize)
{
    SoundPtr sound = NewSound();
    ASSERT_TRUE(sound->AllocData(16));
    ASSERT_EQ(16, sound->GetDataSize());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0, sound->GetData()[i]);
    // A negative size is refused and the 16-byte buffer stays in place.
    EXPECT_FALSE(sound->AllocData(-1));
    EXPECT_EQ(16, sound->GetDataSize());
    // Zero is a valid size: it succeeds and leaves a null pointer instead of an empty allocation.
    ASSERT_TRUE(sound->AllocData(0));
    EXPECT_EQ(nullptr, sound->GetData());
    EXPECT_EQ(0, sound->GetDataSize());
}

TEST(SoundObjectData, CloneCopiesEverythingButTheWork)
{
    CProgressWork work(nullptr, nullptr, 0, 10000, TRUE);
    SoundPtr sound = NewSound();
    ASSERT_EQ(1, sound->ImportFile(ToneFile("clone.wav", Tone{}).c_str(), nullptr));
    sound->m_exportName = "1bang";
    sound->m_reserved = 77;
    sound->m_work = &work;
    SoundPtr copy(sound->Clone());
    ASSERT_NE(nullptr, copy);
    ExpectSameSound(*sound, *copy);
    EXPECT_EQ(CString("1bang"), copy->m_exportName);
    EXPECT_EQ(kSoundCharacter, copy->m_kind);
    EXPECT_EQ(nullptr, copy->m_work);
    // The copy needs its own buffer, as both objects are freed separately at the end of the test.
    EXPECT_NE(sound->GetData(), copy->GetData());
}

TEST(SoundObjectConvert, CopiesASoundThatAlreadyFitsAndReencodesOtherwise)
{
    SoundPtr sound = NewSound();
    const SoundSettings imported{22050, 64, 2};
    ASSERT_EQ(1, sound->ImportFile(ToneFile("convert.wav", Tone{}).c_str(), &imported));

    SoundPtr same = NewSound();
    ASSERT_EQ(1, sound->ConvertTo(same.get(), &imported));
    ExpectSameSound(*sound, *same);
    // A request that LAME would round to the same bit rate fits as well.
    SoundPtr rounded = NewSound();
    // 62 kbit is not an MP3 bit rate at 22050 Hz and goes to 64, so the sound counts as fitting
    // and its bytes are copied unchanged.
    const SoundSettings near{22050, 62, 2};
    ASSERT_EQ(1, sound->ConvertTo(rounded.get(), &near));
    ExpectSameSound(*sound, *rounded);

    SoundPtr other = NewSound();
    // Rate, bit rate and channels all differ here, which forces decoding and encoding. The 11025
    // samples of half a second at 22050 Hz become 5512, halved as integers.
    const SoundSettings exportFormat{11025, 16, 1};
    ASSERT_EQ(1, sound->ConvertTo(other.get(), &exportFormat));
    EXPECT_EQ(1, other->m_rateCode);
    EXPECT_EQ(0, other->m_stereoFlag);
    EXPECT_EQ(16000, other->m_bitRate);
    // The converted sound keeps the length: the first encoding's delay and
    // padding are dropped before encoding again.
    EXPECT_EQ(sound->m_sampleCount / 2, other->m_sampleCount);
}

TEST(SoundObjectConvert, EncodesUncompressedSwfSoundsAndRefusesOthers)
{
    // 0.25 s of a 16-bit mono 11025 Hz tone as an SWF keeps it (format 3).
    Tone params;
    params.sampleRate = 11025;
    params.seconds = 0.25;
    const PcmSound tone = MakeTone(params);
    SoundPtr raw = NewSound();
    raw->m_formatCode = kSoundFormatRawLittleEndian;
    // The raw sound is described by its code fields: rate code 1 is 11025 Hz, and m_stereoFlag
    // stays as NewSoundObject set it. m_sampleCount has to agree with the buffer, which holds 2
    // bytes for each mono sample.
    raw->m_rateCode = 1;
    raw->m_sampleSizeFlag = 1;
    raw->m_sampleCount = static_cast<int32_t>(tone.GetFrameCount());
    ASSERT_TRUE(raw->AllocData(static_cast<int32_t>(tone.m_samples.size() * 2)));
    std::memcpy(raw->GetData(), tone.m_samples.data(), tone.m_samples.size() * 2);

    SoundPtr mp3 = NewSound();
    const SoundSettings settings{22050, 32, 1};
    ASSERT_EQ(1, raw->ConvertTo(mp3.get(), &settings));
    EXPECT_EQ(kSoundFormatMp3, mp3->m_formatCode);
    // 0.25 s at 11025 Hz is 2756 frames, and doubling the rate makes 5512.
    EXPECT_EQ(static_cast<int32_t>(tone.GetFrameCount() * 2), mp3->m_sampleCount);

    SoundPtr target = NewSound();
    // The buffer and the other fields stay as they were, so the format code alone causes the
    // refusal.
    raw->m_formatCode = kSoundFormatAdpcm;
    EXPECT_EQ(0, raw->ConvertTo(target.get(), &settings));
    ExpectEmpty(*target);
    SoundPtr empty = NewSound();
    // A source without data and a null target are refused too, and target is still empty after the
    // failed calls.
    EXPECT_EQ(0, empty->ConvertTo(target.get(), &settings));
    EXPECT_EQ(0, raw->ConvertTo(nullptr, &settings));
    ExpectEmpty(*target);
}
