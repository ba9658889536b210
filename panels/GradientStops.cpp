/*
 * Converts between bar pixels and ratios from 0 to 255, and keeps a gradient's stops with the
 * index of the selected one. Ids and list positions are separate: MoveStop goes by id, selection
 * and removal by index. Whatever replaces or shortens the list also sets the index again, so
 * GetSelectedStop needs to check only for an empty list.
 */
#include "panels/GradientStops.h"

#include <algorithm>
#include <cstdlib>

int BarRatioAt(int x)
{
    if (x <= kBarLeft)
        return 0;
    if (x >= kBarLeft + kBarWidth)
        return 255;
    // Both conversions round down, so a round trip can lose a pixel: x 61 gives ratio 126, and
    // MarkerX(126) gives 60.
    return (x - kBarLeft) * 255 / kBarWidth;
}

int MarkerX(int ratio)
{
    return kBarLeft + kBarWidth * ratio / 255;
}

bool IsOnBar(QPoint point)
{
    return point.x() >= kBarLeft && point.x() <= kBarLeft + kBarWidth && point.y() >= kBarTop &&
           point.y() <= kBarTop + kBarHeight;
}

void CGradientStops::SetFromArrays(const int ratios[], const COLORREF colors[], int count)
{
    MixerStops stops;
    for (int i = 0; i < std::min(count, kMaxMixerStops); ++i)
        stops.push_back({i, ratios[i], static_cast<int>(colors[i] >> 24), colors[i] & 0xFFFFFF});
    SetStops(std::move(stops), 0);
}

void CGradientStops::SetStops(MixerStops stops, int selected)
{
    m_stops = std::move(stops);
    // std::clamp needs low <= high, so an empty list must not reach it.
    m_selected = m_stops.empty() ? 0 : std::clamp(selected, 0, GetCount() - 1);
}

CMixerStop* CGradientStops::GetSelectedStop()
{
    return m_stops.empty() ? nullptr : &m_stops[m_selected];
}

void CGradientStops::Select(int index)
{
    if (index >= 0 && index < GetCount())
        m_selected = index;
}

bool CGradientStops::Add(int ratio, COLORREF color, int alpha)
{
    if (GetCount() >= kMaxMixerStops ||
        std::any_of(m_stops.begin(), m_stops.end(), [ratio](const CMixerStop& s) { return s.ratio == ratio; }))
        return false;
    // While ids are distinct and none exceeds the count, count + 1 is free: ids 0 and 1 are
    // followed by 3.
    m_stops.push_back({GetCount() + 1, ratio, alpha, color & 0xFFFFFF});
    m_selected = GetCount() - 1;
    return true;
}

bool CGradientStops::Remove(int index)
{
    if (GetCount() <= 1 || index < 0 || index >= GetCount())
        return false;
    const CMixerStop removed = m_stops[index];
    m_stops.erase(m_stops.begin() + index);
    // Closing the gap keeps ids within the count, which Add relies on.
    for (CMixerStop& stop : m_stops)
        if (stop.id > removed.id)
            --stop.id;
    int next = -1;
    int largest = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const int ratio = m_stops[i].ratio;
        if (ratio > removed.ratio && (next < 0 || ratio < m_stops[next].ratio))
            next = i;
        if (ratio >= m_stops[largest].ratio)
            largest = i;
    }
    m_selected = next >= 0 ? next : largest;
    return true;
}

void CGradientStops::MoveStop(int id, int ratio)
{
    for (CMixerStop& stop : m_stops)
        if (stop.id == id)
            stop.ratio = std::clamp(ratio, 0, 255);
}

int CGradientStops::HitMarker(QPoint point) const
{
    if (point.y() < kMarkerTop || point.y() > kMarkerBottom)
        return -1;
    // Markers closer than 9 pixels overlap; the lower index wins.
    for (int i = 0; i < GetCount(); ++i)
        if (std::abs(point.x() - MarkerX(m_stops[i].ratio)) <= 4)
            return i;
    return -1;
}
