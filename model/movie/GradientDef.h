#pragma once

// Gradient stops of a linear or radial fill: up to 15 stops ordered by ratio.

#include "model/movie/ModelObject.h"

#include <cstdint>

// A plain value with no table of virtual functions: every fill style holds
// fifteen, and every shape part a fill style.
class CGradientStop
{
public:
    CGradientStop() = default;
    CGradientStop(int ratio, int color) : ratio(ratio), color(color) {}

    void Serialize(CArchive& ar, int version);

    int ratio = 0; // 0-255 along the gradient
    int color = 0; // alpha percent in the top byte over a COLORREF
};

class CGradientDef : public CModelObject
{
public:
    static constexpr int MaxStops = 15;
    // The record always holds all 15 stops.
    static constexpr uint32_t RecordBytes = 3 + MaxStops * 8;

    CGradientDef() = default;
    CGradientDef(const CGradientDef& other) : CModelObject() { CopyFrom(other); }
    CGradientDef& operator=(const CGradientDef& other)
    {
        CopyFrom(other);
        return *this;
    }

    void CopyFrom(const CGradientDef& other);
    // Equal mode bytes and count, and equal used stops.
    bool IsEqual(const CGradientDef& other) const;
    // Equal count and used stops; the mode bytes do not count.
    bool HasSameStops(int count, const CGradientStop* stops) const;
    // Takes the stops as FitGradientStops fits them.
    void SetStops(int count, const CGradientStop* stops);

    int GetStopCount() const { return m_stopCount; }
    const CGradientStop* GetStops() const { return m_stops; }
    const CGradientStop& GetStop(int index) const { return m_stops[index]; }

    void Serialize(CArchive& ar, int version) override;

    uint8_t m_mode1 = 0;
    uint8_t m_mode2 = 0;

private:
    uint8_t m_stopCount = 0;
    CGradientStop m_stops[MaxStops];
};

// Fits count stops into the record's MaxStops, written to out (room for
// MaxStops); returns how many. Beyond that, the inner stop that the gradient
// would miss least (its colour nearest the blend of its neighbours at its
// ratio) goes, one at a time, so both ends and the sharpest turns stay.
int FitGradientStops(int count, const CGradientStop* stops, CGradientStop* out);
