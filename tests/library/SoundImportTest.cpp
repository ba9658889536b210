/*
 * Runs ImportSound on WAV files written to a test folder and checks the three ways it can end:
 * success, an unreadable file and a cancel by the user. Each test captures message boxes, because
 * a bad file and a cancel both return false and differ in whether a box appears. In all three the
 * sound's m_work must be null afterwards.
 */
#include "library/SoundImport.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/ui/ProgressDlg.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A mono 16-bit WAV file of a tone, seconds long.
std::string WriteTone(const std::string& name, int seconds)
{
    const uint32_t rate = 22050;
    const uint32_t samples = rate * static_cast<uint32_t>(seconds);
    QByteArray wav;
    auto u32 = [&wav](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xFF); };
    auto u16 = [&wav](uint16_t v) { wav += char(v & 0xFF); wav += char(v >> 8); };
    wav += "RIFF";
    // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk header make 36. One second gives 36 + 44,100.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.06))));
    const std::string path = MakeTestFolder() + "/" + name;
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(wav);
    return path;
}

TEST(LibrarySoundImport, ImportsAndLeavesNoWorkBehind)
{
    const std::string path = WriteTone("tone.wav", 1);
    CSoundObject sound;
    const SoundSettings settings{22050, 32, 1};
    CMessageBoxCapture capture;
    EXPECT_TRUE(ImportSound(&sound, &settings, path.c_str()));
    EXPECT_EQ(sound.m_work, nullptr);
    EXPECT_GT(sound.m_sampleCount, 0);
    EXPECT_TRUE(capture.Texts().empty());
}

TEST(LibrarySoundImport, UnreadableFileIsToldOnce)
{
    const std::string path = MakeTestFolder() + "/broken.wav";
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF----WAVEjunk");
    // The file object stays in scope, so it is closed by hand to get the bytes to disk before the
    // import reads them.
    file.close();
    CSoundObject sound;
    CMessageBoxCapture capture;
    EXPECT_FALSE(ImportSound(&sound, nullptr, path.c_str()));
    EXPECT_EQ(sound.m_work, nullptr);
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_EQ(capture.Texts()[0], LoadResString(133) + "\n\n" + path.c_str()
                                      + ": The WAVE file holds no PCM sound of 8 or 16 bits, or its data is damaged.");
}

TEST(LibrarySoundImport, CancelStopsTheEncodingQuietly)
{
    const std::string path = WriteTone("long.wav", 120);
    CSoundObject sound;
    CMessageBoxCapture capture;
    // Cancel as soon as the progress dialog shows.
    QTimer press;
    // The dialog does not exist yet when the import starts, so a repeating timer looks for it and
    // ignores the ticks before it appears. The 120-second tone, 2,646,000 samples, gives it time
    // to do so.
    QObject::connect(&press, &QTimer::timeout, [&press] {
        if (auto* dialog = qobject_cast<CProgressDlg*>(QApplication::activeModalWidget())) {
            dialog->reject();
            press.stop();
        }
    });
    press.start(1);
    EXPECT_FALSE(ImportSound(&sound, nullptr, path.c_str()));
    EXPECT_EQ(sound.m_work, nullptr);
    EXPECT_TRUE(capture.Texts().empty());
}

} // namespace
