/*
 * Checks point comparison and storage, and how a chain of colour transforms changes one pixel. The
 * colour cases are rows of a table run through one or two linked records.
 */
#include "ArchiveBytes.h"

#include "model/movie/ColorXform.h"
#include "model/geometry/PointD.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ModelGeometry, PointsCompareWithinATolerance)
{
    EXPECT_TRUE(CPointD(1.0, 2.0).IsEqual(CPointD(1.000009, 1.999991)));
    // A difference of 0.00001 on one axis already fails, while 0.000009 on both axes passes, so
    // each coordinate is held to the tolerance separately.
    EXPECT_FALSE(CPointD(1.0, 2.0).IsEqual(CPointD(1.00001, 2.0)));
    EXPECT_FALSE(CPointD(1.0, 2.0).IsEqual(CPointD(1.0, 2.00002)));
}

TEST(ModelGeometry, PointsRoundTripBitForBit)
{
    CPointD point(0.1 + 0.2, -1e-300);
    const Bytes bytes = StoreBytes(point);
    ASSERT_EQ(bytes.size(), 16u);
    CPointD back;
    LoadBytes(back, bytes);
    // IsEqual would take -1e-300 for zero, so the raw bytes are compared.
    EXPECT_EQ(std::memcmp(&back.x, &point.x, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&back.y, &point.y, sizeof(double)), 0);
}

TEST(ModelGeometry, ColorTransformChains)
{
    struct Case
    {
        const char* what;
        int redMultiplier[2];
        int alphaMultiplier;
        int alphaOffset;
        int records;
        int red, alpha;
    };
    // Multipliers are percentages: red 200 halved twice is 50. Alpha runs from 0 to 100 but its
    // offset from 0 to 255, so 255 gives 100.
    const Case cases[] = {
        {"default leaves the pixel", {100, 100}, 100, 0, 1, 200, 80},
        {"two halves give a quarter", {50, 50}, 100, 0, 2, 50, 80},
        {"full alpha offset is 100 percent", {100, 100}, 0, 255, 1, 200, 100},
        {"results are clamped", {400, 100}, 300, 0, 1, 255, 100},
    };
    for (const Case& c : cases) {
        CColorXform first, second;
        first.redMultiplier = c.redMultiplier[0];
        first.alphaMultiplier = c.alphaMultiplier;
        first.alphaOffset = c.alphaOffset;
        second.redMultiplier = c.redMultiplier[1];
        if (c.records == 2)
            first.next = &second;
        int red = 200, green = 10, blue = 20, alpha = 80;
        first.Apply(red, green, blue, alpha);
        EXPECT_EQ(red, c.red) << c.what;
        EXPECT_EQ(alpha, c.alpha) << c.what;
        EXPECT_EQ(green, 10) << c.what;
    }
}

} // namespace
