#pragma once

// Colours of the model (COLORREF, red in the low byte) for Qt painting.

#include "platform/Types.h"

#include <QColor>

inline QColor ToQColor(COLORREF color, int alpha = 255)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color), alpha);
}
