/*
 * Builds SWF byte streams in memory and feeds them to the movie reader. Tags collect in m_tags
 * while m_tagOffsets notes where each one starts; Build then puts signature, length, frame
 * rectangle, rate and count in front, and TagOffsets turns the noted positions into file offsets.
 * The free functions mostly produce tag bodies without tag headers, which AddTag supplies.
 * ReadTagFile joins the steps: it adds the given bodies, builds the file and reads it back into a
 * description.
 */
#include "SwfTestFile.h"

#include "mordalen/SwfTagCodes.h"

#include <zlib.h>

#include <stdexcept>

void CSwfTestFile::SetFrame(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax)
{
    m_frame[0] = xMin;
    m_frame[1] = xMax;
    m_frame[2] = yMin;
    m_frame[3] = yMax;
}

void CSwfTestFile::AddTag(int code, const CSwfBuffer& body, bool forceLong)
{
    AddTag(code, body.Bytes(), forceLong);
}

void CSwfTestFile::AddTag(int code, const std::vector<uint8_t>& body, bool forceLong)
{
    // Taken before WriteTag grows the buffer, so it marks the tag's header and not its end.
    m_tagOffsets.push_back(m_tags.Size());
    m_tags.WriteTag(code, body.data(), body.size(), forceLong);
}

void CSwfTestFile::AddShowFrame()
{
    AddTag(kTagShowFrame, CSwfBuffer());
}

std::vector<uint8_t> CSwfTestFile::Build(bool compressed, bool withEnd) const
{
    CSwfBuffer body;
    body.WriteRect(m_frame[0], m_frame[1], m_frame[2], m_frame[3]);
    body.WriteU16(m_frameRate);
    body.WriteU16(m_frameCount);
    body.Append(m_tags);
    if (withEnd)
        body.WriteU16(0);
    const std::vector<uint8_t>& plain = body.Bytes();

    std::vector<uint8_t> file = {static_cast<uint8_t>(compressed ? 'C' : 'F'), 'W', 'S',
                                 static_cast<uint8_t>(m_version)};
    // Counts the whole uncompressed file, including these first 8 bytes, even when the body is
    // packed. It is stored low byte first: 300 becomes 2C 01 00 00.
    uint32_t length = static_cast<uint32_t>(plain.size() + 8);
    for (int i = 0; i < 4; ++i)
        file.push_back(static_cast<uint8_t>(length >> (8 * i)));
    if (!compressed) {
        file.insert(file.end(), plain.begin(), plain.end());
        return file;
    }
    std::vector<uint8_t> packed = Deflate(plain);
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

// The offsets fit an uncompressed file only. The rectangle is written again just to learn its
// size: if it takes 9 bytes, the first tag starts at 8 + 9 + 4 = 21, the 4 being rate and count.
// Without the End tag the last offset equals the file size.
std::vector<size_t> CSwfTestFile::TagOffsets() const
{
    CSwfBuffer head;
    head.WriteRect(m_frame[0], m_frame[1], m_frame[2], m_frame[3]);
    size_t start = 8 + head.Size() + 4;
    std::vector<size_t> offsets;
    for (size_t offset : m_tagOffsets)
        offsets.push_back(start + offset);
    offsets.push_back(start + m_tags.Size());
    return offsets;
}

SwfReadResult ReadSwf(const std::vector<uint8_t>& bytes, std::unique_ptr<CMovieDesc>& out)
{
    out.reset();
    return ReadMovieBytes(bytes.data(), bytes.size(), nullptr, out);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data)
{
    // compressBound gives the worst case; compress then lowers size to the bytes used, and the
    // buffer is cut to that.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> packed(size);
    if (compress(packed.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    packed.resize(size);
    return packed;
}

std::unique_ptr<CMovieDesc> ReadTagFile(int version, const std::vector<std::pair<int, CSwfBuffer>>& tags)
{
    CSwfTestFile file(version);
    for (const auto& [code, body] : tags)
        file.AddTag(code, body, true);
    std::unique_ptr<CMovieDesc> movie;
    // EXPECT_EQ does not stop the test, so after a failed read the caller still gets whatever is
    // in movie.
    EXPECT_EQ(ReadSwf(file.Build(), movie), kSwfReadOk);
    return movie;
}

CSwfBuffer LosslessBitmap(uint16_t id, int format, int width, int height, int tableSize,
                          const std::vector<uint8_t>& pixelData)
{
    CSwfBuffer b;
    b.WriteU16(id);
    b.WriteU8(static_cast<uint32_t>(format));
    b.WriteU16(static_cast<uint32_t>(width));
    b.WriteU16(static_cast<uint32_t>(height));
    // Only format 3 carries the table size, stored less one so that 256 entries fit a byte as 255.
    if (format == 3)
        b.WriteU8(static_cast<uint32_t>(tableSize - 1));
    std::vector<uint8_t> packed = Deflate(pixelData);
    b.WriteBytes(packed.data(), packed.size());
    return b;
}

CSwfBuffer SquareShape(uint16_t id, int32_t size, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    CSwfBuffer fill;
    fill.WriteU8(0x00);
    fill.WriteU8(r);
    fill.WriteU8(g);
    fill.WriteU8(b);
    fill.WriteU8(a);
    return SquareShape(id, size, fill);
}

CSwfBuffer SquareShape(uint16_t id, int32_t size, const CSwfBuffer& fillStyle)
{
    CSwfBuffer s;
    s.WriteU16(id);
    s.WriteRect(0, size, 0, size);
    s.WriteU8(1);            // one fill style
    s.Append(fillStyle);
    s.WriteU8(0);            // no line style
    s.WriteBits(1, 4);       // fill bits
    s.WriteBits(0, 4);       // line bits
    // Style change: move to (0, 0), fill 1 = 1.
    s.WriteBits(0, 1);
    // Flags 00101: a move and a new fill 1. The index after the move takes 1 bit, as declared by
    // the fill bits above.
    s.WriteBits(0x05, 5);
    s.WriteBits(1, 5);
    s.WriteSignedBits(0, 1);
    s.WriteSignedBits(0, 1);
    s.WriteBits(1, 1);
    // An edge stores its bit count less two in 4 bits: size 2000 needs 12 signed bits, stored as
    // 10. Size must therefore lie in 1..65535.
    int bits = SignedBitsNeeded(size) - 2;
    // Right, down, left, up with y growing downwards keeps the inside on the right of each edge,
    // the side that fill 1 paints.
    const int32_t deltas[4][2] = {{size, 0}, {0, size}, {-size, 0}, {0, -size}};
    for (const auto& d : deltas) {
        s.WriteBits(1, 1);   // edge
        s.WriteBits(1, 1);   // straight
        s.WriteBits(static_cast<uint32_t>(bits), 4);
        s.WriteBits(0, 1);   // not general
        s.WriteBits(d[0] == 0 ? 1 : 0, 1);
        s.WriteSignedBits(d[0] == 0 ? d[1] : d[0], bits + 2);
    }
    s.WriteBits(0, 6);       // end
    s.FlushBits();
    return s;
}

CSwfBuffer PlaceCharacter(uint16_t id, uint16_t depth, int32_t x, int32_t y)
{
    return PlaceMask(id, depth, x, y, 0);
}

CSwfBuffer PlaceMask(uint16_t id, uint16_t depth, int32_t x, int32_t y, uint16_t clipDepth)
{
    CSwfBuffer p;
    // With clipDepth 0 both the flag and the trailing field are left out, which gives
    // PlaceCharacter its plain placement.
    p.WriteU8(clipDepth > 0 ? 0x46 : 0x06);   // clip depth, has matrix, has character
    p.WriteU16(depth);
    p.WriteU16(id);
    CMatrixDesc m;
    m.m_scaleX = m.m_scaleY = 1.0f;
    m.m_translateX = x;
    m.m_translateY = y;
    p.WriteMatrix(m);
    if (clipDepth > 0)
        p.WriteU16(clipDepth);
    return p;
}

CSwfBuffer RemoveDepth(uint16_t depth)
{
    CSwfBuffer r;
    r.WriteU16(depth);
    return r;
}

CSwfBuffer Sprite(uint16_t id, uint16_t frameCount, const CSwfBuffer& tags)
{
    CSwfBuffer s;
    s.WriteU16(id);
    s.WriteU16(frameCount);
    s.Append(tags);
    return s;
}

void RectangleGlyph(CSwfBuffer& out, int32_t width, int32_t height, int edgeBits)
{
    out.WriteBits(1, 4);       // fill bits
    out.WriteBits(0, 4);       // line bits
    out.WriteBits(0, 1);       // style change: move to (0, 0), fill 0 = 1
    out.WriteBits(0x03, 5);
    out.WriteBits(1, 5);
    out.WriteSignedBits(0, 1);
    out.WriteSignedBits(0, 1);
    out.WriteBits(1, 1);
    // Runs the other way round from SquareShape, upwards through negative y, so the inside lies on
    // the left and fill 0 paints it.
    const int32_t deltas[4][2] = {{width, 0}, {0, -height}, {-width, 0}, {0, height}};
    for (const auto& d : deltas) {
        out.WriteBits(1, 1);   // straight edge
        out.WriteBits(1, 1);
        out.WriteBits(static_cast<uint32_t>(edgeBits - 2), 4);
        out.WriteBits(0, 1);
        out.WriteBits(d[0] == 0 ? 1 : 0, 1);
        out.WriteSignedBits(d[0] == 0 ? d[1] : d[0], edgeBits);
    }
    out.WriteBits(0, 6);
    out.FlushBits();
}

CSwfBuffer SquareGlyphFont(uint16_t id)
{
    CSwfBuffer f;
    f.WriteU16(id);
    f.WriteU16(2);           // offset of the one glyph
    // 1024 needs 12 signed bits, since 11 bits end at 1023.
    RectangleGlyph(f, 1024, 1024, 12);
    return f;
}

void SquareGlyphRecord(CSwfBuffer& t, int fontId, const uint8_t* rgb, int x)
{
    // The fields must follow in fixed order: font, colour, x, y, then the height, which is present
    // only together with a font.
    t.WriteU8(0x80 | (fontId >= 0 ? 0x08 : 0) | (rgb ? 0x04 : 0) | 0x02 | 0x01);
    if (fontId >= 0)
        t.WriteU16(static_cast<uint32_t>(fontId));
    if (rgb)
        t.WriteBytes(rgb, 3);
    t.WriteU16(static_cast<uint32_t>(x));
    t.WriteU16(400);
    if (fontId >= 0)
        t.WriteU16(400);
    t.WriteU8(1);
    // Glyph index in 1 bit, advance in 16: the text tag around this record must declare the same
    // widths.
    t.WriteBits(0, 1);
    t.WriteSignedBits(400, 16);
    t.FlushBits();
}

const CSpriteDesc& MainScene(const CMovieDesc& movie)
{
    return *movie.m_scenes.at(0);
}
