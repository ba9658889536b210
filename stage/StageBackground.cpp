/*
 * Paints what lies behind the artwork, namely the surround, the stage rectangle with its border,
 * or a symbol's field, and the grid, either straight into 32-bit pixels or through a QPainter.
 * Both ways take their positions from MakeLayout and differ in the clamp range they give it. They
 * paint from back to front and return the grid's steps and first lines for the caller. The view
 * frame functions at the end are separate: they cover the corner between the scroll bars and the
 * bars' ends beside the rulers.
 */
#include "stage/StageBackground.h"

#include "model/geometry/DrawColor.h"
#include "model/geometry/Truncation.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Four pixels a store: the build's -O2 leaves std::fill a loop of single
// pixels, which made the background cost four times a QImage::fill.
void FillWords(uint32_t* p, int count, uint32_t word)
{
    using Quad = uint32_t __attribute__((vector_size(16)));
    const Quad quad = {word, word, word, word};
    int i = 0;
    // Seven pixels go as one store of four and three singles; memcpy lets the run start at a
    // column that is not aligned to 16 bytes.
    for (; i + 4 <= count; i += 4)
        std::memcpy(p + i, &quad, sizeof quad);
    for (; i < count; ++i)
        p[i] = word;
}

// Where the painters put things, in client pixels. The area is the stage
// rectangle (scene) or the symbol's field; right and bottom excluded.
struct Layout
{
    uint8_t fill = PasteboardGrey;
    bool stageRect = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    // The border edges that the clamp did not move.
    bool borderTop = false, borderLeft = false, borderRight = false, borderBottom = false;
    int phaseX = 0, phaseY = 0;
    CGridState grid;
};

// The symbol's origin stays on a grid line: the phase moves by whole steps
// toward the ruler edge.
int MovePhaseToward(int phase, int step, int r)
{
    // With step 10 and r 16, a phase of 3 moves up to 13 and one of 45 down to 15; a phase equal
    // to r stays. The step must be at least 1 or the loops would not end.
    if (phase < r) {
        while (phase + step < r)
            phase += step;
    } else {
        while (phase > r)
            phase -= step;
    }
    return phase;
}

// low and high: the clamp range of the stage rectangle's edges.
Layout MakeLayout(QSize client, const CBackgroundLook& look, int low, int highX, int highY)
{
    const CStageViewport& v = look.viewport;
    const int r = v.rulerWidth;
    Layout l;
    l.grid.shown = look.gridShown;
    l.grid.snapMode = look.gridSnapMode;
    // Spacing 10 at zoom 0.05 truncates to 0; the floor of 1 keeps the loops that advance by a
    // step finite.
    l.grid.stepX = std::max(1, TruncToInt(v.zoom * look.gridSpacingX));
    l.grid.stepY = std::max(1, TruncToInt(v.zoom * look.gridSpacingY));
    const int top = FloorToInt(v.ToPixelsY(v.stageY));
    const int left = FloorToInt(v.ToPixelsX(v.stageX));
    if (!look.symbol) {
        // The size is truncated by itself and added to the floored corner, so it depends on the
        // zoom alone and does not flicker by a pixel as the stage scrolls.
        const int bottom = top + TruncToInt(look.movie.height() * v.zoom);
        const int right = left + TruncToInt(look.movie.width() * v.zoom);
        l.stageRect = true;
        l.top = std::clamp(top, low, highY);
        l.left = std::clamp(left, low, highX);
        l.bottom = std::clamp(bottom, low, highY);
        l.right = std::clamp(right, low, highX);
        // A left edge at -40 clamped to 0 differs here, so no border line appears at the edge of
        // the view.
        l.borderTop = l.top == top;
        l.borderLeft = l.left == left;
        l.borderBottom = l.bottom == bottom;
        l.borderRight = l.right == right;
        l.phaseX = left;
        l.phaseY = top;
    } else {
        l.fill = 0xFF;
        l.phaseY = MovePhaseToward(top, l.grid.stepY, r);
        l.phaseX = MovePhaseToward(left, l.grid.stepX, r);
        l.right = client.width() - 16;
        l.bottom = client.height() - 16;
        // A phase short of the ruler's edge puts the field's edge at r - 1; the outer minimum
        // keeps a small client from turning the field inside out.
        l.top = std::min(l.phaseY < r ? r - 1 : l.phaseY, l.bottom);
        l.left = std::min(l.phaseX < r ? r - 1 : l.phaseX, l.right);
    }
    l.grid.firstX = l.phaseX;
    l.grid.firstY = l.phaseY;
    // The phase becomes the first line strictly inside the area, and firstX and firstY the line
    // one step before. With left 0, step 10 and a phase of -25 the lines start at 5 and firstX is
    // -5. With the grid hidden the phases are returned unshifted.
    if (look.gridShown) {
        while (l.phaseY <= l.top)
            l.phaseY += l.grid.stepY;
        while (l.phaseX <= l.left)
            l.phaseX += l.grid.stepX;
        l.grid.firstX = l.phaseX - l.grid.stepX;
        l.grid.firstY = l.phaseY - l.grid.stepY;
    }
    return l;
}

} // namespace

CGridState DrawGridPixels(const CPixelCanvas& canvas, const CBackgroundLook& look)
{
    return DrawGridPixels(canvas, look, QRect(0, 0, canvas.width, canvas.height));
}

CGridState DrawGridPixels(const CPixelCanvas& canvas, const CBackgroundLook& look, const QRect& area)
{
    const QSize client(canvas.width, canvas.height);
    // Laid out from the whole canvas, not the area, so a partial repaint meets the pixels around
    // it. An empty canvas would make the upper limit -1, below the lower one, which std::clamp
    // does not allow.
    const Layout l = MakeLayout(client, look, 0, std::max(0, canvas.width - 1), std::max(0, canvas.height - 1));
    const QRect a = area & QRect(0, 0, canvas.width, canvas.height);
    if (a.isEmpty())
        return l.grid;
    const uint32_t fill = 0xFF000000u | l.fill * 0x010101u;
    // COLORREF keeps red in its low byte, the pixel keeps it third: 0x000000FF becomes 0xFFFF0000.
    auto word = [](COLORREF c) { return 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); };
    auto row = [&canvas](int y) { return reinterpret_cast<uint32_t*>(canvas.Row(y)); };
    auto inside = [&a](int x, int y) { return a.contains(x, y); };
    // Pixels from x0 up to x1 (excluded) of row y, within the area.
    auto span = [&](int y, int x0, int x1, uint32_t color) {
        x0 = std::max(x0, a.left());
        x1 = std::min(x1, a.right() + 1);
        if (x0 < x1)
            FillWords(row(y) + x0, x1 - x0, color);
    };
    // Each pixel is written once: the stage's rows in three parts.
    const uint32_t background = word(look.background);
    for (int y = a.top(); y <= a.bottom(); ++y) {
        if (l.stageRect && y >= l.top && y < l.bottom) {
            span(y, 0, l.left, fill);
            span(y, l.left, l.right, background);
            span(y, l.right, canvas.width, fill);
        } else {
            span(y, 0, canvas.width, fill);
        }
    }
    if (l.stageRect) {
        if (look.showBorder) {
            const uint32_t border = word(look.borderColor);
            // The right and bottom lines lie on the excluded edges, just outside the background.
            // The horizontal lines include both corners, so the vertical ones can stop before the
            // bottom row.
            for (int x = l.left; x <= l.right; ++x) {
                if (l.borderTop && inside(x, l.top))
                    row(l.top)[x] = border;
                if (l.borderBottom && inside(x, l.bottom))
                    row(l.bottom)[x] = border;
            }
            for (int y = l.top; y < l.bottom; ++y) {
                if (l.borderLeft && inside(l.left, y))
                    row(y)[l.left] = border;
                if (l.borderRight && inside(l.right, y))
                    row(y)[l.right] = border;
            }
        }
    }
    if (look.gridShown) {
        const uint32_t grid = word(look.gridColor);
        std::vector<int> columns;
        for (int x = l.phaseX; x < l.right; x += l.grid.stepX)
            if (x >= a.left() && x <= a.right())
                columns.push_back(x);
        // One pixel is left free at each side so that the grid does not paint over the border.
        const int from = std::max(l.left + 1, 0), to = std::min(l.right - 1, canvas.width - 1);
        int nextLine = l.phaseY;
        for (int y = std::max(l.top + 1, a.top()); y <= l.bottom - 1 && y <= a.bottom(); ++y) {
            // The first row may lie well below the first line: with lines from 5 in steps of 10,
            // row 23 moves on to 25. Rows only increase, so the line never has to step back.
            while (nextLine < y)
                nextLine += l.grid.stepY;
            if (nextLine == y && y < l.bottom) {
                if (from <= to)
                    span(y, from, to + 1, grid);
            } else {
                for (int x : columns)
                    row(y)[x] = grid;
            }
        }
    }
    return l.grid;
}

CGridState DrawGridGdi(QPainter& dc, QSize client, const CBackgroundLook& look)
{
    const int r = look.viewport.rulerWidth;
    // The lower limit r - 1 keeps the stage rectangle and its grid out of the ruler strips; the
    // pixel version clamps to the canvas instead.
    const Layout l = MakeLayout(client, look, r - 1, client.width() - 16, client.height() - 16);
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.fillRect(QRect(QPoint(0, 0), client), QColor(l.fill, l.fill, l.fill));
    if (l.stageRect) {
        dc.fillRect(QRect(l.left, l.top, l.right - l.left, l.bottom - l.top), ToQColor(look.background));
        if (look.showBorder) {
            dc.setPen(ToQColor(look.borderColor));
            if (l.borderTop)
                dc.drawLine(l.left, l.top, l.right, l.top);
            if (l.borderBottom)
                dc.drawLine(l.left, l.bottom, l.right, l.bottom);
            if (l.borderLeft)
                dc.drawLine(l.left, l.top, l.left, l.bottom - 1);
            if (l.borderRight)
                dc.drawLine(l.right, l.top, l.right, l.bottom - 1);
        }
    }
    if (look.gridShown) {
        dc.setPen(ToQColor(look.gridColor));
        // MakeLayout has already moved the phases past the top and left edges, so the first line
        // cannot fall on the border.
        for (int y = l.phaseY; y < l.bottom; y += l.grid.stepY)
            dc.drawLine(l.left + 1, y, l.right - 1, y);
        for (int x = l.phaseX; x < l.right; x += l.grid.stepX)
            dc.drawLine(x, l.top + 1, x, l.bottom - 1);
    }
    dc.restore();
    return l.grid;
}

QRegion ViewFrameArea(QSize client, int r)
{
    const int w = client.width(), h = client.height();
    // The rectangles reach one pixel past the client, to take in the end points at w and h of the
    // lines DrawViewFrame draws.
    QRegion area(w - ScrollBarThickness, h - ScrollBarThickness, ScrollBarThickness + 1, ScrollBarThickness + 1);
    if (r > 0) {
        area += QRect(0, h - ScrollBarThickness, r, ScrollBarThickness + 1);
        area += QRect(w - ScrollBarThickness, 0, ScrollBarThickness + 1, r);
    }
    return area;
}

void DrawViewFrame(QPainter& dc, QSize client, int r)
{
    const int w = client.width(), h = client.height();
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    const QColor grey = ToQColor(ViewFrameGrey);
    dc.fillRect(QRect(w - ScrollBarThickness, h - ScrollBarThickness, ScrollBarThickness, ScrollBarThickness), grey);
    if (r > 0) {
        // The fill stops at r - 1, the column that the closing line then takes.
        dc.fillRect(QRect(0, h - ScrollBarThickness, r - 1, ScrollBarThickness), grey);
        dc.fillRect(QRect(w - ScrollBarThickness, 0, ScrollBarThickness, r - 1), grey);
        dc.setPen(ToQColor(ViewFrameLine));
        dc.drawLine(0, h - ScrollBarThickness, 0, h);
        dc.drawLine(r - 1, h - ScrollBarThickness, r - 1, h);
        dc.drawLine(w - ScrollBarThickness, 0, w, 0);
        dc.drawLine(w - ScrollBarThickness, r - 1, w, r - 1);
    }
    dc.restore();
}
