#pragma once

// One selected element of a timeline.

#include "model/movie/ModelObject.h"

#include <cstdint>

class CDisplayItem;
class CElementInst;

class CSelEntry : public CModelObject
{
public:
    static constexpr uint32_t RecordBytes = 13;

    CSelEntry() = default;
    CSelEntry(int layerId, int frame, int elementId, bool primary)
        : m_layerId(layerId), m_frame(frame), m_elementId(elementId), m_primary(primary) {}
    CSelEntry(const CSelEntry&) = delete;
    CSelEntry& operator=(const CSelEntry&) = delete;

    void Serialize(CArchive& ar, int version) override;
    // The element named in the current movie's current timeline, or null.
    CElementInst* GetElement() const;

    CSelEntry* GetNext() const { return m_next; }

    int m_layerId = 0;
    int m_frame = 0;
    int m_elementId = 0;
    // The kind bit of the element when it was selected; not stored.
    uint8_t m_kindBit = 0;
    bool m_primary = false;
    // Offsets of the dragged points in view pixels, filled by the stage.
    double m_dragX[5] = {};
    double m_dragY[5] = {};
    // The element's item in its layer's display list, or null; not owned,
    // and valid only until the element changes: read the selection through
    // the timeline's ResolveSelection, which looks it up again.
    CDisplayItem* m_displayItem = nullptr;

private:
    template <class T>
    friend class CModelList;
    CSelEntry* m_next = nullptr;
};
