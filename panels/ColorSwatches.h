#pragma once

// The colour palette's fixed parts, free of any window: the table of 252
// swatches (21 columns by 12 rows of 14-pixel cells), the hex text of a
// colour and back, and where the pop-up may stand on the screen.

#include "platform/Types.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

struct ColorSwatch
{
    QRect rect; // left, top inclusive; right, bottom exclusive
    COLORREF color;
};

constexpr int kSwatchColumns = 21;
constexpr int kSwatchRows = 12;
constexpr int kSwatchCount = kSwatchColumns * kSwatchRows;

// Swatch (column c, row r) has index c + 21 r: black columns 0 and 2, the
// greys and pure colours in column 1, the 216 web-safe colours after them.
const std::array<ColorSwatch, kSwatchCount>& GetColorSwatches();

// The colour typed in the hex edit: a leading "#" (or the first of seven or
// more characters) is skipped, the last six characters give red, green and
// blue, and characters that are not hex digits count as 0.
COLORREF ParseHexColorText(const QString& text);
// "#RRGGBB" in upper case; a colour with bits in its top byte shows its
// first blue digit as F.
QString FormatHexColorText(COLORREF color);

// Where the pop-up of the given size goes when asked for the point: -1 in
// either coordinate means (0, 0); it moves left to end at the screen's right
// edge, and up to end 32 pixels above the screen's bottom.
QPoint ClampPalettePlacement(QPoint point, QSize popup, const QRect& screen);
