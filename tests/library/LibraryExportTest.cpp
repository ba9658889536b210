// The Library pane's Export through its command, the save dialog answered by
// the test: the name rules, each kind of item written and read back, and
// the writes that fail.

#include "LibraryPaneFixture.h"

#include "SoundFixtures.h"

#include "editing/ElementAdders.h"
#include "editing/LibraryItemCommands.h"
#include "editing/SymbolCommands.h"
#include "library/ExportFileDialog.h"
#include "library/LibraryPane.h"
#include "library/LibraryStrings.h"
#include "library/SoundFile.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "mordalen/sound/SoundObject.h"
#include "mordalen/sound/WavReader.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/ui/FileDialogs.h"
#include "support/FullDisk.h"
#include "support/TestData.h"

#include <QFile>
#include <QImage>

#include <QStringList>

#include <memory>
#include <set>
#include <vector>

namespace {

using Kind = CExportFileDialog::Kind;

// The import and export dialogs offer as image files the ones the library
// imports and the export keeps, no more and no fewer.
TEST(ExportFileNames, TheDialogsImageFiltersListTheImageExtensions)
{
    // The expected patterns go into a set, so the order in which a filter lists them does not
    // matter to the comparisons below.
    std::set<QString> known;
    for (const char* extension : kImageFileExtensions)
        known.insert(QStringLiteral("*.") + extension);
    // A filter is "label|patterns|label|patterns|...".
    const auto patternsAfter = [](UINT filterId, const QString& labelStart) {
        // Splitting puts labels at the even indices and their patterns at the odd ones after them.
        // A filter that ends in "|" leaves one empty part at the end, and the bound i + 1 < size
        // keeps the loop from taking it for a label without patterns.
        const QStringList parts = LoadResString(filterId).ToQString().split('|');
        for (int i = 0; i + 1 < parts.size(); i += 2)
            if (parts[i].startsWith(labelStart)) {
                // One pattern part may name several extensions: "*.png;*.gif" becomes a set of two
                // strings.
                const QStringList patterns = parts[i + 1].split(';');
                return std::set<QString>(patterns.begin(), patterns.end());
            }
        // A label that is not found yields an empty set, so a renamed filter entry fails the
        // comparison instead of being passed over.
        return std::set<QString>();
    };
    EXPECT_EQ(patternsAfter(IDS_IMPORT_FILTER, "Image Files"), known);
    EXPECT_EQ(patternsAfter(IDS_EXPORT_IMAGE_FILTER, "All Image Files"), known);
    // The folder "/out.d" has a dot of its own, so the extension has to be taken from the file
    // name at the end of the path.
    for (const char* extension : kImageFileExtensions)
        EXPECT_GT(IsImageFileExt((CString("/out.d/picture.") + extension).GetString()), 0) << extension;
}

// An extension that fits the kind is kept in the case it was typed. Any other ending counts as
// part of the name and the right extension is added after it, so a Wave chosen as "tone.mp3" is
// written as "tone.mp3.wav" and not renamed to "tone.wav".
TEST(ExportFileNames, TheChosenNameGetsTheExtensionOfWhatIsWritten)
{
    // Rows such as "/out.d/badge" and "/out.png/red" put a dot in the folder: searching the whole
    // path for the last dot would find ".png/red" and could take the name as already complete.
    const struct
    {
        Kind kind;
        const char* chosen;
        const char* written;
    } cases[] = {
        {Kind::Component, "/out/badge.txt", "/out/badge.txt.kvc"},
        {Kind::Component, "/out/badge.KVC", "/out/badge.KVC"},
        {Kind::Component, "/out.d/badge", "/out.d/badge.kvc"},
        {Kind::Image, "/out/red.PNG", "/out/red.PNG"},
        {Kind::Image, "/out/red.jpeg", "/out/red.jpeg"},
        {Kind::Image, "/out/red.tiff", "/out/red.tiff.png"},
        {Kind::Image, "/out.png/red", "/out.png/red.png"},
        {Kind::Mp3, "/out/tone_mp3", "/out/tone_mp3.mp3"},
        {Kind::Mp3, "/out/tone.MP3", "/out/tone.MP3"},
        {Kind::Wave, "/out/tone_wav", "/out/tone_wav.wav"},
        {Kind::Wave, "/out/tone.wav", "/out/tone.wav"},
        {Kind::Wave, "/out/tone.mp3", "/out/tone.mp3.wav"},
    };
    // "png" is passed for all the rows but shows only in the Image ones, where "/out/red.tiff"
    // becomes "/out/red.tiff.png".
    for (const auto& c : cases)
        EXPECT_EQ(CExportFileDialog::NormalizePath(c.kind, c.chosen, "png"), c.written) << c.chosen;
    // The last dot of a sound's name turns into an underscore and earlier dots stay, so the
    // proposal has no extension left. When accepted as it is, "tone_wav" then gets its real one
    // and becomes "tone_wav.wav", as in the table above.
    EXPECT_EQ(CExportFileDialog::ProposeSoundName("tone.wav"), "tone_wav");
    EXPECT_EQ(CExportFileDialog::ProposeSoundName("a.b.mp3"), "a.b_mp3");
    EXPECT_EQ(CExportFileDialog::ProposeSoundName("tone"), "tone");
}

// A mono ADPCM block of 4-bit codes: an initial sample and count codes.
std::vector<BYTE> AdpcmBlock(int count)
{
    // Fields are packed bit by bit without alignment, so the block is built in a byte vector with
    // a running bit count.
    std::vector<BYTE> bytes;
    int used = 0;
    // Writes the lowest bits of value, the most significant first. A zero byte is begun whenever
    // used reaches a multiple of 8, so the bits left over in the last byte stay zero.
    auto put = [&](unsigned value, int bits) {
        for (int bit = bits - 1; bit >= 0; --bit) {
            if (used % 8 == 0)
                bytes.push_back(0);
            if ((value >> bit) & 1)
                bytes.back() |= BYTE(0x80 >> (used % 8));
            ++used;
        }
    };
    // The header is the code size, stored as the bits per code less 2, then the first sample and
    // the starting step index: 2 + 16 + 6 = 24 bits, so the codes start at the fourth byte.
    put(2, 2);
    put(1000, 16);
    put(20, 6);
    // The top bit of a code is its sign, so 0xB and 0x3 are steps of the same code size down and
    // up, and the signal swings about its first sample instead of running off to one side.
    for (int i = 0; i < count; ++i)
        put(i % 2 ? 0x3 : 0xB, 4);
    return bytes;
}

// Builds a sound straight from its header fields and encoded bytes, without an import. The sample
// count is taken as given and not worked out from the data, so the caller must pass the number
// that the bytes really decode to.
std::unique_ptr<CSoundObject> SwfSound(BYTE format, BYTE rateCode, bool sixteenBits, const std::vector<BYTE>& data,
                                       int samples)
{
    auto sound = std::make_unique<CSoundObject>();
    sound->m_formatCode = format;
    sound->m_rateCode = rateCode;
    sound->m_sampleSizeFlag = sixteenBits ? 1 : 0;
    sound->m_sampleCount = samples;
    // The buffer has to be allocated at the full size first, as the copy below writes data.size()
    // bytes through GetData().
    sound->AllocData(int32_t(data.size()));
    std::copy(data.begin(), data.end(), sound->GetData());
    return sound;
}

// Each sound is turned into a WAVE file and read back with the WAV reader, so what is compared is
// the decoded rate, channels, frames and first sample rather than the bytes of the header.
TEST(SoundWaveForm, SwfSoundsBecomeWaveFilesOfTheirSamples)
{
    std::vector<BYTE> pcm16;
    // Sample i is i * 300, low byte first: sample 1 is 300 = 0x012C and goes in as 2C 01. The
    // largest, 49 * 300 = 14700, still fits a signed 16-bit sample.
    for (int i = 0; i < 50; ++i) {
        pcm16.push_back(BYTE(i * 300));
        pcm16.push_back(BYTE((i * 300) >> 8));
    }
    // Rate code 1 stands for 11025 Hz and 2 for 22050. Eight-bit samples are unsigned with silence
    // at 128, so the first one reads back as 0. The ADPCM sound has 100 frames from 99 codes,
    // because the block's header already holds the first sample, 1000.
    const struct
    {
        const char* what;
        std::unique_ptr<CSoundObject> sound;
        int rate;
        size_t frames;
        int16_t firstSample;
    } cases[] = {
        {"16-bit PCM", SwfSound(kSoundFormatRawLittleEndian, 1, true, pcm16, 50), 11025, 50, 0},
        {"8-bit PCM", SwfSound(kSoundFormatRawNative, 2, false, {128, 255, 0, 128}, 4), 22050, 4, 0},
        {"ADPCM", SwfSound(kSoundFormatAdpcm, 1, true, AdpcmBlock(99), 100), 11025, 100, 1000},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> wave;
        CString error;
        ASSERT_TRUE(BuildWaveForm(*c.sound, wave, &error)) << c.what << ": " << error.Str();
        PcmSound read;
        ASSERT_TRUE(ReadWavData(wave.data(), wave.size(), read)) << c.what;
        EXPECT_EQ(read.m_sampleRate, c.rate) << c.what;
        EXPECT_EQ(read.m_channels, 1) << c.what;
        EXPECT_EQ(read.GetFrameCount(), c.frames) << c.what;
        EXPECT_EQ(read.m_samples[0], c.firstSample) << c.what;
    }
    // A sound without data must be refused with a message, not written as a WAVE file of no
    // samples.
    CString error;
    std::vector<BYTE> wave;
    EXPECT_FALSE(BuildWaveForm(CSoundObject(), wave, &error));
    EXPECT_EQ(error, "The sound holds no data.");
}

// Stands in for the user at the save dialog. The dialogs of one export take the answers in order,
// and once these run out the handler returns an empty list, which counts as Cancel, so an export
// that asks again comes to an end.
class LibraryExport : public LibraryPaneFixture
{
protected:
    void SetUp() override
    {
        LibraryPaneFixture::SetUp();
        m_folder = CString(MakeTestFolder().c_str());
        SetFileDialogHandler([this](const CFileDialogRequest& request) {
            m_requests.push_back(request);
            std::vector<CString> answer;
            if (!m_answers.empty()) {
                // The answer is removed as it is given, so that a dialog shown a second time gets
                // the next one and not the same name again.
                answer.push_back(m_answers.front());
                m_answers.erase(m_answers.begin());
            }
            return answer;
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture and must be taken out before the fixture is destroyed,
        // or a later dialog would call into a dead object.
        SetFileDialogHandler({});
        LibraryPaneFixture::TearDown();
    }

    // Runs one export from the pane. The requests are cleared first, so a test can count them and
    // read index 0 as this export's own. A failed ASSERT in here leaves only this helper, and the
    // test goes on after the call.
    void Export(CLibraryItemKey item, std::vector<CString> answers)
    {
        m_answers = std::move(answers);
        m_requests.clear();
        // The tests add items straight to the movie, so the pane is brought up to date before the
        // row is looked up.
        RefreshLibraryPane();
        ASSERT_TRUE(m_library.SelectItem(item.type, item.id));
        // A null second argument runs the command; passing a CCmdUI there would ask for its state
        // instead.
        m_library.OnCmdMsg(ID_LIBRARY_EXPORT, nullptr);
    }
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same to the caller.
    static QByteArray Read(const CString& path)
    {
        QFile file(path.ToQString());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The item takes over the sound object, which is why the callers hand it in with release().
    // The returned id is the one by which the pane selects the sound.
    int AddSound(const CString& name, CSoundObject* object)
    {
        auto sound = std::make_unique<CSoundItem>();
        sound->SetInstance(object);
        sound->SetNameAndPath(name, name);
        const int id = AddSoundToMovie(std::move(sound));
        return id;
    }

    CString m_folder;
    std::vector<CString> m_answers;
    std::vector<CFileDialogRequest> m_requests;
};

TEST_F(LibraryExport, EachKindIsWrittenAndReadsBack)
{
    // A bitmap keeps its own bytes, under the extension of their format.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(200, 10, 10));
    auto ownedBitmap = CreateBitmapItemFromImage(picture, ImageFormat::PNG, ImageFormat::PNG);
    // The movie takes ownership below, and this plain pointer is kept to read the id and the
    // encoded bytes after the move.
    CBitmapItem* bitmap = ownedBitmap.get();
    ASSERT_TRUE(bitmap);
    bitmap->SetNameAndPath("red.png", nullptr);
    m_movie->AddBitmap(std::move(ownedBitmap));
    RefreshLibraryPane();
    // The answer has no extension, so finding the file under "red.png" also shows that the
    // dialog's path was completed.
    Export({CElementRef::Bitmap, bitmap->m_id}, {m_folder + "/red"});
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_TRUE(m_requests[0].save);
    EXPECT_EQ(m_requests[0].title, "Export Image");
    EXPECT_EQ(m_requests[0].defaultName, "red.png");
    // Equal bytes show that the picture was not decoded and encoded again on its way out.
    EXPECT_EQ(Read(m_folder + "/red.png"), bitmap->GetEncodedImage());

    // An MP3 sound is its frames; any other sound a WAVE file.
    std::unique_ptr<CSoundObject> mp3(new CSoundObject);
    const std::string wav = WriteTestFile("tone.wav", MakeWav(Tone{}));
    const SoundSettings settings{22050, 32, 1};
    ASSERT_EQ(mp3->ImportFile(wav.c_str(), &settings), 1);
    // QByteArray copies the frames here, before the object is released to the movie, so the
    // comparison does not depend on what happens to it there.
    const QByteArray frames(reinterpret_cast<const char*>(mp3->GetData()), mp3->GetDataSize());
    const int mp3Id = AddSound("tone.mp3", mp3.release());
    // The four bytes are two little-endian 16-bit samples, 1 and 2, the values expected when the
    // WAVE file is read back.
    const int pcmId = AddSound("beep.wav", SwfSound(kSoundFormatRawLittleEndian, 1, true, {1, 0, 2, 0}, 2).release());
    Export({CElementRef::Sound, mp3Id}, {m_folder + "/tone"});
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].title, "Export Mp3");
    EXPECT_EQ(m_requests[0].defaultName, "tone_mp3");
    EXPECT_EQ(Read(m_folder + "/tone.mp3"), frames);
    Export({CElementRef::Sound, pcmId}, {m_folder + "/beep.wav"});
    EXPECT_EQ(m_requests[0].title, "Export Wave");
    EXPECT_EQ(m_requests[0].defaultName, "beep_wav");
    const QByteArray wave = Read(m_folder + "/beep.wav");
    PcmSound read;
    ASSERT_TRUE(ReadWavData(reinterpret_cast<const uint8_t*>(wave.constData()), size_t(wave.size()), read));
    EXPECT_EQ(read.m_samples, (std::vector<int16_t>{1, 2}));

    // A symbol is a component that imports into a movie again.
    const CTimelineModel* badge = m_movie->NewTimeline(CTimelineModel::Graphic, "Badge");
    const int symbolId = AddSymbolToMovie(NewSymbolInstance(CElementRef::Graphic, badge->m_id, 0, 0));
    Export({CElementRef::Graphic, symbolId}, {m_folder + "/badge"});
    EXPECT_EQ(m_requests[0].title, "Export Component");
    // The component goes back into the movie it came from, where the symbol still exists, so the
    // count must grow by one: the import adds an entry and does not merge with the old one.
    const int symbols = m_movie->GetLibrarySymbols().GetCount();
    ASSERT_EQ(m_movie->ImportComponent((m_folder + "/badge.kvc").GetString(), nullptr, nullptr), 1);
    EXPECT_EQ(m_movie->GetLibrarySymbols().GetCount(), symbols + 1);
}

TEST_F(LibraryExport, ATextItemIsAComponentThatImportsAgain)
{
    // A text as the Text tool leaves it: a library item of its own.
    auto typed = std::make_unique<CTextField>();
    auto* glyph = new CTextGlyph("Liberation Sans", 12);
    glyph->m_character[0] = 'A';
    typed->GetGlyphs().Append(glyph);
    typed->m_right = 20, typed->m_bottom = 14;
    ASSERT_NE(AddTextElement(std::move(typed), 10, 10), nullptr);
    // Adding the text to the stage also enters it in the library, and the new entry is the last in
    // the list.
    const CElementInst* entry = m_movie->GetLibrarySymbols().GetTail();
    ASSERT_EQ(entry->GetKind(), CElementRef::Text);
    Export({CElementRef::Text, entry->m_elementId}, {m_folder + "/caption"});
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].title, "Export Component");
    EXPECT_EQ(m_requests[0].defaultName, entry->m_itemName);
    // The texts are counted just before the import, so the tail read afterwards is the imported
    // text and its first character shows that the contents came along.
    const int texts = m_movie->GetTexts().GetCount();
    ASSERT_EQ(m_movie->ImportComponent((m_folder + "/caption.kvc").GetString(), nullptr, nullptr), 1);
    EXPECT_EQ(m_movie->GetTexts().GetCount(), texts + 1);
    EXPECT_EQ(m_movie->GetTexts().GetTail()->GetGlyphs().GetHead()->m_character[0], 'A');
}

TEST_F(LibraryExport, AComponentThatFailsToBeWrittenLeavesTheFileItWasToReplace)
{
    const CTimelineModel* badge = m_movie->NewTimeline(CTimelineModel::Graphic, "Badge");
    const int symbolId = AddSymbolToMovie(NewSymbolInstance(CElementRef::Graphic, badge->m_id, 0, 0));
    // The file is made under the full name, while the answer given below is "badge" without
    // extension: the check for an existing file has to look at the completed path.
    const CString path = m_folder + "/badge.kvc";
    QFile existing(path.ToQString());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    // Yes to the replace question lets the export go on to the write, which is the step that has
    // to fail.
    CMessageBoxCapture boxes(IDYES);
    {
        // Writes fail only while this object lives. The block ends before the checks, so the old
        // file is read back under normal conditions.
        CFullDisk full;
        Export({CElementRef::Graphic, symbolId}, {m_folder + "/badge"});
    }
    ASSERT_EQ(boxes.Texts().size(), 2u) << "replace?, then the failure";
    EXPECT_NE(boxes.Texts()[1].Find(path), -1) << boxes.Texts()[1].Str();
    // The old contents can survive only if the target is not emptied before the new data has been
    // written.
    EXPECT_EQ(Read(path), "old");
}

TEST_F(LibraryExport, AnExistingFileIsReplacedOnlyWhenTheUserSaysSoAndAFailedWriteIsReported)
{
    // The name "beep" and the answer "old" differ, so the replace question depends on the file
    // chosen and not on the item.
    const int id = AddSound("beep", SwfSound(kSoundFormatRawLittleEndian, 1, true, {1, 0, 2, 0}, 2).release());
    QFile existing((m_folder + "/old.wav").ToQString());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    {
        // No: the dialog comes back; its Cancel writes nothing.
        CMessageBoxCapture boxes(IDNO);
        // One answer is given but two dialogs are expected: after No the dialog opens again, finds
        // no answer left and is cancelled. The question is asked once, as the second dialog names
        // no file.
        Export({CElementRef::Sound, id}, {m_folder + "/old"});
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], "This file name has existed. Do you want to replace the existed file?");
        EXPECT_EQ(m_requests.size(), 2u);
        EXPECT_EQ(Read(m_folder + "/old.wav"), "old");
    }
    {
        CMessageBoxCapture boxes(IDYES);
        Export({CElementRef::Sound, id}, {m_folder + "/old"});
        // With Yes the first dialog's answer stands and no second one is shown.
        EXPECT_EQ(m_requests.size(), 1u);
        EXPECT_TRUE(Read(m_folder + "/old.wav").startsWith("RIFF"));
    }
    {
        // The folder does not exist, so there is no file to ask about and the one message is the
        // failure to write.
        CMessageBoxCapture boxes;
        const CString missing = m_folder + "/no such folder/beep.wav";
        Export({CElementRef::Sound, id}, {missing});
        ASSERT_EQ(boxes.Texts().size(), 1u);
        // Only the start of the message is fixed, the path and a colon; the reason that follows is
        // left open.
        EXPECT_EQ(boxes.Texts()[0].Find(missing + ": "), 0) << boxes.Texts()[0].Str();
    }
}

} // namespace
