#include "panels/HuePictures.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Which channel runs in each sixth of the wheel and whether it rises.
struct HueSegment
{
    int channel; // 0 red, 1 green, 2 blue
    bool rising;
};
constexpr HueSegment kSegments[6] = {{1, true}, {0, false}, {2, true}, {1, false}, {0, true}, {2, false}};

COLORREF WithChannel(COLORREF color, int channel, int value)
{
    const int shift = channel * 8;
    return (color & ~(0xFFu << shift)) | (static_cast<COLORREF>(value) << shift);
}

} // namespace

HueTable BuildHueTable()
{
    HueTable table{};
    COLORREF color = RGB(255, 0, 0);
    int segment = 0;
    // How far the running channel has come within its segment.
    double travelled = 0.0;
    const double step = 1536.0 / kHueCount;
    table[0] = color;
    for (int i = 1; i < kHueCount - 1; ++i) {
        travelled += step;
        // The overshoot past a segment's end carries into the next one,
        // whose channel starts where the finished one stopped.
        while (travelled > 255.0 && segment < 5) {
            const HueSegment& done = kSegments[segment];
            color = WithChannel(color, done.channel, done.rising ? 255 : 0);
            travelled -= 255.0;
            ++segment;
        }
        const HueSegment& running = kSegments[segment];
        const int value = static_cast<int>(travelled > 255.0 ? 255.0 : travelled);
        color = WithChannel(color, running.channel, running.rising ? value : 255 - value);
        table[i] = color;
    }
    // The wheel closes on pure red.
    table[kHueCount - 1] = RGB(255, 0, 0);
    return table;
}

COLORREF HuePicturePixel(COLORREF hue, int column, int row)
{
    const auto channel = [column, row](int value) {
        return static_cast<uint8_t>(((255 - value) * column + value * 87) * (86 - row) / (87 * 86));
    };
    return RGB(channel(GetRValue(hue)), channel(GetGValue(hue)), channel(GetBValue(hue)));
}

CHuePictures::CHuePictures() : m_hues(BuildHueTable())
{
}

const COLORREF* CHuePictures::GetPicture(int hue) const
{
    std::unique_ptr<COLORREF[]>& picture = m_pictures[static_cast<size_t>(hue)];
    if (!picture) {
        picture = std::make_unique_for_overwrite<COLORREF[]>(static_cast<size_t>(kHuePictureWidth) * kHuePictureHeight);
        COLORREF* out = picture.get();
        for (int column = 0; column < kHuePictureWidth; ++column)
            for (int row = 0; row < kHuePictureHeight; ++row)
                *out++ = GetPixel(hue, column, row);
    }
    return picture.get();
}

CHueLocation CHuePictures::LocateColor(COLORREF color) const
{
    if (!m_lastFound || m_lastFound->first != color)
        m_lastFound = {color, Search(color)};
    return m_lastFound->second;
}

CHueLocation CHuePictures::Search(COLORREF color) const
{
    const int red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
    CHueLocation best;
    int bestDistance = 999;
    // The pixels are worked out as the search goes: making every picture
    // for it would cost as much as the search. Down a column every channel
    // only falls, so how far the pixel falls short of the colour only grows:
    // once that reaches the best distance, no lower pixel of the column can
    // come nearer.
    for (int hue = 0; hue < kHueCount; ++hue)
        for (int column = 0; column < kHuePictureWidth; ++column)
            for (int row = 0; row < kHuePictureHeight; ++row) {
                const COLORREF pixel = GetPixel(hue, column, row);
                const int shortfall =
                    std::max({red - GetRValue(pixel), green - GetGValue(pixel), blue - GetBValue(pixel)});
                if (shortfall >= bestDistance)
                    break;
                const int distance = std::max({std::abs(red - GetRValue(pixel)), std::abs(green - GetGValue(pixel)),
                                               std::abs(blue - GetBValue(pixel))});
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = {hue, column, row};
                    if (distance == 0)
                        return best;
                }
            }
    return best;
}
