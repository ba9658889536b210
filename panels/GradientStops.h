#pragma once

// The colour mixer's gradient stops and the bar that edits them: up to 15
// stops, each with an id unique within the gradient; a click on the bar adds
// a stop, a marker below it selects (and drags) one, a right click removes
// one. Positions are in pixels of the mixer pane.

#include "panels/FillRamps.h"

#include <QPoint>

// The gradient bar and the marker band below it.
constexpr int kBarLeft = 9;
constexpr int kBarTop = 70;
constexpr int kBarWidth = 105;
constexpr int kBarHeight = 9;
constexpr int kMarkerTop = 81;
constexpr int kMarkerBottom = 93;
constexpr int kMaxMixerStops = 15;

// The ratio under x on the bar: 0 at or left of its left edge, 255 at or
// right of its right edge.
int BarRatioAt(int x);
// The x of a stop's marker tip.
int MarkerX(int ratio);
bool IsOnBar(QPoint point);

class CGradientStops
{
public:
    // Stop i gets id i, the ratio, the colour's low three bytes and its alpha
    // (percent) from the top byte; the first stop is selected.
    void SetFromArrays(const int ratios[], const COLORREF colors[], int count);
    void SetStops(MixerStops stops, int selected);

    const MixerStops& GetStops() const { return m_stops; }
    int GetCount() const { return static_cast<int>(m_stops.size()); }
    int GetSelected() const { return m_selected; }
    CMixerStop* GetSelectedStop();
    void Select(int index);

    // A stop at the ratio with the colour and alpha, selected. Refused (the
    // selection kept) when a stop has that ratio or 15 exist.
    bool Add(int ratio, COLORREF color, int alpha);
    // Removes a stop unless it is the last; the stop with the next larger
    // ratio is selected, or else the one with the largest.
    bool Remove(int index);
    // The stop of this id takes the ratio; the order is kept.
    void MoveStop(int id, int ratio);
    // The first stop whose marker holds the point; -1 for none.
    int HitMarker(QPoint point) const;

private:
    MixerStops m_stops;
    int m_selected = 0;
};
