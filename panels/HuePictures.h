#pragma once

// The colour mixer's hues: a table of 87 hues round the colour wheel (one
// per row of the hue strip) and, for each, the saturation-value picture the
// colour square shows: the pure hue at the top left, white at the top right,
// every column darkening to black at the bottom. Pictures are stored column
// by column (index = column x kHuePictureHeight + row), each made when first
// asked for: the mixer shows one at a time, and all of them take 2.7 MB.

#include "platform/Types.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

constexpr int kHueCount = 87;
constexpr int kHuePictureWidth = 88;
constexpr int kHuePictureHeight = 87;

using HueTable = std::array<COLORREF, kHueCount>;

// Red, yellow, green, cyan, blue, magenta and back to red.
HueTable BuildHueTable();
// The picture pixel of a hue at (column, row).
COLORREF HuePicturePixel(COLORREF hue, int column, int row);

// A place in the hue pictures.
struct CHueLocation
{
    int hue = 0;
    int column = 0;
    int row = 0;
    bool operator==(const CHueLocation&) const = default;
};

class CHuePictures
{
public:
    CHuePictures();

    const HueTable& GetHueTable() const { return m_hues; }
    // kHuePictureWidth x kHuePictureHeight pixels of hue h; they stay while
    // this object lives.
    const COLORREF* GetPicture(int hue) const;
    COLORREF GetPixel(int hue, int column, int row) const
    {
        return HuePicturePixel(m_hues[static_cast<size_t>(hue)], column, row);
    }
    // The first pixel (hues in table order, columns left to right, rows top
    // down) nearest to the colour by the largest channel difference.
    CHueLocation LocateColor(COLORREF color) const;

private:
    CHueLocation Search(COLORREF color) const;

    HueTable m_hues;
    mutable std::array<std::unique_ptr<COLORREF[]>, kHueCount> m_pictures;
    // The last search: each movie brought to the front shows its colours
    // again, mostly the ones the mixer already shows.
    mutable std::optional<std::pair<COLORREF, CHueLocation>> m_lastFound;
};
