// A scroll moves the drawn background and draws only the strips it exposed:
// the result is pixel for pixel the background drawn whole at the new
// origin, the stage's edges clamped at the picture's edges included.

#include "stage/StageBackground.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

namespace {

CBackgroundLook Look(double originX, double originY, double zoom, bool grid, bool border)
{
    CBackgroundLook look;
    look.viewport.stageX = 100;
    look.viewport.stageY = 80;
    look.viewport.originX = originX;
    look.viewport.originY = originY;
    look.viewport.zoom = zoom;
    look.movie = QSize(200, 120);
    look.background = 0xF0E0D0;
    look.showBorder = border;
    look.borderColor = 0x102030;
    look.gridShown = grid;
    look.gridColor = 0x00A000;
    look.gridSpacingX = 18;
    look.gridSpacingY = 13;
    return look;
}

QImage Whole(const CBackgroundLook& look, CGridState* grid = nullptr)
{
    QImage image(160, 110, QImage::Format_RGB32);
    image.fill(Qt::black);
    const CGridState state = DrawGridPixels(CPixelCanvas::Of(image), look);
    if (grid)
        *grid = state;
    return image;
}

} // namespace

TEST(StageBackground, AScrolledBackgroundIsTheOneDrawnWholeAtTheNewOrigin)
{
    struct Case
    {
        const char* what;
        double fromX, fromY;
        int dx, dy;
    };
    // At zoom 1 and the ruler 22 the stage spans x 22+100-ox .. +200.
    const Case cases[] = {
        {"inside, down", 60, 50, 0, -7},
        {"inside, right", 60, 50, 9, 0},
        {"left edge clamped, moving in", 130, 50, 12, 0},
        {"left edge coming to the picture's edge", 125, 50, 3, 0},
        {"right edge clamped, moving left", -20, 50, -5, 0},
        {"top and bottom clamped", 60, 95, 0, 4},
        {"bottom edge clamped, moving up", 60, -10, 0, -6},
        {"both ways", 70, 70, -4, 5},
        {"farther than the picture", 60, 50, 200, 0},
    };
    for (bool grid : {false, true})
        for (bool border : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + (grid ? ", grid" : "") + (border ? ", border" : ""));
                const CBackgroundLook from = Look(c.fromX, c.fromY, 1, grid, border);
                const CBackgroundLook to = Look(c.fromX - c.dx, c.fromY - c.dy, 1, grid, border);
                QImage shifted = Whole(from);
                CGridState shiftedGrid;
                ASSERT_TRUE(ShiftGridPixels(shifted, from, to, c.dx, c.dy, &shiftedGrid));
                CGridState wholeGrid;
                const QImage whole = Whole(to, &wholeGrid);
                EXPECT_TRUE(shifted == whole);
                EXPECT_EQ(shiftedGrid.firstX, wholeGrid.firstX);
                EXPECT_EQ(shiftedGrid.firstY, wholeGrid.firstY);
            }
}

TEST(StageBackground, AMoveThatIsNotTheStagesOwnIsRefused)
{
    // A symbol's field stays put while its grid moves.
    CBackgroundLook symbol = Look(60, 50, 1, true, false);
    symbol.symbol = true;
    CBackgroundLook symbolMoved = symbol;
    symbolMoved.viewport.originY -= 5;
    struct Case
    {
        const char* what;
        CBackgroundLook from, to;
        int dx, dy;
    };
    const Case cases[] = {
        {"wrong distance", Look(60, 50, 1, true, false), Look(55, 50, 1, true, false), 4, 0},
        {"symbol field", symbol, symbolMoved, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image = Whole(c.from);
        const QImage before = image;
        CGridState grid;
        EXPECT_FALSE(ShiftGridPixels(image, c.from, c.to, c.dx, c.dy, &grid));
        EXPECT_TRUE(image == before);
    }
}
