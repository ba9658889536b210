#include "app/SplashScreen.h"
#include "app/AppStrings.h"
#include "resources/AppCommands.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

int CountDarkPixels(const QImage& image, const QRect& area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 64)
                ++dark;
    return dark;
}

TEST(Splash, CentredPictureWithItsStatusText)
{
    CSplashScreen splash;
    splash.Stop(); // never started: nothing happens
    const QImage picture = MakeSplashImage();
    ASSERT_EQ(picture.size(), QSize(510, 360));
    splash.SetImage(picture);
    splash.SetImage(QImage(10, 10, QImage::Format_RGB32)); // the first image stays
    splash.EnableProgressBar(false);
    splash.SetTextPosition(18, 327);
    splash.Start();
    ASSERT_TRUE(splash.IsRunning());
    QWidget* window = splash.GetWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->size(), QSize(510, 360));
    EXPECT_EQ(window->pos(), QPoint(screen.left() + (screen.width() - 510) / 2,
                                    screen.top() + (screen.height() - 360) / 2));

    const QRect textArea(18, 327, 200, 20);
    EXPECT_EQ(CountDarkPixels(window->grab().toImage(), textArea), 0);
    splash.SetProgress(90, IDS_SPLASH_FONTS);
    EXPECT_EQ(splash.GetStatusText(), LoadResString(IDS_SPLASH_FONTS));
    EXPECT_GT(CountDarkPixels(window->grab().toImage(), textArea), 20);
    // Stopped, the window and its backing store go at once, not when the
    // event loop next runs: the main window's first paint comes before that.
    const QPointer<QWidget> shown = window;
    splash.Stop();
    EXPECT_TRUE(shown.isNull());
    splash.Stop();
    EXPECT_FALSE(splash.IsRunning());
}

// The picture is made row by row from one painted column: it must be the
// picture that painting the gradient over the whole of it gives.
TEST(Splash, ThePictureIsTheWholeGradientUnderTheTitle)
{
    QImage expected(510, 360, QImage::Format_RGB32);
    QPainter painter(&expected);
    QLinearGradient background(0, 0, 0, 360);
    background.setColorAt(0, QColor(0x2B, 0x55, 0x9E));
    background.setColorAt(0.8, QColor(0xDD, 0xE8, 0xF6));
    background.setColorAt(1, Qt::white);
    painter.fillRect(expected.rect(), background);
    painter.end();
    const QImage picture = MakeSplashImage();
    ASSERT_EQ(picture.size(), expected.size());
    // Away from the title every pixel is the gradient's; the title is drawn.
    const QRect title(0, 90, 510, 80);
    int differing = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 510; ++x) {
            if (title.contains(x, y))
                differing += picture.pixel(x, y) != expected.pixel(x, y);
            else
                ASSERT_EQ(picture.pixel(x, y), expected.pixel(x, y)) << x << ", " << y;
        }
    EXPECT_GT(differing, 100);
}

TEST(Splash, AnimationStepsOnceASecondAndStopsOnProgress)
{
    CSplashScreen splash;
    splash.SetImage(MakeSplashImage());
    splash.Start();
    // No duration counts as one second: one whole step, no division by zero.
    splash.AnimateProgress(0, 50, 0);
    EXPECT_EQ(splash.GetProgress(), 0);
    // The animation's timer belongs to the window; once it stops, nothing
    // moves the progress any more.
    QTimer* animation = splash.GetWindow()->findChild<QTimer*>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.GetProgress() == 50; }, 30000));
    EXPECT_FALSE(animation->isActive()) << "one step only";

    splash.AnimateProgress(50, 80, 3);
    EXPECT_TRUE(animation->isActive());
    splash.SetProgress(60, 0);
    EXPECT_FALSE(animation->isActive()) << "a progress message stops the animation";
    EXPECT_EQ(splash.GetProgress(), 60) << "a progress message stops the animation";
}

} // namespace
