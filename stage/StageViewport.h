#pragma once

// The viewport a timeline keeps for the stage, and the maths of zooming,
// fitting and scrolling over the 4000 x 4000 unit pasteboard. Values only:
// the view reads a timeline's viewport, changes it here and stores it back.

#include "model/geometry/ViewTransform.h"

#include <QRectF>
#include <QSize>

class CTimelineModel;

constexpr int PasteboardSize = 4000;
constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 10.0;
constexpr int RulerThickness = 22;
constexpr int ScrollBarThickness = 17;

struct CStageViewport
{
    // Where the stage's top-left corner lies on the pasteboard, in units.
    double stageX = 0, stageY = 0;
    // The pasteboard position shown at the top-left of the drawing area.
    double originX = 0, originY = 0;
    // Pixels per unit.
    double zoom = 1.0;
    int rulerWidth = RulerThickness;

    bool operator==(const CStageViewport&) const = default;

    static CStageViewport Of(const CTimelineModel& timeline);
    void StoreIn(CTimelineModel& timeline) const;

    double ToUnitsX(double px) const { return (px - rulerWidth) / zoom + originX; }
    double ToUnitsY(double py) const { return (py - rulerWidth) / zoom + originY; }
    double ToPixelsX(double u) const { return ViewCoordinate(u, originX, zoom, rulerWidth); }
    double ToPixelsY(double u) const { return ViewCoordinate(u, originY, zoom, rulerWidth); }
    // The same mapping as the display items take it.
    CViewTransform ToViewTransform() const;

    // The client extent less both ruler bands, in pixels.
    int VisibleWidth(QSize client) const { return client.width() - 2 * rulerWidth; }
    int VisibleHeight(QSize client) const { return client.height() - 2 * rulerWidth; }
    // The farthest view origin of an axis: 4000 less the visible units.
    double PanLimitX(QSize client) const { return PasteboardSize - VisibleWidth(client) / zoom; }
    double PanLimitY(QSize client) const { return PasteboardSize - VisibleHeight(client) / zoom; }

    // New zoom z keeping the unit under client (x, y) in place; an axis
    // whose whole pasteboard fits centres it, with the stage centred on it.
    void ZoomAt(int x, int y, double z, QSize client, QSize movie);
    // The stage fitted in the client area and centred.
    void FitMovie(QSize client, QSize movie);
    // The box (client pixels) fitted with 12 pixels free on every side.
    void ShowBox(const QRectF& box, QSize client, QSize movie);
    // Scrolls so that the box (client pixels) comes into the visible
    // rectangle, edge by edge; false when it is inside already.
    bool ScrollBoxIntoView(const QRect& box, const QRect& visible);
    // The first view of a timeline: zoom 1, the pasteboard's middle shown.
    void InitialFit(QSize client, QSize movie, bool symbol);
    // Moves the view as little as it takes to show the stage whole, or, on
    // an axis where the stage is larger than the visible area, to fill that
    // area with it: a view stored with the movie was made for a view of
    // another size.
    void ShowStage(QSize client, QSize movie);
};

// Labelled ruler ticks: their distance in units for a zoom.
int RulerStepForZoom(double zoom);

// A scroll bar's range and position for one axis (zoom 1 and the middle
// without a viewport).
struct CScrollState
{
    int maximum = 0;
    int page = 1;
    int position = 0;
};
CScrollState ScrollStateFor(const CStageViewport* viewport, double origin, int visiblePixels, int clientPixels);

// Scroll codes of the bars and the wheel.
enum ScrollCode { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, ThumbTrack = 5 };
// One scroll message on an axis: the new view origin and bar position
// (both unchanged for other codes).
struct CScrollResult
{
    double origin;
    int position;
    bool moved;
};
CScrollResult ScrollAxis(double origin, double zoom, double panLimit, int code, int thumbPosition, int minimum,
                         int maximum, int barPosition);
