#include "swf/import/SwfMatrixImport.h"

#include <cmath>

double FiniteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

CModelMatrix ConvertSwfMatrix(double scaleX, double scaleY, double rotateSkew0, double rotateSkew1)
{
    CModelMatrix m;
    m.scaleX = FiniteOrZero(scaleX);
    m.scaleY = FiniteOrZero(scaleY);
    rotateSkew0 = FiniteOrZero(rotateSkew0);
    rotateSkew1 = FiniteOrZero(rotateSkew1);
    if (m.scaleX == 0.0) {
        m.scaleX = rotateSkew0;
        m.a = 0.0;
    }
    if (m.scaleY == 0.0) {
        m.scaleY = rotateSkew1;
        m.d = 0.0;
    }
    m.b = m.scaleX != 0.0 ? FiniteOrZero(rotateSkew0 / m.scaleX) : 0.0;
    m.c = m.scaleY != 0.0 ? FiniteOrZero(-rotateSkew1 / m.scaleY) : 0.0;
    return m;
}
