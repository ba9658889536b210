#pragma once

// Drawing path contours into the stage's raster images: the colour a
// contour is drawn in, its stroke, and the anti-aliased fill of a run of
// contours that share a fill.

#include "platform/Types.h"

class CPathContour;
class CScanRegion;
class QPainter;
class QPainterPath;

// The fill colour through the contour's colour transforms; alpha in percent.
void GetContourDrawColor(const CPathContour& contour, COLORREF* color, int* alpha);
// Strokes the contour with its line (none without a line style); with a
// path given, only adds the outline of a filled or stroked contour to it.
void DrawContourStroke(QPainter& dc, const CPathContour& contour, QPainterPath* path = nullptr);
// Fills the run of contours from first that share its fill and colour (up
// to last), clipped to the region when one is given; returns the last
// contour of the run.
const CPathContour* DrawContourRun(QPainter& dc, const CPathContour* first, const CPathContour* last,
                                   const CScanRegion* clip);
// Fills the path (odd-even) anti-aliased in the colour at the alpha percent.
void FillCurrentPathSmooth(QPainter& dc, const QPainterPath& path, COLORREF color, int alpha);
