#include "mordalen/reader/SwfShapeReader.h"

#include "mordalen/reader/SwfRecords.h"

#include <cstddef>
#include <vector>

namespace {

// The shortest encodings, for checking counts against the data.
constexpr size_t kMinFillStyleBytes = 3;
constexpr size_t kMinLineStyleBytes = 4;
constexpr size_t kMinGradientRecordBytes = 4;
// Points of the scratch array kept for the thread's next shapes.
constexpr size_t kKeptScratchPoints = 1 << 16;

class CShapeParser
{
public:
    CShapeParser(CSwfStream& stream, int shapeVersion, const CSwfReadContext& context, CShapeDesc& shape)
        : m_stream(stream), m_version(shapeVersion), m_context(context), m_shape(shape)
    {
    }
    CShapeParser(const CShapeParser&) = delete;
    CShapeParser& operator=(const CShapeParser&) = delete;

    // The room of one huge shape is not kept for the rest of the thread.
    ~CShapeParser()
    {
        if (m_points.size() > kKeptScratchPoints)
            std::vector<CPathPointDesc>().swap(m_points);
    }

    void Parse()
    {
        ReadStyleArrays();
        ReadRecords();
        m_shape.m_points.assign(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(m_pointCount));
    }

    std::vector<CPathPointDesc> ParseGlyph()
    {
        m_fillBits = static_cast<int>(m_stream.ReadUBits(4));
        m_lineBits = static_cast<int>(m_stream.ReadUBits(4));
        ReadRecords();
        return {m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(m_pointCount)};
    }

private:
    bool HasAlpha() const { return m_version >= 3; }

    void ReadStyleArrays()
    {
        m_fillBase = m_shape.m_fillStyles.size();
        m_lineBase = m_shape.m_lineStyles.size();
        size_t fillCount = m_stream.ReadU8();
        if (fillCount == 0xFF && m_version >= 2)
            fillCount = m_stream.ReadU16();
        m_stream.CheckCount(fillCount, kMinFillStyleBytes);
        // Only the first arrays are reserved for: growing the vector by each
        // later array exactly would copy it again for every one.
        if (m_shape.m_fillStyles.empty())
            m_shape.m_fillStyles.reserve(fillCount);
        // Read in place: the gradient takes the shape's storage.
        for (size_t i = 0; i < fillCount; ++i)
            ReadFillStyle(m_shape.m_fillStyles.emplace_back());
        size_t lineCount = m_stream.ReadU8();
        if (lineCount == 0xFF)
            lineCount = m_stream.ReadU16();
        m_stream.CheckCount(lineCount, kMinLineStyleBytes);
        if (m_shape.m_lineStyles.empty())
            m_shape.m_lineStyles.reserve(lineCount);
        for (size_t i = 0; i < lineCount; ++i)
            m_shape.m_lineStyles.push_back(ReadLineStyle());
        m_fillBits = static_cast<int>(m_stream.ReadUBits(4));
        m_lineBits = static_cast<int>(m_stream.ReadUBits(4));
    }

    void ReadFillStyle(CFillStyleDesc& fill)
    {
        fill.m_matrix = IdentityMatrix();
        uint8_t type = m_stream.ReadU8();
        switch (type) {
        case 0x00: {
            CSwfColor color = ReadColor(m_stream, HasAlpha());
            fill.m_fillType = kFillSolid;
            fill.m_red = color.m_red;
            fill.m_green = color.m_green;
            fill.m_blue = color.m_blue;
            fill.m_alpha = color.m_alpha;
            break;
        }
        case 0x10:
        case 0x12:
        case 0x13:
            // A focal radial gradient is kept as a plain radial one.
            fill.m_fillType = type == 0x10 ? kFillLinearGradient : kFillRadialGradient;
            fill.m_matrix = ReadMatrix(m_stream);
            ReadGradient(fill);
            if (type == 0x13)
                m_stream.Skip(2);   // focal point
            break;
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43: {
            // Smoothing is not kept: the non-smoothed kinds read as their
            // smoothed counterparts.
            fill.m_fillType = (type & 1) ? kFillClippedBitmap : kFillRepeatingBitmap;
            const uint16_t swfId = m_stream.ReadU16();
            const CCharacterDesc* bitmap = m_context.FindCharacter(swfId);
            fill.m_matrix = ReadMatrix(m_stream);
            // A bitmap the movie lacks (never defined, or left out because
            // it could not be decoded) fills nothing, as in players.
            if (!bitmap || bitmap->m_kind != kBitmapCharacter) {
                fill = CFillStyleDesc();
                fill.m_matrix = IdentityMatrix();
                fill.m_alpha = 0;
                break;
            }
            fill.m_bitmapId = static_cast<uint16_t>(m_context.FindId(swfId));
            break;
        }
        default:
            CSwfStream::Fail("unknown fill style type");
        }
    }

    void ReadGradient(CFillStyleDesc& fill)
    {
        fill.m_gradientMode1 = static_cast<uint8_t>(m_stream.ReadUBits(2));   // spread mode
        fill.m_gradientMode2 = static_cast<uint8_t>(m_stream.ReadUBits(2));   // interpolation mode
        size_t count = m_stream.ReadUBits(4);
        m_stream.CheckCount(count, kMinGradientRecordBytes);
        fill.m_gradient.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            CGradientRecordDesc record;
            record.m_ratio = m_stream.ReadU8();
            CSwfColor color = ReadColor(m_stream, HasAlpha());
            record.m_red = color.m_red;
            record.m_green = color.m_green;
            record.m_blue = color.m_blue;
            record.m_alpha = color.m_alpha;
            fill.m_gradient.push_back(record);
        }
    }

    CLineStyleDesc ReadLineStyle()
    {
        CLineStyleDesc line;
        line.m_width = m_stream.ReadU16();
        CSwfColor color;
        if (m_version >= 4) {
            m_stream.ReadUBits(2);   // start cap
            int join = static_cast<int>(m_stream.ReadUBits(2));
            bool hasFill = m_stream.ReadFlag();
            m_stream.ReadUBits(11);  // scaling, hinting, reserved, no-close, end cap
            if (join == 2)
                m_stream.ReadU16();  // miter limit
            if (hasFill) {
                // A filled stroke keeps the colour of its fill.
                CFillStyleDesc fill;
                ReadFillStyle(fill);
                if (fill.m_fillType == kFillSolid)
                    color = CSwfColor{fill.m_red, fill.m_green, fill.m_blue, fill.m_alpha};
                else if (!fill.m_gradient.empty())
                    color = CSwfColor{fill.m_gradient[0].m_red, fill.m_gradient[0].m_green,
                                      fill.m_gradient[0].m_blue, fill.m_gradient[0].m_alpha};
            } else {
                color = ReadRgba(m_stream);
            }
        } else {
            color = ReadColor(m_stream, HasAlpha());
        }
        line.m_red = color.m_red;
        line.m_green = color.m_green;
        line.m_blue = color.m_blue;
        line.m_alpha = color.m_alpha;
        return line;
    }

    // An index read from a record, into the style arrays in force; an index
    // past their end selects nothing.
    static uint16_t MapIndex(uint32_t index, size_t base, size_t size)
    {
        if (index == 0 || base + index > size || base + index > 0xFFFF)
            return 0;
        return static_cast<uint16_t>(base + index);
    }

    // A shape's records are mostly points: they are written through a
    // count into the thread's scratch array, whose room is made out of line
    // and kept from shape to shape, so that the append stays small enough to
    // inline. Parse copies them into the shape, which so takes just their
    // room.
    void AddPoint(uint16_t styleChange, uint8_t kind)
    {
        if (m_pointCount == m_points.size()) [[unlikely]]
            MakeRoomForPoints();
        m_points[m_pointCount++] = CPathPointDesc{m_x, m_y, styleChange, kind, 0};
    }

    [[gnu::noinline]] void MakeRoomForPoints() { m_points.resize(2 * m_points.size() + 1024); }

    static std::vector<CPathPointDesc>& ScratchPoints()
    {
        thread_local std::vector<CPathPointDesc> points;
        return points;
    }

    static int32_t Add(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }

    void ReadRecords()
    {
        bool started = false;
        for (;;) {
            // Some writers end the records with the data, without the
            // closing record.
            if (m_stream.GetBitsRemaining() < 6)
                return;
            // The type flag with the five flags of a style change, or with
            // the straight flag and bit count of an edge.
            const uint32_t head = m_stream.ReadUBits(6);
            if (!(head & 0x20)) {
                if (head == 0)
                    return;
                ReadStyleChange(head);
                started = true;
                continue;
            }
            if (!started) {
                AddPoint(0, kPointMoveTo);
                started = true;
            }
            const int bits = static_cast<int>(head & 0x0F) + 2;
            if (head & 0x10) {
                int32_t dx = 0, dy = 0;
                if (m_stream.ReadFlag()) {
                    ReadPair(bits, dx, dy);
                } else if (m_stream.ReadFlag()) {
                    dy = m_stream.ReadSBits(bits);
                } else {
                    dx = m_stream.ReadSBits(bits);
                }
                m_x = Add(m_x, dx);
                m_y = Add(m_y, dy);
                AddPoint(0, kPointLineTo);
            } else {
                int32_t cdx, cdy, adx, ady;
                ReadPair(bits, cdx, cdy);
                ReadPair(bits, adx, ady);
                m_x = Add(m_x, cdx);
                m_y = Add(m_y, cdy);
                AddPoint(0, kPointControl);
                m_x = Add(m_x, adx);
                m_y = Add(m_y, ady);
                AddPoint(0, kPointLineTo);
            }
        }
    }

    // Two deltas of an edge (at most 17 bits each), in one read.
    void ReadPair(int bits, int32_t& first, int32_t& second)
    {
        if (bits > 16) {
            first = m_stream.ReadSBits(bits);
            second = m_stream.ReadSBits(bits);
            return;
        }
        const uint32_t both = m_stream.ReadUBits(2 * bits);
        first = CSwfStream::SignExtend(both >> bits, bits);
        second = CSwfStream::SignExtend(both & ((1u << bits) - 1), bits);
    }

    void ReadStyleChange(uint32_t flags)
    {
        bool newStyles = (flags & 0x10) && m_version >= 2;
        bool hasLine = flags & 0x08;
        bool hasFill1 = flags & 0x04;
        bool hasFill0 = flags & 0x02;
        if (flags & 0x01) {
            int bits = static_cast<int>(m_stream.ReadUBits(5));
            m_x = m_stream.ReadSBits(bits);
            m_y = m_stream.ReadSBits(bits);
        }
        uint32_t fill0 = hasFill0 ? m_stream.ReadUBits(m_fillBits) : 0;
        uint32_t fill1 = hasFill1 ? m_stream.ReadUBits(m_fillBits) : 0;
        uint32_t line = hasLine ? m_stream.ReadUBits(m_lineBits) : 0;
        if (newStyles) {
            // The indexes of this record already refer to the new arrays;
            // the selections it does not make are cleared.
            ReadStyleArrays();
            m_current = CStyleChangeDesc{};
        }
        if (hasFill0)
            m_current.m_fillStyle0 = MapIndex(fill0, m_fillBase, m_shape.m_fillStyles.size());
        if (hasFill1)
            m_current.m_fillStyle1 = MapIndex(fill1, m_fillBase, m_shape.m_fillStyles.size());
        if (hasLine)
            m_current.m_lineStyle = MapIndex(line, m_lineBase, m_shape.m_lineStyles.size());
        uint16_t selection = 0;
        if (newStyles || hasFill0 || hasFill1 || hasLine) {
            // Points number their selection in 16 bits.
            if (m_shape.m_styleChanges.size() >= 0xFFFF)
                CSwfStream::Fail("the shape has more style changes than a description can hold");
            m_shape.m_styleChanges.push_back(m_current);
            selection = static_cast<uint16_t>(m_shape.m_styleChanges.size());
        }
        AddPoint(selection, kPointMoveTo);
    }

    CSwfStream& m_stream;
    int m_version;
    const CSwfReadContext& m_context;
    CShapeDesc& m_shape;
    size_t m_fillBase = 0;
    size_t m_lineBase = 0;
    int m_fillBits = 0;
    int m_lineBits = 0;
    CStyleChangeDesc m_current;
    int32_t m_x = 0;
    int32_t m_y = 0;
    std::vector<CPathPointDesc>& m_points = ScratchPoints();
    size_t m_pointCount = 0;
};

} // namespace

std::vector<CPathPointDesc> ReadGlyphOutline(CSwfStream& glyph, const CSwfReadContext& context)
{
    CShapeDesc styles(context.GetArena(), context.GetPointStorage());
    return CShapeParser(glyph, 1, context, styles).ParseGlyph();
}

std::unique_ptr<CShapeDesc> ReadShape(CSwfStream& tag, int shapeVersion, const CSwfReadContext& context)
{
    ReadRect(tag);   // shape bounds: the description derives them from the outline
    if (shapeVersion >= 4) {
        ReadRect(tag);   // edge bounds
        tag.ReadU8();    // winding rule and stroke scaling flags
    }
    auto shape = std::make_unique<CShapeDesc>(context.GetArena(), context.GetPointStorage());
    CShapeParser(tag, shapeVersion, context, *shape).Parse();
    return shape;
}
