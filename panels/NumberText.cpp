/*
 * Checks and converts number texts without a regular expression. The matchers take characters off
 * the front of a view, so a text matches when the wanted parts were taken and nothing is left
 * over. The conversions work on whole strings, and the hex ones share one helper that drops a
 * leading "#". The functions keep no state between calls, so they can be called in whatever order
 * suits the caller.
 */
#include "panels/NumberText.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace NumberText {

namespace {

// The patterns are matched by hand, not by a regular expression: a panel
// checks its edits as it is made, and the expression engine would be loaded
// and compiled for it at start-up. Digits are ASCII only.
bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsHexDigit(char ch)
{
    return IsDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Takes one or more characters of the kind from the front; false when there
// is none.
bool TakeRun(std::string_view& text, bool (*isOfKind)(char))
{
    size_t length = 0;
    while (length < text.size() && isOfKind(text[length]))
        ++length;
    text.remove_prefix(length);
    return length > 0;
}

bool TakeOne(std::string_view& text, std::string_view among)
{
    if (text.empty() || among.find(text.front()) == std::string_view::npos)
        return false;
    text.remove_prefix(1);
    return true;
}

// The view borrows the string's buffer, so the string must outlive it and stay unchanged
// meanwhile.
std::string_view View(const CString& text)
{
    return std::string_view(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// Whole texts of the form [sign] digits [. digits].
bool IsNumber(std::string_view text, bool isSigned, bool withFraction)
{
    // The result is ignored because the sign is optional; "+-5" still fails, since one sign is
    // taken and digits must follow.
    if (isSigned)
        TakeOne(text, "+-");
    if (!TakeRun(text, IsDigit))
        return false;
    // A point that was taken needs digits after it, so "5." fails. Without withFraction the point
    // stays in the view and the final empty test refuses it.
    if (withFraction && TakeOne(text, ".") && !TakeRun(text, IsDigit))
        return false;
    return text.empty();
}

CString HexDigitsAfterHash(const CString& text)
{
    return (!text.IsEmpty() && text[0] == '#') ? text.Mid(1) : text;
}

} // namespace

bool MatchesDecimalPattern(bool isSigned, const CString& text)
{
    return IsNumber(View(text), isSigned, true);
}

bool MatchesModePattern(int mode, bool isSigned, const CString& text)
{
    switch (mode)
    {
    case kNumberModeInteger:
        return IsNumber(View(text), isSigned, false);
    case kNumberModeHexColor: {
        // Works on a copy of the view because taking moves its start. "#" alone fails for want of
        // a digit; the number of digits is not limited.
        std::string_view rest = View(text);
        TakeOne(rest, "#");
        return TakeRun(rest, IsHexDigit) && rest.empty();
    }
    case kNumberModeDecimal:
        return MatchesDecimalPattern(isSigned, text);
    default:
        return true;
    }
}

CString RoundToDecimals(const CString& text, int decimals)
{
    const int point = text.Find('.');
    if (point < 0 || text.GetLength() - point - 1 <= decimals)
        return text;
    CString format;
    // Builds the format first: 2 decimals turn "%%.%df" into "%.2f".
    format.Format("%%.%df", decimals);
    CString rounded;
    rounded.Format(format, std::atof(text));
    return rounded;
}

long long HexValue(const CString& text)
{
    const CString digits = HexDigitsAfterHash(text);
    long long value = 0;
    for (int i = 0; i < digits.GetLength(); ++i)
    {
        // The character functions are undefined for negative values, which a plain char above 127
        // may have.
        const int ch = static_cast<unsigned char>(digits[i]);
        if (!std::isxdigit(ch))
            break;
        // "1F" gives 1, then 1 * 16 + 15 = 31. Testing the cap after each digit keeps the next
        // multiplication far from overflowing.
        value = value * 16 + (std::isdigit(ch) ? ch - '0' : std::tolower(ch) - 'a' + 10);
        if (value > 2147483647LL)
            return 2147483647LL;
    }
    return value;
}

bool InRange(int mode, const CString& text, double minimum, double maximum)
{
    double value = 0;
    switch (mode)
    {
    case kNumberModeHexColor:
        value = static_cast<double>(HexValue(text));
        break;
    case kNumberModeInteger:
    case kNumberModeDecimal:
        value = std::atof(text);
        break;
    default:
        return true;
    }
    return value >= minimum && value <= maximum;
}

CString TrimNumber(const CString& input)
{
    std::string text = input.Str();
    if (!text.empty() && text[0] == '+')
        text.erase(0, 1);
    const size_t digits = (!text.empty() && text[0] == '-') ? 1 : 0;
    // Stops while one digit is left, so "000" becomes "0", and before a point, so "-00.5" becomes
    // "-0.5".
    while (text.size() > digits + 1 && text[digits] == '0' && text[digits + 1] != '.')
        text.erase(digits, 1);
    // Without a point the trailing zeros carry value: "100" stays, while "7.50" becomes "7.5".
    if (text.find('.') != std::string::npos)
    {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return CString(text);
}

CString NormaliseHexColor(const CString& text)
{
    CString digits = HexDigitsAfterHash(text);
    // "12345678" keeps "345678" and "FF" becomes "0000FF".
    if (digits.GetLength() > 6)
        digits = digits.Right(6);
    while (digits.GetLength() < 6)
        digits = "0" + digits;
    return "#" + digits;
}

bool ValuesDiffer(int mode, const CString& a, const CString& b)
{
    switch (mode)
    {
    case kNumberModeInteger:
        return std::atoi(a) != std::atoi(b);
    case kNumberModeDecimal:
        return std::atof(a) != std::atof(b);
    case kNumberModeHexColor:
        // Normalising first compares the last six digits, so "#1FF0000" equals "ff0000".
        return HexValue(NormaliseHexColor(a)) != HexValue(NormaliseHexColor(b));
    default:
        return a != b;
    }
}

} // namespace NumberText
