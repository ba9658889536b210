// The Properties dialog of library bitmaps and sounds through the Library
// pane's command, on a movie document whose undo steps are recorded.

#include "LibraryPaneFixture.h"

#include "SoundFixtures.h"

#include "editing/LibraryItemCommands.h"
#include "library/LibraryPane.h"
#include "library/PropertiesPane.h"
#include "library/SoundFile.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/SoundItem.h"
#include "mordalen/Mordalen.h"
#include "mordalen/sound/Mp3Encoder.h"
#include "mordalen/sound/SoundObject.h"
#include "panels/NumberEdit.h"
#include "platform/MessageBox.h"
#include "support/TestData.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Puts bitmaps and sounds into a movie, opens their dialog through the Library pane's command, and
// compares the model, the messages and the undo steps with what was done in the dialog. AddJpeg
// and AddSound return the id that WithDialog selects by. WithDialog clears the history and the
// journal before it opens the dialog, so a later Steps counts that one dialog's steps alone.
// Bitmap and Sound look the item up by id at each call, so the checks need not keep a pointer
// across an undo.
class LibraryProperties : public LibraryPaneFixture
{
protected:
    int AddJpeg(const char* name, std::function<void(CBitmapExportSettings&)> settings)
    {
        // RGB32 takes 32 bits a pixel but carries no alpha, which is why the dialog is expected to
        // say 24 bpp.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        auto ownedBitmap = CreateBitmapItemFromImage(picture, ImageFormat::JPEG, ImageFormat::JPEG);
        // The plain pointer is needed after the move below, which leaves ownedBitmap null while
        // the movie keeps the object alive.
        CBitmapItem* bitmap = ownedBitmap.get();
        bitmap->SetNameAndPath(name, nullptr);
        settings(bitmap->m_exportSettings);
        m_movie->AddBitmap(std::move(ownedBitmap));
        return bitmap->m_id;
    }
    int AddSound(const char* name, const std::string& file)
    {
        auto sound = std::make_unique<CSoundItem>();
        sound->InitFromFile(file.c_str());
        sound->SetNameAndPath(name, file.c_str());
        // Sample rate, kbit/s and channels, in that order.
        const SoundSettings settings{22050, 32, 1};
        EXPECT_EQ(sound->GetInstance()->ImportFile(file.c_str(), &settings), 1);
        const int id = AddSoundToMovie(std::move(sound));
        return id;
    }
    // Opens the item's dialog through the pane's command; the check runs on
    // the open dialog, which it leaves open or closes.
    void WithDialog(int type, int id, const std::function<void(CPropertiesPane&)>& check)
    {
        // The pane has to list the newly added item before SelectItem can find it.
        RefreshLibraryPane();
        m_document->ResetHistory();
        m_journal.clear();
        // A failed ASSERT leaves only WithDialog, not the test that called it.
        ASSERT_TRUE(m_library.SelectItem(type, id));
        bool ran = false;
        // Queued before the command, because the command runs the dialog modally and returns only
        // when it has closed. The timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* pane = dynamic_cast<CPropertiesPane*>(QApplication::activeModalWidget());
            // This ASSERT ends only the lambda; ran then stays false and the check after the
            // command reports it.
            ASSERT_NE(pane, nullptr);
            ran = true;
            check(*pane);
            // A check that fails an ASSERT returns early with the dialog still open. Without this
            // reject the modal loop would go on and the test would hang.
            if (pane->isVisible())
                pane->reject();
        });
        m_library.OnCmdMsg(ID_LIBRARY_PROPERTIES, nullptr);
        EXPECT_TRUE(ran);
    }
    CBitmapItem* Bitmap(int id) const { return GetCurrentMovie()->FindBitmap(id); }
    CSoundItem* Sound(int id) const { return GetCurrentMovie()->FindSound(id); }
};

TEST_F(LibraryProperties, AJpegOpensWithItsQualityAndKeepsItUnlessChanged)
{
    // Differs from the 100 and 80 below, so a 60 on show can only come from the document.
    m_movie->m_jpegQuality = 60;
    // A quality of 100 opens under a radio button of its own, 2012, and any other fixed value such
    // as 80 under 2013. The number can be edited only under 2013.
    const struct
    {
        const char* what;
        std::function<void(CBitmapExportSettings&)> settings;
        UINT checked;
        int shownQuality;
        bool editable;
    } cases[] = {
        {"quality 100", [](CBitmapExportSettings& s) { s.SetJpegQuality(100); }, 2012, 100, false},
        {"quality 80", [](CBitmapExportSettings& s) { s.SetJpegQuality(80); }, 2013, 80, true},
        {"the document's", [](CBitmapExportSettings& s) { s.SetJpegDocumentQuality(); }, 2014, 60, false},
    };
    for (const auto& c : cases) {
        const int id = AddJpeg(c.what, c.settings);
        // A copy, not a reference: OK could change the item's settings, and the comparison would
        // then hold for any outcome.
        const CBitmapExportSettings before = Bitmap(id)->m_exportSettings;
        WithDialog(CElementRef::Bitmap, id, [&](CPropertiesPane& pane) {
            EXPECT_EQ(pane.GetFormatCombo()->currentIndex(), 0) << c.what;
            for (UINT radio : {2012u, 2013u, 2014u})
                EXPECT_EQ(pane.GetRadio(radio)->isChecked(), radio == c.checked) << c.what << " " << radio;
            EXPECT_EQ(pane.GetQualityEdit()->GetInt(), c.shownQuality) << c.what;
            EXPECT_EQ(pane.GetQualityEdit()->isEnabled(), c.editable) << c.what;
            EXPECT_EQ(pane.GetInfo(2050), "40 x 20");
            // Kilobytes of 1024 with one decimal: 1536 bytes read "1.5 kb".
            EXPECT_EQ(pane.GetInfo(2051), QStringLiteral("%1 kb").arg(Bitmap(id)->GetDataSize() / 1024.0, 0, 'f', 1));
            EXPECT_EQ(pane.GetInfo(2052), "24 bpp") << "no transparency";
            // OK with nothing touched must not write back what is merely shown. Storing the 60 of
            // the third case as a fixed quality would cut the bitmap off from the document's
            // setting.
            pane.OnOK();
        });
        const CBitmapExportSettings& after = Bitmap(id)->m_exportSettings;
        EXPECT_EQ(after.m_format, before.m_format) << c.what;
        EXPECT_EQ(after.m_useDocumentQuality, before.m_useDocumentQuality) << c.what;
        EXPECT_EQ(after.m_quality, before.m_quality) << c.what;
        EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_PROPERTIES), 0) << c.what << ": nothing changed";
    }
}

TEST_F(LibraryProperties, ChangesToABitmapAreOneStepAndABadSourceChangesNothing)
{
    const int id = AddJpeg("red.jpg", [](CBitmapExportSettings& s) { s.SetJpegQuality(80); });
    WithDialog(CElementRef::Bitmap, id, [&](CPropertiesPane& pane) {
        pane.GetNameEdit()->setText("crimson");
        pane.GetFormatCombo()->setCurrentIndex(1);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to let the dialog react.
        emit pane.GetFormatCombo()->activated(1);
        // Index 1 is the lossless format, for which the JPEG quality choices mean nothing.
        EXPECT_FALSE(pane.GetRadio(2012)->isEnabled());
        pane.OnOK();
    });
    EXPECT_EQ(Bitmap(id)->m_name, "crimson");
    EXPECT_TRUE(Bitmap(id)->m_exportSettings.IsLossless());
    // The new name and the new format share one step, so the single undo below brings back both.
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_PROPERTIES), 1);
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_EQ(Bitmap(id)->m_name, "red.jpg");
    EXPECT_EQ(Bitmap(id)->m_exportSettings.m_quality, 80);

    // A quality set by the slider alone is a change too.
    WithDialog(CElementRef::Bitmap, id, [&](CPropertiesPane& pane) {
        // The undo has put the quality back to 80, so 50 differs from what the item holds.
        pane.GetQualityEdit()->SetInt(50, TRUE, TRUE);
        pane.OnOK();
    });
    EXPECT_EQ(Bitmap(id)->m_exportSettings.m_quality, 50);
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_PROPERTIES), 1);

    // Two bytes under a picture's name: the file can be read but not decoded.
    const CString notImage(WriteTestFile("notes.png", {'n', 'o'}).c_str());
    WithDialog(CElementRef::Bitmap, id, [&](CPropertiesPane& pane) {
        CMessageBoxCapture boxes;
        pane.GetPathEdit()->setText(notImage.ToQString());
        pane.OnUpdate();
        ASSERT_EQ(boxes.Texts().size(), 1u);
        // Find gives the position, so 0 means that the message begins with this text.
        EXPECT_EQ(boxes.Texts()[0].Find("Failed to import this file."), 0);
        // AddJpeg gave the bitmap no path, so the path to return to is empty.
        EXPECT_EQ(pane.GetPathEdit()->text(), "") << "the item's path is back";
        // A valid change entered beside the bad source: if OK stored the name before loading the
        // file, the name check after the dialog would fail.
        pane.GetNameEdit()->setText("other");
        // Entered again because the failed Update has reset the edit; otherwise OK would find no
        // new source to load.
        pane.GetPathEdit()->setText(notImage.ToQString());
        pane.OnOK();
        ASSERT_EQ(boxes.Texts().size(), 2u);
        EXPECT_EQ(boxes.Texts()[1].Find("Load image file failured!"), 0);
        EXPECT_TRUE(pane.isVisible()) << "the dialog stays";
    });
    EXPECT_EQ(Bitmap(id)->m_name, "red.jpg");
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_PROPERTIES), 0);
}

TEST_F(LibraryProperties, LabelsShowTheirKeysAndMessagesSayWhatIsWrongWithWhichFile)
{
    // A label's "&" is its key, never shown as it stands.
    auto expectKeysNotShown = [](const CPropertiesPane& pane) {
        // QLabel treats "&" as a key only when the label has a buddy; without one it shows the
        // character itself.
        for (const QLabel* label : pane.findChildren<QLabel*>())
            if (label->text().contains('&'))
                EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    };

    // The depth is what the picture's pixels carry.
    const struct
    {
        QImage::Format format;
        const char* depth;
    } depths[] = {{QImage::Format_RGB32, "24 bpp"}, {QImage::Format_ARGB32, "32 bpp"}, {QImage::Format_Indexed8, "8 bpp"}};
    for (const auto& d : depths) {
        QImage picture(8, 8, d.format);
        // An indexed picture needs its colour table first, as the fill below writes the raw value
        // 1, here the index of white.
        if (d.format == QImage::Format_Indexed8)
            picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        picture.fill(1);
        auto bitmap = CreateBitmapItemFromImage(picture, ImageFormat::PNG, ImageFormat::PNG);
        ASSERT_NE(bitmap, nullptr);
        const CBitmapItem* added = bitmap.get();
        m_movie->AddBitmap(std::move(bitmap));
        const int id = added->m_id;
        WithDialog(CElementRef::Bitmap, id, [&](CPropertiesPane& pane) {
            EXPECT_EQ(pane.GetInfo(2052), d.depth);
            expectKeysNotShown(pane);
        });
    }

    // A damaged picture: the file and what is wrong with it.
    const CString damaged(WriteTestFile("damaged.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                                        1, 2, 3, 4, 5, 6, 7})
                              .c_str());
    // Whichever bitmap comes first will do, since only the new source matters here.
    const int bitmap = m_movie->GetBitmaps().GetHead()->m_id;
    WithDialog(CElementRef::Bitmap, bitmap, [&](CPropertiesPane& pane) {
        CMessageBoxCapture boxes;
        pane.GetPathEdit()->setText(damaged.ToQString());
        pane.OnUpdate();
        ASSERT_EQ(boxes.Texts().size(), 1u);
        const CString text = boxes.Texts()[0];
        // The message opens with other text, so the path may stand anywhere in it, but the reason
        // must follow the path directly.
        EXPECT_GE(text.Find(damaged + ": The picture"), 0) << text.Str();
        EXPECT_LT(text.Find("Unknown error"), 0) << text.Str();
    });

    // Bytes that are no sound, named as a WAVE file.
    const std::string wav = WriteTestFile("tone.wav", MakeWav(Tone{}));
    // The item itself holds a proper sound; only the path typed into the dialog leads to the
    // noise.
    const int sound = AddSound("tone", wav);
    const CString noise(WriteTestFile("noise.wav", {0x13, 0x57, 0x9B, 0xDF, 0x24, 0x68, 0xAC, 0xE0, 0x11, 0x22}).c_str());
    WithDialog(CElementRef::Sound, sound, [&](CPropertiesPane& pane) {
        expectKeysNotShown(pane);
        CMessageBoxCapture boxes;
        pane.GetPathEdit()->setText(noise.ToQString());
        pane.OnUpdate();
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0],
                  "Failed to import this file.\n\n" + noise + ": The file holds neither WAVE nor MP3 sound.");
    });
}

// Imported as the Library's Import does it: the new item's format (44100 Hz,
// 96 kbit/s, stereo) goes with the file to the import.
TEST_F(LibraryProperties, AnMp3ShowsItsOwnFormatAndExportsItsOwnBytes)
{
    Mp3Encoding encoded;
    ASSERT_TRUE(EncodeMp3(MakeTone(Tone{}), 22050, 32, 1, encoded, nullptr));
    const std::string file = WriteTestFile("voice.mp3", encoded.m_frames);
    auto item = std::make_unique<CSoundItem>();
    item->InitFromFile(file.c_str());
    // The item's format differs from the file's in rate, bit rate and channels, so a dialog that
    // showed the export settings would fail all three checks below.
    ASSERT_EQ(item->GetInstance()->ImportFile(file.c_str(), item->GetFormat()), 1);
    const int id = AddSoundToMovie(std::move(item));
    WithDialog(CElementRef::Sound, id, [&](CPropertiesPane& pane) {
        EXPECT_EQ(pane.GetInfo(2055), "22050 Hz");
        EXPECT_EQ(pane.GetInfo(2056), "1");
        EXPECT_EQ(pane.GetInfo(2059), "32 Kbps");
        pane.reject();
    });
    // The export is the file it came from, not the sound encoded again.
    std::vector<BYTE> exported;
    CString error;
    ASSERT_TRUE(SoundFileBytes(*Sound(id)->GetInstance(), exported, &error)) << error.GetString();
    // Compared byte for byte, since a sound decoded and encoded again would hardly give the same
    // frames.
    EXPECT_EQ(exported, encoded.m_frames);
}

// The Library's Import encodes a WAVE with the new item's export settings
// (44100 Hz, 96 kbit/s, stereo): the dialog tells the file's own format, and
// the export settings stay what they were.
TEST_F(LibraryProperties, AWaveShowsItsOwnFormatBesideItsExportSettings)
{
    const std::string wav = WriteTestFile("voice.wav", MakeWav(Tone{}));
    ASSERT_TRUE(m_library.ImportFiles({wav.c_str()}, false));
    const CSoundItem* sound = GetCurrentMovie()->GetSounds().GetHead();
    ASSERT_NE(sound, nullptr);
    // The stored data no longer has the file's rate, so the 22050 Hz expected below cannot be read
    // from it.
    ASSERT_EQ(sound->GetInstance()->m_sampleRate, 44100) << "encoded with the export settings";
    Tone eightBits;
    eightBits.sampleRate = 11025;
    eightBits.channels = 2;
    eightBits.bitsPerSample = 8;
    const std::string other = WriteTestFile("eight.wav", MakeWav(eightBits));
    WithDialog(CElementRef::Sound, sound->m_id, [&](CPropertiesPane& pane) {
        EXPECT_EQ(pane.GetInfo(2055), "22050 Hz");
        EXPECT_EQ(pane.GetInfo(2056), "1");
        // 22050 * 16 * 1 = 352800 bits a second, cut to 352 rather than rounded to 353.
        EXPECT_EQ(pane.GetInfo(2059), "352 Kbps") << "22050 samples of 16 bits a second";
        EXPECT_TRUE(pane.GetRadio(2014)->isChecked());
        // Update tells the other file's format.
        pane.GetPathEdit()->setText(QString::fromStdString(other));
        pane.OnUpdate();
        EXPECT_EQ(pane.GetInfo(2055), "11025 Hz");
        EXPECT_EQ(pane.GetInfo(2056), "2");
        // 11025 samples of 8 bits in two channels are 176400 bits a second, so 176.
        EXPECT_EQ(pane.GetInfo(2059), "176 Kbps");
    });
    // Update only showed the other file and the dialog was then rejected, so the item must still
    // follow the movie's settings.
    EXPECT_EQ(sound->m_compression, CSoundItem::MovieSettings);
    EXPECT_EQ(sound->GetFormat()->m_sampleRate, 44100);
    EXPECT_EQ(sound->GetFormat()->m_kbps, 96);
    EXPECT_EQ(sound->GetFormat()->m_channels, 2);
}

TEST_F(LibraryProperties, ASoundShowsWhatItIsAndItsRatesFollowTheSampleRate)
{
    const std::string wav = WriteTestFile("tone.wav", MakeWav(Tone{}));
    const int fromWav = AddSound("tone.wav", wav);
    // The object comes from NewSoundObject and has to go back through FreeSoundObject, so the
    // pointer carries that as its deleter.
    std::unique_ptr<CSoundObject, void (*)(CSoundObject*)> encoded(NewSoundObject(), FreeSoundObject);
    const SoundSettings settings{22050, 32, 1};
    ASSERT_EQ(encoded->ImportFile(wav.c_str(), &settings), 1);
    // The import has encoded the tone, so its data written out as it stands makes an MP3 file to
    // import in turn.
    const std::string mp3 =
        WriteTestFile("tone.mp3", std::vector<uint8_t>(encoded->GetData(), encoded->GetData() + encoded->GetDataSize()));
    const int fromMp3 = AddSound("tone.mp3", mp3);

    WithDialog(CElementRef::Sound, fromMp3, [&](CPropertiesPane& pane) {
        // The expected texts come from the object's own numbers, as encoding may change the sample
        // count. With 44100 samples at 22050 Hz the length would read "2.0 s".
        const CSoundObject& object = *Sound(fromMp3)->GetInstance();
        EXPECT_EQ(pane.GetInfo(2055), QStringLiteral("%1 Hz").arg(object.m_sampleRate));
        EXPECT_EQ(pane.GetInfo(2056), "1");
        EXPECT_EQ(pane.GetInfo(2059), QStringLiteral("%1 Kbps").arg(object.m_bitRate / 1000));
        EXPECT_EQ(pane.GetInfo(2060),
                  QStringLiteral("%1 s").arg(double(object.m_sampleCount) / object.m_sampleRate, 0, 'f', 1));
        EXPECT_TRUE(pane.GetRadio(2015)->isEnabled());
        // The bit rates follow the sample rate; a rate not offered falls back.
        pane.GetRadio(2016)->click();
        QComboBox* rate = pane.GetSampleRateCombo();
        QComboBox* bits = pane.GetBitRateCombo();
        rate->setCurrentIndex(1);
        emit rate->activated(1);
        bits->setCurrentText("64");
        // 64 is offered at index 2 as well, so the choice outlives the change of rate.
        rate->setCurrentIndex(2);
        emit rate->activated(2);
        EXPECT_EQ(bits->currentText(), "64");
        bits->setCurrentText("128");
        // Index 0 is 11025 Hz, which does not offer 128, so the choice falls back to 32. These are
        // the two values found in the item after OK.
        rate->setCurrentIndex(0);
        emit rate->activated(0);
        EXPECT_EQ(bits->currentText(), "32");
        EXPECT_EQ(bits->count(), 8);
        // Chooses mono, the one channel checked after OK.
        pane.GetRadio(2017)->click();
        pane.OnOK();
    });
    EXPECT_EQ(Sound(fromMp3)->m_compression, CSoundItem::CustomFormat);
    EXPECT_EQ(Sound(fromMp3)->GetFormat()->m_sampleRate, 11025);
    EXPECT_EQ(Sound(fromMp3)->GetFormat()->m_kbps, 32);
    EXPECT_EQ(Sound(fromMp3)->GetFormat()->m_channels, 1);
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_PROPERTIES), 1);

    WithDialog(CElementRef::Sound, fromWav, [&](CPropertiesPane& pane) {
        // The data inside the item was encoded on import; what counts here is that the file it
        // came from is a WAVE.
        EXPECT_FALSE(pane.GetRadio(2015)->isEnabled()) << "a WAV has no MP3 quality of its own";
        EXPECT_FALSE(pane.GetRadio(2015)->isChecked());
    });
}

TEST_F(LibraryProperties, ANewSoundSourceReplacesTheDataOrChangesNothing)
{
    const std::string wav = WriteTestFile("tone.wav", MakeWav(Tone{}));
    const int id = AddSound("tone", wav);
    // Kept as a number, because the later import replaces the data it describes.
    const int32_t size = Sound(id)->GetInstance()->GetDataSize();
    // A path in the test folder at which no file was written.
    const CString missing(MakeTestFolder().append("/missing.wav").c_str());
    WithDialog(CElementRef::Sound, id, [&](CPropertiesPane& pane) {
        CMessageBoxCapture boxes;
        // The rename goes with a source that cannot be read, so it has to be dropped together with
        // it.
        pane.GetNameEdit()->setText("renamed");
        pane.GetPathEdit()->setText(missing.ToQString());
        pane.OnOK();
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0],
                  "Failed to import this file.\n\n" + missing + ": The file cannot be read, or it is empty.");
        EXPECT_TRUE(pane.isVisible());
    });
    EXPECT_EQ(Sound(id)->m_name, "tone");
    EXPECT_EQ(Sound(id)->m_path, CString(wav.c_str()));
    EXPECT_EQ(Sound(id)->GetInstance()->GetDataSize(), size);
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_PROPERTIES), 0);

    Tone longer;
    longer.seconds = 2.0;
    const std::string other = WriteTestFile("longer.wav", MakeWav(longer));
    WithDialog(CElementRef::Sound, id, [&](CPropertiesPane& pane) {
        pane.GetPathEdit()->setText(QString::fromStdString(other));
        pane.OnOK();
    });
    EXPECT_EQ(Sound(id)->m_path, CString(other.c_str()));
    // Two seconds of tone take more data than the first file's, which shows that the sound was
    // imported anew and not just its path changed.
    EXPECT_GT(Sound(id)->GetInstance()->GetDataSize(), size);
    EXPECT_EQ(Steps(UNDO_CAPTION_LIBRARY_PROPERTIES), 1);
    UndoAndRefresh(m_document.get(), 1);
    // The undo has to restore the sound data too, not only the path.
    EXPECT_EQ(Sound(id)->GetInstance()->GetDataSize(), size);
}

} // namespace
