#pragma once

// An element placed on a keyframe or standing for a symbol in the library,
// and the references that say what it shows: its ids, names and script, its
// transform (scales, then the 2x2 matrix, then the translation), its colour
// effect, its guide attachment, linkage and effect settings, and the display
// item cached from its contours.

#include "model/movie/ColorXform.h"
#include "model/effects/EffectSettings.h"
#include "model/geometry/FillRegion.h"
#include "model/movie/KeptActions.h"
#include "model/movie/LinkageInfo.h"
#include "model/movie/BlockPool.h"
#include "model/movie/ModelList.h"
#include "model/movie/ModelObject.h"
#include "model/geometry/PointD.h"
#include "model/geometry/ViewTransform.h"
#include "platform/String.h"

#include <cstdint>
#include <memory>

class CDisplayItem;
class CMovieModel;
class CPathContour;
class CShapeModel;

class CElementRef final : public CModelObject, public CPooled<CElementRef, MovieObjectKeepBytes>
{
public:
    enum Kind { Shape = 1, Group = 2, Button = 3, MovieClip = 4, Sound = 5, Bitmap = 6, Text = 7, Graphic = 8 };

    static constexpr uint32_t MinRecordBytes = 12;

    CElementRef();
    CElementRef(int kind, int id);
    ~CElementRef() override;
    CElementRef(const CElementRef&) = delete;
    CElementRef& operator=(const CElementRef&) = delete;

    std::unique_ptr<CElementRef> Clone() const;
    void Serialize(CArchive& ar, int version) override;

    // A group, button, movie clip or graphic: an item with a timeline.
    static bool IsSymbolKind(int kind) { return kind == Group || kind == Button || kind == MovieClip || kind == Graphic; }

    CElementRef* GetNext() const { return m_next; }

    // Pointing a reference at another item moves the structure count.
    CStructureField m_kind;
    CStructureField m_id;
    std::unique_ptr<CShapeModel> m_privateShape;

private:
    template <class T>
    friend class CModelList;
    CElementRef* m_next = nullptr;
};

// The element's matrix coefficients and scales, as the SWF placement wants
// them.
struct CSwfMatrix
{
    double scaleX, scaleY, rotateSkew0, rotateSkew1, translateX, translateY;
};

class CElementInst final : public CModelObject, public CPooled<CElementInst, MovieObjectKeepBytes>
{
public:
    static constexpr uint32_t MinRecordBytes = 4 * 4 + 1 + 2 + 2 + 12 * 8 + 1 + 9 * 4 + 1 + 4 + 1 + 3 * 4 + 2 * 8
        + 2 * 4 + CLinkageInfo::MinRecordBytes + CEffectSettings::RecordBytes + 8 * 8 + 4 * 8 + 4;

    CElementInst();
    ~CElementInst() override;
    CElementInst(const CElementInst&) = delete;
    CElementInst& operator=(const CElementInst&) = delete;

    // A deep copy without the list link; the display is stale in the copy.
    std::unique_ptr<CElementInst> Clone() const;
    // The same into this element, which keeps its place in its list.
    void CopyFrom(const CElementInst& other);
    void Serialize(CArchive& ar, int version) override;
    int CountChain() const;

    // References. The first one gives the element's kind; an element read
    // from a file may have none, and then it matches nothing.
    const CModelList<CElementRef>& GetRefs() const { return m_refs; }
    CElementRef* AddRef(int kind, int id) { return m_refs.Append(std::make_unique<CElementRef>(kind, id)); }
    const CElementRef* GetFirstRef() const { return m_refs.GetHead(); }
    CElementRef* GetFirstRef() { return m_refs.GetHead(); }
    // The kind of the first reference; 0 without one.
    int GetKind() const;
    bool IsShape() const { return GetKind() == CElementRef::Shape; }
    // The first reference has that kind and id.
    bool RefersTo(int kind, int id) const;
    // Some reference has that kind and id.
    bool HasRef(int kind, int id) const;
    bool IsSameReference(const CElementInst& other) const;
    // The element shows the item, directly or inside the symbol it shows.
    bool UsesSymbol(int kind, int id, const CMovieModel& movie) const;
    // Equal look: the same placement (below), bounds and outline allowance.
    bool IsEqual(const CElementInst& other) const;
    // The same placement, standing where the other stands and named as it
    // is, showing the same item of the movie or, for shapes, which a paste
    // copies, one that draws alike: the two show the same, whatever their
    // ids.
    bool ShowsTheSameAs(const CElementInst& other, const CMovieModel& movie) const;

    CSwfMatrix GetSwfMatrix(double originX, double originY) const;
    // A local point through the scales and, when on, the matrix.
    void MapVector(double* x, double* y) const;
    // A local point on the element's timeline stage.
    CPointD MapPoint(double x, double y) const;
    // How much the transform widens strokes.
    double GetStrokeFactor() const;
    // The element lay in the timeline of `outer`, whose origin is at
    // (originX, originY): it takes on the outer transform and colour effect,
    // so that it looks the same placed where `outer` is.
    void TakeOuterPlacement(const CElementInst& outer, double originX, double originY);

    bool IsEffectEmpty() const { return m_effect.IsEmpty(); }
    void ClearEffect() { m_effect.Reset(); }
    bool IsGuideAttached() const { return m_guideAttached != 0; }
    // The origin id its copies carry: its own origin, or its id when it is
    // no copy.
    int OriginForCopies() const { return m_sourceElementId != 0 ? m_sourceElementId : m_elementId; }
    // Leaves the guide: no attachment, no guide point, display stale.
    void DetachGuide();

    // The contours of everything the element shows, placed by the element,
    // appended to contours; the element's bounds, corners and region groups
    // are rebuilt with them. Returns the first new contour (null for none).
    CPathContour* BuildContours(CModelList<CPathContour>& contours, int* allowance);
    // A new item with the element's contours, box, handles and regions.
    std::shared_ptr<CDisplayItem> CreateDisplayItem(const CViewTransform& view);
    const CRegionGroupList& GetRegionGroups() const { return m_regionGroups; }

    void InvalidateDisplayItem() { m_displayValid = false; }
    // The cached item, replaced by a new one when stale. Display lists watch
    // it without owning it, so an element deleted or redrawn behind a list's
    // back leaves an expired entry, not a dangling one.
    const std::shared_ptr<CDisplayItem>& GetDisplayItem();
    const std::shared_ptr<CDisplayItem>& GetDisplayItem(const CViewTransform& view);
    bool IsDisplayValid() const { return m_displayValid; }
    void SetDisplayValid() { m_displayValid = true; }

    CElementInst* GetNext() const { return m_next; }

    int m_layerId = -1;
    int m_frameNumber = -1;
    int m_reservedNumber = 0;
    int m_elementId = -1;
    CString m_instanceScript;
    // The file's own bytes for m_instanceScript (an imported movie's).
    CKeptActions m_keptScript;
    int m_sourceElementId = 0;
    uint8_t m_guideAttached = 0;
    int m_guideLayerId = 0;
    int m_guideFrame = 0;
    int m_guideElementId = 0;
    double m_guidePointX = -1.0;
    double m_guidePointY = -1.0;
    CString m_itemName;
    CString m_instanceName;
    uint8_t m_reservedFlag = 0;
    uint8_t m_matrixOn = 0;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_a = 1.0;
    double m_b = 0.0;
    double m_c = 0.0;
    double m_d = 1.0;
    double m_translateX = 0.0;
    double m_translateY = 0.0;
    double m_registrationX = 0.0;
    double m_registrationY = 0.0;
    // Bounds of the content relative to the translation, before scales and
    // matrix, and their corners after them, from the last contour build.
    CPointD m_boundsTopLeft;
    CPointD m_boundsBottomRight;
    double m_cornerX[4] = {};
    double m_cornerY[4] = {};
    int m_outlineAllowance = 0;
    double m_transformPointX = 0.0;
    double m_transformPointY = 0.0;
    uint8_t m_colorEffectOn = 0;
    CColorValues m_color;
    int m_reservedValue = 1;
    // What an imported movie's file said of the object: its depth (0: the
    // export chooses one), whether it took the place of the object before
    // it at that depth in one tag, and the place of its tag among its
    // frame's placements (0: the export's order).
    int m_depth = 0;
    uint8_t m_replace = 0;
    int m_placeOrder = 0;
    CLinkageInfo m_linkage;
    CEffectSettings m_effect;

private:
    template <class T>
    friend class CModelList;
    // Copies every field the record carries except the references.
    void CopyFieldsFrom(const CElementInst& other);
    // The same kind, transform without translation, transformation point
    // and colour.
    bool HasSamePlacement(const CElementInst& other) const;
    void PlaceContours(CPathContour* first) const;

    CElementInst* m_next = nullptr;
    CModelList<CElementRef> m_refs;
    std::shared_ptr<CDisplayItem> m_displayItem;
    bool m_displayValid = false;
    CRegionGroupList m_regionGroups;
};
