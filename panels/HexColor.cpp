/*
 * Writes a colour as hex text and reads typed text leniently: parsing has no failure result, and
 * missing digits count as 0.
 */
#include "panels/HexColor.h"

QString FormatHexColor(COLORREF color)
{
    return QStringLiteral("#%1%2%3")
        .arg(int(GetRValue(color)), 2, 16, QLatin1Char('0'))
        .arg(int(GetGValue(color)), 2, 16, QLatin1Char('0'))
        .arg(int(GetBValue(color)), 2, 16, QLatin1Char('0'));
}

COLORREF ParseHexColor(const QString& text)
{
    QStringView digits(text);
    if (digits.size() >= 7 || digits.startsWith(QLatin1Char('#')))
        digits = digits.mid(1);
    // Eight characters lose the first above and one more here: "12345678" is read as "345678".
    if (digits.size() > 6)
        digits = digits.right(6);
    // Nibbles from the end: blue low, blue high, green low, green high, red
    // low, red high.
    int nibbles[6] = {};
    // Short text fills the low end: "#12ab" becomes red 00, green 12, blue ab.
    for (int i = 0; i < digits.size(); ++i)
        nibbles[i] = QString(digits[digits.size() - 1 - i]).toInt(nullptr, 16);
    const auto byte = [&nibbles](int low) { return static_cast<uint8_t>(nibbles[low + 1] * 16 + nibbles[low]); };
    return RGB(byte(4), byte(2), byte(0));
}
