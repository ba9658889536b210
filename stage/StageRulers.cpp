/*
 * Keeps the rulers in the view's picture up to date with little drawing, and draws the guides over
 * the window. Draw compares what is asked for with what the picture shows and with what the saved
 * pixels show, then does nothing, puts saved pixels back or draws a band anew. Cover drops just
 * the picture's state, while Reset drops the saved pixels too.
 */
#include "stage/StageRulers.h"

#include "model/geometry/Truncation.h"
#include "model/movie/GuideLine.h"
#include "model/movie/TimelineModel.h"
#include "stage/surface/PixelCopy.h"
#include "stage/surface/WindowSurface.h"

#include <QPainter>

// The top ruler depends on stageX and originX, the left one on stageY and originY; a change of
// client size, zoom or ruler width touches both.
bool CStageRulers::CShown::SameAlong(const CShown& other, bool horizontal) const
{
    const CStageViewport& a = viewport;
    const CStageViewport& b = other.viewport;
    return client == other.client && known == other.known && a.zoom == b.zoom && a.rulerWidth == b.rulerWidth
        && (horizontal ? a.stageX == b.stageX && a.originX == b.originX
                       : a.stageY == b.stageY && a.originY == b.originY);
}

void CStageRulers::Draw(const QImage& picture, const CStageViewport& viewport, bool known, const DrawOn& drawOn)
{
    const CShown now{picture.size(), viewport, known};
    if (m_shown == now)
        return;
    m_shown = now;
    const bool sameTop = m_copyShows && m_copyShows->SameAlong(now, true);
    const bool sameLeft = m_copyShows && m_copyShows->SameAlong(now, false);
    // The copies in RulerAreas' order: the top band, the left band, the box.
    const bool kept[3] = {sameTop, sameLeft, sameTop || sameLeft};
    if (m_copy.size() == 3)
        for (int i = 0; i < 3; ++i)
            if (kept[i])
                PutPixels(drawOn(QRect(m_copy[i].first, m_copy[i].second.size())), m_copy[i].first,
                          m_copy[i].second);
    if (sameTop && sameLeft)
        return;
    // After a scroll along x just sameLeft holds: the left band and the box came from the copies,
    // and the top band alone is drawn.
    const CRulerBands bands = sameTop ? CRulerBands::Left : (sameLeft ? CRulerBands::Top : CRulerBands::Both);
    {
        // This block ends the painter before the copies are read. They are read from picture, so
        // drawOn has to give that same image.
        QPainter dc(&drawOn(picture.rect()));
        m_steps = DrawRulers(dc, picture.size(), viewport.rulerWidth, known ? &viewport : nullptr, m_labels, bands);
    }
    const std::vector<QRect> areas = RulerAreas(picture.size(), viewport.rulerWidth);
    if (bands == CRulerBands::Both || m_copy.size() != areas.size()) {
        m_copy.clear();
        for (const QRect& area : areas)
            m_copy.emplace_back(area.topLeft(), picture.copy(area));
    } else {
        const int band = bands == CRulerBands::Top ? 0 : 1;
        m_copy[band].second = picture.copy(areas[band]);
    }
    m_copyShows = now;
}

// The copies stay, so if they still match, the next Draw puts both bands back without drawing any
// label.
void CStageRulers::Cover(const QRect& area, QSize picture, int rulerWidth)
{
    const QRect scene = QRect(QPoint(0, 0), picture).adjusted(rulerWidth, rulerWidth, 0, 0);
    if (!scene.contains(area) || (rulerWidth > 0 && area.intersects(RulerCornerBox(picture))))
        m_shown.reset();
}

void CStageRulers::Reset()
{
    m_shown.reset();
    m_copy.clear();
    m_copyShows.reset();
}

void CStageRulers::DrawOnSurface(QImage& surface, QSize client, int rulerWidth, const CStageViewport* viewport)
{
    if (surface.devicePixelRatio() == 1.0)
        return;
    QPainter dc(&surface);
    DrawRulers(dc, client, rulerWidth, viewport, m_surfaceLabels);
}

void CStageRulers::DrawGuides(CWindowSurface& surface, const CTimelineModel& timeline,
                              const CStageViewport& viewport, QSize client)
{
    const int rulerWidth = viewport.rulerWidth;
    std::vector<QLine> lines;
    QRegion bounds;
    for (const GuideLine* g = timeline.GetGuides().GetHead(); g; g = g->GetNext()) {
        // A non-zero x makes a vertical guide, otherwise y places a horizontal one. With x 120,
        // originX 20, zoom 2 and rulerWidth 20 the line stands at (120 - 20) * 2 + 20 = 220.
        if (g->x != 0) {
            const int x = TruncToInt((g->x - viewport.originX) * viewport.zoom + rulerWidth);
            lines.emplace_back(x, rulerWidth, x, client.height() - 18);
        } else {
            const int y = TruncToInt((g->y - viewport.originY) * viewport.zoom + rulerWidth);
            lines.emplace_back(rulerWidth, y, client.width() - 18, y);
        }
        // Both ends are drawn.
        bounds += QRect(lines.back().p1(), lines.back().p2()).normalized().adjusted(-1, -1, 1, 1);
    }
    // Overlay takes the region of all lines at once, so they are gathered before the first is
    // painted.
    CSurfaceDC dc(surface.Overlay(bounds));
    for (const QLine& line : lines)
        dc.Line(line.x1(), line.y1(), line.x2(), line.y2(), RGB(0, 255, 0));
}
