#pragma once

// A stroke: width in pixels and colour (alpha percent over a COLORREF).

#include "model/movie/ModelObject.h"

#include <cstdint>
#include <memory>

class CLineStyle : public CModelObject
{
public:
    static constexpr uint32_t RecordBytes = 12;

    CLineStyle() = default;
    CLineStyle(const CLineStyle&) = delete;
    CLineStyle& operator=(const CLineStyle&) = delete;

    void CopyTo(CLineStyle& target) const;
    std::unique_ptr<CLineStyle> Clone() const;
    bool IsEqual(const CLineStyle& other) const { return m_width == other.m_width && m_color == other.m_color; }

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
