#pragma once

// Filled areas of the scene painted into the stage canvas, to the pixel:
// translucent solid fills, linear and elliptic gradients and transformed,
// tiled or clamped bitmaps, each through the colour transforms of the
// elements around it. Only pixels inside the region are visited, in spans
// of the region clipped to the canvas, so a pixel that already holds any
// colour is painted exactly when it lies inside.
//
// Colours carry the alpha percent in the top byte (above 100 counts as 100)
// over red in the low byte; coordinates are canvas pixels.

#include "stage/surface/PixelCanvas.h"

class CColorXform;
class CScanRegion;

void FillRegionSolid(const CPixelCanvas& canvas, const CScanRegion& region, int color, const CColorXform* xforms);

// A and B: the corners of the gradient box on its start side (lines of
// equal colour run parallel to AB); (x0, y0) to (x1, y1): the gradient's
// axis; ramp: count colours from start to end.
void FillRegionLinearGradient(const CPixelCanvas& canvas, const CScanRegion& region, double ax, double ay, double bx,
                              double by, double x0, double y0, double x1, double y1, int count, const int* ramp,
                              const CColorXform* xforms);

// P and Q: the ends of the two half-axes of the gradient ellipse.
void FillRegionRadialGradient(const CPixelCanvas& canvas, const CScanRegion& region, double cx, double cy, double px,
                              double py, double qx, double qy, int count, const int* ramp, const CColorXform* xforms);

// The corners of the bitmap's transformed box: top left, top right, bottom
// right, bottom left. A negative id tiles the bitmap of its absolute value,
// a positive one extends its edge pixels.
void FillRegionBitmap(const CPixelCanvas& canvas, const CScanRegion& region, double a, double b, const double xs[4],
                      const double ys[4], int bitmapId, const CColorXform* xforms);
