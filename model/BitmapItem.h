#pragma once

// A library bitmap. For now: id, name, linkage and the encoded file bytes,
// with the image decoded from them on demand; export settings and the pixel
// work come with the bitmap items.

#include "model/LinkageInfo.h"
#include "model/ModelObject.h"

#include <cstdint>
#include <vector>

class CBitmapItem : public CLibItem
{
public:
    static constexpr uint32_t MinRecordBytes = 4 + 1 + 2 + CLinkageInfo::MinRecordBytes;

    CBitmapItem() = default;
    CBitmapItem(const CBitmapItem&) = delete;
    CBitmapItem& operator=(const CBitmapItem&) = delete;

    bool IsBitmap() const override { return true; }
    CBitmapItem* Clone() const;
    void Serialize(CArchive& ar, int version) override;

    // Same encoded bytes.
    bool IsSameImage(const CBitmapItem& other) const { return m_encoded == other.m_encoded; }
    // Pixel size of the decoded image; false when the bytes hold no image.
    bool GetImageSize(int* width, int* height) const;

    CBitmapItem* GetNext() const { return m_next; }

    int m_id = 0;
    CString m_name;
    CLinkageInfo m_linkage;
    std::vector<uint8_t> m_encoded;

private:
    template <class T>
    friend class CModelList;
    CBitmapItem* m_next = nullptr;
};
