#pragma once

// A colour transform: multipliers in percent, offsets on the 0-255 scale,
// and the amount the Transform pane remembers (carried, never applied).
// Elements hold the values; contours hold a chain of transforms while they
// are drawn, the element nearest the contour first.

#include <array>

struct CColorValues
{
    int redMultiplier = 100;
    int greenMultiplier = 100;
    int blueMultiplier = 100;
    int alphaMultiplier = 100;
    int redOffset = 0;
    int greenOffset = 0;
    int blueOffset = 0;
    int alphaOffset = 0;
    int effectAmount = 0;

    bool operator==(const CColorValues&) const = default;
    // The four multipliers and four offsets, in record order.
    template <class Self>
    static auto Channels(Self& c)
    {
        return std::array{&c.redMultiplier, &c.greenMultiplier, &c.blueMultiplier, &c.alphaMultiplier,
                          &c.redOffset,     &c.greenOffset,     &c.blueOffset,     &c.alphaOffset};
    }
};

class CColorXform : public CColorValues
{
public:
    CColorXform() = default;
    explicit CColorXform(const CColorValues& values) : CColorValues(values) {}
    virtual ~CColorXform() = default;
    CColorXform(const CColorXform&) = delete;
    CColorXform& operator=(const CColorXform&) = delete;

    // Runs the chain from this record on a pixel: red, green, blue 0-255 and
    // alpha in percent; the results are clamped after the last record.
    void Apply(int& red, int& green, int& blue, int& alpha) const;

    CColorXform* next = nullptr;
};
