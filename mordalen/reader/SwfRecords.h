#pragma once

// The small records that many SWF tags share: rectangles, colours, matrices,
// colour transforms and filter lists.

#include "mordalen/MatrixDesc.h"
#include "mordalen/reader/SwfStream.h"

#include <cstdint>

struct CSwfRect
{
    int32_t m_xMin = 0;
    int32_t m_xMax = 0;
    int32_t m_yMin = 0;
    int32_t m_yMax = 0;
};

struct CSwfColor
{
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
    uint8_t m_alpha = 255;
};

CSwfRect ReadRect(CSwfStream& stream);
CSwfColor ReadRgb(CSwfStream& stream);
CSwfColor ReadRgba(CSwfStream& stream);
// RGBA in shapes and texts of the later tag versions, RGB before them.
inline CSwfColor ReadColor(CSwfStream& stream, bool withAlpha)
{
    return withAlpha ? ReadRgba(stream) : ReadRgb(stream);
}

// A MATRIX record, with the decomposition into axis angles and scales.
CMatrixDesc ReadMatrix(CSwfStream& stream);
// The identity matrix, decomposed.
CMatrixDesc IdentityMatrix();
// CXFORM, or CXFORMWITHALPHA when withAlpha.
CColorXformDesc ReadColorXform(CSwfStream& stream, bool withAlpha);
// Skips a FILTERLIST (PlaceObject3, DefineButton2 records); the description
// has no place for filters.
void SkipFilterList(CSwfStream& stream);
