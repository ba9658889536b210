#include "mordalen/writer/ShapeWriter.h"

#include "mordalen/SwfTagCodes.h"
#include "mordalen/writer/SwfBuffer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <span>

namespace {

// An edge delta has at most 17 bits with its 4-bit bit count + 2.
constexpr int32_t kMaxEdgeDelta = 65535;

uint8_t Mix(uint8_t a, uint8_t b, int num, int den)
{
    return static_cast<uint8_t>(a + ((b - a) * num + (b >= a ? den / 2 : -den / 2)) / den);
}

CGradientRecordDesc GradientColorAt(std::span<const CGradientRecordDesc> records, int ratio)
{
    if (ratio <= records.front().m_ratio)
        return records.front();
    for (size_t i = 1; i < records.size(); ++i) {
        const CGradientRecordDesc& a = records[i - 1];
        const CGradientRecordDesc& b = records[i];
        if (ratio > b.m_ratio)
            continue;
        const int den = b.m_ratio - a.m_ratio;
        if (den == 0)
            return b;
        const int num = ratio - a.m_ratio;
        return {static_cast<uint8_t>(ratio), Mix(a.m_red, b.m_red, num, den), Mix(a.m_green, b.m_green, num, den),
                Mix(a.m_blue, b.m_blue, num, den), Mix(a.m_alpha, b.m_alpha, num, den)};
    }
    return records.back();
}

void WriteRgba(CSwfBuffer& out, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    out.WriteU8(r);
    out.WriteU8(g);
    out.WriteU8(b);
    out.WriteU8(a);
}

void WriteStyleCount(CSwfBuffer& out, size_t count)
{
    if (count < 0xFF) {
        out.WriteU8(static_cast<uint32_t>(count));
    } else {
        out.WriteU8(0xFF);
        out.WriteU16(static_cast<uint32_t>(count));
    }
}

void WriteGradientRecords(CSwfBuffer& out, std::span<const CGradientRecordDesc> records)
{
    // The two mode bytes select SWF 8 spread and interpolation modes,
    // which a version 6 or 7 file cannot carry.
    out.WriteU8(static_cast<uint32_t>(records.size()));
    for (const CGradientRecordDesc& record : records) {
        out.WriteU8(record.m_ratio);
        WriteRgba(out, record.m_red, record.m_green, record.m_blue, record.m_alpha);
    }
}

// bitmapDefined: whether a bitmap fill's bitmap is defined before the shape.
void WriteFillStyle(CSwfBuffer& out, const CFillStyleDesc& fill, bool bitmapDefined)
{
    const bool gradient = fill.m_fillType == kFillLinearGradient || fill.m_fillType == kFillRadialGradient;
    const bool bitmap = fill.m_fillType == kFillRepeatingBitmap || fill.m_fillType == kFillClippedBitmap;
    if (bitmap && !bitmapDefined) {
        out.WriteU8(kFillSolid);
        WriteRgba(out, 0, 0, 0, 0);
        return;
    }
    if (gradient && !fill.m_gradient.empty()) {
        out.WriteU8(fill.m_fillType);
        out.WriteMatrix(fill.m_matrix);
        // A gradient that fits is written as it stands, without a copy.
        const std::span<const CGradientRecordDesc> records = fill.m_gradient;
        if (records.size() > kMaxGradientRecords) {
            WriteGradientRecords(out, FitGradient(records));
        } else if (records.size() == 1) {
            // A player needs two records; one colour is drawn as an even ramp.
            CGradientRecordDesc ramp[2] = {records.front(), records.front()};
            ramp[0].m_ratio = 0;
            ramp[1].m_ratio = 255;
            WriteGradientRecords(out, ramp);
        } else {
            WriteGradientRecords(out, records);
        }
    } else if (bitmap) {
        out.WriteU8(fill.m_fillType);
        out.WriteU16(fill.m_bitmapId);
        out.WriteMatrix(fill.m_matrix);
    } else {
        // A solid fill, or a gradient without records drawn in its colour.
        out.WriteU8(kFillSolid);
        WriteRgba(out, fill.m_red, fill.m_green, fill.m_blue, fill.m_alpha);
    }
}

class CShapeRecordWriter
{
public:
    CShapeRecordWriter(CSwfBuffer& out, const CShapeDesc& shape)
        : m_out(out), m_shape(shape),
          m_fillBits(UnsignedBitsNeeded(static_cast<uint32_t>(shape.m_fillStyles.size()))),
          m_lineBits(UnsignedBitsNeeded(static_cast<uint32_t>(shape.m_lineStyles.size())))
    {
    }

    void Write()
    {
        m_out.WriteBits(static_cast<uint32_t>((m_fillBits << 4) | m_lineBits), 8);
        const auto& points = m_shape.m_points;
        for (size_t i = 0; i < points.size(); ++i) {
            const CPathPointDesc& point = points[i];
            if (point.m_kind == kPointMoveTo || point.m_styleChange != 0)
                StyleChange(point);
            if (point.m_kind == kPointMoveTo)
                continue;
            if (point.m_kind == kPointControl && i + 1 < points.size() && points[i + 1].m_kind == kPointLineTo) {
                Curve(point.m_x, point.m_y, points[i + 1].m_x, points[i + 1].m_y);
                ++i;
                if (points[i].m_styleChange != 0)
                    StyleChange(points[i]);
            } else {
                Line(point.m_x, point.m_y);
            }
        }
        m_out.WriteBits(0, 6);   // end of shape
        m_out.FlushBits();
    }

private:
    void StyleChange(const CPathPointDesc& point)
    {
        const bool moveTo = point.m_kind == kPointMoveTo;
        const CStyleChangeDesc* change = nullptr;
        if (point.m_styleChange != 0 && point.m_styleChange <= m_shape.m_styleChanges.size())
            change = &m_shape.m_styleChanges[point.m_styleChange - 1];
        // A non-edge record without new styles, then the flags of the
        // line, fill 1, fill 0 and move fields.
        const uint32_t flags = (change ? 0x0Eu : 0u) | (moveTo ? 1u : 0u);
        if (moveTo) {
            const int bits = std::max(SignedBitsNeeded(point.m_x), SignedBitsNeeded(point.m_y));
            m_out.WriteBits((flags << 5) | static_cast<uint32_t>(bits), 11);
            m_out.WriteLongBits(Pack(Pack(0, point.m_x, bits), point.m_y, bits), 2 * bits);
            m_x = point.m_x;
            m_y = point.m_y;
        } else {
            m_out.WriteBits(flags, 6);
        }
        if (change) {
            const uint64_t fills = Pack(StyleIndex(change->m_fillStyle0, m_shape.m_fillStyles.size()),
                                        StyleIndex(change->m_fillStyle1, m_shape.m_fillStyles.size()), m_fillBits);
            m_out.WriteLongBits(Pack(fills, StyleIndex(change->m_lineStyle, m_shape.m_lineStyles.size()), m_lineBits),
                                2 * m_fillBits + m_lineBits);
        }
    }

    // The fields so far followed by the value in a field of the bits.
    static uint64_t Pack(uint64_t fields, int64_t value, int bits)
    {
        return (fields << bits) | (static_cast<uint64_t>(value) & ((uint64_t{1} << bits) - 1));
    }

    // An index past the style list would make the player reject the shape.
    static uint32_t StyleIndex(uint16_t index, size_t count) { return index <= count ? index : 0; }

    void Line(int32_t x, int32_t y)
    {
        const int64_t dx = static_cast<int64_t>(x) - m_x;
        const int64_t dy = static_cast<int64_t>(y) - m_y;
        const int64_t longest = std::max(std::llabs(dx), std::llabs(dy));
        const int64_t pieces = (longest + kMaxEdgeDelta - 1) / kMaxEdgeDelta;
        if (pieces <= 1) {
            StraightEdge(static_cast<int32_t>(dx), static_cast<int32_t>(dy));
            return;
        }
        const int32_t startX = m_x;
        const int32_t startY = m_y;
        for (int64_t k = 1; k <= pieces; ++k)
            StraightEdge(static_cast<int32_t>(startX + dx * k / pieces - m_x),
                         static_cast<int32_t>(startY + dy * k / pieces - m_y));
    }

    void StraightEdge(int32_t dx, int32_t dy)
    {
        if (dx == 0 && dy == 0)
            return;
        const int bits = std::max({SignedBitsNeeded(dx), SignedBitsNeeded(dy), 2});
        // Edge, straight, the bit count, then the general-line flag with both
        // deltas, or the vertical flag with the one delta.
        const uint64_t head = 0x30u | static_cast<uint32_t>(bits - 2);
        if (dx != 0 && dy != 0)
            m_out.WriteLongBits(Pack(Pack((head << 1) | 1u, dx, bits), dy, bits), 7 + 2 * bits);
        else
            m_out.WriteLongBits(Pack((head << 2) | (dx == 0 ? 1u : 0u), dx == 0 ? dy : dx, bits), 8 + bits);
        m_x += dx;
        m_y += dy;
    }

    void Curve(int32_t cx, int32_t cy, int32_t ax, int32_t ay)
    {
        const int64_t deltas[4] = {static_cast<int64_t>(cx) - m_x, static_cast<int64_t>(cy) - m_y,
                                   static_cast<int64_t>(ax) - cx, static_cast<int64_t>(ay) - cy};
        if (std::llabs(deltas[0]) > kMaxEdgeDelta || std::llabs(deltas[1]) > kMaxEdgeDelta ||
            std::llabs(deltas[2]) > kMaxEdgeDelta || std::llabs(deltas[3]) > kMaxEdgeDelta) {
            // Halve the curve (de Casteljau) until its deltas fit.
            const int64_t x0 = m_x;
            const int64_t y0 = m_y;
            const int64_t c1x = (x0 + cx) / 2, c1y = (y0 + cy) / 2;
            const int64_t c2x = (static_cast<int64_t>(cx) + ax) / 2, c2y = (static_cast<int64_t>(cy) + ay) / 2;
            const int64_t mx = (c1x + c2x) / 2, my = (c1y + c2y) / 2;
            Curve(static_cast<int32_t>(c1x), static_cast<int32_t>(c1y), static_cast<int32_t>(mx),
                  static_cast<int32_t>(my));
            Curve(static_cast<int32_t>(c2x), static_cast<int32_t>(c2y), ax, ay);
            return;
        }
        // The deltas fit in 17 bits: their magnitudes combined give the width.
        const auto d0 = static_cast<int32_t>(deltas[0]), d1 = static_cast<int32_t>(deltas[1]);
        const auto d2 = static_cast<int32_t>(deltas[2]), d3 = static_cast<int32_t>(deltas[3]);
        const auto magnitude = static_cast<uint32_t>((d0 ^ (d0 >> 31)) | (d1 ^ (d1 >> 31)) | (d2 ^ (d2 >> 31)) |
                                                     (d3 ^ (d3 >> 31)));
        const int bits = std::max(UnsignedBitsNeeded(magnitude) + 1, 2);
        // Edge, curved, the bit count and the control deltas, then the anchor
        // deltas.
        const uint64_t head = 0x20u | static_cast<uint32_t>(bits - 2);
        m_out.WriteLongBits(Pack(Pack(head, d0, bits), d1, bits), 6 + 2 * bits);
        m_out.WriteLongBits(Pack(Pack(0, d2, bits), d3, bits), 2 * bits);
        m_x = ax;
        m_y = ay;
    }

    CSwfBuffer& m_out;
    const CShapeDesc& m_shape;
    int m_fillBits;
    int m_lineBits;
    int32_t m_x = 0;
    int32_t m_y = 0;
};

} // namespace

std::vector<CGradientRecordDesc> FitGradient(std::span<const CGradientRecordDesc> records)
{
    if (records.size() <= kMaxGradientRecords)
        return {records.begin(), records.end()};
    std::vector<CGradientRecordDesc> fitted;
    fitted.reserve(kMaxGradientRecords);
    const int first = records.front().m_ratio;
    const int last = records.back().m_ratio;
    const int steps = static_cast<int>(kMaxGradientRecords) - 1;
    for (int k = 0; k <= steps; ++k)
        fitted.push_back(GradientColorAt(records, first + ((last - first) * k + steps / 2) / steps));
    return fitted;
}

CPointBounds PointBounds(std::span<const CPathPointDesc> points)
{
    if (points.empty())
        return {};
    CPointBounds bounds{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    for (const CPathPointDesc& point : points) {
        bounds.xMin = std::min(bounds.xMin, point.m_x);
        bounds.xMax = std::max(bounds.xMax, point.m_x);
        bounds.yMin = std::min(bounds.yMin, point.m_y);
        bounds.yMax = std::max(bounds.yMax, point.m_y);
    }
    return bounds;
}

void WriteShapeRecords(CSwfBuffer& out, const CShapeDesc& shape)
{
    CShapeRecordWriter(out, shape).Write();
}

void WriteShapeTag(CSwfBuffer& out, int characterId, const CShapeDesc& shape,
                   const std::vector<std::unique_ptr<CCharacterDesc>>& dictionary)
{
    auto bitmapDefined = [&](uint16_t bitmapId) {
        return bitmapId > 0 && bitmapId < characterId && dictionary[bitmapId - 1u]->m_kind == kBitmapCharacter;
    };
    const CPointBounds bounds = PointBounds(shape.m_points);
    int32_t halfLine = 0;
    for (const CLineStyleDesc& line : shape.m_lineStyles)
        halfLine = std::max<int32_t>(halfLine, (line.m_width + 1) / 2);

    const size_t tag = out.BeginTag(kTagDefineShape3);
    out.WriteU16(static_cast<uint32_t>(characterId));
    // Widened first: points at the ends of their range stay there.
    out.WriteRect(ClampedCoordinate(int64_t{bounds.xMin} - halfLine),
                  ClampedCoordinate(int64_t{bounds.xMax} + halfLine),
                  ClampedCoordinate(int64_t{bounds.yMin} - halfLine),
                  ClampedCoordinate(int64_t{bounds.yMax} + halfLine));
    WriteStyleCount(out, shape.m_fillStyles.size());
    for (const CFillStyleDesc& fill : shape.m_fillStyles)
        WriteFillStyle(out, fill, bitmapDefined(fill.m_bitmapId));
    WriteStyleCount(out, shape.m_lineStyles.size());
    for (const CLineStyleDesc& line : shape.m_lineStyles) {
        out.WriteU16(line.m_width);
        WriteRgba(out, line.m_red, line.m_green, line.m_blue, line.m_alpha);
    }
    WriteShapeRecords(out, shape);
    out.EndTag(tag);
}
