#pragma once

// The current timeline's content at its current frame painted into the
// stage canvas: layer after layer from the bottom up, masked layers clipped
// by their masks, each filled contour through the region fills, texts
// through their own painter, outlines anti-aliased, and while a symbol is
// edited an exclusive-or cross at its registration point. It draws from the
// fill regions that the display rebuild leaves on the timeline; the items a
// zoom left behind it places, and the regions that leaves stale it builds,
// as it goes, with the second thread running ahead.

#include "model/geometry/ScanRegion.h"
#include "stage/RegionPrefetch.h"
#include "stage/StageViewport.h"
#include "stage/surface/PixelCanvas.h"

#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QSize>

#include <optional>
#include <unordered_set>

class CFillRegion;
class CPathContour;
class CTimelineModel;
class QPainter;
struct CRegionGroup;

// Rebuilds the timeline's display lists at the frame in the view's client
// pixels, and its fill regions from them.
void BuildStageDisplay(CTimelineModel& timeline, int frame, const CStageViewport& viewport);
// The display lists as they stand taken to the view (a scroll or a zoom),
// with the mask clips made from them again; without masks each item is left
// to be placed when it is next read.
void MoveStageDisplay(CTimelineModel& timeline, const CStageViewport& viewport);

// The pixels the contours from first to last (inclusive) may touch when
// drawn at the zoom: their points, fill regions and half their line widths,
// with a pixel of anti-aliasing around.
QRect ContourExtent(const CPathContour* first, const CPathContour* last, double zoom);
// Whether that extent (the first contour has segments) meets a canvas of
// the size.
bool GroupMeetsCanvas(const CPathContour* first, const CPathContour* last, QSize canvas, double zoom);

class CSceneDrawer
{
public:
    // The painter draws on the image that the canvas views.
    CSceneDrawer(const CPixelCanvas& canvas, QPainter& dc, double zoom, bool outlines = true)
        : m_canvas(canvas), m_dc(dc), m_zoom(zoom), m_outlines(outlines)
    {
    }

    // Draws only what touches the area, of the shapes only the contours
    // given (those whose items meet it): its pixels come out as a whole
    // drawing leaves them, those around it in no defined state (a clip
    // would change the anti-aliasing of the outlines that cross it).
    void SetArea(const QRect& area, std::unordered_set<const CPathContour*> contours);
    void Draw(const CTimelineModel& timeline, const CStageViewport& viewport);
    // After a drawing of the whole canvas, what it did ahead of the drawer
    // (the items it measured among it); null when nothing was.
    const CRegionPrefetch* Prefetched() const { return m_prefetch ? &*m_prefetch : nullptr; }

private:
    void DrawLayerItems(const CRegionGroup& group);
    // Fill and outline of the contour and the rest of its outline group;
    // returns the group's last contour.
    const CPathContour* DrawDisplayItem(const CPathContour* contour, const CScanRegion* clip);
    // The item of the contour at the view, before any of it is read.
    void Place(const CPathContour* contour);
    // The mask clip of the contour's layer; false when an empty mask hides it.
    bool FindMaskClip(const CFillRegion& region, bool* masked);
    void Fill(const CPathContour& contour, const CScanRegion& region);
    void Stroke(const CPathContour& first, const CPathContour* last, bool clipped);
    const QPen& PenFor(QRgb color, double width);
    void SetOutlineHint(bool outlines);

    CPixelCanvas m_canvas;
    QPainter& m_dc;
    double m_zoom;
    bool m_outlines;
    CScanRegion m_maskClip;
    std::optional<QRect> m_area;
    CScanRegion m_areaRegion;
    std::unordered_set<const CPathContour*> m_areaContours;
    // From a drawing of the whole canvas.
    std::optional<CRegionPrefetch> m_prefetch;
    // Kept from outline to outline: the path's room and the last pen.
    QPainterPath m_path;
    QPen m_pen;
    QRgb m_penColor = 0;
    double m_penWidth = 0;
    bool m_penSet = false;
    bool m_painterAntialiased = false;
    bool m_outlineHint = false;
};
