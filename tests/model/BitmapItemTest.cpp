/*
 * Tests bitmap items from loading and saving to decoding, export, pixel buffers and comparison.
 * Pictures are drawn by Gradient and encoded through Qt, or given as hex where Qt cannot produce
 * them; they then reach an item as a file, as an image in memory or inside a project record built
 * by hand. Much of it checks one rule: an item keeps the encoded bytes it was given, and pixels
 * are derived from them only on request.
 */
#include "ArchiveBytes.h"

#include "model/movie/BitmapItem.h"
#include "model/movie/ImageHelpers.h"
#include "platform/ProgressWork.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <memory>
#include <string>

namespace {

// A 1 x 1 GIF with a two-colour table (Qt reads GIF but cannot write it).
const Bytes kGif = ParseHexFixture(R"(
    47 49 46 38 39 61 01 00 01 00 80 00 00 FF 00 00 00 00 FF
    2C 00 00 00 00 01 00 01 00 00 02 02 44 01 00 3B
)");

// A PNG that declares 20000 x 20000 pixels and holds ten bytes of them.
const Bytes kHugePngHeader = ParseHexFixture(R"(
    89 50 4E 47 0D 0A 1A 0A  00 00 00 0D 49 48 44 52  00 00 4E 20 00 00 4E 20
    08 02 00 00 00 6C 12 D1 6E  00 00 00 0B 49 44 41 54 78 9C 63 60 80 01 00 00
    0A 00 01 7F 80 74 5E  00 00 00 00 49 45 4E 44 AE 42 60 82
)");

// Each pixel is opaque, even in a format with an alpha channel. Red changes with x and green with
// y in different steps, so swapped axes would give another picture.
QImage Gradient(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x + y) % 256, 255));
    return image;
}

QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// The file is closed by QFile's destructor on return, so the caller can open the path right away.
std::string WriteFile(const std::string& folder, const std::string& name, const QByteArray& bytes)
{
    const std::string path = folder + "/" + name;
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray ToQBytes(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The record of an item whose picture is the given bytes, as a file would
// hold it (data version 3, or 0 with the extra value).
Bytes BitmapRecord(const Bytes& picture, bool versionZero)
{
    Bytes record = ParseHexFixture(R"(
        07 00 00 00             # id 7
        03 61 2E 6A             # name "a.j"
        02 2F 70                # path "/p"
    )");
    // Version 0 has four more bytes between the path and the folder id. A loader that did not skip
    // them would read 0x55555555 as the folder id instead of 9.
    if (versionZero)
        record.insert(record.end(), {0x55, 0x55, 0x55, 0x55});
    const Bytes rest = ParseHexFixture(R"(
        09 00 00 00             # folder id
        01 00 00 00 02 69 64 00 00 01 00 00 00  # linkage: export, "id", no class, no URL, first frame
        01 00 00 00 01 00 00 00 50 00 00 00     # export settings: JPEG, movie quality, 80
    )");
    record.insert(record.end(), rest.begin(), rest.end());
    // The length takes two bytes, low byte first, so 300 bytes give 2C 01. The picture must be
    // shorter than 65536 bytes, or the length would lose its upper bits.
    record.push_back(uint8_t(picture.size()));
    record.push_back(uint8_t(picture.size() >> 8));
    record.insert(record.end(), picture.begin(), picture.end());
    return record;
}

TEST(ModelBitmapItem, RecordMatchesTheHandWorkedLayoutInBothVersions)
{
    const QByteArray jpeg = Encode(Gradient(6, 4, QImage::Format_RGB32), "jpeg");
    const Bytes picture(jpeg.begin(), jpeg.end());
    // StoreBytes writes version 3 unless told otherwise, so both turns must end in the same
    // record. The width is known although no pixel buffer has been built.
    for (int version : {0, 3}) {
        CBitmapItem item;
        LoadBytes(item, BitmapRecord(picture, version == 0), version);
        EXPECT_EQ(item.m_id, 7);
        EXPECT_EQ(item.m_name, "a.j");
        EXPECT_EQ(item.m_path, "/p");
        EXPECT_EQ(item.m_folderId, 9) << "version " << version;
        EXPECT_EQ(item.m_linkage.GetIdentifier(), "id");
        EXPECT_EQ(item.m_exportSettings.m_quality, 80);
        EXPECT_EQ(item.GetRawFormat(), ImageFormat::JPEG);
        EXPECT_EQ(item.GetWidth(), 6);
        EXPECT_EQ(item.GetPixelBuffer().size(), 0u) << "loading builds no pixels";
        // Written back without the version-0 value.
        EXPECT_EQ(StoreBytes(item), BitmapRecord(picture, false)) << "version " << version;
    }
}

// The kept image must equal the file byte for byte, which rules out encoding it again. For GIF the
// exported copy can only come from the kept bytes, as Qt has no GIF writer. GIF and PNG start with
// lossless export, JPEG and BMP with JPEG.
TEST(ModelBitmapItem, FilesKeepTheirBytesAndChooseTheExportFormat)
{
    const std::string folder = MakeTestFolder();
    const QImage picture = Gradient(5, 3, QImage::Format_RGB32);
    const struct
    {
        const char* name;
        QByteArray bytes;
        ImageFormat raw;
        int exportFormat;
    } cases[] = {
        {"a.gif", ToQBytes(kGif), ImageFormat::GIF, CBitmapExportSettings::Lossless},
        {"a.png", Encode(picture, "png"), ImageFormat::PNG, CBitmapExportSettings::Lossless},
        {"a.jpg", Encode(picture, "jpeg"), ImageFormat::JPEG, CBitmapExportSettings::Jpeg},
        {"a.bmp", Encode(picture, "bmp"), ImageFormat::BMP, CBitmapExportSettings::Jpeg},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile(folder, c.name, c.bytes);
        std::unique_ptr<CBitmapItem> item(CreateBitmapItemFromFile(path.c_str()));
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->m_name, c.name);
        EXPECT_EQ(item->m_path, path.c_str());
        EXPECT_EQ(item->GetRawFormat(), c.raw) << c.name;
        EXPECT_EQ(item->m_exportSettings.m_format, c.exportFormat) << c.name;
        EXPECT_EQ(item->GetEncodedImage(), c.bytes) << c.name;
        EXPECT_FALSE(item->GetImage().isNull()) << c.name;

        // Exporting writes the picture as it came, GIF included.
        const std::string copy = folder + "/copy-" + c.name;
        EXPECT_TRUE(item->SaveToFile(copy.c_str())) << item->GetLastError().GetString();
        QFile written(QString::fromStdString(copy));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), c.bytes) << c.name;
    }
}

// The image's format decides, not its pixels: Gradient is opaque throughout, yet the ARGB32
// picture is stored as PNG.
TEST(ModelBitmapItem, MemoryPicturesAreStoredAsPngWithAlphaElseBmp)
{
    const struct
    {
        QImage::Format format;
        ImageFormat stored;
        const char* magic;
    } cases[] = {
        {QImage::Format_ARGB32, ImageFormat::PNG, "\x89PNG"},
        {QImage::Format_RGB32, ImageFormat::BMP, "BM"},
        {QImage::Format_RGB888, ImageFormat::BMP, "BM"},
    };
    for (const auto& c : cases) {
        CBitmapItem item;
        item.m_name = "kept?";
        ASSERT_TRUE(item.SetImage(Gradient(4, 4, c.format)));
        EXPECT_EQ(item.GetRawFormat(), c.stored);
        EXPECT_TRUE(item.GetEncodedImage().startsWith(c.magic));
        // The data size is that of the picture as a BMP in memory, even when the kept bytes are a
        // PNG.
        EXPECT_EQ(GetEncodedImageSize(item.GetImage(), ImageFormat::MemoryBMP), item.GetDataSize());
        EXPECT_TRUE(item.m_name.IsEmpty()) << "a new picture clears the name";
    }
    CBitmapItem asked;
    // The last argument overrides the choice, since an RGB32 picture would otherwise become a BMP.
    // The lossless export goes with PNG, and a null image is refused.
    ASSERT_TRUE(asked.SetImage(Gradient(4, 4, QImage::Format_RGB32), ImageFormat::MemoryBMP, ImageFormat::PNG));
    EXPECT_EQ(asked.GetRawFormat(), ImageFormat::PNG);
    EXPECT_EQ(asked.m_exportSettings.m_format, CBitmapExportSettings::Lossless);
    EXPECT_FALSE(asked.SetImage(QImage()));
}

// Each turn stores, loads and clones the item. JPEG is lossy, so encoding the picture anew in any
// turn would be likely to change its bytes.
TEST(ModelBitmapItem, JpegSavedTenTimesKeepsItsBytes)
{
    const QByteArray jpeg = Encode(Gradient(64, 48, QImage::Format_RGB32), "jpeg");
    const std::string path = WriteFile(MakeTestFolder(), "photo.jpg", jpeg);
    std::unique_ptr<CBitmapItem> item(CreateBitmapItemFromFile(path.c_str()));
    ASSERT_NE(item, nullptr);
    for (int save = 0; save < 10; ++save) {
        auto next = std::make_unique<CBitmapItem>();
        LoadBytes(*next, StoreBytes(*item));
        // next is destroyed at the end of this turn, so the clone must be able to live without it.
        std::unique_ptr<CBitmapItem> copy(next->Clone());
        item = std::move(copy);
    }
    EXPECT_EQ(item->GetEncodedImage(), jpeg);
    EXPECT_EQ(item->m_name, "photo.jpg");
}

// Damaged or oversized pictures in a project never stop the load: the item
// keeps the bytes (so saving loses nothing) and says why it has no picture.
TEST(ModelBitmapItem, DamagedPicturesKeepTheirBytesAndSayWhy)
{
    const QByteArray png = Encode(Gradient(40, 40, QImage::Format_RGB32), "png");
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* reason;
        // The width comes from the picture's header. Half a PNG still has its header and reports
        // 40 although its pixels cannot be decoded, while the oversized picture is refused as a
        // whole and reports 0.
        int width;
    } cases[] = {
        {"not a picture", "hello, world", "not a BMP, JPEG, GIF or PNG picture", 0},
        {"too large", ToQBytes(kHugePngHeader), "too large: 20000 x 20000", 0},
        {"cut short", png.left(png.size() / 2), "cannot be decoded", 40},
    };
    for (const auto& c : cases) {
        const Bytes picture(c.bytes.begin(), c.bytes.end());
        const Bytes record = BitmapRecord(picture, false);
        CBitmapItem item;
        LoadBytes(item, record);
        EXPECT_EQ(item.GetWidth(), c.width) << c.what;
        EXPECT_TRUE(item.GetImage().isNull()) << c.what;
        EXPECT_FALSE(item.BuildPixelBuffer(nullptr, 0)) << c.what;
        EXPECT_NE(std::string(item.GetLastError()).find(c.reason), std::string::npos)
            << c.what << ": " << item.GetLastError().GetString();
        EXPECT_EQ(StoreBytes(item), record) << c.what;
    }
}

// The image readers' allocation limit is shared by the whole program: a
// small picture read first must not stop a larger one read elsewhere.
TEST(ModelBitmapItem, ASmallPictureLeavesLargerReadsWorking)
{
    const QByteArray small = Encode(Gradient(4, 4, QImage::Format_RGB32), "png");
    QImage decoded;
    CString error;
    ASSERT_TRUE(DecodeImage(small, &decoded, &error)) << error.GetString();
    QBuffer large;
    large.setData(Encode(Gradient(1200, 1200, QImage::Format_RGB32), "png"));
    large.open(QIODevice::ReadOnly);
    // A plain reader is used because it depends on the shared limit. This picture needs 1200 *
    // 1200 * 4 = 5760000 bytes, against 64 for the small one, so a limit left behind at the small
    // size would make the read fail.
    QImageReader reader(&large);
    EXPECT_FALSE(reader.read().isNull()) << reader.errorString().toStdString();
}

TEST(ModelBitmapItem, FileErrorsAreReportedWithThePath)
{
    const std::string folder = MakeTestFolder();
    CString error;
    const std::string missing = folder + "/missing.png";
    EXPECT_EQ(CreateBitmapItemFromFile(missing.c_str(), &error), nullptr);
    EXPECT_NE(std::string(error).find(missing), std::string::npos) << error.GetString();

    const std::string text = WriteFile(folder, "notes.png", "just text");
    // The content decides, not the extension. error still holds the message about missing.png at
    // this point, so finding notes.png in it shows that it was replaced.
    EXPECT_EQ(CreateBitmapItemFromFile(text.c_str(), &error), nullptr);
    EXPECT_NE(std::string(error).find("notes.png"), std::string::npos) << error.GetString();

    CBitmapItem item;
    ASSERT_TRUE(item.SetImage(Gradient(2, 2, QImage::Format_RGB32)));
    const std::string unwritable = folder + "/no/such/folder/out.bmp";
    EXPECT_FALSE(item.SaveToFile(unwritable.c_str()));
    EXPECT_NE(std::string(item.GetLastError()).find("out.bmp"), std::string::npos);
    // The target folder exists this time, so the failure comes from the item having no picture.
    CBitmapItem empty;
    EXPECT_FALSE(empty.SaveToFile((folder + "/empty.bmp").c_str()));
}

// A pixel takes four bytes: blue, green, red and alpha as a percentage. Red 10, green 20, blue 30
// is held as 30, 20, 10. Alpha 255 becomes 100, and 128 * 100 / 255 = 50.2 becomes 50.
TEST(ModelBitmapItem, PixelBufferHoldsBgrAndAlphaInPercent)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(10, 20, 30, 255));
    picture.setPixel(1, 0, qRgba(0, 0, 0, 128));
    CBitmapItem item;
    ASSERT_TRUE(item.SetImage(picture));
    ASSERT_TRUE(item.BuildPixelBuffer(nullptr, 0));
    EXPECT_EQ(item.GetPixelBuffer(), (std::vector<uint8_t>{30, 20, 10, 100, 0, 0, 0, 50}));
    EXPECT_TRUE(item.HasAlpha());
}

TEST(ModelBitmapItem, PixelBufferReportsItsShareAndCancels)
{
    CBitmapItem item;
    ASSERT_TRUE(item.SetImage(Gradient(3, 400, QImage::Format_RGB32)));
    CEvent start(true);
    CProgressWork work(nullptr, &start, 0, 10000, TRUE);
    work.SetPos(1000, FALSE);
    // The share of 300 is spread over 400 rows. A whole-number step of 300 / 400 per row would be
    // 0 and leave the position at 1000, whereas the full share must bring it to 1300.
    ASSERT_TRUE(item.BuildPixelBuffer(&work, 300));
    EXPECT_EQ(work.GetPos(), 1300) << "a share smaller than the row count still moves";

    // A cancelled build leaves by exception, so the caller can tell it from the false result that
    // an unusable picture gives.
    work.RequestStop();
    EXPECT_THROW(item.BuildPixelBuffer(&work, 300), CWorkCancel);
    EXPECT_TRUE(work.HasEnded());
}

TEST(ModelBitmapItem, EncodersAreFoundByTheirExactMimeType)
{
    QByteArray encoder;
    EXPECT_GE(GetEncoderClsidByMime("image/png", &encoder), 0);
    EXPECT_EQ(encoder, "png");
    // Other case, a trailing space, a type that is no picture and an empty text must all miss.
    // encoder is set again in each turn to show that a miss leaves the output untouched.
    for (const char* type : {"image/PNG", "image/png ", "text/plain", ""}) {
        encoder = "kept";
        EXPECT_EQ(GetEncoderClsidByMime(type, &encoder), -1) << type;
        EXPECT_EQ(encoder, "kept") << type;
    }
}

TEST(ModelBitmapItem, SameImageComparesPictures)
{
    const QImage picture = Gradient(8, 8, QImage::Format_RGB32);
    CBitmapItem bmp, png, other;
    ASSERT_TRUE(bmp.SetImage(picture, ImageFormat::MemoryBMP, ImageFormat::BMP));
    ASSERT_TRUE(png.SetImage(picture, ImageFormat::MemoryBMP, ImageFormat::PNG));
    QImage changed = picture;
    // Gradient gives pixel (7, 7) the colour 49, 91, 14, so this changes exactly one pixel, and
    // one is enough to make the pictures different.
    changed.setPixel(7, 7, qRgb(1, 2, 3));
    ASSERT_TRUE(other.SetImage(changed, ImageFormat::MemoryBMP, ImageFormat::BMP));
    std::unique_ptr<CBitmapItem> clone(bmp.Clone());
    EXPECT_TRUE(bmp.IsSameImage(*clone));
    EXPECT_TRUE(bmp.IsDifferentImage(other));
    EXPECT_TRUE(bmp.IsDifferentImage(png)) << "the raw format is part of the picture";
}

} // namespace
