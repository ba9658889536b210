#pragma once

// Element factories and the element adders of the drawing tools. An adder
// builds the shape (ShapeBuilders.h) around the shape's centre, stores it in
// the current movie and places a new element showing it at the current
// layer's playhead, whose frame becomes a keyframe when it was a plain one
// (there must be a keyframe at or before it), directly (drawing mode 0) or
// inside a new graphic symbol (mode 1). Adders return the placed element,
// or null with nothing added. They record no undo step and repaint nothing:
// the caller does (DrawCommands.h).

#include "model/geometry/PointD.h"

#include <memory>

class CElementInst;
class CTextField;

enum ShapeDrawingMode { DrawShapesPlain = 0, DrawShapesAsGraphics = 1 };
enum PrimitiveKind { PrimitiveLine = 1, PrimitiveOval = 2, PrimitiveRectangle = 3 };

// New elements, not yet placed.
std::unique_ptr<CElementInst> NewShapeElement(int shapeId, double x, double y, double px, double py);
std::unique_ptr<CElementInst> NewShapeInstance(int shapeId, double x, double y, double originX, double originY);
std::unique_ptr<CElementInst> NewGraphicInstance(double x, double y);
std::unique_ptr<CElementInst> NewSymbolInstance(int kind, int symbolId, double x, double y);

// A new graphic symbol in the library holding the stored shape with its
// centre on the symbol's registration point; the library entry, null
// without a movie or room for the symbol.
CElementInst* AddShapeGraphicSymbol(int shapeId);

// A line from (x1, y1) to (x2, y2), or an oval or rectangle in that box
// (corners given with x1 <= x2 and y1 <= y2), at least 2 units each way.
CElementInst* AddPrimitiveShape(int kind, double x1, double y1, double x2, double y2, int drawingMode);
CElementInst* AddLineElement(double x1, double y1, double x2, double y2, int drawingMode);
CElementInst* AddOvalElement(double x1, double y1, double x2, double y2, int drawingMode);
CElementInst* AddRectangleElement(double x1, double y1, double x2, double y2, int drawingMode);
// A quadratic point list (BuildPathShape) in stage units, centred on the
// box of all its points.
CElementInst* AddPathElement(int count, const CPointD* points, bool filled, int drawingMode);
// The pencil's and the pen's stroke: two points make a line.
CElementInst* AddStrokeElement(int count, const CPointD* points, bool filled, int drawingMode);
// A filled polygon of straight sides through the vertices (polygons and
// stars); two vertices make a line.
CElementInst* AddPolygonElement(int count, const CPointD* vertices, int drawingMode);
// A filled closed quadratic point list (the rounded rectangle).
CElementInst* AddClosedPathElement(int count, const CPointD* points, int drawingMode);
// The text, stored in the current movie with a library entry of its own,
// shown by a new element placed with the text's top-left corner at (x, y) on
// the current layer's frame at the playhead, which becomes a keyframe. Null
// without a movie, or without a frame at the playhead (the text and its
// entry stay in the library).
CElementInst* AddTextElement(std::unique_ptr<CTextField> text, double x, double y);
