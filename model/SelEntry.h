#pragma once

// One selected element of a timeline.

#include "model/ModelObject.h"

#include <cstdint>

class CSelEntry : public CModelObject
{
public:
    static constexpr uint32_t RecordBytes = 13;

    CSelEntry() = default;
    CSelEntry(int layerId, int frame, int elementId, bool primary)
        : m_layerId(layerId), m_frame(frame), m_elementId(elementId), m_primary(primary) {}
    CSelEntry(const CSelEntry&) = delete;
    CSelEntry& operator=(const CSelEntry&) = delete;

    CSelEntry* Clone() const { return new CSelEntry(m_layerId, m_frame, m_elementId, m_primary); }
    void Serialize(CArchive& ar, int version) override;

    CSelEntry* GetNext() const { return m_next; }

    int m_layerId = 0;
    int m_frame = 0;
    int m_elementId = 0;
    bool m_primary = false;

private:
    template <class T>
    friend class CModelList;
    CSelEntry* m_next = nullptr;
};
