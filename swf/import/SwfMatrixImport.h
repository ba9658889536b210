#pragma once

// An SWF matrix (x' = ScaleX·x + RotateSkew1·y, y' = RotateSkew0·x + ScaleY·y)
// as the model keeps element and bitmap-fill transforms: scales first, then
// x' = a·x − c·y, y' = b·x + d·y. A zero scale moves the skew into the scale
// and clears a or d; a matrix that flattens an axis completely keeps b and c
// at 0, so that no division by zero reaches the model.

struct CModelMatrix
{
    double scaleX = 1.0;
    double scaleY = 1.0;
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
};

CModelMatrix ConvertSwfMatrix(double scaleX, double scaleY, double rotateSkew0, double rotateSkew1);

// value, or 0 when it is not a finite number.
double FiniteOrZero(double value);
