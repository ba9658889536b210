/*
 * Looks up a selected element by its ids in the current movie, and stores those ids with the
 * primary flag.
 */
#include "model/movie/SelEntry.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "platform/Archive.h"

CElementInst* CSelEntry::GetElement() const
{
    const CFrameModel* frame = FindFrame(m_layerId, m_frame);
    return frame ? frame->FindElement(m_elementId) : nullptr;
}

void CSelEntry::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        // Three 32-bit values and one byte make up the 13 of RecordBytes; loading reads them in
        // the same order.
        ar << int32_t(m_layerId) << int32_t(m_frame) << int32_t(m_elementId) << m_primary;
        return;
    }
    int32_t layerId, frame, elementId;
    ar >> layerId >> frame >> elementId >> m_primary;
    m_layerId = layerId;
    m_frame = frame;
    m_elementId = elementId;
}
