#include "mordalen/writer/BitmapWriter.h"

#include "mordalen/SwfTagCodes.h"
#include "mordalen/writer/Deflate.h"
#include "mordalen/writer/SwfBuffer.h"
#include "mordalen/writer/SwfWriteError.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>

namespace {

void WriteLossless(CSwfBuffer& out, int characterId, const QImage& source)
{
    // Premultiplied ARGB is the byte order the format asks for once each
    // pixel word is written big-endian.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    uint8_t* p = pixels.data();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            *p++ = static_cast<uint8_t>(qAlpha(pixel));
            *p++ = static_cast<uint8_t>(qRed(pixel));
            *p++ = static_cast<uint8_t>(qGreen(pixel));
            *p++ = static_cast<uint8_t>(qBlue(pixel));
        }
    }
    std::vector<uint8_t> body;
    body.reserve(pixels.size() / 2 + 16);
    CSwfBuffer head;
    head.WriteU16(static_cast<uint32_t>(characterId));
    head.WriteU8(5);   // 32-bit pixels
    head.WriteU16(static_cast<uint32_t>(width));
    head.WriteU16(static_cast<uint32_t>(height));
    body.assign(head.Bytes().begin(), head.Bytes().end());
    DeflateAppend(body, pixels.data(), pixels.size());
    out.WriteTag(kTagDefineBitsLossless2, body.data(), body.size(), true);
}

void WriteJpeg(CSwfBuffer& out, int characterId, const QImage& image, int quality, bool alpha)
{
    // JPEG has no alpha: with an alpha channel the colours are written
    // premultiplied, as the player composes them, and the alpha goes beside.
    QImage colours = image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    std::vector<uint8_t> alphas;
    if (alpha) {
        alphas.reserve(static_cast<size_t>(colours.width()) * colours.height());
        for (int y = 0; y < colours.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(colours.scanLine(y));
            for (int x = 0; x < colours.width(); ++x) {
                alphas.push_back(static_cast<uint8_t>(qAlpha(line[x])));
                line[x] |= 0xFF000000u;
            }
        }
        colours.reinterpretAsFormat(QImage::Format_RGB32);
    }
    QByteArray jpeg;
    QBuffer device(&jpeg);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "jpg");
    writer.setQuality(std::clamp(quality, 0, 100));
    if (!writer.write(colours))
        throw CSwfWriteError("A bitmap could not be encoded as JPEG");
    std::vector<uint8_t> body;
    CSwfBuffer head;
    head.WriteU16(static_cast<uint32_t>(characterId));
    if (alpha)
        head.WriteU32(static_cast<uint32_t>(jpeg.size()));
    body.assign(head.Bytes().begin(), head.Bytes().end());
    body.insert(body.end(), jpeg.begin(), jpeg.end());
    if (alpha)
        DeflateAppend(body, alphas.data(), alphas.size());
    out.WriteTag(alpha ? kTagDefineBitsJpeg3 : kTagDefineBitsJpeg2, body.data(), body.size(), true);
}

} // namespace

void WriteBitmapTag(CSwfBuffer& out, int characterId, const CBitmapDesc& bitmap)
{
    // A record without an image still defines its id: as one transparent
    // pixel, so fills that name it stay valid.
    if (!bitmap.m_image || bitmap.m_image->isNull()) {
        QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        WriteLossless(out, characterId, blank);
        return;
    }
    const QImage& image = *bitmap.m_image;
    if (image.width() > 0xFFFF || image.height() > 0xFFFF)
        throw CSwfWriteError("A bitmap is larger than 65535 pixels");
    const bool alpha = bitmap.m_hasAlpha && image.hasAlphaChannel();
    if (bitmap.m_compression == kBitmapLossless)
        WriteLossless(out, characterId, image);
    else
        WriteJpeg(out, characterId, image, bitmap.m_jpegQuality, alpha);
}
