#include "SwfTestFile.h"

#include "mordalen/SwfTagCodes.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

QImage TwoColourImage()
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

void ExpectNear(QRgb actual, int r, int g, int b, int a = 255)
{
    EXPECT_NEAR(qRed(actual), r, 12);
    EXPECT_NEAR(qGreen(actual), g, 12);
    EXPECT_NEAR(qBlue(actual), b, 12);
    EXPECT_EQ(qAlpha(actual), a);
}

} // namespace

TEST(SwfReaderBitmap, JpegVariantsDecodeToTheirImages)
{
    std::vector<uint8_t> jpeg = Encode(TwoColourImage(), "JPG");
    ASSERT_GT(jpeg.size(), 4u);

    // DefineBits: the tables tag holds an empty table stream here, which
    // the reader joins in front of the image.
    CSwfBuffer tables;
    const uint8_t emptyTables[] = {0xFF, 0xD8, 0xFF, 0xD9};
    tables.WriteBytes(emptyTables, 4);
    CSwfBuffer bits;
    bits.WriteU16(1);
    bits.WriteBytes(jpeg.data(), jpeg.size());
    // DefineBitsJPEG2 with the erroneous header of old files.
    CSwfBuffer jpeg2;
    jpeg2.WriteU16(2);
    const uint8_t erroneous[] = {0xFF, 0xD9, 0xFF, 0xD8};
    jpeg2.WriteBytes(erroneous, 4);
    jpeg2.WriteBytes(jpeg.data(), jpeg.size());
    // DefineBitsJPEG3 with an alpha plane: left half 0x80, right half opaque.
    std::vector<uint8_t> alpha(16 * 8, 0xFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            alpha[static_cast<size_t>(y * 16 + x)] = 0x80;
    std::vector<uint8_t> packedAlpha = Deflate(alpha);
    CSwfBuffer jpeg3;
    jpeg3.WriteU16(3);
    jpeg3.WriteU32(static_cast<uint32_t>(jpeg.size()));
    jpeg3.WriteBytes(jpeg.data(), jpeg.size());
    jpeg3.WriteBytes(packedAlpha.data(), packedAlpha.size());
    // DefineBitsJPEG4 holding PNG data with its own alpha.
    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(qRgba(0, 255, 0, 100));
    std::vector<uint8_t> png = Encode(translucent, "PNG");
    CSwfBuffer jpeg4;
    jpeg4.WriteU16(4);
    jpeg4.WriteU32(static_cast<uint32_t>(png.size()));
    jpeg4.WriteU16(0);
    jpeg4.WriteBytes(png.data(), png.size());

    auto movie = ReadTagFile(8, {{kTagJpegTables, tables}, {kTagDefineBits, bits}, {kTagDefineBitsJpeg2, jpeg2},
                           {kTagDefineBitsJpeg3, jpeg3}, {kTagDefineBitsJpeg4, jpeg4}});
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->m_header->m_dictionary.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        const CBitmapDesc& bitmap = CharacterAt<CBitmapDesc>(*movie, i, kBitmapCharacter);
        ASSERT_TRUE(bitmap.m_image);
        EXPECT_EQ(bitmap.m_image->size(), QSize(16, 8));
        EXPECT_EQ(bitmap.m_hasAlpha, 0);
        EXPECT_EQ(bitmap.m_compression, kBitmapJpeg);
        ExpectNear(bitmap.m_image->pixel(1, 1), 255, 0, 0);
        ExpectNear(bitmap.m_image->pixel(14, 6), 0, 0, 255);
    }
    const CBitmapDesc& withAlpha = CharacterAt<CBitmapDesc>(*movie, 2, kBitmapCharacter);
    EXPECT_EQ(withAlpha.m_hasAlpha, 1);
    ExpectNear(withAlpha.m_image->pixel(1, 1), 255, 0, 0, 0x80);
    ExpectNear(withAlpha.m_image->pixel(14, 1), 0, 0, 255, 0xFF);
    const CBitmapDesc& fromPng = CharacterAt<CBitmapDesc>(*movie, 3, kBitmapCharacter);
    EXPECT_EQ(fromPng.m_hasAlpha, 1);
    EXPECT_EQ(fromPng.m_compression, kBitmapLossless);
    EXPECT_EQ(qAlpha(fromPng.m_image->pixel(2, 2)), 100);
}

TEST(SwfReaderBitmap, LosslessFormatsGiveTheirPixels)
{
    // Colour-mapped 3 × 2 (rows padded to 4 bytes), RGB table of two colours.
    CSwfBuffer format3 = LosslessBitmap(1, 3, 3, 2, 2, {10, 20, 30, 200, 100, 50, 0, 1, 0, 0, 1, 1, 7, 0});
    // 15-bit 1 × 1: red 31, green 0, blue 31, row padded to 4 bytes.
    CSwfBuffer format4 = LosslessBitmap(2, 4, 1, 1, 0, {0x7C, 0x1F, 0, 0});
    // Premultiplied ARGB 2 × 1: half-transparent white and a colour above its
    // alpha, which is clamped.
    CSwfBuffer format5 = LosslessBitmap(3, 5, 2, 1, 0, {128, 128, 128, 128, 10, 200, 5, 0});
    // Colour-mapped with a premultiplied RGBA table.
    CSwfBuffer mappedAlpha = LosslessBitmap(4, 3, 1, 1, 1, {128, 0, 0, 128, 0, 0, 0, 0});

    auto movie = ReadTagFile(8, {{kTagDefineBitsLossless, format3},
                           {kTagDefineBitsLossless, format4},
                           {kTagDefineBitsLossless2, format5},
                           {kTagDefineBitsLossless2, mappedAlpha}});
    ASSERT_TRUE(movie);
    const QImage& mappedImage = *CharacterAt<CBitmapDesc>(*movie, 0, kBitmapCharacter).m_image;
    EXPECT_EQ(mappedImage.size(), QSize(3, 2));
    EXPECT_EQ(mappedImage.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(mappedImage.pixel(1, 0), qRgb(200, 100, 50));
    EXPECT_EQ(mappedImage.pixel(2, 1), qRgb(0, 0, 0));   // index past the table
    EXPECT_EQ(CharacterAt<CBitmapDesc>(*movie, 0, kBitmapCharacter).m_compression, kBitmapLossless);
    EXPECT_EQ(CharacterAt<CBitmapDesc>(*movie, 1, kBitmapCharacter).m_image->pixel(0, 0), qRgb(255, 0, 255));
    const CBitmapDesc& alpha = CharacterAt<CBitmapDesc>(*movie, 2, kBitmapCharacter);
    EXPECT_EQ(alpha.m_hasAlpha, 1);
    EXPECT_EQ(alpha.m_image->pixel(0, 0), qRgba(255, 255, 255, 128));
    EXPECT_EQ(alpha.m_image->pixel(1, 0), qRgba(255, 128, 0, 10));
    EXPECT_EQ(CharacterAt<CBitmapDesc>(*movie, 3, kBitmapCharacter).m_image->pixel(0, 0), qRgba(255, 0, 0, 128));
}
