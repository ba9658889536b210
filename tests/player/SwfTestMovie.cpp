/*
 * Assembles SWF files in memory from tags, bit fields and action records. The building methods
 * each hand a tag body to AddTag, which puts a header in front and appends both to m_tags, so tags
 * stand in the file in call order. Finish then wraps the collected tags in the movie header and
 * the End tag, compressing the part after the first 8 bytes if asked. The static action methods
 * only return bytes, which can be joined and passed to DoAction. A character has to be defined
 * before it is placed, and placed before the frame that shows it, as MakeTestMovie does.
 */
#include "tests/player/SwfTestMovie.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>

namespace
{

constexpr int kTwipsPerPixel = 20;

enum ETagCode
{
    kTagEnd = 0,
    kTagShowFrame = 1,
    kTagDefineShape = 2,
    kTagSetBackgroundColor = 9,
    kTagDoAction = 12,
    kTagPlaceObject2 = 26,
};

// Codes from 0x80 up are followed by a 16-bit length and data, as ActionRecord writes them; lower
// codes are a single byte and are appended bare.
enum EActionCode : uint8_t
{
    kActionEnd = 0x00,
    kActionTrace = 0x26,
    kActionGetUrl = 0x83,
    kActionPush = 0x96,
    kActionJump = 0x99,
};

// SWF bit fields: most significant bit first, padded to a byte at the end.
class CBitWriter
{
public:
    void WriteBits(uint32_t value, int count)
    {
        // Takes the low `count` bits of the value, highest first, and drops those above: writing 5
        // in 3 bits adds 1, 0, 1.
        for (int bit = count - 1; bit >= 0; --bit) {
            m_current = static_cast<uint8_t>((m_current << 1) | ((value >> bit) & 1));
            if (++m_used == 8)
                Flush();
        }
    }

    void WriteSignedBits(int32_t value, int count)
    {
        WriteBits(static_cast<uint32_t>(value), count);
    }

    QByteArray Finish()
    {
        if (m_used > 0) {
            // Moves the pending bits to the top of the byte: after 101, a shift by 5 gives 0xA0.
            m_current = static_cast<uint8_t>(m_current << (8 - m_used));
            Flush();
        }
        return m_bytes;
    }

private:
    void Flush()
    {
        m_bytes.append(static_cast<char>(m_current));
        m_current = 0;
        m_used = 0;
    }

    QByteArray m_bytes;
    uint8_t m_current = 0;
    int m_used = 0;
};

// The bits a signed field needs to hold every one of `values`.
int SignedBitCount(std::initializer_list<int32_t> values)
{
    int bits = 1;
    for (int32_t value : values) {
        int needed = 1;
        // A field of n bits holds -2^(n-1) to 2^(n-1) - 1, so 1000 needs 11 bits: 10 bits end at
        // 511.
        while (value < -(1 << (needed - 1)) || value >= (1 << (needed - 1)))
            ++needed;
        bits = std::max(bits, needed);
    }
    return bits;
}

void AppendU16(QByteArray& bytes, uint16_t value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}

void AppendU32(QByteArray& bytes, uint32_t value)
{
    AppendU16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    AppendU16(bytes, static_cast<uint16_t>(value >> 16));
}

void AppendRgb(QByteArray& bytes, QRgb color)
{
    bytes.append(static_cast<char>(qRed(color)));
    bytes.append(static_cast<char>(qGreen(color)));
    bytes.append(static_cast<char>(qBlue(color)));
}

void AppendString(QByteArray& bytes, const QString& text)
{
    bytes.append(text.toUtf8());
    bytes.append('\0');
}

// RECT in twips from a rectangle in pixels.
QByteArray TwipsRect(const QRect& rect)
{
    const int32_t xMin = rect.left() * kTwipsPerPixel;
    // The far edge is left + width, not QRect::right(), which is one pixel less: 50 + 100 gives
    // 3000 twips.
    const int32_t xMax = (rect.left() + rect.width()) * kTwipsPerPixel;
    const int32_t yMin = rect.top() * kTwipsPerPixel;
    const int32_t yMax = (rect.top() + rect.height()) * kTwipsPerPixel;
    const int bits = SignedBitCount({xMin, xMax, yMin, yMax});
    CBitWriter writer;
    // One width serves the four values. For the test rectangle the largest is 3000, which takes 13
    // bits, so the RECT is 5 + 4 * 13 = 57 bits, padded to 8 bytes.
    writer.WriteBits(static_cast<uint32_t>(bits), 5);
    for (int32_t value : {xMin, xMax, yMin, yMax})
        writer.WriteSignedBits(value, bits);
    return writer.Finish();
}

QByteArray ActionRecord(uint8_t code, const QByteArray& data)
{
    QByteArray record(1, static_cast<char>(code));
    // The length counts the data only, not the 3 bytes before it, and has room for 65535 bytes.
    AppendU16(record, static_cast<uint16_t>(data.size()));
    record.append(data);
    return record;
}

QByteArray Compress(const QByteArray& bytes)
{
    // compressBound gives the worst case; compress2 then sets size to the bytes it really wrote,
    // and the array is cut to that.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray compressed(static_cast<qsizetype>(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.constData()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib could not compress the test movie");
    }
    compressed.resize(static_cast<qsizetype>(size));
    return compressed;
}

} // namespace

CSwfTestMovie::CSwfTestMovie(QSize stageSize, int frameRate)
    : m_stageSize(stageSize)
    , m_frameRate(frameRate)
{
}

void CSwfTestMovie::SetBackgroundColor(QRgb color)
{
    QByteArray body;
    AppendRgb(body, color);
    AddTag(kTagSetBackgroundColor, body);
}

void CSwfTestMovie::DefineRectangle(int characterId, const QRect& rect, QRgb color)
{
    QByteArray body;
    AppendU16(body, static_cast<uint16_t>(characterId));
    body.append(TwipsRect(rect));
    body.append('\1');                 // one fill style:
    body.append('\0');                 // solid
    AppendRgb(body, color);
    body.append('\0');                 // no line styles

    const int32_t left = rect.left() * kTwipsPerPixel;
    const int32_t top = rect.top() * kTwipsPerPixel;
    const int32_t width = rect.width() * kTwipsPerPixel;
    const int32_t height = rect.height() * kTwipsPerPixel;
    CBitWriter shape;
    shape.WriteBits(1, 4);             // fill style index bits
    shape.WriteBits(0, 4);             // line style index bits
    // Style change: move to the top left corner, fill style 1 on the right
    // of the edges, which run clockwise on the screen.
    shape.WriteBits(0, 1);             // not an edge
    shape.WriteBits(0b00101, 5);       // move to, fill style 1
    const int moveBits = SignedBitCount({left, top});
    shape.WriteBits(static_cast<uint32_t>(moveBits), 5);
    shape.WriteSignedBits(left, moveBits);
    shape.WriteSignedBits(top, moveBits);
    // Selects the first fill in the list, in the single index bit declared above; the format puts
    // it after the move coordinates.
    shape.WriteBits(1, 1);
    // The edge record stores the bit count less 2, so fewer than 2 cannot be written. The field is
    // 4 bits and ends at 17, which limits a side to 3276 pixels (65520 twips).
    const int edgeBits = std::max(2, SignedBitCount({width, -width, height, -height}));
    // The four deltas add up to zero both ways, so the outline closes at its starting corner.
    const struct { bool vertical; int32_t delta; } edges[] = {
        {false, width}, {true, height}, {false, -width}, {true, -height}};
    for (const auto& edge : edges) {
        shape.WriteBits(0b11, 2);      // straight edge
        shape.WriteBits(static_cast<uint32_t>(edgeBits - 2), 4);
        shape.WriteBits(0, 1);         // not a general line
        shape.WriteBits(edge.vertical ? 1 : 0, 1);
        shape.WriteSignedBits(edge.delta, edgeBits);
    }
    shape.WriteBits(0, 6);             // end of shape
    body.append(shape.Finish());
    AddTag(kTagDefineShape, body);
}

void CSwfTestMovie::PlaceObject(int characterId, int depth)
{
    QByteArray body;
    body.append('\x06');               // has character, has matrix
    AppendU16(body, static_cast<uint16_t>(depth));
    AppendU16(body, static_cast<uint16_t>(characterId));
    body.append('\0');                 // identity matrix: no scale, rotation or move
    AddTag(kTagPlaceObject2, body);
}

void CSwfTestMovie::DoAction(const QByteArray& actions)
{
    AddTag(kTagDoAction, actions + QByteArray(1, static_cast<char>(kActionEnd)));
}

void CSwfTestMovie::ShowFrame()
{
    AddTag(kTagShowFrame, {});
    ++m_frameCount;
}

QByteArray CSwfTestMovie::Finish(int version, bool compressed) const
{
    QByteArray body = TwipsRect(QRect(QPoint(0, 0), m_stageSize));
    // 30 frames per second becomes 0x1E00, stored as 00 1E; the integer part has 8 bits, so the
    // rate must stay below 256.
    AppendU16(body, static_cast<uint16_t>(m_frameRate << 8)); // 8.8 fixed point
    AppendU16(body, static_cast<uint16_t>(m_frameCount));
    body.append(m_tags);
    // Goes to the local body and not to m_tags, so Finish can be called more than once.
    AppendU16(body, kTagEnd << 6);

    QByteArray file(compressed ? "CWS" : "FWS");
    file.append(static_cast<char>(version));
    AppendU32(file, static_cast<uint32_t>(8 + body.size())); // the uncompressed length
    file.append(compressed ? Compress(body) : body);
    return file;
}

QByteArray CSwfTestMovie::TraceAction(const QString& text)
{
    // For "hi" the record is 96 04 00 00 68 69 00, followed by 26: type 0, the text and its
    // closing zero make 4 bytes of data.
    QByteArray push(1, '\0');          // a string value
    AppendString(push, text);
    return ActionRecord(kActionPush, push) + QByteArray(1, static_cast<char>(kActionTrace));
}

QByteArray CSwfTestMovie::FsCommandAction(const QString& command, const QString& args)
{
    QByteArray data;
    AppendString(data, QStringLiteral("FSCommand:") + command);
    AppendString(data, args);
    return ActionRecord(kActionGetUrl, data);
}

QByteArray CSwfTestMovie::EndlessLoopAction()
{
    QByteArray offset;
    // A jump offset counts from the end of the record, which is a code, a 2-byte length and a
    // 2-byte offset; -5 is stored as FB FF.
    AppendU16(offset, static_cast<uint16_t>(-5)); // back over its own 5 bytes
    return ActionRecord(kActionJump, offset);
}

void CSwfTestMovie::AddTag(int code, const QByteArray& body)
{
    // Short tags hold their length in the header's low 6 bits; 0x3F marks a
    // long tag whose 32-bit length follows.
    if (body.size() < 0x3F) {
        // Code 9 with a 3-byte body gives 9 * 64 + 3 = 579 = 0x0243, stored as 43 02.
        AppendU16(m_tags, static_cast<uint16_t>((code << 6) | body.size()));
    } else {
        AppendU16(m_tags, static_cast<uint16_t>((code << 6) | 0x3F));
        AppendU32(m_tags, static_cast<uint32_t>(body.size()));
    }
    m_tags.append(body);
}

QByteArray MakeTestMovie(int version, bool compressed)
{
    CSwfTestMovie movie(kTestMovieStage, 12);
    movie.SetBackgroundColor(kTestMovieBackground);
    movie.DefineRectangle(1, kTestMovieRectangle, kTestMovieRed);
    movie.PlaceObject(1, 1);
    // Both actions go into one tag ahead of ShowFrame, so they belong to frame 1 and the trace
    // runs before the FSCommand.
    movie.DoAction(CSwfTestMovie::TraceAction(QString::fromLatin1(kTestMovieTrace))
                   + CSwfTestMovie::FsCommandAction(QStringLiteral("trace"),
                                                    QString::fromLatin1(kTestMovieFsArgs)));
    movie.ShowFrame();
    return movie.Finish(version, compressed);
}
