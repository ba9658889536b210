/*
 * Copies, compares and stores fill styles, and spreads a gradient over a table of colours. The
 * table is filled from left to right: a flat run up to the first stop, a blend between each pair
 * of neighbours, and a flat run from the last stop on. Later steps may overwrite an entry that two
 * stops share.
 */
#include "model/movie/FillStyle.h"

#include "platform/Archive.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

void CFillStyle::CopyFrom(const CFillStyle& other)
{
    m_id = other.m_id;
    m_type = other.m_type;
    m_color = other.m_color;
    std::copy(std::begin(other.m_gradientValues), std::end(other.m_gradientValues), m_gradientValues);
    m_gradient.CopyFrom(other.m_gradient);
    m_bitmapId = other.m_bitmapId;
    std::copy(std::begin(other.m_bitmapValues), std::end(other.m_bitmapValues), m_bitmapValues);
    // The link is never copied. Copying into a style that is already in a list cuts it off from
    // its successors.
    m_next = nullptr;
}

std::unique_ptr<CFillStyle> CFillStyle::Clone() const
{
    auto style = std::make_unique<CFillStyle>();
    style->CopyFrom(*this);
    return style;
}

// The id is left out, so two styles with different ids can be equal.
bool CFillStyle::IsEqual(const CFillStyle& other) const
{
    return m_type == other.m_type && m_color == other.m_color && m_gradient.IsEqual(other.m_gradient)
        && m_bitmapId == other.m_bitmapId
        && std::equal(std::begin(m_gradientValues), std::end(m_gradientValues), other.m_gradientValues)
        && std::equal(std::begin(m_bitmapValues), std::end(m_bitmapValues), other.m_bitmapValues);
}

bool CFillStyle::UsesBitmap(int bitmapId) const
{
    // The sign of the stored id is ignored: both 7 and -7 use bitmap 7.
    return m_type == Bitmap && std::abs(m_bitmapId) == bitmapId;
}

namespace {

// Entries i..j take the colours from colour i to colour j, each of the four
// bytes stepped on its own in floating point and truncated.
void Interpolate(int* colors, int i, int j, int from, int to)
{
    colors[i] = from;
    // Stops that share an entry or run backwards get no blend, which also keeps the division below
    // from a zero divisor.
    if (j <= i)
        return;
    double value[4], step[4];
    for (int b = 0; b < 4; ++b) {
        int start = (from >> (8 * b)) & 0xFF;
        int end = (to >> (8 * b)) & 0xFF;
        value[b] = start;
        // From 0 to 255 over two entries the step is 127.5, so the middle entry truncates to 127.
        step[b] = static_cast<double>(end - start) / (j - i);
    }
    for (int k = i + 1; k <= j; ++k) {
        unsigned color = 0;
        for (int b = 0; b < 4; ++b) {
            value[b] += step[b];
            color |= (static_cast<unsigned>(value[b]) & 0xFFu) << (8 * b);
        }
        colors[k] = static_cast<int>(color);
    }
    // The summed steps can end a hair below the target and truncate to one less, so the last entry
    // is set outright.
    colors[j] = to;
}

} // namespace

void CFillStyle::BuildColorRamp(int* colors, int count) const
{
    int stops = m_gradient.GetStopCount();
    if (count <= 0 || stops == 0)
        return;
    const int n = count - 1;
    // Ratios read from a file may lie outside 0-255; keep every index inside.
    auto position = [&](int stop) {
        // With 64 entries, ratio 128 gives 63 * 128 / 255 = 31. The 64-bit product cannot
        // overflow, whatever ratio the file holds.
        return static_cast<int>(std::clamp<int64_t>(int64_t(n) * m_gradient.GetStop(stop).ratio / 255, 0, n));
    };
    const CGradientStop& first = m_gradient.GetStop(0);
    if (first.ratio != 0)
        std::fill(colors, colors + position(0), first.color);
    for (int s = 0; s + 1 < stops; ++s)
        Interpolate(colors, position(s), position(s + 1), m_gradient.GetStop(s).color, m_gradient.GetStop(s + 1).color);
    const CGradientStop& last = m_gradient.GetStop(stops - 1);
    // Starts on the last stop's own entry, so its colour wins there even if the stop before it
    // fell on the same entry.
    if (last.ratio != 255)
        std::fill(colors + position(stops - 1), colors + count, last.color);
}

void CFillStyle::Serialize(CArchive& ar, int version)
{
    // The twelve values alternate: gradient value i, bitmap value i.
    float values[12];
    if (ar.IsStoring()) {
        ar << int32_t(m_id) << int32_t(m_type) << int32_t(m_color) << int32_t(m_bitmapId);
        for (int i = 0; i < 6; ++i) {
            values[2 * i] = m_gradientValues[i];
            values[2 * i + 1] = m_bitmapValues[i];
        }
        ar.Write(values, sizeof(values));
    } else {
        int32_t id, type, color, bitmapId;
        ar >> id >> type >> color >> bitmapId;
        m_id = id;
        m_type = type;
        m_color = color;
        m_bitmapId = bitmapId;
        ar.ReadExact(values, sizeof(values));
        for (int i = 0; i < 6; ++i) {
            m_gradientValues[i] = values[2 * i];
            m_bitmapValues[i] = values[2 * i + 1];
        }
    }
    m_gradient.Serialize(ar, version);
}
