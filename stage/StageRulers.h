#pragma once

// The rulers in the view's composed picture, drawn again only when what
// they show changed: a scroll along one axis draws the ruler along it and
// puts the other back from a copy of its pixels, their labels costing more
// than the copy. Also the ruler guides over the window surface.

#include "stage/Rulers.h"
#include "stage/StageViewport.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class CTimelineModel;
class CWindowSurface;

class CStageRulers
{
public:
    // The picture to draw on inside an area (its shown copy may share the
    // pixels and is let go there first).
    using DrawOn = std::function<QImage&(const QRegion& area)>;

    // Draws the rulers of the viewport into the picture (the viewport is
    // unknown without a timeline: zoom 1 at 0) unless it shows them so.
    void Draw(const QImage& picture, const CStageViewport& viewport, bool known, const DrawOn& drawOn);
    // The picture was drawn over in the area: rulers there are drawn again.
    void Cover(const QRect& area, QSize picture, int rulerWidth);
    // The picture's rulers are unknown (drawn over, or new buffers).
    void Forget() { m_shown.reset(); }
    // The same, and their copies dropped.
    void Reset();
    // On a screen of more than one device pixel per client pixel the rulers
    // are drawn again over the surface at device pixels.
    void DrawOnSurface(QImage& surface, QSize client, int rulerWidth, const CStageViewport* viewport);
    // The timeline's guides as green lines across the drawing area.
    static void DrawGuides(CWindowSurface& surface, const CTimelineModel& timeline, const CStageViewport& viewport,
                           QSize client);

    // The labelled ticks' distance in units, as last drawn.
    int GetStep() const { return m_steps.step; }

private:
    // What rulers drawn in a picture show.
    struct CShown
    {
        QSize client;
        CStageViewport viewport;
        bool known = false;
        bool operator==(const CShown&) const = default;
        // Whether the ruler along the axis shows the same in both.
        bool SameAlong(const CShown& other, bool horizontal) const;
    };

    std::optional<CShown> m_shown;
    // The pixels of the rulers last drawn, by place, and what they show.
    std::vector<std::pair<QPoint, QImage>> m_copy;
    std::optional<CShown> m_copyShows;
    CRulerSteps m_steps;
    // The labels of the picture's rulers, and of the surface's.
    CRulerLabels m_labels;
    CRulerLabels m_surfaceLabels;
};
