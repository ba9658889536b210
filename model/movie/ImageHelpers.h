#pragma once

// Encoded pictures: which format a picture's bytes are in, the encoder a
// picture is saved with, decoding with size limits, and picture equality.
// Decoding and encoding go through Qt's image plug-ins (BMP, JPEG, GIF, PNG).

#include "platform/String.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

class QImageReader;

// The raw format of a picture: the format of the bytes it was decoded from,
// or MemoryBMP for a picture made in memory.
enum class ImageFormat { Undefined, MemoryBMP, BMP, PNG, GIF, JPEG };

// Pictures larger than this are refused before any pixel memory is taken:
// a side of at most 16384 pixels and at most 64 megapixels in all.
constexpr int kMaxImageSide = 16384;
constexpr qint64 kMaxImagePixels = 64LL * 1024 * 1024;

struct ImageHeader
{
    ImageFormat format = ImageFormat::Undefined;
    QSize size{0, 0};
};

// The Qt writer of a format in *encoder (MemoryBMP counts as BMP): 1 when
// found, 0 when Qt has no writer for it.
int GetEncoderClsid(ImageFormat format, QByteArray* encoder);
// The writer of the first of Qt's MIME types equal to the one given (exactly,
// as "image/png"): its format name in *encoder and the type's index; -1
// when no writer has that type.
int GetEncoderClsidByMime(const char* mimeType, QByteArray* encoder);
// The format a picture of this raw format is saved in: its own, except that
// a memory picture becomes PNG when it has alpha and BMP when it has not.
ImageFormat GetImageEncoderClsid(const QImage& image, ImageFormat rawFormat);
// The usual file-name extension of encoded bytes of the format, without its
// dot ("jpg" for JPEG); empty for no format.
const char* ImageFileExtension(ImageFormat format);
// Same size, pixel format and raw format, and the same pixel bytes.
bool AreImagesEqual(const QImage& a, ImageFormat rawA, const QImage& b, ImageFormat rawB);

// Bytes of the picture saved with its own encoder; 0 when it cannot be.
int64_t GetEncodedImageSize(const QImage& image, ImageFormat rawFormat);
// Saves the picture in a format; false (with the reason) when it cannot be.
bool EncodeImage(const QImage& image, ImageFormat format, QByteArray* bytes, CString* error);
// Reads the header of encoded bytes: format and size, checked against the
// limits. False with the reason when the bytes are no picture or too large.
bool ReadImageHeader(const QByteArray& bytes, ImageHeader* header, CString* error);
// Decodes the (first) picture of encoded bytes within the limits.
bool DecodeImage(const QByteArray& bytes, QImage* image, CString* error);
// Readies a reader for decoding within the limits: false with the reason
// when the header cannot be read or the picture is too large.
bool PrepareImageReader(QImageReader& reader, ImageHeader* header, CString* error);
