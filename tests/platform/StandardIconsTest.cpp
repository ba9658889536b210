#include "platform/ui/StandardIcons.h"

#include <QImage>
#include <QPixmap>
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

} // namespace
