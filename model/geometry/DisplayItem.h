#pragma once

// An element as the stage shows it at the current frame: its path contours,
// its selection box with eight handles and its pivot, a copy of its
// transform, and the view transform of the stage. Positions exist twice: a
// model copy in stage pixels and a view copy in client pixels of the stage
// (view = margin + zoom · (stage − origin)). Layers list the items of their
// elements; the stage draws them and asks them what lies under the mouse.

#include "model/movie/ModelList.h"
#include "model/geometry/PathContour.h"
#include "model/geometry/PointD.h"
#include "model/geometry/TransformBox.h"
#include "model/geometry/ViewTransform.h"

#include <QRect>

#include <cstdint>

class QPainter;

class CDisplayItem
{
public:
    // What an outline hit found.
    enum HitPart { HitFill = 1, HitOutline = 2 };
    enum HitOrientation { AlongVertical = 1, AlongHorizontal = 2, AlongSlant = 3 };
    // What a path-point hit found, and the cursors it asks for.
    enum PathPart { OpenPathStart = -1, ControlPoint = 0, AnchorPoint = 1, OnSegment = 2 };
    enum PathCursor { CursorNoPoint = 292, CursorAnchor = 311, CursorControl = 354, CursorSegment = 355 };
    enum HandleMode { BoxWithHandles = 1, PathPoints = 2 };

    CDisplayItem() = default;
    virtual ~CDisplayItem() = default;
    CDisplayItem(const CDisplayItem&) = delete;
    CDisplayItem& operator=(const CDisplayItem&) = delete;

    // The eight handles around the padded bounds, in stage pixels, into both
    // copies.
    void ComputeHandles();
    // Takes the handles, pivot and contours (built in stage pixels) as the
    // model copies, the contours as its own; the margin does not apply yet.
    void SaveModel(const CViewTransform& view);
    // View copies for a new origin or zoom, and the regions rebuilt; nothing
    // to do when the view copies are at that view already.
    void ToView(const CViewTransform& view);
    // Whether the view copies are at the view.
    bool IsAt(const CViewTransform& view) const { return m_inView && view == m_view; }
    // A text's contours carry the box corners (the view handles) for the
    // white box behind an edit text and for the fill regions of outlines.
    void PlaceTextBoxes();
    // Client pixels to the element's own coordinates and back.
    void ScreenToLocal(double* x, double* y) const;
    void LocalToScreen(double* x, double* y) const;
    TransformHit PtInBounds(double x, double y) const;
    // Whether the point (view pixels) is a fill hit, in a filled region
    // (*part = 1), or an outline hit, within 2 pixels of an outline inside
    // the box (*part = 2, with the orientation of the piece hit).
    bool HitTest(int x, int y, int* part, int* orientation, bool testFill, bool testOutline) const;
    // The anchor, control point or segment under the point, for the
    // sub-selection tool; null when none.
    CPathContour* HitTestPathPoint(int x, int y, CPathSegment** segment, CPathSegment** neighbour, int* part,
                                   int* cursor) const;
    // New box corners (0-3) and origin (4) for a handle drag, each relative
    // to where it is now; angle receives a rotation's angle.
    void DragHandle(int handle, double dx, double dy, double mouseX, double mouseY, double outX[5], double outY[5],
                    double* angle) const;

    // A corner drag (handles 1-4) that keeps the frame's proportions: the
    // corner deltas (entries 0-3) and the dragged corner (client pixels)
    // are corrected so that the larger of the top and left edge ratios
    // scales both edges about the opposite corner.
    void TrackScaleHandle(int handle, double dxs[5], double dys[5], double* x, double* y) const;

    // The frame a handle drag gives (corner deltas 0-3 and the origin's, 4,
    // in client pixels) with its transformation point, in the caller's pen
    // and mode: for a rotation (handles 9-12) a ring at the point, joined by
    // a dotted line to the frame's nearest corner when it lies outside;
    // otherwise a cross where the point goes with the frame.
    void DrawTransformFrame(int handle, QPainter& dc, const double dxs[5], const double dys[5]) const;
    void DrawHandles(QPainter& dc, int mode, bool showPivot, bool highlighted) const;
    // How far the handles and their pens reach round their points (pixels).
    static constexpr int HandleReach = 6;
    // Where DrawHandles draws in the mode (client pixels).
    QRect HandlesBounds(int mode) const;
    void DrawSelectionBox(QPainter& dc, bool drawHandles, bool drawPivot, bool highlighted) const;
    void DrawPathPoints(QPainter& dc, bool drawAnchors, bool drawControls, bool highlighted) const;
    void DrawBoundingBox(QPainter& dc, double dx, double dy, bool ownPen) const;

    // The box of the view handles 0-3.
    void GetBounds(double* left, double* top, double* right, double* bottom) const;
    CPathContour* GetFirstContour() const { return m_contours.GetHead(); }

    int m_mixed = 0;
    int m_kind = 0;
    int m_layerId = 0;
    int m_frame = 0;
    int m_elementId = 0;
    CModelList<CPathContour> m_contours;
    double m_handleX[8] = {};
    double m_handleY[8] = {};
    double m_pivotX = 0.0;
    double m_pivotY = 0.0;
    uint8_t m_matrixOn = 0;
    double m_scaleX = 0.0;
    double m_scaleY = 0.0;
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
    double m_d = 0.0;
    double m_translateX = 0.0;
    double m_translateY = 0.0;
    double m_registrationX = 0.0;
    double m_registrationY = 0.0;
    CPointD m_boundsTopLeft;
    CPointD m_boundsBottomRight;
    double m_boxLeft = 0.0;
    double m_boxRight = 0.0;
    double m_boxTop = 0.0;
    double m_boxBottom = 0.0;
    double m_paddedWidth = 0.0;
    double m_paddedHeight = 0.0;
    double m_transformPointX = 0.0;
    double m_transformPointY = 0.0;
    int m_outlineAllowance = 0;
    CViewTransform m_view;
    // Set by the first ToView: the view copies are at m_view.
    bool m_inView = false;
    // Tells this item from any other, alive or gone: the stage keeps what
    // its picture shows by serial.
    const uint64_t m_serial = NextSerial();
    double m_modelHandleX[8] = {};
    double m_modelHandleY[8] = {};
    double m_modelPivotX = 0.0;
    double m_modelPivotY = 0.0;

private:
    // The least x and y of the view copies (points and handles), kept
    // through shifts so that a scroll need not visit every point twice.
    CPointD m_viewLeast;

    static uint64_t NextSerial();
    // Whether the view copies may move by whole pixels instead of being
    // made anew: outlines are traced through truncated points, which move
    // with the pixels only where they are not negative.
    bool CanShiftView(int dx, int dy) const;
    void ShiftView(const CViewTransform& view, int dx, int dy);
    // The element's origin in view pixels.
    CPointD ViewOrigin() const;
    // A view point carried from the frame of handles 0-3 to the corners
    // given, keeping its place relative to the frame; as it is when the
    // frame has no area.
    CPointD CarryWithFrame(const CPointD& point, const double xs[4], const double ys[4]) const;
    bool OutlineAccepts(int x, int y) const;
};
