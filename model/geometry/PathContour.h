#pragma once

// One drawable path of an element as the stage shows it: a shape part, a
// text glyph outline, or a placeholder for a bitmap or sound. It carries
// resolved copies of its styles, the geometry of its gradient or bitmap
// fill, its segments, the colour transforms of the elements around it and
// the region of its outline group for hit tests. Coordinates exist twice,
// as in CPathSegment.

#include "model/movie/ColorXform.h"
#include "model/movie/FillStyle.h"
#include "model/movie/LineStyle.h"
#include "model/movie/ModelList.h"
#include "model/geometry/PathSegment.h"
#include "model/geometry/ScanRegion.h"

#include <QPainterPath>

#include <cstdint>
#include <vector>

class CDisplayItem;
class CFillRegion;
class CShapeModel;

struct CContourPoints
{
    CPointD point;
    CPointD fillCentre;
    CPointD secondPoint;
    CPointD thirdPoint;
    CPointD axisFar;
    CPointD axisNear;
    CPointD box[4];
    CPointD ellipse[16];

    template <class F>
    void ForEachPoint(F f)
    {
        for (CPointD* p : {&point, &fillCentre, &secondPoint, &thirdPoint, &axisFar, &axisNear})
            f(*p);
        for (CPointD& p : box)
            f(p);
        for (CPointD& p : ellipse)
            f(p);
    }
};

class CPathContour
{
public:
    enum Kind { ShapePart = 1, SoundItem = 5, BitmapItem = 6, TextGlyph = 7 };

    CPathContour() = default;
    virtual ~CPathContour();
    CPathContour(const CPathContour&) = delete;
    CPathContour& operator=(const CPathContour&) = delete;

    // Keeps the view coordinates (built in stage pixels) as the model copies.
    void SaveModel();
    // Maps the model copies to the view; returns the least x and y mapped.
    CPointD ToView(const CViewMapping& view);
    // Everything but the region and the colour transforms, with the other's
    // model coordinates as both copies.
    void CopyFrom(const CPathContour& other);
    void Translate(double dx, double dy);
    // Cubic controls of every curved segment from its quadratic control.
    void MakeCubicControls();
    // One colour per view pixel along a linear or radial gradient.
    void BuildColorRamp();
    // Adds the segments to the path in whole view pixels: a segment that
    // does not continue the last one starts a new figure.
    void AddOutline(QPainterPath& path, bool closeFigures) const;
    // Adds the filled outlines of this contour's group to the path, figures
    // closed, and sets traced when there was one; returns the first contour
    // after the group.
    CPathContour* TraceGroupPath(QPainterPath& path, bool* traced);
    // The odd-even inside of the group's outlines, as hit tests use it.
    void BuildRegion();
    // The view moved to another zoom: the region is built again when next
    // asked for, so that one the view never shows is not built at all.
    void MarkRegionStale();
    // The region (built now when stale); null when the group has no filled
    // outline.
    const CScanRegion* GetRegion() const;
    // Takes the record and puts it in front of the chain.
    void PushColorXform(CColorXform* xform);
    const CColorXform* GetColorXforms() const { return m_colorXforms; }

    bool IsText() const { return m_kind == TextGlyph; }
    bool IsFilled() const { return m_filled != 0; }
    bool IsStroked() const { return m_stroked != 0; }
    // The contour adds its outline to its group's traced path.
    bool HasFilledOutline() const { return !m_segments.IsEmpty() && m_fill.m_type != CFillStyle::None && IsFilled(); }
    CPathContour* GetNext() const { return m_next; }

    int m_kind = 0;
    int m_id = 0;
    CContourPoints m_view;
    CContourPoints m_model;
    int m_reserved[2] = {0, 0};
    uint8_t m_filled = 0;
    uint8_t m_stroked = 0;
    CScanRegion m_region;
    bool m_regionValid = false;
    bool m_regionStale = false;
    uint8_t m_reservedFlag = 0;
    int m_lineStyleId = 0;
    int m_fillStyleId = 0;
    CFillStyle m_fill;
    CLineStyle m_line;
    int m_group = 0;
    CModelList<CPathSegment> m_segments;
    CShapeModel* m_ownerShape = nullptr;
    std::vector<int> m_ramp;
    std::vector<int> m_modelRamp;
    int m_maskedLayerId = -1;
    uint8_t m_onMaskLayer = 0;
    int m_textBox = 0;
    CFillRegion* m_fillRegion = nullptr;
    // The display item whose contour this is, once it took it as its own.
    CDisplayItem* m_item = nullptr;
    double m_textBoxX[4] = {};
    double m_textBoxY[4] = {};

private:
    template <class T>
    friend class CModelList;
    CPathContour* m_next = nullptr;
    CColorXform* m_colorXforms = nullptr;
};

// Transforms of the view coordinates of every contour of the chain from
// first, before the model copies are taken. Cubic controls are scaled and
// mapped only for text contours, whose cubics are their own; others derive
// theirs later with MakeCubicControls.
void ScaleContours(CPathContour* first, double sx, double sy);
// x' = a·x − b·y, y' = c·x + d·y.
void RotateContours(CPathContour* first, double a, double b, double c, double d);
void TranslateContours(CPathContour* first, double dx, double dy);
