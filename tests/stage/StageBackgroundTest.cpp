// The stage draws its background again only under what it draws again (an
// edit's area, a scroll's strips): drawn in pieces, it is pixel for pixel
// the background drawn whole, the stage's edges clamped at the picture's
// edges included, in both formats.

#include "stage/StageBackground.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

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

// The background over the area of a black picture of the depth, as the
// stage draws it: 32 bits by its pixels, other depths through a clipped
// painter.
CGridState Draw(QImage& image, const CBackgroundLook& look, const QRect& area)
{
    if (image.depth() == 32)
        return DrawGridPixels(CPixelCanvas::Of(image), look, area);
    QPainter dc(&image);
    dc.setClipRect(area);
    return DrawGridGdi(dc, image.size(), look);
}

QImage Black(QImage::Format format)
{
    QImage image(160, 110, format);
    image.fill(Qt::black);
    return image;
}

} // namespace

TEST(StageBackground, ABackgroundDrawnInPiecesIsTheOneDrawnWhole)
{
    struct Case
    {
        const char* what;
        double originX, originY;
    };
    // At zoom 1 and the ruler 22 the stage spans x 22+100-ox .. +200.
    const Case cases[] = {
        {"inside", 60, 50},
        {"left edge clamped", 130, 50},
        {"left edge at the picture's edge", 122, 50},
        {"right edge clamped", -20, 50},
        {"top and bottom clamped", 60, 95},
        {"bottom edge clamped", 60, -10},
    };
    // Strips as scrolls expose them, the picture's edge rows and columns
    // alone among them, and a piece in the middle.
    const QRect pieces[] = {{0, 0, 160, 1},  {0, 1, 1, 109},  {159, 1, 1, 109}, {0, 109, 159, 1},
                            {1, 1, 158, 7},  {1, 8, 9, 101},  {150, 8, 9, 101}, {10, 100, 140, 9},
                            {10, 8, 60, 92}, {70, 8, 80, 92}};
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB16})
        for (bool symbol : {false, true})
            for (bool grid : {false, true})
                for (const Case& c : cases) {
                    SCOPED_TRACE(std::string(c.what) + (format == QImage::Format_RGB16 ? ", 16 bits" : "") +
                                 (symbol ? ", symbol" : "") + (grid ? ", grid" : ""));
                    CBackgroundLook look = Look(c.originX, c.originY, 1, grid, !grid);
                    look.symbol = symbol;
                    QImage whole = Black(format);
                    const CGridState wholeGrid = Draw(whole, look, whole.rect());
                    QImage pieced = Black(format);
                    for (const QRect& piece : pieces) {
                        const CGridState pieceGrid = Draw(pieced, look, piece);
                        EXPECT_EQ(pieceGrid.firstX, wholeGrid.firstX);
                        EXPECT_EQ(pieceGrid.firstY, wholeGrid.firstY);
                    }
                    EXPECT_TRUE(pieced == whole);
                }
}
