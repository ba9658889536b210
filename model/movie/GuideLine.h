#pragma once

// A ruler guide of a timeline: horizontal with x 0 and its position in y,
// vertical with y 0 and its position in x.

#include <memory>

class GuideLine
{
public:
    GuideLine(int x, int y) : x(x), y(y) {}
    GuideLine(const GuideLine&) = delete;
    GuideLine& operator=(const GuideLine&) = delete;

    std::unique_ptr<GuideLine> Clone() const { return std::make_unique<GuideLine>(x, y); }
    GuideLine* GetNext() const { return m_next; }

    int x;
    int y;

private:
    template <class T>
    friend class CModelList;
    GuideLine* m_next = nullptr;
};
