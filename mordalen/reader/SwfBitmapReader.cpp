#include "mordalen/reader/SwfBitmapReader.h"

#include "mordalen/reader/SwfInflate.h"
#include "mordalen/SwfTagCodes.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The largest bitmaps a player shows; a header asking for more is refused
// before any pixel memory is taken.
constexpr int kMaxBitmapSide = 8191;
constexpr int64_t kMaxBitmapPixels = 16777215;
constexpr const char* kUnknownFormat = "unknown bitmap format";
constexpr const char* kUndecodable = "the image cannot be decoded";

void CheckSize(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide
        || width * height > kMaxBitmapPixels)
        CSwfStream::Fail("the bitmap is empty or larger than players show");
}

bool StartsWith(const std::vector<uint8_t>& data, const char* prefix, size_t length)
{
    return data.size() >= length && std::memcmp(data.data(), prefix, length) == 0;
}

// Removes every end-of-image marker that is directly followed by a start of
// image: the erroneous header of old files and the seam between the tables
// and the image both have that form, and libjpeg would stop at the first.
void RemoveEoiSoiPairs(std::vector<uint8_t>& jpeg)
{
    size_t out = 0;
    for (size_t in = 0; in < jpeg.size();) {
        if (in + 3 < jpeg.size() && jpeg[in] == 0xFF && jpeg[in + 1] == 0xD9 && jpeg[in + 2] == 0xFF
            && jpeg[in + 3] == 0xD8) {
            in += 4;
            continue;
        }
        jpeg[out++] = jpeg[in++];
    }
    jpeg.resize(out);
}

QImage DecodeImage(const std::vector<uint8_t>& data, const char* format)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                               static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    QSize size = reader.size();
    if (!size.isValid())
        CSwfStream::Fail(kUndecodable);
    CheckSize(size.width(), size.height());
    QImage image = reader.read();
    if (image.isNull())
        CSwfStream::Fail(kUndecodable);
    return image;
}

// Clamps a premultiplied colour channel to its alpha, then undoes the
// premultiplication.
uint8_t Unpremultiply(uint8_t value, uint8_t alpha)
{
    if (alpha == 0)
        return 0;
    value = std::min(value, alpha);
    return static_cast<uint8_t>((value * 255 + alpha / 2) / alpha);
}

uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
{
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

std::unique_ptr<CBitmapDesc> MakeBitmap(QImage image, bool hasAlpha, int compression, CSwfReadContext& context)
{
    auto bitmap = std::make_unique<CBitmapDesc>();
    bitmap->m_hasAlpha = hasAlpha ? 1 : 0;
    bitmap->m_image = std::make_unique<QImage>(std::move(image));
    bitmap->m_jpegQuality = context.GetHeader().m_jpegQuality;
    bitmap->m_compression = compression;
    return bitmap;
}

// Puts an alpha plane of width × height bytes into a JPEG image.
QImage ApplyAlpha(const QImage& rgb, const std::vector<uint8_t>& alpha)
{
    QImage image = rgb.convertToFormat(QImage::Format_ARGB32);
    const uint8_t* a = alpha.data();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, ++a)
            line[x] = (line[x] & 0x00FFFFFFu) | (static_cast<uint32_t>(*a) << 24);
    }
    return image;
}

} // namespace

void ReadJpegTables(CSwfStream& tag, CSwfReadContext& context)
{
    size_t size = tag.GetRemaining();
    const uint8_t* bytes = tag.ReadBytes(size);
    context.GetJpegTables().assign(bytes, bytes + size);
}

std::unique_ptr<CBitmapDesc> ReadJpegBitmap(CSwfStream& tag, int tagCode, CSwfReadContext& context)
{
    size_t imageSize = tag.GetRemaining();
    if (tagCode == kTagDefineBitsJpeg3 || tagCode == kTagDefineBitsJpeg4)
        imageSize = tag.ReadU32();
    if (tagCode == kTagDefineBitsJpeg4)
        tag.ReadU16();   // deblocking filter strength
    const uint8_t* imageBytes = tag.ReadBytes(imageSize);
    std::vector<uint8_t> data;
    if (tagCode == kTagDefineBits) {
        const std::vector<uint8_t>& tables = context.GetJpegTables();
        data.reserve(tables.size() + imageSize);
        data.assign(tables.begin(), tables.end());
    }
    data.insert(data.end(), imageBytes, imageBytes + imageSize);

    if (StartsWith(data, "\x89PNG\r\n\x1a\n", 8) || StartsWith(data, "GIF8", 4)) {
        QImage image = DecodeImage(data, data[0] == 'G' ? "gif" : "png");
        bool hasAlpha = image.hasAlphaChannel();
        return MakeBitmap(std::move(image), hasAlpha, kBitmapLossless, context);
    }

    RemoveEoiSoiPairs(data);
    QImage image = DecodeImage(data, "jpeg");
    size_t alphaSize = tag.GetRemaining();
    if ((tagCode == kTagDefineBitsJpeg3 || tagCode == kTagDefineBitsJpeg4) && alphaSize > 0) {
        std::vector<uint8_t> alpha;
        size_t pixels = static_cast<size_t>(image.width()) * static_cast<size_t>(image.height());
        if (!InflateExact(tag.ReadBytes(alphaSize), alphaSize, pixels, alpha))
            CSwfStream::Fail("the alpha data is damaged or short");
        return MakeBitmap(ApplyAlpha(image, alpha), true, kBitmapJpeg, context);
    }
    return MakeBitmap(image.convertToFormat(QImage::Format_RGB32), false, kBitmapJpeg, context);
}

std::unique_ptr<CBitmapDesc> ReadLosslessBitmap(CSwfStream& tag, bool withAlpha, CSwfReadContext& context)
{
    int format = tag.ReadU8();
    int width = tag.ReadU16();
    int height = tag.ReadU16();
    CheckSize(width, height);
    size_t colorCount = 0;
    size_t pixelBytes = 0;
    switch (format) {
    case 3:
        colorCount = static_cast<size_t>(tag.ReadU8()) + 1;
        pixelBytes = 1;
        break;
    case 4:
        if (withAlpha)
            CSwfStream::Fail(kUnknownFormat);
        pixelBytes = 2;
        break;
    case 5:
        pixelBytes = 4;
        break;
    default:
        CSwfStream::Fail(kUnknownFormat);
    }
    size_t colorBytes = withAlpha ? 4 : 3;
    size_t rowBytes = (static_cast<size_t>(width) * pixelBytes + 3) & ~size_t(3);
    size_t tableBytes = colorCount * colorBytes;
    size_t size = tableBytes + rowBytes * static_cast<size_t>(height);
    size_t srcSize = tag.GetRemaining();
    std::vector<uint8_t> data;
    if (!InflateExact(tag.ReadBytes(srcSize), srcSize, size, data))
        CSwfStream::Fail("the pixel data is damaged or short");

    QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        CSwfStream::Fail("no memory for the bitmap");
    std::vector<uint32_t> palette(colorCount);
    for (size_t i = 0; i < colorCount; ++i) {
        const uint8_t* c = data.data() + i * colorBytes;
        uint8_t a = withAlpha ? c[3] : 255;
        palette[i] = withAlpha ? Argb(a, Unpremultiply(c[0], a), Unpremultiply(c[1], a), Unpremultiply(c[2], a))
                               : Argb(255, c[0], c[1], c[2]);
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data.data() + tableBytes + rowBytes * static_cast<size_t>(y);
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (format == 3) {
                size_t index = row[x];
                line[x] = index < colorCount ? palette[index] : 0;
            } else if (format == 4) {
                unsigned pixel = (static_cast<unsigned>(row[2 * x]) << 8) | row[2 * x + 1];
                auto expand = [](unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); };
                line[x] = Argb(255, expand((pixel >> 10) & 31), expand((pixel >> 5) & 31), expand(pixel & 31));
            } else {
                const uint8_t* p = row + 4 * x;
                line[x] = withAlpha ? Argb(p[0], Unpremultiply(p[1], p[0]), Unpremultiply(p[2], p[0]),
                                           Unpremultiply(p[3], p[0]))
                                    : Argb(255, p[1], p[2], p[3]);
            }
        }
    }
    return MakeBitmap(std::move(image), withAlpha, kBitmapLossless, context);
}
