#include "panels/NumberText.h"

#include <QRegularExpression>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace NumberText {

namespace {

// The text matches when the first match found in it spans all of it. The
// patterns are compiled once: a panel sets many edits as it is made.
bool FirstMatchIsWhole(const QRegularExpression& expression, const CString& text)
{
    const QString subject = text.ToQString();
    const QRegularExpressionMatch match = expression.match(subject);
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == subject.size();
}

CString HexDigitsAfterHash(const CString& text)
{
    return (!text.IsEmpty() && text[0] == '#') ? text.Mid(1) : text;
}

} // namespace

bool MatchesDecimalPattern(bool isSigned, const CString& text)
{
    static const QRegularExpression kSigned(QStringLiteral("([-+])?(\\d+)(\\.(\\d+))?"));
    static const QRegularExpression kUnsigned(QStringLiteral("(\\d+)(\\.(\\d+))?"));
    return FirstMatchIsWhole(isSigned ? kSigned : kUnsigned, text);
}

bool MatchesModePattern(int mode, bool isSigned, const CString& text)
{
    static const QRegularExpression kSignedInteger(QStringLiteral("([-+])?\\d+"));
    static const QRegularExpression kInteger(QStringLiteral("\\d+"));
    static const QRegularExpression kHexColor(QStringLiteral("(#)?([0-9a-fA-F])+"));
    switch (mode)
    {
    case kNumberModeInteger:
        return FirstMatchIsWhole(isSigned ? kSignedInteger : kInteger, text);
    case kNumberModeHexColor:
        return FirstMatchIsWhole(kHexColor, text);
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
        const int ch = static_cast<unsigned char>(digits[i]);
        if (!std::isxdigit(ch))
            break;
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
    while (text.size() > digits + 1 && text[digits] == '0' && text[digits + 1] != '.')
        text.erase(digits, 1);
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
        return HexValue(NormaliseHexColor(a)) != HexValue(NormaliseHexColor(b));
    default:
        return a != b;
    }
}

} // namespace NumberText
