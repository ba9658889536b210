#include "library/ImageImport.h"
#include "platform/MessageBox.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <string>
#include <vector>

namespace {

std::string WriteFile(const std::string& name, const QByteArray& bytes)
{
    const std::string path = MakeTestFolder() + "/" + name;
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A 2 x 1 GIF of the given frames: each frame's delay (hundredths of a
// second) and which of the two table colours (red, blue) it paints.
QByteArray AnimatedGif(const std::vector<std::pair<int, int>>& frames)
{
    QByteArray gif = QByteArray::fromHex("474946383961" "0200" "0100" "800000" "FF0000" "0000FF");
    for (const auto& [delay, colour] : frames) {
        gif += QByteArray::fromHex("21F904");
        gif += char(0x04);
        gif += char(delay & 0xFF);
        gif += char(delay >> 8);
        gif += QByteArray::fromHex("0000");
        gif += QByteArray::fromHex("2C" "0000" "0000" "0200" "0100" "00");
        // LZW, minimum code size 2: clear, two pixels of the colour, end.
        gif += colour == 0 ? QByteArray::fromHex("0202840A00") : QByteArray::fromHex("0202944A00");
    }
    gif += char(0x3B);
    return gif;
}

TEST(LibraryImageImport, OnePictureKeepsItsBytesAndGetsItsPixels)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 50));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(picture);
    }
    const std::string path = WriteFile("one.png", png);
    BitmapItemList items;
    CImageFrameInfo info;
    ASSERT_TRUE(RunImageImport(path.c_str(), items, info));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->m_name, "one.png");
    EXPECT_EQ(items[0]->GetEncodedImage(), png);
    EXPECT_EQ(items[0]->GetPixelBuffer().size(), 3u * 2 * 4);
    EXPECT_EQ(items[0]->GetPixelBuffer()[0], 50) << "blue first";
    EXPECT_TRUE(info.delays.empty());
    EXPECT_EQ(info.itemType, 6);
}

TEST(LibraryImageImport, AnimatedGifGivesOneItemPerFrameWithDelays)
{
    const std::string path = WriteFile("spin.gif", AnimatedGif({{10, 0}, {25, 1}, {40, 0}}));
    BitmapItemList items;
    CImageFrameInfo info;
    ASSERT_TRUE(RunImageImport(path.c_str(), items, info));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(info.delays, (std::vector<int>{10, 25, 40}));
    const char* names[] = {"spin1", "spin2", "spin3"};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->m_name, names[i]);
        EXPECT_TRUE(items[i]->m_path.IsEmpty());
        EXPECT_EQ(items[i]->GetRawFormat(), ImageFormat::PNG);
        EXPECT_EQ(items[i]->m_exportSettings.m_format, CBitmapExportSettings::Lossless);
        ASSERT_EQ(items[i]->GetPixelBuffer().size(), 2u * 1 * 4);
    }
    // Red, blue, red: red is B 0, G 0, R 255.
    EXPECT_EQ(items[0]->GetPixelBuffer()[2], 255);
    EXPECT_EQ(items[1]->GetPixelBuffer()[0], 255);
    EXPECT_EQ(items[2]->GetPixelBuffer()[2], 255);
}

TEST(LibraryImageImport, FileWithoutPictureShowsTheMessageAndFails)
{
    const struct
    {
        const char* what;
        std::string path;
    } cases[] = {
        {"text", WriteFile("notes.png", "no picture here")},
        {"missing", MakeTestFolder() + "/missing.jpg"},
    };
    for (const auto& c : cases) {
        CMessageBoxCapture boxes;
        BitmapItemList items;
        CImageFrameInfo info;
        EXPECT_FALSE(RunImageImport(c.path.c_str(), items, info)) << c.what;
        EXPECT_TRUE(items.empty()) << c.what;
        EXPECT_EQ(boxes.Texts(), std::vector<CString>{"Failed to import this file."}) << c.what;
    }
}

TEST(LibraryImageImport, StopRequestDuringThePixelsCancelsAndKeepsTheItemsWithTheCaller)
{
    const std::string path = WriteFile("spin.gif", AnimatedGif({{10, 0}, {10, 1}}));
    BitmapItemList items;
    CImageFrameInfo info;
    CEvent start(true);
    CImportImageWork work(&start, path.c_str(), &items, &info);
    work.RequestStop();
    EXPECT_THROW(ImportImageThreadProc(work), CWorkCancel);
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(work.GetPos(), CImportImageWork::LoadedPosition);
    EXPECT_TRUE(work.HasEnded());
}

} // namespace
