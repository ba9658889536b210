// The window surface shows the stage's picture without copying it while
// nothing is drawn over it: drawing on the surface never reaches the
// picture, drawing on the picture never reaches what the surface shows
// until it is shown again, and neither copies the picture's pixels.

#include "stage/surface/WindowSurface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <fstream>
#include <functional>
#include <utility>
#include <unistd.h>

namespace {

constexpr QRgb kSurfaceBlue = 0xFF0000FF, kSurfaceRed = 0xFFFF0000, kSurfaceGreen = 0xFF00FF00;

constexpr QRgb kSurfaceWhite = 0xFFFFFFFF;

// This process's resident memory in bytes.
long long ResidentBytes()
{
    long long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// A widget that shows the surface as a view's paint event does.
class SurfaceWidget : public QWidget
{
public:
    explicit SurfaceWidget(CWindowSurface& surface) : m_surface(surface) { resize(40, 30); }

protected:
    void paintEvent(QPaintEvent* event) override { m_surface.Show(*this, event->region()); }

private:
    CWindowSurface& m_surface;
};

QImage SurfaceFilled(QSize size, QRgb color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class WindowSurfaceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_surface.Resize(QSize(40, 30));
        m_picture = SurfaceFilled(QSize(40, 30), kSurfaceBlue);
        ASSERT_TRUE(m_surface.CanFollow(m_picture));
    }

    CWindowSurface m_surface;
    QImage m_picture;
};

} // namespace

TEST_F(WindowSurfaceFixture, AFollowedPictureIsShownWithoutACopyAndOverlaysStayOffIt)
{
    // What a view hands out as its surface keeps showing what the surface
    // shows.
    const QImage& shown = m_surface.Image();
    m_surface.Follow(m_picture);
    EXPECT_EQ(shown.constBits(), m_picture.constBits());
    EXPECT_EQ(m_surface.PixelAt(QPoint(5, 5)), kSurfaceBlue);
    // Copying the picture it follows in changes nothing.
    m_surface.Blit(m_picture, m_surface.Rect());
    EXPECT_EQ(shown.constBits(), m_picture.constBits());

    // An overlay goes on the surface's own pixels, over the picture's.
    {
        QPainter dc(&m_surface.Image());
        dc.fillRect(QRect(0, 0, 4, 4), QColor(kSurfaceRed));
    }
    EXPECT_NE(shown.constBits(), m_picture.constBits());
    EXPECT_EQ(shown.pixel(1, 1), kSurfaceRed);
    EXPECT_EQ(shown.pixel(20, 20), kSurfaceBlue);
    EXPECT_EQ(m_picture.pixel(1, 1), kSurfaceBlue);

    // Shown again, the picture wipes the overlay.
    m_surface.Follow(m_picture);
    EXPECT_EQ(shown.pixel(1, 1), kSurfaceBlue);
}

TEST_F(WindowSurfaceFixture, APictureDrawnOnIsShownOnlyOnceShownAgain)
{
    const QImage& shown = m_surface.Image();
    m_surface.Follow(m_picture);
    const uchar* pixels = m_picture.constBits();

    // Released first, the picture is drawn on in place; the surface shows
    // its own pixels, not the drawing in progress.
    m_surface.Release(m_picture, m_picture.rect());
    m_picture.fill(kSurfaceGreen);
    EXPECT_EQ(m_picture.constBits(), pixels);
    EXPECT_NE(shown.pixel(5, 5), kSurfaceGreen);
    m_surface.Follow(m_picture);
    EXPECT_EQ(shown.pixel(5, 5), kSurfaceGreen);

    // Drawn on without the release, the picture takes a copy and the
    // surface keeps the picture it showed.
    m_picture.fill(kSurfaceRed);
    EXPECT_EQ(shown.pixel(5, 5), kSurfaceGreen);
    m_surface.Blit(m_picture, m_surface.Rect());
    EXPECT_EQ(shown.pixel(5, 5), kSurfaceRed);
}

// After an overlay took the surface off the picture, catching up copies
// only what the picture reported changed and where the overlay was, and
// names just that as not yet shown.
TEST_F(WindowSurfaceFixture, CatchingUpCopiesOnlyTheReportedChangesAndTheOverlays)
{
    m_surface.Follow(m_picture);
    QPainter(&m_surface.Overlay(QRect(0, 0, 4, 4))).fillRect(QRect(0, 0, 4, 4), QColor(kSurfaceRed));
    SurfaceWidget(m_surface).grab();
    EXPECT_TRUE(m_surface.Unshown().isEmpty());

    // One change reported, one not: only the first is copied.
    m_picture.setPixel(20, 20, kSurfaceGreen);
    m_surface.Release(m_picture, QRect(20, 20, 1, 1));
    m_picture.setPixel(30, 5, kSurfaceGreen);
    ASSERT_TRUE(m_surface.CatchUp(m_picture));
    EXPECT_NE(std::as_const(m_surface).Image().constBits(), m_picture.constBits());
    EXPECT_EQ(m_surface.PixelAt(QPoint(20, 20)), kSurfaceGreen);
    EXPECT_EQ(m_surface.PixelAt(QPoint(1, 1)), kSurfaceBlue) << "the overlay wiped";
    EXPECT_EQ(m_surface.PixelAt(QPoint(30, 5)), kSurfaceBlue) << "an unreported change";
    EXPECT_EQ(m_surface.Unshown(), QRegion(0, 0, 4, 4) + QRect(20, 20, 1, 1));
}

TEST_F(WindowSurfaceFixture, ASurfaceCatchesUpOnlyWhenItKnowsWhereItDiffers)
{
    const struct
    {
        const char* name;
        std::function<void(CWindowSurface&, QImage&)> step;
        bool catchesUp;
    } cases[] = {
        {"an overlay", [](CWindowSurface& s, QImage&) { s.Overlay(QRect(2, 2, 5, 5)); }, true},
        {"drawn on anywhere", [](CWindowSurface& s, QImage&) { s.Image(); }, false},
        {"resized", [](CWindowSurface& s, QImage&) { s.Resize(QSize(40, 31)), s.Resize(QSize(40, 30)); }, false},
        {"most of the picture changed",
         [](CWindowSurface& s, QImage& picture) { s.Release(picture, QRect(0, 0, 40, 16)); }, false},
        {"a copy at another ratio",
         [](CWindowSurface& s, QImage& picture) {
             QImage sharp = picture.copy();
             sharp.setDevicePixelRatio(2);
             s.Blit(sharp, s.Rect());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWindowSurface surface;
        surface.Resize(m_picture.size());
        surface.Follow(m_picture);
        surface.Overlay(QRect(0, 0, 4, 4));
        c.step(surface, m_picture);
        EXPECT_EQ(surface.CatchUp(m_picture), c.catchesUp);
    }
}

TEST_F(WindowSurfaceFixture, OnlyAPictureOfItsOwnSizeFormatAndRatioIsFollowedAndNotWhilePaintedOn)
{
    EXPECT_FALSE(m_surface.CanFollow(SurfaceFilled(QSize(41, 30), kSurfaceBlue)));
    EXPECT_FALSE(m_surface.CanFollow(m_picture.convertToFormat(QImage::Format_RGB16)));
    QImage sharp = m_picture.copy();
    sharp.setDevicePixelRatio(2);
    EXPECT_FALSE(m_surface.CanFollow(sharp));
    QPainter dc(&m_surface.Image());
    EXPECT_FALSE(m_surface.CanFollow(m_picture));
}

TEST(WindowSurface, ANewSizeShowsWhiteToEveryReaderUntilDrawnOn)
{
    const QImage picture = SurfaceFilled(QSize(40, 30), kSurfaceBlue);
    struct Case
    {
        const char* steps;
        bool follow, release;
    };
    for (const Case& c : {Case{"resized", false, false}, Case{"followed, then released", true, true}}) {
        SCOPED_TRACE(c.steps);
        CWindowSurface surface;
        surface.Resize(QSize(40, 30));
        if (c.follow)
            surface.Follow(picture);
        if (c.release)
            surface.Release(picture, picture.rect());
        const CWindowSurface& reader = surface;
        SurfaceWidget widget(surface);
        EXPECT_EQ(widget.grab().toImage().pixel(39, 29), kSurfaceWhite);
        EXPECT_EQ(reader.PixelAt(QPoint(39, 29)), kSurfaceWhite);
        EXPECT_EQ(reader.Copy(QRect(10, 10, 2, 2)).pixel(1, 1), kSurfaceWhite);
        EXPECT_EQ(reader.Image().pixel(0, 0), kSurfaceWhite);
        // Drawn on, it keeps white round the drawing.
        QPainter(&surface.Image()).fillRect(QRect(0, 0, 2, 2), QColor(kSurfaceRed));
        EXPECT_EQ(widget.grab().toImage().pixel(1, 1), kSurfaceRed);
        EXPECT_EQ(reader.PixelAt(QPoint(1, 1)), kSurfaceRed);
        EXPECT_EQ(reader.PixelAt(QPoint(20, 20)), kSurfaceWhite);
    }
}

TEST(WindowSurface, ASurfaceThatFollowsAPictureWritesNoPixelsOfItsOwnUntilDrawnOn)
{
    // Large enough that the allocator maps it fresh and the resident
    // figure shows whether its pages were written.
    const QSize size(4096, 4096);
    const long long bytes = 4LL * size.width() * size.height();
    const QImage picture = SurfaceFilled(size, kSurfaceBlue);
    CWindowSurface surface;
    SurfaceWidget widget(surface);
    const long long before = ResidentBytes();
    surface.Resize(size);
    // A view's first paint may show the surface before the picture exists.
    widget.grab();
    surface.Follow(picture);
    surface.Release(picture, picture.rect());
    surface.Follow(picture);
    EXPECT_LT(ResidentBytes() - before, bytes / 4);
    // An overlay takes the surface off the picture: now it has pixels.
    QPainter(&surface.Image()).fillRect(QRect(0, 0, 2, 2), QColor(kSurfaceRed));
    EXPECT_GT(ResidentBytes() - before, bytes * 3 / 4);
    EXPECT_EQ(surface.PixelAt(QPoint(4000, 4000)), kSurfaceBlue);
}

// Shown to the window, a tall picture arrives row for row, whole or in part,
// at every pixel ratio, however the copy is split up on the way.
TEST(WindowSurface, ShowsEveryRowOfThePictureAtEveryRatio)
{
    const QSize client(60, 250);
    for (const qreal ratio : {1.0, 1.5, 2.0, 1.25}) {
        for (const QRect exposed : {QRect(QPoint(0, 0), client), QRect(3, 7, 20, 190), QRect(0, 4, 60, 101)}) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", rows " << exposed.top() << " to "
                                            << exposed.bottom());
            CWindowSurface surface;
            surface.Resize(client, ratio);
            QImage picture((QSizeF(client) * ratio).toSize(), QImage::Format_RGB32);
            picture.setDevicePixelRatio(ratio);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, qRgb(y & 0xFF, y >> 8, x));
            ASSERT_TRUE(surface.CanFollow(picture));
            surface.Follow(picture);

            SurfaceWidget widget(surface);
            widget.resize(client);
            QImage shown(picture.size(), QImage::Format_RGB32);
            shown.setDevicePixelRatio(ratio);
            shown.fill(kSurfaceWhite);
            widget.render(&shown, exposed.topLeft(), QRegion(exposed));
            const QRect device = QRectF(exposed.topLeft() * ratio, QSizeF(exposed.size()) * ratio).toAlignedRect();
            int wrong = 0;
            for (int y = device.top() + 1; y < device.bottom(); ++y)
                for (int x = device.left() + 1; x < device.right(); ++x)
                    wrong += shown.pixel(x, y) != picture.pixel(x, y);
            EXPECT_EQ(wrong, 0);
        }
    }
}
