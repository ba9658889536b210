#pragma once

// Row copies between images of one format, in device pixels: the stage's
// cached pictures are put together from each other this way.

#include <QImage>
#include <QRect>

// The rectangle of `from` into the same place of `to` (clipped to both).
void CopyPixels(QImage& to, const QImage& from, const QRect& rect);
// The whole of `from` into `to` with its top left corner at `at` (clipped).
void PutPixels(QImage& to, QPoint at, const QImage& from);
// The pixels inside the area moved by (dx, dy), kept inside it; what the
// move uncovers keeps its old pixels.
void ShiftPixels(QImage& image, const QRect& area, int dx, int dy);
