/*
 * Turns drawn outlines and text into elements on the current movie's playhead frame. Each drawing
 * adder funnels into AddPrimitiveShape or AddPathElement, which first ask CanPlaceDrawing, then
 * build a shape around its own centre and hand its id to PlaceShape. PlaceShape wraps the id in a
 * plain element or in an instance of a new graphic symbol and gives it to the keyframe. Text takes
 * another path: it is stored, gets a library entry, and is placed through that entry. The check
 * has to come before the shape is built, since a later failure does not take the stored shape
 * back.
 */
#include "editing/ElementAdders.h"

#include "editing/CommandLayer.h"
#include "editing/FrameCommands.h"
#include "editing/LibraryItemCommands.h"
#include "editing/ShapeBuilders.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A symbol's content sits with its centre on the registration point.
constexpr double SymbolRegistration = 2000.0;

// Other mode values are refused by CanPlaceDrawing, so PlaceShape can treat everything but
// DrawShapesPlain as the symbol mode.
bool IsDrawingMode(int mode)
{
    return mode == DrawShapesPlain || mode == DrawShapesAsGraphics;
}

// Places an element for the stored shape at the playhead, as the drawing
// mode says. A plain frame there becomes a keyframe first: the drawing is
// its own, and the keyframe before it keeps what it showed.
CElementInst* PlaceShape(int shapeId, double x, double y, int drawingMode)
{
    // Stays null when the shape id is negative, there is no movie, or the symbol could not be
    // made; the steps below then add nothing.
    std::unique_ptr<CElementInst> made;
    if (drawingMode == DrawShapesPlain) {
        if (shapeId >= 0 && GetCurrentMovie())
            made = NewShapeElement(shapeId, x, y, 0, 0);
    } else if (const CElementInst* entry = AddShapeGraphicSymbol(shapeId)) {
        // The instance refers to the symbol by its timeline's id, which AddShapeGraphicSymbol left
        // in the entry's first reference, not by the id of the library entry.
        made = NewSymbolInstance(CElementRef::Graphic, entry->GetFirstRef()->m_id, x, y);
    }
    CLayerModel* layer = GetCurrentLayer();
    // The keyframe is asked for only once the element exists, so a failed build does not split a
    // frame span for nothing.
    CFrameModel* keyframe = made && layer ? EnsureKeyFrameAtPlayhead(layer->m_id) : nullptr;
    if (!keyframe)
        return nullptr;
    // Ownership passes to the keyframe here; the pointer returned to the caller is only borrowed.
    CElementInst* element = keyframe->AddElement(std::move(made));
    layer->UpdateTweens();
    return element;
}

// Whether a drawing can be placed: a drawing mode and the current layer's
// keyframe at or before the playhead. Checked before anything is stored, so
// that nothing is left behind when there is none.
bool CanPlaceDrawing(int drawingMode)
{
    return IsDrawingMode(drawingMode) && GetCurrentMovie() && FindLayerKeyFrame(GetCurrentLayer(), GetFrameRecord(true));
}

// One reference and a position are all that the element kinds share; the factories below add what
// is particular to theirs.
std::unique_ptr<CElementInst> NewElement(int kind, int id, double x, double y)
{
    auto element = std::make_unique<CElementInst>();
    element->AddRef(kind, id);
    element->m_translateX = x;
    element->m_translateY = y;
    return element;
}

// Every side a straight pair back to the first vertex.
std::vector<CPointD> PolygonPath(int count, const CPointD* vertices)
{
    // The list comes out as one start point plus two per vertex, 2 * count + 1 in all. A triangle
    // A, B, C gives A, B, B, C, C, A, A: each side's control point lies on its end point, which
    // makes the curve straight, and the modulo brings the last side back to A.
    std::vector<CPointD> path(1, vertices[0]);
    for (int i = 1; i <= count; ++i) {
        path.push_back(vertices[i % count]);
        path.push_back(vertices[i % count]);
    }
    return path;
}

} // namespace

std::unique_ptr<CElementInst> NewShapeElement(int shapeId, double x, double y, double px, double py)
{
    std::unique_ptr<CElementInst> element = NewElement(CElementRef::Shape, shapeId, x, y);
    element->m_transformPointX = px;
    element->m_transformPointY = py;
    // For an unknown shape id the bounds keep the values the element was constructed with.
    if (const CShapeModel* shape = FindShape(shapeId)) {
        element->m_boundsTopLeft = CPointD(shape->m_left, shape->m_top);
        element->m_boundsBottomRight = CPointD(shape->m_right, shape->m_bottom);
    }
    return element;
}

std::unique_ptr<CElementInst> NewShapeInstance(int shapeId, double x, double y, double originX, double originY)
{
    std::unique_ptr<CElementInst> element = NewShapeElement(shapeId, x, y, 0, 0);
    // The registration point is kept apart from the transform point, which NewShapeElement has
    // just set to (0, 0).
    element->m_registrationX = originX;
    element->m_registrationY = originY;
    return element;
}

std::unique_ptr<CElementInst> NewGraphicInstance(double x, double y)
{
    // The id 0 is a placeholder: AddShapeGraphicSymbol overwrites it once the symbol's timeline
    // exists.
    return NewElement(CElementRef::Graphic, 0, x, y);
}

std::unique_ptr<CElementInst> NewSymbolInstance(int kind, int symbolId, double x, double y)
{
    return NewElement(kind, symbolId, x, y);
}

CElementInst* AddShapeGraphicSymbol(int shapeId)
{
    CMovieModel* movie = GetCurrentMovie();
    if (shapeId < 0 || !movie)
        return nullptr;
    std::unique_ptr<CElementInst> entry = NewGraphicInstance(0, 0);
    CTimelineModel* timeline = movie->NewTimeline(CTimelineModel::Graphic, entry->m_itemName);
    if (!timeline)
        return nullptr;
    entry->GetFirstRef()->m_id = timeline->m_id;
    // The entry is moved into the library on the next line, so its address is taken while the
    // owning pointer still holds it.
    CElementInst* stored = entry.get();
    movie->AddLibrarySymbol(std::move(entry));
    RefreshLibraryPane();
    // The name is read from the stored entry after it has joined the library, so that the timeline
    // carries the name the entry has there.
    timeline->m_name = stored->m_itemName;
    CLayerModel* layer = timeline->GetLayers().GetHead();
    CFrameModel* first = layer ? layer->GetFrame(1) : nullptr;
    // Position and registration are the same point, which puts the shape's centre on it. Without a
    // first frame the symbol stays empty but is still returned.
    if (first)
        first->AddElement(NewShapeInstance(shapeId, SymbolRegistration, SymbolRegistration, SymbolRegistration,
                                           SymbolRegistration));
    return stored;
}

CElementInst* AddPrimitiveShape(int kind, double x1, double y1, double x2, double y2, int drawingMode)
{
    // Limiting the kind here lets the choice of builder below treat its last branch as the
    // rectangle.
    if (!CanPlaceDrawing(drawingMode) || kind < PrimitiveLine || kind > PrimitiveRectangle)
        return nullptr;
    CShapeBox box = CentredShapeBox(x2 - x1, y2 - y1);
    // Each axis is widened by itself, about the unchanged centre. An oval from x 10 to 11 gets a
    // box from -1 to 1 and is placed at 10.5, so it covers 9.5 to 11.5. A line keeps its exact
    // extent, as it may well be flat or upright.
    if (kind != PrimitiveLine) {
        // Ovals and rectangles are at least 2 units wide and tall.
        if (x2 - x1 < 2)
            box.x0 = box.left = -1, box.x1 = box.right = 1;
        if (y2 - y1 < 2)
            box.y0 = box.top = -1, box.y1 = box.bottom = 1;
    }
    const int shapeId = kind == PrimitiveLine ? AddLineShape(box)
                        : kind == PrimitiveOval ? AddOvalShape(box)
                                                : AddRectangleShape(box);
    // The shape was built around (0, 0), so the element has to stand at the middle of the given
    // box to show it there.
    return PlaceShape(shapeId, (x1 + x2) / 2, (y1 + y2) / 2, drawingMode);
}

CElementInst* AddLineElement(double x1, double y1, double x2, double y2, int drawingMode)
{
    return AddPrimitiveShape(PrimitiveLine, x1, y1, x2, y2, drawingMode);
}

CElementInst* AddOvalElement(double x1, double y1, double x2, double y2, int drawingMode)
{
    return AddPrimitiveShape(PrimitiveOval, x1, y1, x2, y2, drawingMode);
}

CElementInst* AddRectangleElement(double x1, double y1, double x2, double y2, int drawingMode)
{
    return AddPrimitiveShape(PrimitiveRectangle, x1, y1, x2, y2, drawingMode);
}

CElementInst* AddPathElement(int count, const CPointD* points, bool filled, int drawingMode)
{
    if (!CanPlaceDrawing(drawingMode) || count <= 0 || !points)
        return nullptr;
    // The range must not be empty, because both results are dereferenced; the count test above
    // sees to that. Control points count towards the box like the points on the curve.
    const auto [minX, maxX] = std::minmax_element(points, points + count,
                                                  [](const CPointD& a, const CPointD& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(points, points + count,
                                                  [](const CPointD& a, const CPointD& b) { return a.y < b.y; });
    const double cx = (minX->x + maxX->x) / 2, cy = (minY->y + maxY->y) / 2;
    // The caller's points are left alone and a copy is shifted. With x values 10, 30 and 50 the
    // centre is 30 and the copy holds -20, 0 and 20; placing the element at 30 brings them back.
    std::vector<CPointD> moved(points, points + count);
    for (CPointD& point : moved)
        point = CPointD(point.x - cx, point.y - cy);
    const int shapeId = AddPathShape(CentredShapeBox(maxX->x - minX->x, maxY->y - minY->y), count, moved.data(), filled);
    return PlaceShape(shapeId, cx, cy, drawingMode);
}

CElementInst* AddStrokeElement(int count, const CPointD* points, bool filled, int drawingMode)
{
    if (count <= 1 || !points)
        return nullptr;
    // Two points lack the control point of a quadratic segment, so they go the way of a line,
    // where filled plays no part.
    if (count == 2)
        return AddLineElement(points[0].x, points[0].y, points[1].x, points[1].y, drawingMode);
    return AddPathElement(count, points, filled, drawingMode);
}

CElementInst* AddPolygonElement(int count, const CPointD* vertices, int drawingMode)
{
    // Refusing an empty list also protects PolygonPath, which reads the first vertex and divides
    // by the count.
    if (count <= 1 || !vertices)
        return nullptr;
    if (count == 2)
        return AddLineElement(vertices[0].x, vertices[0].y, vertices[1].x, vertices[1].y, drawingMode);
    // The path is held in a local because AddPathElement is given a bare pointer into it.
    const std::vector<CPointD> path = PolygonPath(count, vertices);
    return AddPathElement(static_cast<int>(path.size()), path.data(), true, drawingMode);
}

CElementInst* AddClosedPathElement(int count, const CPointD* points, int drawingMode)
{
    // The points are passed on as they are: no closing point is added here.
    return AddPathElement(count, points, true, drawingMode);
}

CElementInst* AddTextElement(std::unique_ptr<CTextField> text, double x, double y)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !text)
        return nullptr;
    // The size is read before the text is moved into the movie, as the pointer is empty
    // afterwards.
    const int width = text->m_right - text->m_left, height = text->m_bottom - text->m_top;
    const int textId = movie->AddText(std::move(text));
    // The text is a library item ("Symbol n"), placed on the playhead's
    // frame, which becomes a keyframe.
    std::unique_ptr<CElementInst> entry = NewElement(CElementRef::Text, textId, 0, 0);
    // The bounds start at the element's own origin, so a field from 20 to 120 across gives a right
    // edge of 100.
    entry->m_boundsBottomRight = CPointD(width, height);
    const int libraryId = movie->AddLibrarySymbol(std::move(entry));
    RefreshLibraryPane();
    return PlaceLibraryItem(libraryId, x, y, false);
}
