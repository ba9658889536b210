#pragma once

// The colour mixer's hex edit: a colour as "#rrggbb" and back.

#include "platform/Types.h"

#include <QString>

// "#" and two lower-case hex digits for each of red, green and blue.
QString FormatHexColor(COLORREF color);
// A leading '#', or the first of seven or more characters, is skipped; the
// last six characters that remain are read from the end into blue, green and
// red digits, a character that is no hex digit counting 0. An empty text is
// black.
COLORREF ParseHexColor(const QString& text);
