#pragma once

// A library sound. For now: id, name, path and linkage; the encoded data and
// its sound object come with the sound items.

#include "model/LinkageInfo.h"
#include "model/ModelObject.h"

#include <cstdint>

class CSoundItem : public CLibItem
{
public:
    static constexpr uint32_t MinRecordBytes = 4 + 2 + CLinkageInfo::MinRecordBytes;

    CSoundItem() = default;
    CSoundItem(const CSoundItem&) = delete;
    CSoundItem& operator=(const CSoundItem&) = delete;

    bool IsSound() const override { return true; }
    CSoundItem* Clone() const;
    void Serialize(CArchive& ar, int version) override;

    CSoundItem* GetNext() const { return m_next; }

    int m_id = 0;
    CString m_name;
    CString m_path;
    CLinkageInfo m_linkage;

private:
    template <class T>
    friend class CModelList;
    CSoundItem* m_next = nullptr;
};
