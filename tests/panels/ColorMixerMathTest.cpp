// The colour mixer's arithmetic without widgets: hex values, the style it
// hands over, ramps and blended pixels, hues, stops and the bitmap grid.

#include "model/movie/FillStyle.h"
#include "panels/BitmapGridCells.h"
#include "panels/FillRamps.h"
#include "panels/GradientStops.h"
#include "panels/HexColor.h"
#include "panels/HuePictures.h"
#include "panels/MixerStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

TEST(MixerHex, ParseTable)
{
    // Digits count from the right: a short text fills the low bytes, so "#12" is blue 0x12, and of
    // seven digits the last six are used. The hash is optional and letter case does not matter.
    // COLORREF keeps red in the low byte, which is why "#ff0000" reads as 0x0000FF.
    const struct
    {
        const char* text;
        COLORREF color;
    } cases[] = {
        {"#12", RGB(0, 0, 0x12)},
        {"1234567", RGB(0x23, 0x45, 0x67)},
        {"", 0},
        {"#FF0000", RGB(0xFF, 0, 0)},
        {"00FF00", RGB(0, 0xFF, 0)},
        {"#abc", RGB(0, 0x0A, 0xBC)},
        // A stray character counts 0 in its place.
        {"#zz00ff", RGB(0, 0, 0xFF)},
        {"#ff0000", 0x0000FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexColor(QString::fromLatin1(c.text)), c.color) << c.text;
}

TEST(MixerHex, FormatPadsEveryByteAndReadsBack)
{
    EXPECT_EQ(FormatHexColor(RGB(255, 0, 0)), "#ff0000");
    EXPECT_EQ(FormatHexColor(RGB(1, 2, 3)), "#010203");
    EXPECT_EQ(FormatHexColor(0), "#000000");
    for (COLORREF color : {RGB(255, 0, 0), RGB(0, 0x0F, 0), RGB(0x10, 0x0A, 0xFF), RGB(0xAB, 0xCD, 0xEF)})
        EXPECT_EQ(ParseHexColor(FormatHexColor(color)), color);
}

TEST(MixerStyleBuild, EachWellAndFillKind)
{
    CMixerValues values;
    values.lineColor = 0x112233;
    values.fillColor = 0x445566;
    values.alpha = 70;
    values.width = 2.5f;
    // A stop is id, ratio, alpha in percent and colour. The ratios are unsorted and 200 occurs
    // twice, so the gradient cases below depend on a stable sort.
    values.stops = {{0, 200, 50, 0x0000FF}, {1, 10, 100, 0x00FF00}, {2, 200, 25, 0xFF0000}};
    values.bitmapId = 7;

    values.editsLine = true;
    CMixerStyle line = BuildMixerStyle(values);
    EXPECT_TRUE(line.line);
    EXPECT_FLOAT_EQ(line.width, 2.5f);
    EXPECT_EQ(line.color, 0x112233u);
    EXPECT_EQ(line.alpha, 70);
    values.width = 0.04f;
    EXPECT_FLOAT_EQ(BuildMixerStyle(values).width, 0.0f) << "below 0.05 is an enabled line of width 0";

    values.editsLine = false;
    values.fillType = CFillStyle::None;
    EXPECT_EQ(BuildMixerStyle(values), (CMixerStyle{false, 0, 0, 0, CFillStyle::None, {}, {}, 0}));
    values.fillType = CFillStyle::Solid;
    EXPECT_EQ(BuildMixerStyle(values), (CMixerStyle{false, 0, 0x445566, 70, CFillStyle::Solid, {}, {}, 0}));
    // Sorted by ratio, equal ratios in their order, alpha in the top byte.
    for (int kind : {CFillStyle::LinearGradient, CFillStyle::RadialGradient}) {
        values.fillType = kind;
        // The alpha percentage is stored as it is, not scaled to 255: 100, 50 and 25 become 0x64,
        // 0x32 and 0x19. Ratio 10 comes first, then stop 0 before stop 2 at ratio 200.
        EXPECT_EQ(BuildMixerStyle(values),
                  (CMixerStyle{false, 0, 0, 0, kind, {10, 200, 200}, {0x6400FF00, 0x320000FF, 0x19FF0000}, 0}));
    }
    values.fillType = CFillStyle::Bitmap;
    EXPECT_EQ(BuildMixerStyle(values).bitmapId, 7);
    values.tiled = true;
    // Tiling shows in the style as the sign of the bitmap id, so 7 becomes -7.
    EXPECT_EQ(BuildMixerStyle(values), (CMixerStyle{false, 0, 0, 0, CFillStyle::Bitmap, {}, {}, -7}));
}

TEST(MixerRamps, BlackToWhiteOverAPictureOf105)
{
    // Entries stand for positions 1 to 105, so entry i holds position i + 1. Position 1 has the
    // value 255 x 1 / 105 = 2.43, cut to 2 in each channel, and its alpha has dropped by 50 / 105.
    const CColorRamp ramp = BuildRamp({{0, 0, 100, 0x000000}, {1, 255, 50, 0xFFFFFF}}, 105);
    ASSERT_EQ(ramp.Count(), 105) << "ratio 0 writes nothing for position 0";
    EXPECT_EQ(ramp.colors.front(), RGB(2, 2, 2));
    EXPECT_EQ(ramp.colors.back(), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(ramp.alphas.front(), 100 - 50.0 / 105);
    EXPECT_DOUBLE_EQ(ramp.alphas.back(), 50);
    EXPECT_EQ(ramp.colors[51], RGB(126, 126, 126)) << "position 52: 255 x 52 / 105";
}

TEST(MixerRamps, EdgesSingleStopsAndHardEdges)
{
    // One stop inside: its colour before and after it.
    const CColorRamp single = BuildRamp({{0, 100, 100, 0x0000FF}}, 50);
    EXPECT_EQ(single.Count(), 51);
    EXPECT_EQ(std::set<COLORREF>(single.colors.begin(), single.colors.end()), std::set<COLORREF>{0x0000FF});
    // Two stops at one ratio: red up to it, blue from the next position.
    const CColorRamp hard =
        BuildRamp({{0, 0, 100, 0x0000FF}, {1, 51, 100, 0x0000FF}, {2, 51, 100, 0xFF0000}, {3, 255, 100, 0xFF0000}}, 50);
    // Ratio 51 falls exactly on position 51 x 50 / 255 = 10, which is entry 9, so the colour
    // switches between entries 9 and 10.
    ASSERT_EQ(hard.Count(), 50);
    EXPECT_EQ(hard.colors[9], 0x0000FFu) << "position 10";
    EXPECT_EQ(hard.colors[10], 0xFF0000u) << "position 11";
    // A ramp sized for a larger picture has room for it.
    EXPECT_EQ(BuildRamp({{0, 0, 100, 0}, {1, 255, 100, 0xFFFFFF}}, 400).Count(), 400);
    EXPECT_EQ(BuildRamp({}, 100).Count(), 0);
}

TEST(MixerRamps, SortingIsStableByRatio)
{
    // The ids record where each stop stood before the sort. The two stops at 90 must come out as 0
    // and then 2, since swapping them would swap the colours on the two sides of a hard edge.
    const MixerStops sorted = SortStops({{0, 90, 100, 1}, {1, 10, 100, 2}, {2, 90, 100, 3}, {3, 0, 100, 4}});
    std::vector<int> ids;
    for (const CMixerStop& stop : sorted)
        ids.push_back(stop.id);
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 0, 2}));
}

// The preview's pixels at both depths, computed from its background.
TEST(MixerPreview, BlendedPixelsAt32And16Bits)
{
    // Ten rows are too few for the background grid, so it is plain white and the expected bytes
    // come from the blend alone.
    const int w = 20, h = 10;
    CPreviewFill fill;
    fill.color = RGB(255, 0, 0);
    fill.alpha = 50;
    const std::vector<uint8_t> p32 = RenderPreview(fill, BuildPreviewBackground(w, h, PixelDepth::Bits32), w, h,
                                                   PixelDepth::Bits32);
    // Blue, green, red over white.
    EXPECT_EQ(p32[0], 127);
    EXPECT_EQ(p32[1], 127);
    EXPECT_EQ(p32[2], 255);
    const std::vector<uint8_t> p16 = RenderPreview(fill, BuildPreviewBackground(w, h, PixelDepth::Bits16), w, h,
                                                   PixelDepth::Bits16);
    // White unpacks to 248, 252, 248: red 251, green 126, blue 124, packed 5-6-5.
    EXPECT_EQ(p16[1], 0xFB);
    // In 5-6-5 the channels become 31, 31 and 15, packed as 0xFBEF with the low byte first.
    // Unpacking shifts back without filling the low bits, so red 31 reads as 248 and not 255.
    EXPECT_EQ(p16[0], 0xEF);
    EXPECT_EQ(ReadPixel(p16.data(), PixelDepth::Bits16), RGB(248, 124, 120));

    // Opaque: the colour itself, at both depths.
    fill.alpha = 100;
    EXPECT_EQ(ReadPixel(RenderPreview(fill, BuildPreviewBackground(w, h, PixelDepth::Bits32), w, h,
                                      PixelDepth::Bits32).data(), PixelDepth::Bits32),
              RGB(255, 0, 0));
    // No fill drawn opaquely is white; the grid shows only above 16 rows.
    fill.mode = kPreviewNone;
    const std::vector<uint8_t> background = BuildPreviewBackground(40, 30, PixelDepth::Bits32);
    const std::vector<uint8_t> none = RenderPreview(fill, background, 40, 30, PixelDepth::Bits32);
    // This is row 15, column 3, at four bytes a pixel. The same spot is grey in the background, so
    // white here shows that the fill covered the grid.
    EXPECT_EQ(ReadPixel(&none[(15 * 40 + 3) * 4], PixelDepth::Bits32), 0xFFFFFFu);
    EXPECT_EQ(ReadPixel(&background[(15 * 40 + 3) * 4], PixelDepth::Bits32), 0xB4B4B4u);
    const std::vector<uint8_t> flat = BuildPreviewBackground(40, 16, PixelDepth::Bits32);
    EXPECT_EQ(ReadPixel(&flat[(15 * 40 + 3) * 4], PixelDepth::Bits32), 0xFFFFFFu);
}

TEST(MixerPreview, GradientsUseTheirRampsAndStopAlphas)
{
    const int w = 30, h = 10;
    const CColorRamp linear = BuildRamp({{0, 0, 100, 0x000000}, {1, 255, 0, 0x000000}}, 10);
    CPreviewFill fill;
    fill.mode = kPreviewLinear;
    // The fill's own alpha must not take part in a gradient. Entry 0 has alpha 100 - 100 / 10 =
    // 90, which leaves 25.5 of the white, cut to 25; applying 99 % as well would give 27.
    fill.alpha = 99;
    fill.linear = &linear;
    const std::vector<uint8_t> picture =
        RenderPreview(fill, BuildPreviewBackground(w, h, PixelDepth::Bits32), w, h, PixelDepth::Bits32);
    EXPECT_EQ(ReadPixel(&picture[0], PixelDepth::Bits32), RGB(25, 25, 25)) << "entry 0 at 90 %";
    // Past the ramp's end the last entry repeats: fully transparent.
    EXPECT_EQ(ReadPixel(&picture[(5 * w + 29) * 4], PixelDepth::Bits32), 0xFFFFFFu);

    // A radial picture taller than wide stays background.
    const CColorRamp radial = BuildRamp({{0, 0, 100, 0x0000FF}}, 10);
    fill.mode = kPreviewRadial;
    fill.alpha = 100;
    fill.radial = &radial;
    const std::vector<uint8_t> tall = BuildPreviewBackground(10, 20, PixelDepth::Bits32);
    EXPECT_EQ(RenderPreview(fill, tall, 10, 20, PixelDepth::Bits32), tall);
    const std::vector<uint8_t> wide =
        RenderPreview(fill, BuildPreviewBackground(20, 10, PixelDepth::Bits32), 20, 10, PixelDepth::Bits32);
    for (int i = 0; i < 20 * 10; ++i)
        ASSERT_EQ(ReadPixel(&wide[i * 4], PixelDepth::Bits32), 0x0000FFu) << "pixel " << i;
}

TEST(MixerHues, TableRunsRoundTheWheel)
{
    const HueTable hues = BuildHueTable();
    EXPECT_EQ(hues[0], 0x0000FFu);
    EXPECT_EQ(hues[1], 0x0011FFu);
    EXPECT_EQ(hues[kHueCount - 1], 0x0000FFu);
    // Every entry is a pure hue: one channel full, one empty.
    for (COLORREF hue : hues) {
        const int channels[] = {GetRValue(hue), GetGValue(hue), GetBValue(hue)};
        EXPECT_EQ(*std::max_element(std::begin(channels), std::end(channels)), 255) << std::hex << hue;
        EXPECT_EQ(*std::min_element(std::begin(channels), std::end(channels)), 0) << std::hex << hue;
    }
    // Yellow, cyan and magenta come in order.
    const auto first = [&hues](COLORREF wanted) {
        // Comparing only the top four bits of each channel accepts a hue close to the wanted one,
        // with a full channel at 0xF0 or more. The -1 for a missing colour makes one of the order
        // checks below fail.
        for (int i = 0; i < kHueCount; ++i)
            if ((hues[i] & 0xF0F0F0) == (wanted & 0xF0F0F0))
                return i;
        return -1;
    };
    EXPECT_LT(0, first(0x00FFFF));
    EXPECT_LT(first(0x00FFFF), first(0xFFFF00));
    EXPECT_LT(first(0xFFFF00), first(0xFF00FF));
}

TEST(MixerHues, PicturesAndColourLocation)
{
    const CHuePictures pictures;
    const COLORREF hue = pictures.GetHueTable()[30];
    EXPECT_EQ(pictures.GetPixel(30, 0, 0), hue);
    EXPECT_EQ(pictures.GetPixel(30, 87, 0), 0xFFFFFFu);
    EXPECT_EQ(pictures.GetPixel(30, 40, 86), 0u);
    // Halfway down, 1 - 43 / 86 leaves half of red, 127; column 44 of 87 brings green and blue to
    // about half of that, 64.
    EXPECT_EQ(HuePicturePixel(0x0000FF, 44, 43), RGB(127, 64, 64));

    EXPECT_EQ(pictures.LocateColor(0xFFFFFF), (CHueLocation{0, 87, 0}));
    EXPECT_EQ(pictures.LocateColor(0), (CHueLocation{0, 0, 86}));
    // Each pixel's colour is found where that colour first occurs.
    for (const CHueLocation& place : {CHueLocation{5, 3, 7}, CHueLocation{44, 60, 20}, CHueLocation{86, 87, 86},
                                      CHueLocation{70, 10, 0}}) {
        const COLORREF color = pictures.GetPixel(place.hue, place.column, place.row);
        const CHueLocation found = pictures.LocateColor(color);
        EXPECT_EQ(pictures.GetPixel(found.hue, found.column, found.row), color);
        EXPECT_LE(found.hue, place.hue);
    }
    // A colour that no picture holds lands on the nearest pixel.
    const CHueLocation near = pictures.LocateColor(RGB(250, 3, 1));
    // Pure red is in the first picture and differs by at most 255 - 250 = 5 in a channel, so the
    // nearest pixel cannot be further off than that.
    const COLORREF shown = pictures.GetPixel(near.hue, near.column, near.row);
    EXPECT_LE(std::abs(GetRValue(shown) - 250), 5);

    // The pictures hold the same pixels, column by column, and the search
    // finds the first nearest of what they show.
    for (int hue : {0, 30, 86}) {
        const COLORREF* picture = pictures.GetPicture(hue);
        for (const auto& [column, row] : {std::pair{0, 0}, std::pair{87, 0}, std::pair{40, 86}, std::pair{13, 57}})
            EXPECT_EQ(picture[column * kHuePictureHeight + row], pictures.GetPixel(hue, column, row)) << hue;
    }
    for (COLORREF color : {RGB(250, 3, 1), RGB(12, 200, 99), RGB(128, 128, 128), RGB(1, 2, 254)}) {
        CHueLocation nearest;
        int nearestDistance = 999;
        for (int hue = 0; hue < kHueCount; ++hue) {
            // The pointer advances once per row step and is not reset between columns, so the
            // loops must stay nested in this order to match the storage. The same order decides
            // which of several equally near pixels is kept.
            const COLORREF* pixel = pictures.GetPicture(hue);
            for (int column = 0; column < kHuePictureWidth; ++column)
                for (int row = 0; row < kHuePictureHeight; ++row, ++pixel) {
                    const int distance = std::max({std::abs(GetRValue(color) - GetRValue(*pixel)),
                                                   std::abs(GetGValue(color) - GetGValue(*pixel)),
                                                   std::abs(GetBValue(color) - GetBValue(*pixel))});
                    if (distance < nearestDistance) {
                        nearestDistance = distance;
                        nearest = {hue, column, row};
                    }
                }
        }
        EXPECT_EQ(pictures.LocateColor(color), nearest) << std::hex << color;
    }
}

TEST(MixerStops, AddRefusesTheSixteenthAndATakenRatio)
{
    CGradientStops stops;
    const int ratios[] = {0, 255};
    // The top byte of an array colour is the alpha in percent: 0x32FFFFFF splits into alpha 50 and
    // colour 0xFFFFFF.
    const COLORREF colors[] = {0x640000FF, 0x32FFFFFF};
    stops.SetFromArrays(ratios, colors, 2);
    EXPECT_EQ(stops.GetStops()[1], (CMixerStop{1, 255, 50, 0xFFFFFF}));
    EXPECT_FALSE(stops.Add(255, 0, 100));
    EXPECT_EQ(stops.GetSelected(), 0);
    // Thirteen more stops, at ratios 10 to 130, fill the list to its limit of 15, and the last one
    // added ends up selected.
    for (int i = 1; i <= 13; ++i)
        ASSERT_TRUE(stops.Add(i * 10, 0, 100)) << i;
    EXPECT_EQ(stops.GetCount(), 15);
    EXPECT_EQ(stops.GetSelected(), 14);
    // Selecting another stop first shows that a refused Add leaves the selection alone. Ratio 200
    // is still free, so the refusal can only come from the limit.
    stops.Select(3);
    EXPECT_FALSE(stops.Add(200, 0, 100)) << "a 16th stop";
    EXPECT_EQ(stops.GetCount(), 15);
    EXPECT_EQ(stops.GetSelected(), 3);
    std::set<int> ids;
    for (const CMixerStop& stop : stops.GetStops())
        ids.insert(stop.id);
    EXPECT_EQ(ids.size(), 15u) << "ids stay unique";
}

TEST(MixerStops, RemovalPicksTheNextStopAndKeepsTheLast)
{
    CGradientStops stops;
    // Taking out the 100 leaves 0, 200, 200, where index 1 is the first larger ratio. The second
    // removal takes one of the 200s, with nothing larger left, and leaves 0, 200, so index 1 is
    // selected again.
    const int ratios[] = {0, 200, 100, 200};
    const COLORREF colors[] = {0, 0, 0, 0};
    stops.SetFromArrays(ratios, colors, 4);
    // The middle stop goes: the next larger ratio is selected.
    ASSERT_TRUE(stops.Remove(2));
    EXPECT_EQ(stops.GetSelected(), 1);
    // The largest goes: the last of the largest left.
    ASSERT_TRUE(stops.Remove(2));
    EXPECT_EQ(stops.GetSelected(), 1);
    EXPECT_EQ(stops.GetStops()[1].id, 1);
    ASSERT_TRUE(stops.Remove(0));
    EXPECT_EQ(stops.GetStops()[0].id, 0) << "ids above the removed one move down";
    EXPECT_FALSE(stops.Remove(0)) << "the last stop stays";
    EXPECT_EQ(stops.GetCount(), 1);
}

TEST(MixerStops, BarGeometryAndDrags)
{
    // The bar runs from x = 9 to 114, 105 pixels for ratios 0 to 255, and clamps outside. At x =
    // 61 the ratio is 52 x 255 / 105 = 126.3, cut to 126.
    const struct
    {
        int x, ratio;
    } bar[] = {{0, 0}, {9, 0}, {10, 2}, {61, 126}, {113, 252}, {114, 255}, {300, 255}};
    for (const auto& c : bar)
        EXPECT_EQ(BarRatioAt(c.x), c.ratio) << c.x;
    EXPECT_EQ(MarkerX(0), 9);
    EXPECT_EQ(MarkerX(255), 114);
    EXPECT_TRUE(IsOnBar({9, 70}));
    EXPECT_FALSE(IsOnBar({9, 80}));

    CGradientStops stops;
    const int ratios[] = {0, 255};
    const COLORREF colors[] = {0, 0};
    stops.SetFromArrays(ratios, colors, 2);
    // The marker of ratio 0 is centred on x = 9 and is hit up to 4 pixels to the right, so 13
    // counts and 14 does not. At the other end 110 is 4 pixels left of 114, and y = 93 is the last
    // row that hits.
    EXPECT_EQ(stops.HitMarker({13, 85}), 0);
    EXPECT_EQ(stops.HitMarker({14, 85}), -1);
    EXPECT_EQ(stops.HitMarker({110, 93}), 1);
    EXPECT_EQ(stops.HitMarker({110, 94}), -1);
    // A stop dragged onto another's ratio stays where it is in the list.
    stops.MoveStop(1, 0);
    EXPECT_EQ(stops.GetStops()[1].ratio, 0);
    EXPECT_EQ(stops.HitMarker({9, 85}), 0) << "the first in the list wins";
}

TEST(MixerBitmapGrid, CellsScrollingAndRemoval)
{
    const int columns = GridColumns(7 * 35 + 10);
    ASSERT_EQ(columns, 7);
    EXPECT_EQ(GridColumns(20), 1);
    // Position 8 in seven columns is row 1, column 1, and a cell is 35 by 25. The thumbnail starts
    // 3 pixels in and runs to the cell's right and bottom edges.
    EXPECT_EQ(GridCellRect(8, columns), QRect(35, 25, 35, 25));
    EXPECT_EQ(GridThumbRect(8, columns), QRect(38, 28, 32, 22));
    // At scroll position 2 the first visible cell shows the eighth bitmap.
    EXPECT_EQ(GridPositionAt({5, 5}, 2, columns, 100, 30), 7);
    EXPECT_EQ(GridPositionAt({35, 25}, 1, columns, 100, 30), 0) << "edges count; the first cell wins";
    EXPECT_EQ(GridPositionAt({36, 26}, 1, columns, 100, 30), 8);
    EXPECT_EQ(GridPositionAt({5, 30}, 1, columns, 100, 5), -1) << "a cell below the last bitmap";
    // Rows far down are drawn when scrolled to.
    const CGridRowSpan rows = VisibleGridRows(41, 100);
    // Scroll positions count from 1, so 41 puts row 40 at the top. Four 25-pixel rows fill the
    // height of 100, and the span also takes in row 44, which starts at the bottom edge.
    EXPECT_EQ(rows.first, 40);
    EXPECT_EQ(rows.last, 44);
    // The maximum is the number of rows, rounded up and at least 1: 8 bitmaps in 7 columns need 2
    // rows.
    EXPECT_EQ(GridScrollMaximum(0, 7), 1);
    EXPECT_EQ(GridScrollMaximum(7, 7), 1);
    EXPECT_EQ(GridScrollMaximum(8, 7), 2);

    // Removing a bitmap at or before the selected one moves the selection down by one, but not
    // below 0, and a later removal leaves it alone. With nothing selected, -1 stays -1.
    const struct
    {
        int selected, removed, after;
    } removal[] = {{0, 0, 0}, {3, 1, 2}, {3, 3, 2}, {3, 5, 3}, {-1, 2, -1}};
    for (const auto& c : removal)
        EXPECT_EQ(SelectionAfterRemoval(c.selected, c.removed), c.after) << c.selected << " " << c.removed;
}

} // namespace
