#pragma once

// Plane geometry shared by the stage, the transform tools, tweens and hit
// tests: points and boxes under 2x2 matrices, distances to segments, curve
// flattening, tween easing and ellipse outlines. Coordinates are doubles in
// stage pixels unless a function says otherwise; nothing here keeps state.

#include "model/geometry/PointD.h"

#include <cstdint>
#include <vector>

// In place: x' = a·x − b·y, y' = c·x + d·y.
void TransformPoint(double* x, double* y, double a, double b, double c, double d);

// The corners (p1.x, p1.y), (p2.x, p1.y), (p2.x, p2.y), (p1.x, p2.y) and the
// origin, each scaled by (sx, sy) and then transformed as TransformPoint.
void TransformBoxCorners(double xs[5], double ys[5], const CPointD& p1, const CPointD& p2, double sx, double sy,
                         double a, double b, double c, double d);

// What a transformed box (corners 0-3, origin 4) says about the transform of
// its untransformed w x h original.
enum BoxMatrixKind : uint8_t { BoxScaled = 0, BoxSkewed = 1, BoxQuarterTurn = 4 };
// Kind 0 writes only the scales; the origin is added to (tx, ty) in every case.
// The corners run (min x, min y), (max x, min y), (max x, max y), (min x, max y)
// of the original, y downwards, and w and h are its signed width and height
// (min − max): the element's form x' = a·sx·x − c·sy·y, y' = b·sx·x + d·sy·y.
void DecomposeCornerTransform(const double xs[5], const double ys[5], double w, double h, uint8_t* kind, double* tx,
                              double* ty, double* sx, double* sy, double* a, double* b, double* c, double* d);
// The same for a box measured with y upwards and a positive w x h original.
void ComputeBoxMatrix(const double xs[5], const double ys[5], double w, double h, uint8_t* kind, double* tx,
                      double* ty, double* sx, double* sy, double* a, double* b, double* c, double* d);

// Progress of step i of n (0 at i = 0, 1 at i = n − 1) eased by e:
// t²·e + t·(1 − e). With fewer than two steps there is only the start: 0.
double EasedTweenFraction(int i, int n, double e);

// Angle of the vector in [0, 2π).
double VectorAngle(double x, double y);

// How many pixels long a quadratic curve counts: its chord, or half its
// control polygon when that is longer, so that a curve whose ends meet
// keeps its loop.
double QuadCurveSize(double x0, double y0, double cx, double cy, double x1, double y1);

// Points of the quadratic curve P0, C, P1, about one pixel of curve apart,
// from P0 to P1 inclusive. Never more points than the workspace's buffer
// holds: a longer curve gets wider steps and still runs from end to end.
void FlattenQuadCurve(double x0, double y0, double cx, double cy, double x1, double y1,
                      std::vector<CPointD>& points);
// The same into the workspace's shared buffer (GetCurvePointBuffer); the
// number of points written, 0 when there is no buffer. UI thread only.
int FlattenQuadCurve(double x0, double y0, double cx, double cy, double x1, double y1);
CPointD* GetCurvePointBuffer();

// Distance of P from the segment; 99999 when P lies beside it.
constexpr double NotBesideSegment = 99999.0;
double PointSegmentDistance(double px, double py, double x1, double y1, double x2, double y2);
bool IsPointOnSegment(double px, double py, double x1, double y1, double x2, double y2);
// The foot of the perpendicular from P on the segment P0-P1, moved to the
// nearer end when it falls outside; returns |P − F|.
double PerpendicularFoot(double x0, double y0, double x1, double y1, double px, double py, double* fx, double* fy);
double DistanceToSegment(double x0, double y0, double x1, double y1, double px, double py);
// Where the line through B with slope m2 meets the line through A with slope
// −1/m1. Parallel lines never meet: then B is given and the result is false.
bool PerpendicularIntersection(double ax, double ay, double m1, double bx, double by, double m2, double* x,
                               double* y);
// The point of the line P0P1 at distance |d| from P1, on P0's side.
void PointAlongSegment(double x0, double y0, double x1, double y1, double d, double* x, double* y);
// The point of the line P0P1 at distance d from P0, toward P1 while that
// stays between the ends, else on the other side of P0.
void PointAtDistance(double x0, double y0, double x1, double y1, double d, double* x, double* y);

// The sixteen points of an ellipse as eight quadratic arcs: anchors at even
// indices from the left axis point over the top, controls at odd ones.
void ComputeEllipseControlPoints(double cx, double cy, double rx, double ry, CPointD points[16]);
// The outline point of a gradient ellipse farthest from its centre and the
// nearest one; box holds the ellipse's four box corners.
void FindEllipseAxes(const double boxX[4], const double boxY[4], const double ellipseX[16], const double ellipseY[16],
                     double* farX, double* farY, double* nearX, double* nearY);
