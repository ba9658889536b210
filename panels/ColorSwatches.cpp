/*
 * Computes the picker's swatch table, converts colours to and from hex text, and fits the pop-up
 * on the screen. The table is worked out from column and row on the first request, and later
 * callers share the same one.
 */
#include "panels/ColorSwatches.h"

namespace {

constexpr int kCell = 14;
constexpr int kSwatchLeft = 3;
constexpr int kSwatchTop = 26;
constexpr int kBottomMargin = 32;

COLORREF SwatchColor(int column, int row)
{
    static const COLORREF kColumnOne[kSwatchRows] = {
        0x000000, 0x333333, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
        RGB(0xFF, 0, 0), RGB(0, 0xFF, 0), RGB(0, 0, 0xFF), RGB(0xFF, 0xFF, 0), RGB(0, 0xFF, 0xFF), RGB(0xFF, 0, 0xFF),
    };
    if (column == 0 || column == 2)
        return 0;
    if (column == 1)
        return kColumnOne[row];
    // Three blocks of six columns stand side by side, and the lower six rows hold three more. The
    // block sets red, the column green and the row blue, in steps of 0x33. Column 10, row 8 gives
    // block 1, position 1: red 0x33 * 4 = 0xCC, green 0x33, blue 0x66.
    const int group = (column - 3) / 6;
    const int position = (column - 3) % 6;
    const int red = 0x33 * (group + (row >= 6 ? 3 : 0));
    return RGB(static_cast<uint8_t>(red), static_cast<uint8_t>(0x33 * position), static_cast<uint8_t>(0x33 * (row % 6)));
}

int HexDigitValue(QChar ch)
{
    bool isHex = false;
    const int value = QString(ch).toInt(&isHex, 16);
    return isHex ? value : 0;
}

} // namespace

const std::array<ColorSwatch, kSwatchCount>& GetColorSwatches()
{
    static const std::array<ColorSwatch, kSwatchCount> swatches = [] {
        std::array<ColorSwatch, kSwatchCount> table{};
        for (int row = 0; row < kSwatchRows; ++row)
            for (int column = 0; column < kSwatchColumns; ++column)
                table[static_cast<size_t>(column + kSwatchColumns * row)] = {
                    QRect(kCell * column + kSwatchLeft, kCell * row + kSwatchTop, kCell, kCell),
                    SwatchColor(column, row)};
        return table;
    }();
    return swatches;
}

COLORREF ParseHexColorText(const QString& text)
{
    QString digits = text;
    if (digits.size() >= 7 || digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    // Slots from the end: blue low, blue high, green low, green high, red
    // low, red high.
    int digit[6] = {0, 0, 0, 0, 0, 0};
    // Reading from the end lets short text fill blue first: "12" sets digit[0] = 2 and digit[1] =
    // 1, so blue is 0x12 and red and green stay 0.
    for (int i = 0; i < 6 && i < digits.size(); ++i)
        digit[i] = HexDigitValue(digits.at(digits.size() - 1 - i));
    return RGB(static_cast<uint8_t>(digit[5] * 16 + digit[4]), static_cast<uint8_t>(digit[3] * 16 + digit[2]),
               static_cast<uint8_t>(digit[1] * 16 + digit[0]));
}

QString FormatHexColorText(COLORREF color)
{
    QString text = QStringLiteral("#%1%2%3")
                       .arg(GetRValue(color), 2, 16, QLatin1Char('0'))
                       .arg(GetGValue(color), 2, 16, QLatin1Char('0'))
                       .arg(GetBValue(color), 2, 16, QLatin1Char('0'))
                       .toUpper();
    if (color & 0xFF000000u)
        text[5] = QLatin1Char('F');
    return text;
}

QPoint ClampPalettePlacement(QPoint point, QSize popup, const QRect& screen)
{
    if (point.x() == -1 || point.y() == -1)
        point = QPoint(0, 0);
    // One past the last column, unlike QRect::right(). On a 1920 by 1080 screen at the origin, a
    // 300 by 200 pop-up asked for (1800, 1000) moves to (1620, 848).
    const int right = screen.x() + screen.width();
    const int bottom = screen.y() + screen.height() - kBottomMargin;
    if (point.x() + popup.width() > right)
        point.setX(right - popup.width());
    if (point.y() + popup.height() > bottom)
        point.setY(bottom - popup.height());
    return point;
}
