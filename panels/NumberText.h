#pragma once

// The text rules of the number edit, free of any window: the patterns each
// mode accepts, the range test, rounding and the stored (normalised) form.

#include "platform/String.h"

enum NumberEditMode
{
    kNumberModeInteger = 0,
    kNumberModeHexColor = 1,
    kNumberModeDecimal = 2,
    kNumberModeText = 3,
};

namespace NumberText {

// Whether the first match of the mode's pattern is the entire text; free text
// always matches.
bool MatchesModePattern(int mode, bool isSigned, const CString& text);
// The decimal pattern ("(\d+)(\.(\d+))?", with an optional sign when signed).
bool MatchesDecimalPattern(bool isSigned, const CString& text);

// A decimal text with more fraction digits than decimals, printed again with
// exactly the decimals; any other text unchanged.
CString RoundToDecimals(const CString& text, int decimals);

// The value of the hex digits after an optional "#"; values beyond the 32-bit
// signed range count as 2147483647.
long long HexValue(const CString& text);

// Whether the text's value lies within minimum..maximum (inclusive).
bool InRange(int mode, const CString& text, double minimum, double maximum);

// Drops a leading "+", leading zeros (one stays before a point), trailing
// fraction zeros and a bare point; "-0" becomes "0".
CString TrimNumber(const CString& text);
// "#" followed by the last six hex characters, padded with zeros in front.
CString NormaliseHexColor(const CString& text);

// Whether two committed texts carry different values in the mode.
bool ValuesDiffer(int mode, const CString& a, const CString& b);

} // namespace NumberText
