#include "platform/ui/StandardIcons.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage Picture(const QIcon& icon, int size)
{
    return icon.pixmap(size, size).toImage();
}

// A picture is asked of each style once, and each style gets its own.
TEST(StandardIcons, EachStyleGetsItsOwnPictures)
{
    const QStyle::StandardPixmap pictures[] = {QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_TrashIcon,
                                               QStyle::SP_MediaPlay, QStyle::SP_ArrowBack};
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_TRUE(fusion && windows);
    for (const QStyle::StandardPixmap which : pictures) {
        for (const QStyle* style : {fusion.get(), windows.get()}) {
            const QIcon first = StandardIcon(style, which);
            EXPECT_EQ(Picture(first, 24), Picture(style->standardIcon(which), 24)) << which;
            EXPECT_EQ(StandardIcon(style, which).cacheKey(), first.cacheKey()) << which << ": asked again";
        }
    }
    EXPECT_TRUE(StandardIcon(nullptr, QStyle::SP_FileIcon).isNull());
}

QImage Painted(const QIcon& icon, QSize size, qreal ratio, QIcon::Mode mode)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

// The icon decodes its pictures only as they are drawn: it must draw exactly
// what the style's own icon draws, at every size, mode and pixel ratio a
// widget may ask for.
TEST(StandardIcons, DrawWhatTheStylesIconDraws)
{
    const QStyle* style = QApplication::style();
    for (const QStyle::StandardPixmap which : {QStyle::SP_FileIcon, QStyle::SP_TrashIcon, QStyle::SP_ArrowBack}) {
        const QIcon full = style->standardIcon(which);
        const QIcon lazy = StandardIcon(style, which);
        for (const QSize size : {QSize(14, 14), QSize(16, 16), QSize(24, 24), QSize(40, 20)}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                SCOPED_TRACE(testing::Message() << "picture " << which << ", " << size.width() << " x "
                                                << size.height() << ", mode " << mode);
                EXPECT_EQ(lazy.actualSize(size, mode), full.actualSize(size, mode));
                EXPECT_EQ(lazy.pixmap(size, 1.0, mode).toImage(), full.pixmap(size, 1.0, mode).toImage());
                EXPECT_EQ(lazy.pixmap(size, 2.0, mode).toImage(), full.pixmap(size, 2.0, mode).toImage());
                for (const qreal ratio : {1.0, 2.0})
                    EXPECT_EQ(Painted(lazy, size, ratio, mode), Painted(full, size, ratio, mode)) << "ratio " << ratio;
            }
        }
        EXPECT_EQ(lazy.availableSizes(), full.availableSizes());
        EXPECT_FALSE(lazy.isNull());
    }
}

// Counts what the style is asked: making its icon looks up the theme and reads
// every size of the picture.
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        ++m_asked;
        return QProxyStyle::standardIcon(which, option, widget);
    }

    mutable int m_asked = 0;
};

// The style is asked when the icon is first needed, and the icon it gives
// draws the first size; it is not kept after that, so another size asks the
// style again. A style without the picture gives a null icon.
TEST(StandardIcons, TheStyleIsAskedOnceForTheFirstSizeDrawn)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon expected = fusion->standardIcon(QStyle::SP_FileIcon);
    for (const bool askedIfNullFirst : {true, false}) {
        SCOPED_TRACE(askedIfNullFirst ? "asked whether null first" : "drawn first");
        CountingStyle style;
        const QIcon icon = StandardIcon(&style, QStyle::SP_FileIcon);
        EXPECT_EQ(style.m_asked, 0);
        if (askedIfNullFirst) {
            EXPECT_FALSE(icon.isNull());
        }
        EXPECT_EQ(Picture(icon, 16), Picture(expected, 16));
        EXPECT_EQ(icon.pixmap(16, 16, QIcon::Disabled).toImage(), expected.pixmap(16, 16, QIcon::Disabled).toImage());
        EXPECT_EQ(Picture(QIcon(icon), 16), Picture(expected, 16));
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(style.m_asked, 1);
        EXPECT_EQ(Picture(icon, 32), Picture(expected, 32));
        EXPECT_EQ(style.m_asked, 2);
    }
    CountingStyle style;
    EXPECT_TRUE(StandardIcon(&style, QStyle::SP_CustomBase).isNull());
}

} // namespace
