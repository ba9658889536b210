/*
 * Builds small SWF files in memory, reads them with ReadSwf and checks the movie description for
 * event sounds, streamed sound and buttons. Tag bodies are written field by field in the order the
 * format stores them, and results are looked at only once ReadSwf has returned kSwfReadOk.
 * Characters in the result go by their place in the dictionary, counted from 1, and not by the
 * file's ids, so the order in which defining tags are added decides the expected ids.
 */
#include "SwfTestFile.h"

#include "mordalen/SwfTagCodes.h"
#include "mordalen/sound/SoundObject.h"

#include <gtest/gtest.h>

namespace {

// One MPEG-1 layer III frame header (44100 Hz, 128 kbit/s, stereo) and its
// 417-byte frame.
std::vector<uint8_t> Mp3Frame()
{
    // Size of a frame without padding: 144 * 128000 / 44100 = 417.96, cut to 417. The bytes after
    // the header stay zero, since the tests look only at sizes and header values.
    std::vector<uint8_t> frame(417, 0);
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = 0x90;
    frame[3] = 0x00;
    return frame;
}

// Returns the last layer of the main scene, where these tests expect the sound starts. The
// reference points into the movie, which must outlive it, and the scene needs at least one layer
// because back() is undefined on none.
const CLayerDesc& TopLayer(const CMovieDesc& movie)
{
    return *MainScene(movie).m_layers.back();
}

CSwfBuffer Mp3Sound(uint16_t id)
{
    CSwfBuffer s;
    s.WriteU16(id);
    // The byte packs four fields: 0x2F is 2 in the high four bits for the format, then 3 in two
    // bits for the rate, 1 for the sample size and 1 for stereo.
    s.WriteU8(0x2F);          // MP3, 44 kHz, 16 bits, stereo
    s.WriteU32(1152);
    s.WriteU16(576);          // seek samples
    std::vector<uint8_t> frame = Mp3Frame();
    s.WriteBytes(frame.data(), frame.size());
    return s;
}

} // namespace

TEST(SwfReaderSound, EventSoundsAndTheirStartsOnFrames)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineSound, Mp3Sound(10));
    CSwfBuffer pcm;
    pcm.WriteU16(11);
    pcm.WriteU8(0x34);        // little-endian PCM, 11 kHz, 8 bits, mono
    pcm.WriteU32(4);
    const uint8_t samples[] = {1, 2, 3, 4};
    pcm.WriteBytes(samples, 4);
    file.AddTag(kTagDefineSound, pcm);

    CSwfBuffer start;
    start.WriteU16(10);
    // The flags tell which optional fields follow: 0x01 an in point, 0x04 a loop count, 0x08 an
    // envelope; 0x10 adds no field. The fields have to be written in that order, or the reader
    // would take one for another.
    start.WriteU8(0x10 | 0x08 | 0x04 | 0x01);
    start.WriteU32(99);       // in point, dropped
    start.WriteU16(3);
    // Two envelope points of eight bytes each: a 32-bit position, then the left and the right
    // level. The first is left only, the second right only.
    start.WriteU8(2);
    start.WriteU32(0);
    start.WriteU16(0x8000);
    start.WriteU16(0);
    start.WriteU32(44100);
    start.WriteU16(0);
    start.WriteU16(0x8000);
    file.AddTag(kTagStartSound, start);
    file.AddShowFrame();
    CSwfBuffer stop;
    stop.WriteU16(11);
    // 0x20 stops the sound. With no optional field flagged the tag ends here, and the loop count
    // is then expected to be 1.
    stop.WriteU8(0x20);
    file.AddTag(kTagStartSound, stop);
    file.AddShowFrame();

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    const CSoundObject& mp3 = CharacterAt<CSoundObject>(*movie, 0, kSoundCharacter);
    EXPECT_EQ(mp3.m_formatCode, kSoundFormatMp3);
    EXPECT_EQ(mp3.m_rateCode, 3);
    EXPECT_EQ(mp3.m_sampleSizeFlag, 1);
    EXPECT_EQ(mp3.m_stereoFlag, 1);
    EXPECT_EQ(mp3.m_sampleCount, 1152);
    EXPECT_EQ(mp3.m_seekSamples, 576);
    EXPECT_EQ(mp3.GetDataSize(), 417);
    EXPECT_EQ(mp3.GetData()[1], 0xFB);
    EXPECT_EQ(mp3.m_sampleRate, 44100);
    EXPECT_EQ(mp3.m_bitRate, 128000);
    const CSoundObject& raw = CharacterAt<CSoundObject>(*movie, 1, kSoundCharacter);
    EXPECT_EQ(raw.m_formatCode, kSoundFormatRawLittleEndian);
    // Rate codes count doublings of 5512.5 Hz: code 1 gives 11025, code 3 gives 44100.
    EXPECT_EQ(raw.m_sampleRate, 11025);
    EXPECT_EQ(raw.GetDataSize(), 4);

    const CLayerDesc& layer = TopLayer(*movie);
    ASSERT_EQ(layer.m_frames.size(), 2u);
    EXPECT_EQ(layer.m_frameCount, 2);
    const CSoundInfoDesc& first = *layer.m_frames[0].m_sound;
    EXPECT_EQ(first.m_soundId, 1);
    EXPECT_EQ(first.m_syncCode, kSoundSyncEvent);
    EXPECT_EQ(first.m_noMultiple, 1);
    EXPECT_EQ(first.m_loopCount, 3);
    ASSERT_EQ(first.m_envelope.size(), 2u);
    EXPECT_EQ(first.m_envelope[1].m_position, 44100);
    EXPECT_EQ(first.m_envelope[1].m_rightLevel, 0x8000);
    const CSoundInfoDesc& second = *layer.m_frames[1].m_sound;
    EXPECT_EQ(layer.m_frames[1].m_frameNumber, 2);
    EXPECT_EQ(second.m_soundId, 2);
    EXPECT_EQ(second.m_syncCode, kSoundSyncStop);
    EXPECT_EQ(second.m_loopCount, 1);
}

TEST(SwfReaderSound, StreamBlocksBecomeOneSoundStartedWhereTheFirstBlockIs)
{
    // Labelled frames after the stream add frame records to the layer that
    // holds the stream's start while the stream is still read.
    for (int labelledFrames : {0, 40}) {
        CSwfTestFile file(6);
        file.AddTag(kTagDefineShape3, SquareShape(1, 100, 0, 0, 0, 255));
        CSwfBuffer head;
        head.WriteU8(0x0F);
        head.WriteU8(0x2F);
        head.WriteU16(1152);
        head.WriteU16(100);       // latency
        file.AddTag(kTagSoundStreamHead2, head);
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
        // Frame 1 ends without a block, so the stream has to be reported as starting on frame 2.
        file.AddShowFrame();
        std::vector<uint8_t> frame = Mp3Frame();
        for (int i = 0; i < 2; ++i) {
            CSwfBuffer block;
            // An MP3 block opens with its sample count and a seek value. These four bytes must not
            // reach the joined data: two blocks give 2 * 417 = 834 bytes.
            block.WriteU16(1152);
            block.WriteU16(0);
            block.WriteBytes(frame.data(), frame.size());
            file.AddTag(kTagSoundStreamBlock, block);
            file.AddShowFrame();
        }
        for (int i = 0; i < labelledFrames; ++i) {
            CSwfBuffer label;
            label.WriteString("f" + std::to_string(i));
            file.AddTag(kTagFrameLabel, label);
            file.AddShowFrame();
        }

        std::unique_ptr<CMovieDesc> movie;
        ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk) << labelledFrames;
        // The stream has no id in the file; it takes the dictionary place after the shape and so
        // becomes id 2.
        ASSERT_EQ(movie->m_header->m_dictionary.size(), 2u) << labelledFrames;
        const CSoundObject& stream = CharacterAt<CSoundObject>(*movie, 1, kSoundCharacter);
        EXPECT_EQ(stream.m_sampleCount, 2304) << labelledFrames;
        EXPECT_EQ(stream.m_seekSamples, 100) << labelledFrames;
        EXPECT_EQ(stream.GetDataSize(), 834) << labelledFrames;
        const CLayerDesc& layer = TopLayer(*movie);
        // One record for the stream's start and one per label; the frame with the second block
        // gets none. With 40 labels that makes 41.
        ASSERT_EQ(layer.m_frames.size(), 1u + labelledFrames) << labelledFrames;
        EXPECT_EQ(layer.m_frames[0].m_frameNumber, 2) << labelledFrames;
        ASSERT_TRUE(layer.m_frames[0].m_sound) << labelledFrames;
        EXPECT_EQ(layer.m_frames[0].m_sound->m_syncCode, kSoundSyncStream) << labelledFrames;
        EXPECT_EQ(layer.m_frames[0].m_sound->m_soundId, 2) << labelledFrames;
        EXPECT_EQ(layer.m_frames.back().m_label, labelledFrames ? "f39" : "") << labelledFrames;
    }
}

TEST(SwfReaderButton, ButtonRecordsHandlersColoursAndSounds)
{
    CSwfTestFile file(6);
    file.AddTag(kTagDefineShape3, SquareShape(1, 100, 0, 0, 0, 255));
    file.AddTag(kTagDefineSound, Mp3Sound(2));

    CSwfBuffer button;
    button.WriteU16(20);
    button.WriteU8(0x03);
    button.WriteU16(1);
    button.WriteU16(1);
    CMatrixDesc moved;
    moved.m_scaleX = moved.m_scaleY = 1.0f;
    moved.m_translateX = 200;
    button.WriteMatrix(moved);
    button.WriteU8(0x08);     // a record of an unknown character
    button.WriteU16(99);
    button.WriteU16(2);
    button.WriteIdentityMatrix();
    button.WriteU8(0);
    button.WriteU8(0x07);     // Stop
    button.WriteU8(0x00);
    file.AddTag(kTagDefineButton, button);
    CSwfBuffer cxform;
    cxform.WriteU16(20);
    CColorXformDesc x;
    x.m_redMult = 0.5;
    x.m_blueAdd = 10;
    cxform.WriteColorXform(x, false);
    file.AddTag(kTagDefineButtonCxform, cxform);
    CSwfBuffer sounds;
    sounds.WriteU16(20);
    // Four sounds in a fixed order, one per change of state. An id of 0 stands alone, while a real
    // id is followed by its start info, here flag 0x04 and a loop count.
    sounds.WriteU16(0);
    sounds.WriteU16(2);
    sounds.WriteU8(0x04);
    sounds.WriteU16(2);       // loops
    sounds.WriteU16(0);
    sounds.WriteU16(0);
    file.AddTag(kTagDefineButtonSound, sounds);

    CSwfBuffer button2;
    button2.WriteU16(21);
    button2.WriteU8(0);
    CSwfBuffer records;
    records.WriteU8(0x0F);
    records.WriteU16(1);
    records.WriteU16(2);
    records.WriteIdentityMatrix();
    CColorXformDesc half;
    half.m_alphaMult = 0.5;
    records.WriteColorXform(half, true);
    records.WriteU8(0x10 | 0x01);   // filters follow
    records.WriteU16(1);
    records.WriteU16(3);
    records.WriteIdentityMatrix();
    records.WriteColorXform(CColorXformDesc(), true);
    records.WriteU8(1);
    records.WriteU8(1);       // blur
    // A blur filter is two 32-bit sizes and one more byte, 9 in all. The reader has to step over
    // them to find the zero byte that ends the records.
    const uint8_t blur[9] = {};
    records.WriteBytes(blur, 9);
    records.WriteU8(0);
    // The offset to the actions counts from its own field, hence the 2 added to the size of the
    // records.
    button2.WriteU16(static_cast<uint32_t>(records.Size() + 2));
    button2.Append(records);
    // Two records of a 16-bit size, a 16-bit condition and actions. The first is 2 + 2 + 2 = 6
    // bytes long; a size of 0 marks the last.
    const uint8_t actions[] = {6, 0, 1, 0, 0x06, 0x00, 0, 0, 8, 0, 0x07};
    button2.WriteBytes(actions, sizeof actions);
    file.AddTag(kTagDefineButton2, button2);

    std::unique_ptr<CMovieDesc> movie;
    ASSERT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    ASSERT_EQ(movie->m_header->m_dictionary.size(), 4u);
    const auto& first = static_cast<const CButtonDesc&>(*movie->m_header->m_dictionary[2]);
    ASSERT_EQ(first.m_kind, kButtonCharacter);
    // The record that names character 99 is dropped, as no tag defined it.
    ASSERT_EQ(first.m_records.size(), 1u);
    EXPECT_EQ(first.m_records[0].m_stateFlags, kButtonStateUp | kButtonStateOver);
    EXPECT_EQ(first.m_records[0].m_characterId, 1);
    EXPECT_EQ(first.m_records[0].m_depth, 1);
    EXPECT_EQ(first.m_records[0].m_matrix.m_translateX, 200);
    EXPECT_DOUBLE_EQ(first.m_records[0].m_colorXform.m_redMult, 0.5);
    EXPECT_DOUBLE_EQ(first.m_records[0].m_colorXform.m_blueAdd, 10.0);
    ASSERT_EQ(first.m_actionSize, 6);
    // The bare actions of DefineButton come out in the form DefineButton2 uses: size 0 for the
    // last record, condition 8 for release, then Stop and the end byte.
    const std::vector<uint8_t> released = {0, 0, 8, 0, 0x07, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(first.m_actionBytes.get(), first.m_actionBytes.get() + 6), released);
    EXPECT_EQ(first.m_stateSounds[0].m_soundId, 0);
    EXPECT_EQ(first.m_stateSounds[1].m_soundId, 2);
    EXPECT_EQ(first.m_stateSounds[1].m_loopCount, 2);

    const auto& second = static_cast<const CButtonDesc&>(*movie->m_header->m_dictionary[3]);
    ASSERT_EQ(second.m_records.size(), 2u);
    EXPECT_EQ(second.m_records[0].m_stateFlags, 0x0F);
    EXPECT_DOUBLE_EQ(second.m_records[0].m_colorXform.m_alphaMult, 0.5);
    EXPECT_EQ(second.m_records[1].m_depth, 3);
    std::vector<uint8_t> expected(actions, actions + sizeof actions);
    expected.push_back(0);    // the last record's missing ActionEnd
    ASSERT_EQ(second.m_actionSize, static_cast<int>(expected.size()));
    EXPECT_EQ(std::vector<uint8_t>(second.m_actionBytes.get(), second.m_actionBytes.get() + second.m_actionSize),
              expected);
}
