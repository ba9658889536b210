#pragma once

// An element placed on a keyframe or standing for a symbol in the library,
// and the references that say what it shows. For now the element carries
// its ids, names, position, linkage and references, and draws the shapes
// and symbols it shows at its position; scales, matrices, colour effects,
// texts and guides come with the element model.

#include "model/FillRegion.h"
#include "model/LinkageInfo.h"
#include "model/ModelList.h"
#include "model/ModelObject.h"
#include "model/PointD.h"
#include "model/ViewTransform.h"

#include <cstdint>
#include <memory>

class CDisplayItem;
class CPathContour;
class CShapeModel;

class CElementRef : public CModelObject
{
public:
    enum Kind { Shape = 1, Group = 2, Button = 3, MovieClip = 4, Sound = 5, Bitmap = 6, Text = 7, Graphic = 8 };

    static constexpr uint32_t MinRecordBytes = 12;

    CElementRef();
    CElementRef(int kind, int id);
    ~CElementRef() override;
    CElementRef(const CElementRef&) = delete;
    CElementRef& operator=(const CElementRef&) = delete;

    CElementRef* Clone() const;
    void Serialize(CArchive& ar, int version) override;

    CElementRef* GetNext() const { return m_next; }

    int m_kind = 0;
    int m_id = 0;
    std::unique_ptr<CShapeModel> m_privateShape;

private:
    template <class T>
    friend class CModelList;
    CElementRef* m_next = nullptr;
};

class CElementInst : public CModelObject
{
public:
    static constexpr uint32_t MinRecordBytes = 4 * 4 + 2 + 16 + 1 + CLinkageInfo::MinRecordBytes + 4;

    CElementInst();
    ~CElementInst() override;
    CElementInst(const CElementInst&) = delete;
    CElementInst& operator=(const CElementInst&) = delete;

    // A deep copy without the list link; the display is stale in the copy.
    CElementInst* Clone() const;
    void Serialize(CArchive& ar, int version) override;

    const CModelList<CElementRef>& GetRefs() const { return m_refs; }
    CElementRef* AddRef(int kind, int id) { return m_refs.Append(new CElementRef(kind, id)); }
    // The first reference has that kind and id.
    bool RefersTo(int kind, int id) const;
    // Some reference has that kind and id.
    bool HasRef(int kind, int id) const;
    bool IsSameReference(const CElementInst& other) const;

    // The contours of everything the element shows, placed by the element,
    // appended to contours; the element's bounds and region groups are
    // rebuilt with them. Returns the first new contour (null for none).
    CPathContour* BuildContours(CModelList<CPathContour>& contours, int* allowance);
    // A new item with the element's contours, box, handles and regions.
    std::shared_ptr<CDisplayItem> CreateDisplayItem(const CViewTransform& view);
    const CRegionGroupList& GetRegionGroups() const { return m_regionGroups; }

    void InvalidateDisplayItem() { m_displayValid = false; }
    // The cached item, replaced by a new one when stale. Display lists watch
    // it without owning it, so an element deleted or redrawn behind a list's
    // back leaves an expired entry, not a dangling one.
    const std::shared_ptr<CDisplayItem>& GetDisplayItem();
    bool IsDisplayValid() const { return m_displayValid; }
    void SetDisplayValid() { m_displayValid = true; }

    CElementInst* GetNext() const { return m_next; }

    int m_layerId = -1;
    int m_frameNumber = -1;
    int m_elementId = -1;
    int m_sourceElementId = 0;
    CString m_itemName;
    CString m_instanceName;
    double m_translateX = 0.0;
    double m_translateY = 0.0;
    CLinkageInfo m_linkage;
    // Bounds of the content relative to the translation, from the last
    // contour build.
    CPointD m_boundsTopLeft;
    CPointD m_boundsBottomRight;

private:
    template <class T>
    friend class CModelList;
    CElementInst* m_next = nullptr;
    CRegionGroupList m_regionGroups;
    CModelList<CElementRef> m_refs;
    std::shared_ptr<CDisplayItem> m_displayItem;
    bool m_displayValid = false;
};
