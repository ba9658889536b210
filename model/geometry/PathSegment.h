#pragma once

// One straight or curved piece of a drawable path, with its flattened
// points. Every coordinate exists twice: the view copy in client pixels of
// the stage and the model copy in stage pixels it is recomputed from.

#include "model/movie/BlockPool.h"
#include "model/movie/ModelList.h"
#include "model/geometry/PointD.h"
#include "model/geometry/ViewTransform.h"

#include <cstdint>
#include <vector>

class CShapeEdge;
class CShapeModel;
class CShapePart;

struct CSegmentPoints
{
    CPointD control;
    CPointD start;
    CPointD end;
    CPointD cubic1;
    CPointD cubic2;
    std::vector<CPointD> points;

    // Calls f(point) on every coordinate; the cubic controls only when asked.
    template <class F>
    void ForEachPoint(F f, bool withCubics)
    {
        f(control);
        f(start);
        f(end);
        if (withCubics) {
            f(cubic1);
            f(cubic2);
        }
        for (CPointD& p : points)
            f(p);
    }
};

// Every drawn edge has one: segments come from a pool of their own.
class CPathSegment : public CPooled<CPathSegment>
{
public:
    CPathSegment() = default;
    virtual ~CPathSegment() = default;
    CPathSegment(const CPathSegment&) = delete;
    CPathSegment& operator=(const CPathSegment&) = delete;

    void SaveModel() { m_model = m_view; }
    // Maps the model copy to the view; returns the least x and y it mapped.
    CPointD ToView(const CViewMapping& view);
    // Takes the other's model coordinates as both copies, its points and links.
    void CopyFrom(const CPathSegment& other);
    void Translate(double dx, double dy);

    bool IsStraight() const { return m_straight != 0; }
    // The next segment starts, in whole pixels, where this one ends.
    bool JoinsNext() const;
    CPathSegment* GetNext() const { return m_next; }

    uint8_t m_straight = 1;
    uint8_t m_axisAligned = 1;
    uint8_t m_vertical = 1;
    CSegmentPoints m_view;
    CSegmentPoints m_model;
    CShapeEdge* m_edge = nullptr;
    CShapePart* m_part = nullptr;
    CShapeModel* m_shape = nullptr;

private:
    template <class T>
    friend class CModelList;
    CPathSegment* m_next = nullptr;
};
