#pragma once

// A vector shape of the movie. For now it carries only what the movie, the
// style tables and the library need: id, style ids, name and linkage; the
// geometry (parts, edges, fills) comes with the shape editing.

#include "model/LinkageInfo.h"
#include "model/ModelObject.h"

#include <cstdint>

class CMovieModel;

class CShapeModel : public CLibItem
{
public:
    static constexpr uint32_t MinRecordBytes = 12 + 1 + CLinkageInfo::MinRecordBytes;

    CShapeModel() = default;
    CShapeModel(const CShapeModel&) = delete;
    CShapeModel& operator=(const CShapeModel&) = delete;

    bool IsShape() const override { return true; }
    CShapeModel* Clone() const;
    void Serialize(CArchive& ar, int version) override;

    // The shape's own fill is a fill of the bitmap in the movie's table.
    bool UsesBitmap(int bitmapId, const CMovieModel& movie) const;
    bool UsesFillStyle(int styleId) const { return m_fillStyleId == styleId; }
    bool UsesLineStyle(int styleId) const { return m_lineStyleId == styleId; }

    CShapeModel* GetNext() const { return m_next; }

    int m_id = 0;
    int m_fillStyleId = 0;
    int m_lineStyleId = 0;
    CString m_name;
    CLinkageInfo m_linkage;

private:
    template <class T>
    friend class CModelList;
    CShapeModel* m_next = nullptr;
};
