// Viewport maths: client pixels and units, zoom at a point, fits, scroll
// bars and steps, and the ruler step for a zoom.

#include "stage/StageViewport.h"

#include <gtest/gtest.h>

TEST(StageViewport, ClientPixelsAndUnitsMapBothWays)
{
    // The brace values run stage x and y, origin x and y, zoom, then an inset in pixels before the
    // origin. Units are origin + (pixel - inset) / zoom: pixel 122 at zoom 2 gives 1750 + 100 / 2
    // = 1800.
    const struct
    {
        CStageViewport v;
        double px, units;
    } cases[] = {
        {{1800, 1850, 1750, 1800, 1.0, 22}, 22, 1750},
        {{1800, 1850, 1750, 1800, 2.0, 22}, 122, 1800},
        {{1800, 1850, -100, 1800, 0.5, 0}, 50, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.v.ToUnitsX(c.px), c.units);
        EXPECT_DOUBLE_EQ(c.v.ToPixelsX(c.units), c.px);
    }
}

TEST(StageViewport, ZoomAtKeepsThePointOrCentresTheWholePasteboard)
{
    const QSize client(800, 600), movie(400, 300);
    CStageViewport v{1800, 1850, 1700, 1800, 1.0, 22};
    // Pixel 300 lies 278 past the inset, so it shows unit 1978 at zoom 1. Zoom 2 has to put the
    // origin at 1978 - 139 = 1839 to keep it there.
    const double under = v.ToUnitsX(300);
    v.ZoomAt(300, 200, 2.0, client, movie);
    EXPECT_DOUBLE_EQ(v.zoom, 2.0);
    EXPECT_DOUBLE_EQ(v.ToUnitsX(300), under);

    // At 10 % the 4000 units take 400 pixels, less than the 756 visible.
    v.ZoomAt(300, 200, 0.1, client, movie);
    // The 756 are the client's 800 less 22 on both sides. The origin becomes (400 - 756) / 0.2 =
    // -1780, so a negative origin is valid when the pasteboard is smaller than the view.
    EXPECT_DOUBLE_EQ(v.originX, (4000 * 0.1 - 756) / 0.2);
    EXPECT_LT(v.originX, 0);
    EXPECT_DOUBLE_EQ(v.stageX, 1800);
    EXPECT_DOUBLE_EQ(v.ToPixelsX(2000), 22 + 756 / 2.0);
}

TEST(StageViewport, FitsAndFirstViews)
{
    const QSize client(844, 644), movie(400, 300);
    CStageViewport v;
    v.FitMovie(client, movie);
    // The height decides here: 592 / 300 is about 1.973, against 792 / 400 = 1.98 for the width.
    // The 52 are the two insets of 22 and 8 pixels left free.
    EXPECT_DOUBLE_EQ(v.zoom, std::min((844 - 52) / 400.0, (644 - 52) / 300.0));
    EXPECT_DOUBLE_EQ(v.stageX, 1800);
    EXPECT_NEAR(v.ToPixelsX(2000), 22 + 800 / 2.0, 1e-9);

    // Show All of a 100 x 50 pixel box at zoom 1: 12 pixels free.
    CStageViewport s{1800, 1850, 1700, 1800, 1.0, 22};
    // The box is in client pixels of the old zoom, so it must be turned into units before the zoom
    // changes. Pixels 122 to 222 are units 1800 to 1900, whose middle, 1850, ends up at pixel 422.
    s.ShowBox(QRectF(122, 122, 100, 50), client, movie);
    EXPECT_DOUBLE_EQ(s.zoom, std::min((800 - 24) / 100.0, (600 - 24) / 50.0));
    EXPECT_NEAR(s.ToUnitsX(22 + 400), 1800 + 50, 1e-9);
    // A box without height fits by its width alone; a point zooms in fully.
    s = {1800, 1850, 1700, 1800, 1.0, 22};
    s.ShowBox(QRectF(122, 122, 100, 0), client, movie);
    EXPECT_DOUBLE_EQ(s.zoom, 7.76);
    s = {1800, 1850, 1700, 1800, 1.0, 22};
    s.ShowBox(QRectF(122, 122, 0, 0), client, movie);
    EXPECT_DOUBLE_EQ(s.zoom, 10);

    CStageViewport first;
    first.InitialFit(QSize(801, 601), movie, false);
    // The first fit centres in the whole client, with no inset taken off: 1800 - (801 - 400) / 2
    // is 1599.5, expected as the whole unit 1599.
    EXPECT_EQ(first.originX, 1599);
    EXPECT_EQ(first.originY, 1699);
    EXPECT_EQ(first.stageX, 1800);
    EXPECT_EQ(first.stageY, 1850);
    first.InitialFit(QSize(801, 601), movie, true);
    EXPECT_EQ(first.stageX, 2000);
    EXPECT_EQ(first.stageY, 2000);
}

TEST(StageViewport, RulerStepForZoom)
{
    const struct
    {
        double zoom;
        int step;
    } cases[] = {{0.05, 600}, {0.1, 600}, {0.11, 600}, {0.12, 500}, {0.2, 400}, {0.25, 300}, {0.5, 200},
                 {1.0, 100},  {1.5, 50},  {2.0, 50},   {3.0, 20},   {4.0, 10},  {10.0, 10},  {12.0, 10}};
    // The pair 0.11 and 0.12 pins the change from 600 to 500. At the ends the step stays 600 down
    // to 0.05 and 10 up to 12.
    for (const auto& c : cases)
        EXPECT_EQ(RulerStepForZoom(c.zoom), c.step) << c.zoom;
}

TEST(StageViewport, ScrollBarsAndSteps)
{
    CStageViewport v{1800, 1850, 1000, 1200, 2.0, 22};
    // Scroll positions are pixels at the current zoom: 4000 units at zoom 2 make 8000, and origin
    // 1000 becomes 2000. Without a viewport the bar stands in the middle at zoom 1, and an origin
    // below 0 gives position 1.
    CScrollState s = ScrollStateFor(&v, v.originX, 756, 800);
    EXPECT_EQ(s.maximum, 8000 - 756);
    EXPECT_EQ(s.page, 200);
    EXPECT_EQ(s.position, 2000);
    EXPECT_EQ(ScrollStateFor(nullptr, 0, 756, 800).position, (4000 - 756) / 2);
    v.originX = -5;
    EXPECT_EQ(ScrollStateFor(&v, v.originX, 756, 800).position, 1);

    // The furthest origin is the pasteboard's end less the visible units, 4000 - 378 = 3622. The
    // last two steps would pass an end and must stop on it, still counting as moved.
    const double limit = 4000 - 756 / 2.0;
    const struct
    {
        int code;
        double origin;
        double expected;
    } steps[] = {
        {LineDown, 1000, 1012}, {LineUp, 1000, 988}, {PageDown, 1000, 1050}, {PageUp, 1000, 950},
        {LineUp, 5, 0},         {PageDown, limit - 1, limit},
    };
    for (const auto& c : steps) {
        const CScrollResult r = ScrollAxis(c.origin, 2.0, limit, c.code, 0, 0, 7244, 0);
        EXPECT_DOUBLE_EQ(r.origin, c.expected) << c.code;
        EXPECT_TRUE(r.moved);
    }
    // A thumb position is scaled from the bar's range to the origin's: 3622 of 7244 is half, so
    // the origin is 1811. Positions past the range stop at the limit, and code 8 moves nothing.
    const CScrollResult thumb = ScrollAxis(0, 2.0, limit, ThumbTrack, 3622, 0, 7244, 0);
    EXPECT_DOUBLE_EQ(thumb.origin, limit / 2);
    EXPECT_DOUBLE_EQ(ScrollAxis(0, 2.0, limit, ThumbTrack, 99999, 0, 7244, 0).origin, limit);
    EXPECT_FALSE(ScrollAxis(10, 2.0, limit, 8, 0, 0, 7244, 0).moved);
}

TEST(StageViewport, BoxesScrollIntoView)
{
    const QRect visible(22, 22, 600, 400); // edges 22..622, 22..422
    const struct
    {
        const char* what;
        QRect box;
        bool scrolls;
        double dx, dy;
    } cases[] = {
        {"inside", {100, 100, 50, 20}, false, 0, 0},
        {"left of it", {2, 100, 50, 20}, true, -10, 0},
        {"starting right of it", {642, 100, 50, 20}, true, 310, 0},
        {"ending right of it", {600, 100, 50, 20}, true, 14, 0},
        {"above and below", {100, 412, 50, 20}, true, 0, 5},
    };
    // Pixel distances are halved by zoom 2. A box ending at 650 is 28 past the edge at 622 and
    // moves the origin 14, while one starting past that edge is brought to the left edge: (642 -
    // 22) / 2 = 310.
    for (const auto& c : cases) {
        CStageViewport v{1800, 1850, 1000, 1000, 2.0, 22};
        EXPECT_EQ(v.ScrollBoxIntoView(c.box, visible), c.scrolls) << c.what;
        EXPECT_DOUBLE_EQ(v.originX, 1000 + c.dx) << c.what;
        EXPECT_DOUBLE_EQ(v.originY, 1000 + c.dy) << c.what;
    }
}

// A view stored for a view of another size: the stage comes into this one,
// moved no more than it takes.
TEST(StageViewport, AStoredViewIsMovedToShowTheStage)
{
    // 800 x 600 pixels visible; the 400 x 300 stage at (1800, 1850).
    const QSize client(844, 644), movie(400, 300);
    const struct
    {
        const char* what;
        double zoom;
        double originX, originY;
        double expectedX, expectedY;
    } cases[] = {
        {"inside", 1, 1700, 1700, 1700, 1700},
        {"its lower 100 units below the view", 1, 1700, 1450, 1700, 1550},
        {"wholly left and above", 1, 2500, 2400, 1800, 1850},
        {"wholly right and below", 1, 500, 700, 1400, 1550},
        // At 4 times, 200 x 150 units show: the stage fills the view.
        {"larger, filling the view", 4, 1900, 1900, 1900, 1900},
        {"larger, short of its start", 4, 1700, 1800, 1800, 1850},
        {"larger, past its end", 4, 2100, 2100, 2000, 2000},
    };
    // A stage smaller than the view moves until its nearer edge meets the view's: origin 500
    // becomes 2200 - 800 = 1400. A larger one limits the origin to 1800 to 2000 across, so that no
    // gap shows beside it.
    for (const auto& c : cases) {
        CStageViewport v{1800, 1850, c.originX, c.originY, c.zoom, 22};
        v.ShowStage(client, movie);
        EXPECT_DOUBLE_EQ(v.originX, c.expectedX) << c.what;
        EXPECT_DOUBLE_EQ(v.originY, c.expectedY) << c.what;
        EXPECT_DOUBLE_EQ(v.zoom, c.zoom) << c.what;
    }
}
