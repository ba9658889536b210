#pragma once

// A colour transform that a contour carries while it is drawn. Contours hold
// a chain of them; the element nearest the contour is first.

class CColorXform
{
public:
    CColorXform() = default;
    virtual ~CColorXform() = default;
    CColorXform(const CColorXform&) = delete;
    CColorXform& operator=(const CColorXform&) = delete;

    // Runs the chain from this record on a pixel: red, green, blue 0-255 and
    // alpha in percent; the results are clamped after the last record.
    void Apply(int& red, int& green, int& blue, int& alpha) const;

    int redMultiplier = 100;
    int greenMultiplier = 100;
    int blueMultiplier = 100;
    int alphaMultiplier = 100;
    int redOffset = 0;
    int greenOffset = 0;
    int blueOffset = 0;
    int alphaOffset = 0;
    int effectAmount = 0;
    CColorXform* next = nullptr;
};
