// Drags that start on the rulers or on the stage's edges: the movie size
// (corner, right edge, bottom edge) and the ruler guides; and the marks
// that follow the mouse in both rulers.

#include "stage/RulerDrag.h"

#include "editing/MovieProperties.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/Truncation.h"
#include "model/movie/GuideLine.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "stage/DrawView.h"
#include "stage/StageCursors.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

// Ruler-drag kinds while the button is down; a running drag holds ten
// times the kind.
enum RulerMark { MarkNone = 0, MarkCorner = 1, MarkRightEdge = 2, MarkBottomEdge = 3, MarkVGuide = 4, MarkHGuide = 5 };

constexpr int MaxStageUnits = 2880;
// The far edges of the drawing area: the scroll bar and the frame's line.
constexpr int FarEdgeMargin = 18;
// How near (units) the mouse must come to an edge or a guide to grab it.
constexpr double GrabUnits = 2.0;
// The mouse marks span the ruler band from pixel 2 to 21.
constexpr int MarkFirst = 2;
constexpr int MarkLength = 20;

// The cursor resource of each mark.
int RulerCursorId(int kind)
{
    switch (kind) {
    case MarkCorner:
        return 293;
    case MarkRightEdge:
        return 296;
    case MarkBottomEdge:
        return 295;
    case MarkVGuide:
        return 374;
    default:
        return 375;
    }
}

bool IsStageSizeDrag(int kind)
{
    return kind == MarkCorner * 10 || kind == MarkRightEdge * 10 || kind == MarkBottomEdge * 10;
}

// A stage side in units, held to what a movie can have.
int StageUnitsAt(double units)
{
    if (!(units >= 1.0))
        return 1;
    return units >= MaxStageUnits ? MaxStageUnits : TruncToInt(units);
}

// Holds a client coordinate (of an axis with this view origin, zoom and
// ruler width) so that the stage side it gives stays between 1 and 2881
// units from the stage's edge at stageOffset.
int HoldStageEdge(int pixel, double stageOffset, double origin, double zoom, int rulerWidth)
{
    const auto pixelOf = [&](double units) { return TruncToInt((units - origin) * zoom + rulerWidth); };
    const int unit = TruncToInt((pixel - rulerWidth) / zoom + origin);
    if (unit < stageOffset + 1)
        return pixelOf(stageOffset + 1);
    if (unit > stageOffset + MaxStageUnits)
        return pixelOf(stageOffset + MaxStageUnits + 1);
    return pixel;
}

} // namespace

int CRulerDrag::HitRulerMarks(int x, int y)
{
    CDrawView& v = m_view;
    CTimelineModel* timeline = v.CurrentTimeline();
    CStageViewport viewport;
    int kind = MarkNone;
    int guideX = 0, guideY = 0;
    if (timeline && v.GetViewport(&viewport)) {
        viewport.rulerWidth = v.GetRulerWidth();
        const double ux = viewport.ToUnitsX(x), uy = viewport.ToUnitsY(y);
        if (timeline->m_kind == CTimelineModel::Scene) {
            const QSize movie = v.MovieSize();
            const double right = movie.width() + viewport.stageX, bottom = movie.height() + viewport.stageY;
            const bool onRight = std::fabs(ux - right) <= GrabUnits;
            const bool onBottom = std::fabs(uy - bottom) <= GrabUnits;
            if (onRight && onBottom)
                kind = MarkCorner;
            else if (onRight && uy >= viewport.stageY && uy <= bottom)
                kind = MarkRightEdge;
            else if (onBottom && ux >= viewport.stageX && ux <= right)
                kind = MarkBottomEdge;
            // An element lying on the edge is grabbed instead.
            if (kind != MarkNone && timeline->HitTestVisibleLayers(x, y))
                kind = MarkNone;
        }
        const int r = v.GetRulerWidth();
        if (kind == MarkNone && x >= 0 && x < r && y >= r) {
            kind = MarkVGuide;
        } else if (kind == MarkNone && y >= 0 && y < r && x >= r) {
            kind = MarkHGuide;
        } else if (kind == MarkNone) {
            int type = 0, subKind = 0, param = 0;
            GetToolSettings(&type, &subKind, &param, &param, &param);
            if (type <= ToolReshape) {
                for (const GuideLine* g = timeline->GetGuides().GetHead(); g && kind == MarkNone; g = g->GetNext()) {
                    const bool vertical = g->x != 0;
                    if (vertical ? std::fabs(ux - g->x) <= GrabUnits : std::fabs(uy - g->y) <= GrabUnits) {
                        kind = vertical ? MarkVGuide : MarkHGuide;
                        guideX = g->x;
                        guideY = g->y;
                    }
                }
            }
        }
    }
    if (kind != m_cursor) {
        if (kind != MarkNone) {
            v.setCursor(CursorForId(RulerCursorId(kind)));
        } else {
            v.unsetCursor();
            v.UpdateToolCursor();
        }
        m_cursor = kind;
    }
    // Hovering only shows the cursor; a press starts the drag.
    if (kind != MarkNone && (QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        m_drag = kind;
        m_guideX = guideX;
        m_guideY = guideY;
    }
    return kind;
}

void CRulerDrag::TrackRulerDrag(int x, int y)
{
    CDrawView& v = m_view;
    if (m_drag >= MarkCorner * 10) {
        TrackRulerDragFeedback(x, y);
        return;
    }
    if (m_drag <= MarkNone)
        return;
    // A guide leaves the ruler before it shows.
    if (m_drag >= MarkVGuide && (x < v.GetRulerWidth() || y < v.GetRulerWidth()))
        return;
    m_drag *= 10;
    m_pointX = x;
    m_pointY = y;
    if (v.isVisible())
        v.grabMouse();
    DrawRulerDragFeedback();
}

void CRulerDrag::TrackRulerDragFeedback(int x, int y)
{
    DrawRulerDragFeedback();
    m_pointX = x;
    m_pointY = y;
    DrawRulerDragFeedback();
}

void CRulerDrag::DrawRulerDragFeedback()
{
    CDrawView& v = m_view;
    const int kind = m_drag;
    if (kind < MarkCorner * 10)
        return;
    const int r = v.GetRulerWidth();
    const int right = v.width() - FarEdgeMargin, bottom = v.height() - FarEdgeMargin;
    // The stored point is held inside the drawing area, so that erasing
    // draws the same lines.
    m_pointX = std::max(r, std::min(m_pointX, right));
    m_pointY = std::max(r, std::min(m_pointY, bottom));
    CStageViewport viewport;
    if (IsStageSizeDrag(kind) && v.GetViewport(&viewport)) {
        viewport.rulerWidth = r;
        m_pointX = HoldStageEdge(m_pointX, viewport.stageX, viewport.originX, viewport.zoom, r);
        m_pointY = HoldStageEdge(m_pointY, viewport.stageY, viewport.originY, viewport.zoom, r);
    }
    const bool guide = kind >= MarkVGuide * 10;
    // Exclusive-or with black would change nothing: the size lines invert
    // what lies under them.
    const COLORREF color = guide ? RGB(255, 255, 0) : RGB(255, 255, 255);
    const Qt::PenStyle style = guide ? Qt::SolidLine : Qt::DotLine;
    const bool horizontal = kind == MarkCorner * 10 || kind == MarkBottomEdge * 10 || kind == MarkHGuide * 10;
    const bool vertical = kind == MarkCorner * 10 || kind == MarkRightEdge * 10 || kind == MarkVGuide * 10;
    {
        CSurfaceDC dc(v.GetWindowSurface().Image());
        dc.SetXor(true);
        if (horizontal)
            dc.Line(r, m_pointY, right, m_pointY, color, style);
        if (vertical)
            dc.Line(m_pointX, r, m_pointX, bottom, color, style);
    }
    QRect shown;
    if (horizontal)
        shown |= QRect(r, m_pointY, right - r + 1, 1);
    if (vertical)
        shown |= QRect(m_pointX, r, 1, bottom - r + 1);
    v.ShowSurface(shown);
}

void CRulerDrag::EndRulerDrag(int x, int y)
{
    CDrawView& v = m_view;
    const int kind = m_drag;
    if (kind >= MarkCorner * 10)
        DrawRulerDragFeedback();
    m_drag = MarkNone;
    v.ReleaseMouseGrab();
    CStageViewport viewport;
    const CMovieModel* movie = GetCurrentMovie();
    if (kind < MarkCorner * 10 || !movie || !v.GetViewport(&viewport))
        return;
    const int r = v.GetRulerWidth();
    viewport.rulerWidth = r;
    if (IsStageSizeDrag(kind)) {
        // Released left of or above the stage, a side still keeps one unit.
        int w = movie->m_stageWidth, h = movie->m_stageHeight;
        if (kind != MarkBottomEdge * 10)
            w = StageUnitsAt(std::trunc(viewport.ToUnitsX(x) - viewport.stageX));
        if (kind != MarkRightEdge * 10)
            h = StageUnitsAt(std::trunc(viewport.ToUnitsY(y) - viewport.stageY));
        SetMovieProperties(movie->m_name, w, h, movie->m_frameRate, movie->m_backgroundColor);
        return;
    }
    // A guide released on the ruler or at the far edge stays where it was.
    if (kind == MarkVGuide * 10 && x >= r && x <= v.width() - FarEdgeMargin)
        MoveGuide(m_guideX, m_guideY, TruncToInt(viewport.ToUnitsX(x)), 0);
    else if (kind == MarkHGuide * 10 && y >= r && y <= v.height() - FarEdgeMargin)
        MoveGuide(m_guideX, m_guideY, 0, TruncToInt(viewport.ToUnitsY(y)));
    v.Redraw();
}

void CRulerDrag::DrawRulerMarks(int x, int y)
{
    CDrawView& v = m_view;
    const int r = v.GetRulerWidth();
    if (r <= 0 || x < r - 1 || x >= v.width() - ScrollBarThickness || y < r - 1 || y >= v.height() - ScrollBarThickness)
        return;
    QRegion shown = QRegion(x, MarkFirst, 1, MarkLength) + QRect(MarkFirst, y, MarkLength, 1);
    if (m_marksSaved)
        shown += QRegion(m_markX, MarkFirst, 1, MarkLength) + QRect(MarkFirst, m_markY, MarkLength, 1);
    {
        CSurfaceDC dc(v.GetWindowSurface().Overlay(shown));
        if (m_marksSaved) {
            dc.drawImage(QPoint(m_markX, MarkFirst), m_markColumn);
            dc.drawImage(QPoint(MarkFirst, m_markY), m_markRow);
        }
        m_markColumn = v.GetWindowSurface().Copy(QRect(x, MarkFirst, 1, MarkLength));
        m_markRow = v.GetWindowSurface().Copy(QRect(MarkFirst, y, MarkLength, 1));
        dc.Line(x, MarkFirst, x, MarkFirst + MarkLength - 1, RGB(0, 0, 0), Qt::DotLine);
        dc.Line(MarkFirst, y, MarkFirst + MarkLength - 1, y, RGB(0, 0, 0), Qt::DotLine);
    }
    m_marksSaved = true;
    m_markX = x;
    m_markY = y;
    v.ShowSurface(shown);
}
