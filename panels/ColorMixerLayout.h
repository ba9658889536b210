#pragma once

// Where the colour mixer's parts sit, in pixels of the pane.

#include "panels/HuePictures.h"

#include <QRect>

namespace MixerLayout {
constexpr QRect kStrokeWell(8, 8, 52, 25);
constexpr QRect kFillWell(8, 36, 52, 25);
// A swatch inside its well.
constexpr QPoint kSwatchOffset(25, 4);
constexpr QSize kSwatchSize(21, 18);
constexpr QRect kSquare(8, 100, kHuePictureWidth, kHuePictureHeight);
constexpr int kHueLeft = 99;
constexpr int kHueTop = 100;
constexpr int kHueWidth = 19;
constexpr int kHuePointerLeft = 119;

inline QRect SwatchOf(const QRect& well)
{
    return QRect(well.topLeft() + kSwatchOffset, kSwatchSize);
}
// Presses hit a rectangle with its right and bottom edges.
inline bool HitsInclusive(const QRect& rect, QPoint point)
{
    return rect.adjusted(0, 0, 1, 1).contains(point);
}
} // namespace MixerLayout
