#pragma once

// A stroke: width in pixels and colour (alpha percent over a COLORREF).

#include "model/movie/ModelObject.h"

#include <cstdint>
#include <memory>

class CLineStyle : public CModelObject
{
public:
    static constexpr uint32_t RecordBytes = 12;
    // The width of a hairline: a line one pixel wide at every scale, as
    // SWF files hold a line of width 0. Far below a twip, which no width
    // entered reaches; a width of 0 is no line.
    static constexpr float HairlineWidth = 1.0f / 1024;

    CLineStyle() = default;
    CLineStyle(const CLineStyle&) = delete;
    CLineStyle& operator=(const CLineStyle&) = delete;

    void CopyTo(CLineStyle& target) const;
    std::unique_ptr<CLineStyle> Clone() const;
    bool IsEqual(const CLineStyle& other) const { return m_width == other.m_width && m_color == other.m_color; }
    bool IsHairline() const { return m_width == HairlineWidth; }

    CLineStyle* GetNext() const { return m_next; }

    void Serialize(CArchive& ar, int version) override;

    int m_id = 0;
    float m_width = 1.0f;
    int m_color = 0x64000000;

private:
    template <class T>
    friend class CModelList;
    CLineStyle* m_next = nullptr;
};
