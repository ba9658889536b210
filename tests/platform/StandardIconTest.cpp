// A standard icon that asks the style for its picture only when drawn must
// draw exactly what the style's own icon draws, at every size, mode and
// pixel ratio a widget may ask for.

#include "platform/ui/StandardIcon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

QImage Painted(const QIcon& icon, QSize size, qreal ratio, QIcon::Mode mode)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

} // namespace

TEST(StandardIcon, DrawsWhatTheStylesIconDraws)
{
    for (const QStyle::StandardPixmap face : {QStyle::SP_FileIcon, QStyle::SP_TrashIcon, QStyle::SP_ArrowBack}) {
        const QIcon style = QApplication::style()->standardIcon(face);
        const QIcon lazy = StandardIcon(face);
        for (const QSize size : {QSize(14, 14), QSize(16, 16), QSize(24, 24), QSize(40, 20)}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                SCOPED_TRACE(testing::Message() << "face " << face << ", " << size.width() << " x " << size.height()
                                                << ", mode " << mode);
                EXPECT_EQ(lazy.actualSize(size, mode), style.actualSize(size, mode));
                EXPECT_EQ(lazy.pixmap(size, 1.0, mode).toImage(), style.pixmap(size, 1.0, mode).toImage());
                EXPECT_EQ(lazy.pixmap(size, 2.0, mode).toImage(), style.pixmap(size, 2.0, mode).toImage());
                for (const qreal ratio : {1.0, 2.0})
                    EXPECT_EQ(Painted(lazy, size, ratio, mode), Painted(style, size, ratio, mode)) << "ratio " << ratio;
            }
        }
        EXPECT_EQ(lazy.availableSizes(), style.availableSizes());
        EXPECT_FALSE(lazy.isNull());
    }
}
