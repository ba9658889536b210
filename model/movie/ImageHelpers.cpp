/*
 * Turns encoded bytes into pictures and pictures into encoded bytes through Qt's readers and
 * writers. Reading only the header and decoding fully both pass through PrepareImageReader, which
 * settles the format, refuses bad sizes and makes room under Qt's memory limit before any pixel is
 * decoded. Saving maps the raw format to an output format, looks up its writer and encodes into
 * memory. Reading and saving report failure as false with a reason in *error.
 */
#include "model/movie/ImageHelpers.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <cstring>

namespace {

struct FormatName
{
    ImageFormat format;
    const char* name;
};

// Qt's names of the formats; "jpg" files report "jpeg".
constexpr FormatName kFormatNames[] = {
    {ImageFormat::BMP, "bmp"},
    {ImageFormat::PNG, "png"},
    {ImageFormat::GIF, "gif"},
    {ImageFormat::JPEG, "jpeg"},
};

// Ignores case. A name outside the table, such as the empty one Qt gives for data it does not
// recognise, becomes Undefined, which PrepareImageReader refuses.
ImageFormat FormatFromName(const QByteArray& name)
{
    const QByteArray lower = name.toLower();
    for (const FormatName& f : kFormatNames)
        if (lower == f.name)
            return f.format;
    return lower == "jpg" ? ImageFormat::JPEG : ImageFormat::Undefined;
}

CString Text(const QString& text)
{
    return CString::FromQString(text);
}

} // namespace

// Leaves *encoder as it was unless it returns 1. Undefined has no row in the table, so it ends at
// 0.
int GetEncoderClsid(ImageFormat format, QByteArray* encoder)
{
    if (format == ImageFormat::MemoryBMP)
        format = ImageFormat::BMP;
    for (const FormatName& f : kFormatNames) {
        if (f.format != format)
            continue;
        if (!QImageWriter::supportedImageFormats().contains(f.name))
            return 0;
        *encoder = f.name;
        return 1;
    }
    return 0;
}

// Success here is any index from 0 up, so a caller must test for -1, not for 0 as with
// GetEncoderClsid.
int GetEncoderClsidByMime(const char* mimeType, QByteArray* encoder)
{
    const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
    for (qsizetype i = 0; i < types.size(); ++i) {
        if (types[i] != mimeType)
            continue;
        const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(types[i]);
        if (formats.isEmpty())
            return -1;
        *encoder = formats.first();
        return int(i);
    }
    return -1;
}

ImageFormat GetImageEncoderClsid(const QImage& image, ImageFormat rawFormat)
{
    if (rawFormat != ImageFormat::MemoryBMP)
        return rawFormat;
    return image.hasAlphaChannel() ? ImageFormat::PNG : ImageFormat::BMP;
}

// Differs from kFormatNames for JPEG: files are named "jpg", while Qt's writer is asked for
// "jpeg".
const char* ImageFileExtension(ImageFormat format)
{
    switch (format) {
    case ImageFormat::MemoryBMP:
    case ImageFormat::BMP: return "bmp";
    case ImageFormat::PNG: return "png";
    case ImageFormat::GIF: return "gif";
    case ImageFormat::JPEG: return "jpg";
    case ImageFormat::Undefined: break;
    }
    return "";
}

bool AreImagesEqual(const QImage& a, ImageFormat rawA, const QImage& b, ImageFormat rawB)
{
    // Must come first: the loop below reads b's lines with a's height and line length.
    if (a.size() != b.size() || a.format() != b.format() || rawA != rawB)
        return false;
    // Indexed pixels are only places in the color table, so equal bytes can still show different
    // colors.
    if (a.format() == QImage::Format_Indexed8 && a.colorTable() != b.colorTable())
        return false;
    // Only the pixels of each line: the padding at a line's end is not ours.
    const size_t lineBytes = (size_t(a.width()) * a.depth() + 7) / 8;
    // A 24-bit line of 10 pixels compares (240 + 7) / 8 = 30 bytes, though Qt pads it to 32.
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), lineBytes) != 0)
            return false;
    return true;
}

// Runs a full encode just to count the bytes, so it costs as much as saving; the reason for a
// failure is dropped.
int64_t GetEncodedImageSize(const QImage& image, ImageFormat rawFormat)
{
    QByteArray bytes;
    CString error;
    return EncodeImage(image, GetImageEncoderClsid(image, rawFormat), &bytes, &error) ? bytes.size() : 0;
}

bool EncodeImage(const QImage& image, ImageFormat format, QByteArray* bytes, CString* error)
{
    QByteArray encoder;
    if (image.isNull()) {
        *error = "There is no picture to save.";
        return false;
    }
    if (GetEncoderClsid(format, &encoder) != 1) {
        *error = "No encoder can save the picture in its format.";
        return false;
    }
    QBuffer buffer(bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, encoder);
    if (!writer.write(image)) {
        *error = Text(QStringLiteral("The picture cannot be saved as %1: %2")
                          .arg(QString::fromLatin1(encoder), writer.errorString()));
        return false;
    }
    return true;
}

namespace {

// The reader's own reason, or the one given when the reader has none (its
// "Unknown error" says nothing).
QString ReasonOf(const QImageReader& reader, const QString& otherwise)
{
    return reader.error() == QImageReader::UnknownError ? otherwise : reader.errorString();
}

} // namespace

bool PrepareImageReader(QImageReader& reader, ImageHeader* header, CString* error)
{
    // Pixels stay as the file stores them, so a JPEG with an orientation tag is not turned and
    // keeps the size checked below.
    reader.setAutoTransform(false);
    header->format = FormatFromName(reader.format());
    if (header->format == ImageFormat::Undefined) {
        *error = Text(QStringLiteral("The data is not a BMP, JPEG, GIF or PNG picture (%1).")
                          .arg(ReasonOf(reader, QStringLiteral("no such picture starts its bytes"))));
        return false;
    }
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        *error = Text(QStringLiteral("The picture's header gives no size (%1).")
                          .arg(ReasonOf(reader, QStringLiteral("the header is damaged"))));
        return false;
    }
    // Both limits are needed: 16384 x 16384 passes the side test but has 268435456 pixels, four
    // times the 67108864 allowed.
    if (size.width() > kMaxImageSide || size.height() > kMaxImageSide
        || qint64(size.width()) * size.height() > kMaxImagePixels) {
        *error = Text(QStringLiteral("The picture is too large: %1 x %2 pixels.").arg(size.width()).arg(size.height()));
        return false;
    }
    header->size = size;
    // Room for the largest pixel format, 8 bytes a pixel, in megabytes. The
    // limit is process-wide: lowering it for a small picture would make every
    // later reader of a larger one in the program fail.
    const int megabytes = int(qint64(size.width()) * size.height() * 8 / (1024 * 1024)) + 1;
    // The largest picture allowed takes 67108864 x 8 bytes, 512 megabytes, and asks for 513; the
    // added one makes up for the division rounding down.
    if (megabytes > QImageReader::allocationLimit())
        QImageReader::setAllocationLimit(megabytes);
    return true;
}

namespace {

// A reader over bytes that it shares, not copies.
class CBytesReader
{
public:
    explicit CBytesReader(const QByteArray& bytes) : m_data(bytes), m_buffer(&m_data), m_reader(&m_buffer)
    {
        m_buffer.open(QIODevice::ReadOnly);
    }
    QImageReader& Reader() { return m_reader; }

private:
    // The order of these members matters: the buffer points at m_data and the reader at the
    // buffer, so each is built after what it uses and destroyed before it.
    QByteArray m_data;
    QBuffer m_buffer;
    QImageReader m_reader;
};

} // namespace

bool ReadImageHeader(const QByteArray& bytes, ImageHeader* header, CString* error)
{
    CBytesReader bytesReader(bytes);
    return PrepareImageReader(bytesReader.Reader(), header, error);
}

bool DecodeImage(const QByteArray& bytes, QImage* image, CString* error)
{
    CBytesReader bytesReader(bytes);
    QImageReader& reader = bytesReader.Reader();
    ImageHeader header;
    if (!PrepareImageReader(reader, &header, error))
        return false;
    if (!reader.read(image)) {
        *error = Text(QStringLiteral("The picture cannot be decoded: %1.")
                          .arg(ReasonOf(reader, QStringLiteral("its data is damaged or cut short"))));
        return false;
    }
    return true;
}
