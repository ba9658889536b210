#include "model/movie/GradientDef.h"

#include "platform/Archive.h"

#include <algorithm>
#include <bit>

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
    m_stopCount = static_cast<uint8_t>(std::clamp(count, 0, MaxStops));
    for (int i = 0; i < MaxStops; ++i)
        m_stops[i] = i < m_stopCount ? stops[i] : CGradientStop();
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
    if (count > MaxStops)
        throw CArchiveException(CArchiveException::genericException, ar.GetFile()->GetFilePath());
    m_stopCount = count;
    ar.ReadExact(block, sizeof(block));
    for (int i = 0; i < MaxStops; ++i)
        m_stops[i] = CGradientStop(block[2 * i], block[2 * i + 1]);
}
