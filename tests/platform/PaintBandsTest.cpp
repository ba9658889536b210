// Bands for drawing a large area on the calling thread: together they cover
// the area once, each is at most 64 device rows and starts on a whole device
// pixel.

#include "platform/ui/PaintBands.h"

#include <gtest/gtest.h>

#include <QRegion>

#include <cmath>
#include <vector>

TEST(PaintBandsTest, CoverTheAreaOnceOnWholeDeviceRows)
{
    const struct
    {
        const char* name;
        QRect rect;
        QTransform toDevice;
        int bands;
    } cases[] = {
        {"one to one", QRect(3, 0, 40, 800), QTransform(), 13},
        {"moved", QRect(0, 5, 17, 700), QTransform::fromTranslate(1264, 24), 11},
        {"twice", QRect(0, 0, 17, 700), QTransform::fromScale(2, 2), 22},
        {"one and a half", QRect(0, 2, 17, 700), QTransform::fromScale(1.5, 1.5), 17},
        {"one and a half, from mid-row", QRect(0, 3, 17, 700), QTransform::fromScale(1.5, 1.5), 1},
        {"four thirds", QRect(0, 0, 17, 700), QTransform::fromScale(4.0 / 3, 4.0 / 3), 15},
        {"no band of whole rows", QRect(0, 0, 17, 700), QTransform::fromScale(98.0 / 97, 98.0 / 97), 1},
        {"low", QRect(0, 0, 900, 64), QTransform(), 1},
        {"turned", QRect(0, 0, 17, 700), QTransform().rotate(90), 1},
        {"stretched", QRect(0, 0, 17, 700), QTransform::fromScale(1, 2), 1},
        {"from mid-column", QRect(0, 0, 17, 700), QTransform::fromTranslate(0.5, 0), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QRect> bands;
        ForEachUnthreadedBand(c.rect, c.toDevice, [&bands](const QRect& band) { bands.push_back(band); });
        ASSERT_EQ(int(bands.size()), c.bands);
        QRegion covered;
        for (const QRect& band : bands) {
            EXPECT_FALSE(covered.intersects(band));
            covered += band;
            if (bands.size() == 1)
                continue;
            const QRectF device = c.toDevice.mapRect(QRectF(band));
            EXPECT_LE(device.height(), 64.0);
            EXPECT_DOUBLE_EQ(device.top(), std::round(device.top()));
        }
        EXPECT_EQ(covered, QRegion(c.rect));
    }
}
