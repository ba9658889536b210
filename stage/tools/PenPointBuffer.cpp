/*
 * Stores points and flags in two arrays of equal size, with the count kept apart from the
 * capacity. The setters refuse indexes outside the capacity but accept slots past the count, which
 * lets the pen fill a slot before counting it. AppendGrowing and Replace double the arrays when
 * they need room, and ExpandPenCurve builds its list apart and stores it through Replace.
 */
#include "stage/tools/PenPointBuffer.h"

#include <algorithm>

CPenPointBuffer::CPenPointBuffer() : m_penPoints(InitialCapacity), m_penFlags(InitialCapacity, 0) {}

bool CPenPointBuffer::SetPoint(int index, double x, double y)
{
    if (index < 0 || index >= m_penCapacity)
        return false;
    m_penPoints[index] = CPointD(x, y);
    return true;
}

bool CPenPointBuffer::SetFlag(int index, int flag)
{
    if (index < 0 || index >= m_penCapacity)
        return false;
    m_penFlags[index] = flag;
    return true;
}

bool CPenPointBuffer::SetCount(int count)
{
    if (count < 0 || count > m_penCapacity)
        return false;
    m_penCount = count;
    return true;
}

void CPenPointBuffer::AppendGrowing(double x, double y)
{
    if (m_penCount >= m_penCapacity)
        GrowPenBuffers();
    m_penPoints[m_penCount++] = CPointD(x, y);
}

void CPenPointBuffer::Replace(const std::vector<CPointD>& points)
{
    while (static_cast<int>(points.size()) > m_penCapacity)
        GrowPenBuffers();
    std::copy(points.begin(), points.end(), m_penPoints.begin());
    m_penCount = static_cast<int>(points.size());
}

void CPenPointBuffer::GrowPenBuffers()
{
    // Resizing may move the points, so a pointer from GetPoints must be fetched again afterwards.
    m_penCapacity *= 2;
    m_penPoints.resize(m_penCapacity);
    m_penFlags.resize(m_penCapacity, 0);
}

void CPenPointBuffer::ExpandPenCurve()
{
    const int n = m_penCount;
    std::vector<CPointD> out;
    out.reserve(n > 0 ? 2 * size_t(n) - 1 : 0);
    for (int k = 1; k <= n;) {
        out.push_back(m_penPoints[k - 1]);
        if (k >= n)
            break;
        if (m_penFlags[k - 1] == StraightFlag) {
            out.push_back(m_penPoints[k]);
            k += 1;
            continue;
        }
        if (k + 1 >= n)
            break;
        const CPointD& handle = m_penPoints[k];
        const CPointD& anchor = m_penPoints[k + 1];
        // Handle (20, 5) before anchor (30, 0) gives the control (40, -5), the handle mirrored
        // through the anchor.
        out.emplace_back(2 * anchor.x - handle.x, 2 * anchor.y - handle.y);
        k += 2;
    }
    // The flags still describe the old layout, so a second expansion would misread the new points.
    Replace(out);
}
