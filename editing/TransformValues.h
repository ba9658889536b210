#pragma once

// The numbers of the Transform pane: what the selection measures (position,
// size, scales, axis angles and colour effect) and the change of the
// selected elements to typed values.

#include "model/movie/ColorXform.h"

class CSelEntry;

// Positions are relative to the stage's top-left corner; scales are
// fractions (1.0 = 100 %); angles are degrees, clockwise on the screen.
struct CTransformValues
{
    double x = 0, y = 0;
    double width = 0, height = 0;
    double scaleX = 1, scaleY = 1;
    double angleX = 0, angleY = 0;
    // The head element's colour effect: its multipliers, offsets and tint
    // amount, and whether it has one.
    CColorValues color;
    bool colorOn = false;
};

// What the pane passes to ApplyTransformValues besides the geometry.
struct CTransformRequest
{
    enum ColorMode { ColorNone = 0, ColorAlpha = 1, ColorTint = 2, ColorAdvanced = 3 };

    int colorMode = ColorNone;
    CTransformValues values;
    // The two scale (angle) boxes are tied; "just" on the first call after
    // the tie was switched on.
    bool scalesLinked = false;
    bool scalesJustLinked = false;
    bool anglesLinked = false;
    bool anglesJustLinked = false;
    // The typed colour effect (multipliers in percent, offsets added).
    int redMultiplier = 100, redOffset = 0;
    int greenMultiplier = 100, greenOffset = 0;
    int blueMultiplier = 100, blueOffset = 0;
    int alphaMultiplier = 100, alphaOffset = 0;
};

// Whether the colour mode (CTransformRequest::ColorMode) describes the
// measured colour effect: None no effect; Alpha the alpha multiplier alone;
// Color (tint) equal colour multipliers of 100 less the amount, alpha left
// alone; Advanced any effect.
bool ColorModeFits(int mode, const CTransformValues& values);
// The first mode from None to Advanced that describes it.
int FittingColorMode(const CTransformValues& values);

// One element: its own values; several: the union of their boxes, scales
// 1.0 and angles 0; the colour effect is the head's. False (nothing written)
// when an entry has no display item or its element does not resolve.
bool MeasureSelection(const CSelEntry* head, CTransformValues* values);

// Applies the first typed value that differs from the measured one (x, y,
// width, height by 0.2, the angles by 0.2, the scales by 0.002), then the
// colour mode, to every selected element. Every entry must resolve before
// anything changes. A size typed against a measured 0 leaves that axis as it
// is. The changed frames become keyframes; with any change the stage and the
// timeline repaint and one undo step is recorded. Whether anything changed.
bool ApplyTransformValues(const CTransformRequest& request);
