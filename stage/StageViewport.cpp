/*
 * Works out where the stage and the view lie on the pasteboard when a timeline is zoomed, fitted
 * or scrolled. A viewport is copied out of a timeline with Of, changed, and written back with
 * StoreIn; until then the timeline keeps its old view. FitMovie and ShowBox choose a zoom and an
 * origin, then end in ZoomAt for the case where the whole pasteboard fits. The free scroll
 * functions trade origins in units for bar positions in pixels.
 */
#include "stage/StageViewport.h"

#include "model/geometry/Truncation.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <cmath>

CStageViewport CStageViewport::Of(const CTimelineModel& timeline)
{
    // Listed in the order the struct declares its fields. Five of them are doubles, so swapping
    // two would still compile. m_scrollX and m_scrollY hold the stage's corner, not the view's
    // origin.
    return {timeline.m_scrollX, timeline.m_scrollY, timeline.m_originX,
            timeline.m_originY, timeline.m_zoom,    timeline.m_rulerWidth};
}

void CStageViewport::StoreIn(CTimelineModel& timeline) const
{
    timeline.SetViewTransform(stageX, stageY, originX, originY, zoom, rulerWidth);
}

void CStageViewport::ZoomAt(int x, int y, double z, QSize client, QSize movie)
{
    auto axis = [z, this](int at, int visible, int movieExtent, double& stage, double& origin) {
        // The whole pasteboard fits, so the given point no longer counts. At z 0.1 with 600 pixels
        // visible the origin is (400 - 600) / 0.2 = -1000, which leaves 100 pixels free on each
        // side.
        if (PasteboardSize * z < visible) {
            stage = (PasteboardSize - movieExtent) / 2;
            origin = (PasteboardSize * z - visible) / (2 * z);
        } else {
            // At 200 pixels past the ruler, origin 1000 and zoom 1 going to 2: 1000 + 200 - 100 =
            // 1100, and unit 1200 stays under the point.
            origin = origin + (at - rulerWidth) / zoom - (at - rulerWidth) / z;
        }
    };
    axis(x, VisibleWidth(client), movie.width(), stageX, originX);
    axis(y, VisibleHeight(client), movie.height(), stageY, originY);
    // Stored last, because both axes still need the old zoom.
    zoom = z;
}

void CStageViewport::FitMovie(QSize client, QSize movie)
{
    if (movie.width() <= 0 || movie.height() <= 0)
        return;
    const double z = std::clamp(std::min(double(client.width() - 2 * rulerWidth - 8) / movie.width(),
                                         double(client.height() - 2 * rulerWidth - 8) / movie.height()),
                                MinZoom, MaxZoom);
    stageX = (PasteboardSize - movie.width()) / 2;
    stageY = (PasteboardSize - movie.height()) / 2;
    zoom = z;
    originX = stageX + movie.width() / 2.0 - VisibleWidth(client) / (2 * z);
    originY = stageY + movie.height() / 2.0 - VisibleHeight(client) / (2 * z);
    // The zoom is already z, so this moves nothing on an axis larger than the visible area; it
    // only centres one whose whole pasteboard fits.
    ZoomAt(client.width() / 2, client.height() / 2, z, client, movie);
}

void CStageViewport::ShowBox(const QRectF& box, QSize client, QSize movie)
{
    // Converted with the old zoom and origin, so this must come before either is changed.
    const double left = ToUnitsX(box.left()), right = ToUnitsX(box.right());
    const double top = ToUnitsY(box.top()), bottom = ToUnitsY(box.bottom());
    // A box without width or height fits on its other side alone (or at the
    // largest zoom).
    const double z = std::clamp(std::min((VisibleWidth(client) - 24) / (right - left),
                                         (VisibleHeight(client) - 24) / (bottom - top)),
                                MinZoom, MaxZoom);
    zoom = z;
    originX = (left + right) / 2 - VisibleWidth(client) / (2 * z);
    originY = (top + bottom) / 2 - VisibleHeight(client) / (2 * z);
    ZoomAt(client.width() / 2, client.height() / 2, z, client, movie);
}

bool CStageViewport::ScrollBoxIntoView(const QRect& box, const QRect& visible)
{
    // Right and bottom as the box's edges, not its last pixels.
    const int boxRight = box.left() + box.width(), boxBottom = box.top() + box.height();
    const int visibleRight = visible.left() + visible.width(), visibleBottom = visible.top() + visible.height();
    if (box.left() >= visible.left() && boxRight <= visibleRight && box.top() >= visible.top()
        && boxBottom <= visibleBottom)
        return false;
    auto axis = [this](int boxStart, int boxEnd, int start, int end, double& origin) {
        // A box wholly past the far edge is brought to the near edge; one that only sticks out
        // moves just enough. With 22 to 622 visible at zoom 2, a box from 700 to 760 adds 678 / 2
        // = 339, one from 600 to 660 adds 38 / 2 = 19.
        if (boxStart < start)
            origin -= (start - boxStart) / zoom;
        else if (boxStart > end)
            origin += (boxStart - start) / zoom;
        else if (boxEnd > end)
            origin += (boxEnd - end) / zoom;
    };
    axis(box.left(), boxRight, visible.left(), visibleRight, originX);
    axis(box.top(), boxBottom, visible.top(), visibleBottom, originY);
    return true;
}

void CStageViewport::InitialFit(QSize client, QSize movie, bool symbol)
{
    originX = (PasteboardSize - client.width()) / 2;
    originY = (PasteboardSize - client.height()) / 2;
    stageX = symbol ? 2000 : (PasteboardSize - movie.width()) / 2;
    stageY = symbol ? 2000 : (PasteboardSize - movie.height()) / 2;
    zoom = 1.0;
}

void CStageViewport::ShowStage(QSize client, QSize movie)
{
    // The origins at which the stage meets the far and the near edge of the
    // visible area; between them it is inside it, or fills it.
    auto axis = [this](int visible, int extent, double stageStart, double& origin) {
        // A stage from 1725 to 2275 with 1000 units visible gives 1275, so origin 0 becomes 1275.
        // With 400 visible it gives 1875, past the stage's start, hence the min and max:
        // std::clamp needs its bounds in order.
        const double farEdge = stageStart + extent - visible / zoom;
        origin = std::clamp(origin, std::min(stageStart, farEdge), std::max(stageStart, farEdge));
    };
    axis(VisibleWidth(client), movie.width(), stageX, originX);
    axis(VisibleHeight(client), movie.height(), stageY, originY);
}

int RulerStepForZoom(double z)
{
    if (z < 0.1)
        return 600;
    if (z > 10)
        return 10;
    const struct
    {
        double upTo;
        int step;
    } steps[] = {{0.11, 600}, {0.15, 500}, {0.2, 400}, {0.28, 300}, {0.5, 200}, {1, 100}, {2, 50}, {3, 20}};
    // The rows must stay in rising order, as the first limit not below z wins: zoom 1 gives 100,
    // zoom 1.5 gives 50.
    for (const auto& s : steps)
        if (z <= s.upTo)
            return s.step;
    return 10;
}

CScrollState ScrollStateFor(const CStageViewport* viewport, double origin, int visiblePixels, int clientPixels)
{
    const double zoom = viewport ? viewport->zoom : 1.0;
    CScrollState s;
    // Pixels at the current zoom: zoom 2 with 956 visible gives 8000 - 956 = 7044. It is 0 when
    // the pasteboard fits, and page and position are then 1 for a viewport.
    s.maximum = std::max(0, TruncToInt(zoom * PasteboardSize - visiblePixels));
    s.page = s.maximum > 0 ? clientPixels / 4 : 1;
    if (!viewport)
        s.position = s.maximum / 2;
    else if (s.maximum < 1)
        s.position = 1;
    else
        s.position = TruncToInt(zoom * origin) < 0 ? 1 : TruncToInt(zoom * origin);
    return s;
}

CScrollResult ScrollAxis(double origin, double zoom, double panLimit, int code, int thumbPosition, int minimum,
                         int maximum, int barPosition)
{
    const int line = TruncToInt(25 / zoom);
    const int page = TruncToInt(100 / zoom);
    // Every step moves the view by whole pixels, at any zoom, so that the
    // picture moves with it and only the strip it exposes is drawn.
    auto to = [&](double target) { return WholePixelOrigin(origin, target, zoom, panLimit); };
    switch (code) {
    case LineUp:
        origin = to(std::max(0.0, origin - line));
        return {origin, std::max(minimum, TruncToInt(origin * zoom)), true};
    case LineDown:
        origin = to(std::min(panLimit, origin + line));
        return {origin, std::min(maximum, TruncToInt(origin * zoom)), true};
    case PageUp:
        origin = to(std::max(0.0, origin - page));
        return {origin, std::min(maximum, TruncToInt(origin * zoom)), true};
    case PageDown:
        origin = to(std::min(panLimit, origin + page));
        return {origin, std::min(maximum, TruncToInt(origin * zoom)), true};
    case ThumbPosition:
    case ThumbTrack: {
        // The position is capped at the maximum, compared unsigned.
        const unsigned capped = std::min(unsigned(thumbPosition), unsigned(maximum));
        const int span = maximum - minimum;
        // With a range of 0 to 7044 and a pan limit of 3522, thumb position 3522 aims at 1761. A
        // negative position is huge as unsigned and so counts as the maximum; an empty range keeps
        // the origin instead of dividing by zero.
        return {span != 0 ? to(panLimit * int(capped) / span) : origin, thumbPosition, true};
    }
    default:
        return {origin, barPosition, false};
    }
}

CViewTransform CStageViewport::ToViewTransform() const
{
    CViewTransform view;
    view.originX = originX;
    view.originY = originY;
    view.zoom = zoom;
    view.margin = rulerWidth;
    return view;
}
