#pragma once

// Shapes for tests: filled outlines made of straight edges.

#include "model/geometry/ShapeModel.h"

#include <vector>

// One filled, stroked part along the points, closed back to the first.
std::unique_ptr<CShapePart> MakePolygonPart(const std::vector<CPointD>& points);
// A shape of the box (l, t)-(r, b) with the given fill style.
std::unique_ptr<CShapeModel> MakeRectShape(double l, double t, double r, double b, int fillStyleId);
// A square ring: the outer box with the inner one as a hole (a move-to
// starts the inner outline in the same part).
std::unique_ptr<CShapeModel> MakeRingShape(double outer, double inner, int fillStyleId);
