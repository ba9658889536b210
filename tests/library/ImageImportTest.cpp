/*
 * Checks how picture files become library items, from bytes on disk to names, formats, pixels and
 * frame delays. The tests build PNG, JPEG, BMP and GIF data in memory, write it to a test folder
 * and import it by path. LoadImageFile is tried for its item count and error text, RunImageImport
 * for its result, pixel buffers and message box, and the thread procedure for cancelling. Every
 * import gets its own item list and frame info, so one case cannot lend results to the next.
 */
#include "editing/ImageCommands.h"
#include "library/ImageImport.h"
#include "platform/MessageBox.h"
#include "support/GifBytes.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <string>
#include <vector>

namespace {

// The file is closed when the local QFile goes out of scope, which flushes its data, so the
// importer finds the complete bytes at the returned path.
std::string WriteFile(const std::string& name, const QByteArray& bytes)
{
    const std::string path = MakeTestFolder() + "/" + name;
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Colours vary from pixel to pixel, which keeps a compressed picture from shrinking to almost
// nothing. qRgb keeps the low eight bits of each part, so wide pictures wrap: x = 50 gives 300,
// stored as 44.
QByteArray Encoded(const char* format, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return bytes;
}

TEST(LibraryImageImport, OnePictureKeepsItsBytesAndGetsItsPixels)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 50));
    QByteArray png;
    {
        // The inner scope ends the buffer before png is written to disk and compared.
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
    // The item holds the file's own bytes; a decode and fresh encode could differ even with equal
    // pixels.
    EXPECT_EQ(items[0]->GetEncodedImage(), png);
    // Four bytes per pixel and no row padding: 3 * 2 * 4 = 24.
    EXPECT_EQ(items[0]->GetPixelBuffer().size(), 3u * 2 * 4);
    EXPECT_EQ(items[0]->GetPixelBuffer()[0], 50) << "blue first";
    EXPECT_TRUE(info.delays.empty());
    EXPECT_EQ(info.itemType, 6);
}

TEST(LibraryImageImport, AnimatedGifGivesOneItemPerFrameWithDelays)
{
    // Each pair is a delay in hundredths of a second and a colour, where 0 is red and 1 is blue.
    const std::string path = WriteFile("spin.gif", AnimatedGif({{10, 0}, {25, 1}, {40, 0}}));
    BitmapItemList items;
    CImageFrameInfo info;
    ASSERT_TRUE(RunImageImport(path.c_str(), items, info));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(info.delays, (std::vector<int>{10, 25, 40}));
    const char* names[] = {"spin 1", "spin 2", "spin 3"};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->m_name, names[i]);
        EXPECT_TRUE(items[i]->m_path.IsEmpty());
        // Frames are held as PNG although the source is a GIF, and they carry no path of their
        // own.
        EXPECT_EQ(items[i]->GetRawFormat(), ImageFormat::PNG);
        EXPECT_EQ(items[i]->m_exportSettings.m_format, CBitmapExportSettings::Lossless);
        // Stops the test on a wrong size, since the checks after the loop index into these
        // buffers.
        ASSERT_EQ(items[i]->GetPixelBuffer().size(), 2u * 1 * 4);
    }
    // Red, blue, red: red is B 0, G 0, R 255.
    EXPECT_EQ(items[0]->GetPixelBuffer()[2], 255);
    // Blue is B 255, G 0, R 0, so the full byte is the first one here and the third for red.
    EXPECT_EQ(items[1]->GetPixelBuffer()[0], 255);
    EXPECT_EQ(items[2]->GetPixelBuffer()[2], 255);
}

TEST(LibraryImageImport, EachKindOfFileGivesItsItemsAndDelays)
{
    // Dropping the last 12 bytes reaches into the third frame. Two items remain, and the delays
    // must be {10, 25}: the 40 may not outlast its frame, or the two lists would no longer match.
    const QByteArray cut = AnimatedGif({{10, 0}, {25, 1}, {40, 0}});
    const struct
    {
        const char* file;
        QByteArray bytes;
        std::vector<const char*> names;
        ImageFormat raw;
        std::vector<int> delays;
    } cases[] = {
        {"photo.png", Encoded("png", 3, 2), {"photo.png"}, ImageFormat::PNG, {}},
        {"photo.jpg", Encoded("jpeg", 3, 2), {"photo.jpg"}, ImageFormat::JPEG, {}},
        {"photo.bmp", Encoded("bmp", 3, 2), {"photo.bmp"}, ImageFormat::BMP, {}},
        // One frame: one item named like a frame, and no delays.
        {"still.gif", AnimatedGif({{7, 0}}), {"still 1"}, ImageFormat::PNG, {}},
        // Delays under two hundredths stay as the file has them.
        {"spin.gif", AnimatedGif({{10, 0}, {25, 1}, {0, 0}}), {"spin 1", "spin 2", "spin 3"}, ImageFormat::PNG,
         {10, 25, 0}},
        // A frame without its control block takes the default, not the
        // delay of the frame before.
        {"gaps.gif", AnimatedGif({{50, 0}, {std::nullopt, 1}, {30, 0}}), {"gaps 1", "gaps 2", "gaps 3"},
         ImageFormat::PNG, {50, kDefaultFrameDelay, 30}},
        {"plain.gif", AnimatedGif({{std::nullopt, 0}, {std::nullopt, 1}}), {"plain 1", "plain 2"},
         ImageFormat::PNG, {kDefaultFrameDelay, kDefaultFrameDelay}},
        // Cut inside its last frame: the frames before, each with its delay.
        {"cut.gif", cut.left(cut.size() - 12), {"cut 1", "cut 2"}, ImageFormat::PNG, {10, 25}},
        // No extension: the name stands for the title.
        {"noext", AnimatedGif({{5, 0}, {6, 1}}), {"noext 1", "noext 2"}, ImageFormat::PNG, {5, 6}},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile(c.file, c.bytes);
        BitmapItemList items;
        CImageFrameInfo info;
        CString error;
        // The return value is the number of items, compared with the number of expected names. A
        // mismatch ends the whole test, which keeps c.names[i] below within its range.
        ASSERT_EQ(LoadImageFile(path.c_str(), items, info, &error), int(c.names.size())) << c.file << error.Str();
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->m_name, c.names[i]) << c.file;
            EXPECT_EQ(items[i]->GetRawFormat(), c.raw) << c.file;
            EXPECT_FALSE(items[i]->GetImage().isNull()) << c.file;
        }
        EXPECT_EQ(info.delays, c.delays) << c.file;
    }
}

TEST(LibraryImageImport, DamagedFilesAreRefusedWithThePathAndTheReason)
{
    // Cut in its pixel data. A JPEG cut there decodes, the missing part
    // grey, as JPEG decoders do; one cut in its headers has no size.
    const QByteArray png = Encoded("png", 200, 150);
    // The small size matters: the cut at six tenths has to fall in the headers. With a larger
    // picture it could fall in the pixel data, and the file would then decode.
    const QByteArray jpeg = Encoded("jpeg", 40, 30);
    // In a GIF, 2C opens an image descriptor. The cut keeps everything up to the first such byte
    // plus 11 more, so this relies on no 2C occurring earlier in the header or colour table.
    const QByteArray gif = AnimatedGif({{10, 0}, {25, 1}});
    const struct
    {
        const char* file;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"notes.png", "no picture here", "not a BMP, JPEG, GIF or PNG"},
        {"cut.png", png.left(png.size() * 6 / 10), "cannot be decoded"},
        {"cut.jpg", jpeg.left(jpeg.size() * 6 / 10), "gives no size"},
        // Cut inside the first frame's image data.
        {"cut.gif", gif.left(gif.indexOf(QByteArray::fromHex("2C")) + 12), "frame 1"},
        {"empty.gif", "", "not a BMP, JPEG, GIF or PNG"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile(c.file, c.bytes);
        BitmapItemList items;
        CImageFrameInfo info;
        CString error;
        // A refused file gives 0 and leaves the list empty, so no half-read item reaches the
        // caller.
        EXPECT_EQ(LoadImageFile(path.c_str(), items, info, &error), 0) << c.file;
        EXPECT_TRUE(items.empty()) << c.file;
        // Find gives -1 when the text is absent, so the path and the reason may stand anywhere in
        // the error.
        EXPECT_NE(error.Find(path.c_str()), -1) << c.file << ": " << error.Str();
        EXPECT_NE(error.Find(c.reason), -1) << c.file << ": " << error.Str();
    }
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
        // A new capture for each case, so the count of one below covers this import alone.
        CMessageBoxCapture boxes;
        BitmapItemList items;
        CImageFrameInfo info;
        EXPECT_FALSE(RunImageImport(c.path.c_str(), items, info)) << c.what;
        EXPECT_TRUE(items.empty()) << c.what;
        // The message names the file and the reason.
        ASSERT_EQ(boxes.Texts().size(), 1u) << c.what;
        // Position 0 means the message begins with this text; the reason follows the colon.
        EXPECT_EQ(boxes.Texts()[0].Find("Failed to import this file.\n\n" + CString(c.path.c_str()) + ": "), 0)
            << boxes.Texts()[0].Str();
    }
}

TEST(LibraryImageImport, StopRequestDuringThePixelsCancelsAndKeepsTheItemsWithTheCaller)
{
    const std::string path = WriteFile("spin.gif", AnimatedGif({{10, 0}, {10, 1}}));
    BitmapItemList items;
    CImageFrameInfo info;
    CEvent start(true);
    CImportImageWork work(&start, path.c_str(), &items, &info);
    // The stop is requested before the procedure runs, yet both items are in the list afterwards
    // and the position is LoadedPosition. The request therefore takes effect only after the file
    // is loaded, at the pixel stage.
    work.RequestStop();
    EXPECT_THROW(ImportImageThreadProc(work), CWorkCancel);
    // Cancelling does not empty the list, so a caller that catches CWorkCancel still holds items
    // whose pixels may be unfinished.
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(work.GetPos(), CImportImageWork::LoadedPosition);
    // The end is flagged even when the procedure leaves by an exception.
    EXPECT_TRUE(work.HasEnded());
}

} // namespace
