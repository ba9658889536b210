#pragma once

// Shape builders and shape adders of the drawing tools. A builder makes a
// new CShapeModel in its own coordinates (not yet in the movie); an adder
// builds with the workspace's current line and fill, stores the shape in the
// current movie and returns its id. Neither records an undo step nor
// repaints: the caller does.

#include "model/geometry/PointD.h"

#include <memory>

class CShapeModel;
class CShapePart;

// What every builder is given: the two corners of the shape's box, its
// centre and its bounds. The radii of the shape's envelope ellipse are the
// smaller distances of the corners from the centre.
struct CShapeBox
{
    double x0, y0, x1, y1;
    double cx, cy;
    double left, top, right, bottom;
};

// The box of a w by h shape centred on (0, 0), its corners in the order
// of the sizes' signs.
CShapeBox CentredShapeBox(double w, double h);

// A shape without parts: bounds, styles, reference points, the corners of
// its fill box (one tile from the top-left for a tiled bitmap fill) and its
// envelope ellipse.
std::unique_ptr<CShapeModel> NewShapeInBox(const CShapeBox& box, int lineStyleId, int fillStyleId);
// A new last part of the shape from the start point, its second fill slot
// given, the first 0.
CShapePart* AddShapePart(CShapeModel& shape, const CPointD& start, bool filled, int fillSlot);
// Stores the built shape in the current movie: its id, or -1 with the shape
// freed when there is no movie.
int StoreShape(std::unique_ptr<CShapeModel> shape);

// One straight edge from (x0, y0) to (x1, y1), not filled.
std::unique_ptr<CShapeModel> BuildLineShape(const CShapeBox& box, int lineStyleId);
// Four straight edges from (x0, y0) clockwise, filled.
std::unique_ptr<CShapeModel> BuildRectangleShape(const CShapeBox& box, int lineStyleId, int fillStyleId);
// Eight quadratic arcs of the envelope ellipse, filled.
std::unique_ptr<CShapeModel> BuildOvalShape(const CShapeBox& box, int lineStyleId, int fillStyleId);
// One part from a quadratic point list: point 0 the start, then (control,
// anchor) pairs; an even count starts with a straight edge to point 1; a
// control point equal to its anchor is a straight edge. The fill style is
// kept only for a filled path.
std::unique_ptr<CShapeModel> BuildPathShape(const CShapeBox& box, int fillStyleId, int lineStyleId, int count,
                                            const CPointD* points, bool filled);

// Adders: the shape's id in the current movie, -1 without one.
int AddLineShape(const CShapeBox& box);
int AddRectangleShape(const CShapeBox& box);
int AddOvalShape(const CShapeBox& box);
int AddPathShape(const CShapeBox& box, int count, const CPointD* points, bool filled);
// The rectangle of the bitmap's pixel size centred on (0, 0), with the
// current line and fill (the caller makes the fill a fill of this bitmap);
// -1 without the movie or the bitmap.
int AddBitmapShape(int bitmapId);
