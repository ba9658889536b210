#pragma once

// A point in pixels of whatever space its owner uses.

#include "model/movie/ModelObject.h"

class CPointD : public CModelObject
{
public:
    CPointD() = default;
    CPointD(double x, double y) : x(x), y(y) {}
    CPointD(const CPointD&) = default;
    CPointD& operator=(const CPointD&) = default;

    // Equal within 0.00001 on both axes (strictly below).
    bool IsEqual(const CPointD& other) const;
    void Serialize(CArchive& ar, int version) override;

    double x = 0.0;
    double y = 0.0;
};
