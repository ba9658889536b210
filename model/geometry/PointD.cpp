/*
 * Compares points within a tolerance and stores or loads x and y in the same order.
 */
#include "model/geometry/PointD.h"

#include "platform/Archive.h"

#include <cmath>

bool CPointD::IsEqual(const CPointD& other) const
{
    return std::fabs(x - other.x) < 0.00001 && std::fabs(y - other.y) < 0.00001;
}

void CPointD::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring())
        ar.WriteFields(x, y);
    else
        ar.ReadFields(x, y);
}
