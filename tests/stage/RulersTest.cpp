// The rulers keep their labels' font and layouts from one drawing to the
// next: kept, they draw what they draw afresh, on pictures of any pixel
// ratio in turn, at any zoom.

#include "stage/Rulers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

QImage RulersOn(QSize client, qreal ratio, const CStageViewport& viewport, CRulerLabels& labels)
{
    QImage picture((QSizeF(client) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter dc(&picture);
    DrawRulers(dc, client, RulerThickness, &viewport, labels, CRulerBands::Both);
    return picture;
}

} // namespace

TEST(Rulers, KeptLabelsDrawWhatFreshOnesDraw)
{
    const QSize client(400, 300);
    CStageViewport viewport;
    CRulerLabels kept;
    for (const qreal ratio : {1.0, 2.0, 1.5, 1.0})
        for (const double zoom : {1.0, 1.1, 4.0}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", zoom " << zoom);
            viewport.zoom = zoom;
            CRulerLabels fresh;
            EXPECT_TRUE(RulersOn(client, ratio, viewport, kept) == RulersOn(client, ratio, viewport, fresh));
        }
}
