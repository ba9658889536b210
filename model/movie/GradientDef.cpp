/*
 * Stores a gradient's stops in a record of fixed size, compares them and reduces longer lists to
 * fit. SetStops passes its input through FitGradientStops, which scores each inner stop with
 * DropCost and BlendDistance and removes the cheapest until 15 are left. Slots past the stop count
 * are reset there, and comparison ignores them, yet copying and the archive carry all 15. Loading
 * checks the count before storing it, since other code uses it as a bound on the array.
 */
#include "model/movie/GradientDef.h"

#include "platform/Archive.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <vector>

// Stops are written as one block of native int32 values.
static_assert(std::endian::native == std::endian::little, "the archive format is little-endian");

void CGradientStop::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar << int32_t(ratio) << int32_t(color);
    } else {
        int32_t r, c;
        ar >> r >> c;
        ratio = r;
        color = c;
    }
}

void CGradientDef::CopyFrom(const CGradientDef& other)
{
    m_mode1 = other.m_mode1;
    m_mode2 = other.m_mode2;
    m_stopCount = other.m_stopCount;
    std::copy(std::begin(other.m_stops), std::end(other.m_stops), m_stops);
}

// The counts are compared first, so the loop stays inside both arrays: stops needs to hold only
// count entries. Whatever lies in the slots past the count has no effect on the result.
bool CGradientDef::HasSameStops(int count, const CGradientStop* stops) const
{
    if (count != m_stopCount)
        return false;
    for (int i = 0; i < count; ++i)
        if (m_stops[i].ratio != stops[i].ratio || m_stops[i].color != stops[i].color)
            return false;
    return true;
}

bool CGradientDef::IsEqual(const CGradientDef& other) const
{
    return m_mode1 == other.m_mode1 && m_mode2 == other.m_mode2 && HasSameStops(other.m_stopCount, other.m_stops);
}

void CGradientDef::SetStops(int count, const CGradientStop* stops)
{
    // Fitting into a local array first means stops may point into this object's own m_stops.
    CGradientStop fitted[MaxStops];
    m_stopCount = static_cast<uint8_t>(FitGradientStops(count, stops, fitted));
    for (int i = 0; i < MaxStops; ++i)
        m_stops[i] = i < m_stopCount ? fitted[i] : CGradientStop();
}

namespace {

// The largest channel difference (alpha byte included) between a colour
// and the blend of two others at t.
int BlendDistance(int color, int from, int to, double t)
{
    int worst = 0;
    // Takes the four bytes one by one; the casts to unsigned keep the shift well defined when the
    // top byte makes the int negative. With a channel of 100 between 0 and 255 at t 0.5, the blend
    // is 127.5 and the distance 27.5, rounded to 28.
    for (int shift = 0; shift < 32; shift += 8) {
        const int c = static_cast<int>((static_cast<uint32_t>(color) >> shift) & 0xFF);
        const int a = static_cast<int>((static_cast<uint32_t>(from) >> shift) & 0xFF);
        const int b = static_cast<int>((static_cast<uint32_t>(to) >> shift) & 0xFF);
        worst = std::max(worst, static_cast<int>(std::lround(std::fabs(c - (a + (b - a) * t)))));
    }
    return worst;
}

// What dropping the stop between two others changes of the gradient.
int DropCost(const CGradientStop& before, const CGradientStop& stop, const CGradientStop& after)
{
    const int span = after.ratio - before.ratio;
    // Stops at one ratio make a hard edge: the stop is redundant when it
    // repeats either side.
    if (span <= 0)
        return std::min(BlendDistance(stop.color, before.color, after.color, 0.0),
                        BlendDistance(stop.color, before.color, after.color, 1.0));
    // A stop at 150 between 100 and 200 gives t 0.5. The clamp keeps a stop whose ratio lies
    // outside its neighbours' from extrapolating their colours.
    const double t = std::clamp(static_cast<double>(stop.ratio - before.ratio) / span, 0.0, 1.0);
    return BlendDistance(stop.color, before.color, after.color, t);
}

} // namespace

int FitGradientStops(int count, const CGradientStop* stops, CGradientStop* out)
{
    count = std::max(count, 0);
    if (count <= CGradientDef::MaxStops) {
        std::copy(stops, stops + count, out);
        return count;
    }
    std::vector<CGradientStop> kept(stops, stops + count);
    // Each pass drops one stop and scores the rest afresh, because a removal gives the stops
    // beside it new neighbours: 17 stops take two passes. At least 16 are present here, so kept[2]
    // exists.
    while (static_cast<int>(kept.size()) > CGradientDef::MaxStops) {
        size_t cheapest = 1;
        int lowest = DropCost(kept[0], kept[1], kept[2]);
        for (size_t i = 2; i + 1 < kept.size(); ++i) {
            const int cost = DropCost(kept[i - 1], kept[i], kept[i + 1]);
            // On equal costs the stop nearest the start goes, as only a lower cost replaces the
            // choice.
            if (cost < lowest) {
                lowest = cost;
                cheapest = i;
            }
        }
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(cheapest));
    }
    std::copy(kept.begin(), kept.end(), out);
    return CGradientDef::MaxStops;
}

void CGradientDef::Serialize(CArchive& ar, int)
{
    // The 15 stops go through the archive as one block of 30 little-endian
    // int32 values (ratio, colour), so a movie full of fills saves quickly.
    int32_t block[MaxStops * 2];
    if (ar.IsStoring()) {
        ar << m_mode1 << m_mode2 << m_stopCount;
        for (int i = 0; i < MaxStops; ++i) {
            block[2 * i] = m_stops[i].ratio;
            block[2 * i + 1] = m_stops[i].color;
        }
        ar.Write(block, sizeof(block));
        return;
    }
    uint8_t count;
    ar >> m_mode1 >> m_mode2 >> count;
    // The count is checked in a local, so a record with more than 15 stops throws before
    // m_stopCount changes; the two mode bytes have been overwritten by then.
    if (count > MaxStops)
        throw CArchiveException(CArchiveException::genericException, ar.GetFile()->GetFilePath());
    m_stopCount = count;
    ar.ReadExact(block, sizeof(block));
    for (int i = 0; i < MaxStops; ++i)
        m_stops[i] = CGradientStop(block[2 * i], block[2 * i + 1]);
}
