#pragma once

// A vector shape of the movie's shape list: one or more parts (paths of
// straight and quadratic edges) with fill and line styles named by id in the
// movie's tables, and the geometry of its gradient or bitmap fill. Elements
// of kind 1 show it by id; drawing, hit tests and bounds go through the path
// contours it builds.

#include "model/geometry/FillGeometry.h"
#include "model/movie/BlockPool.h"
#include "model/movie/LinkageInfo.h"
#include "model/movie/ModelList.h"
#include "model/movie/ModelObject.h"
#include "model/geometry/ShapePart.h"

#include <cstdint>
#include <memory>
#include <type_traits>

class CBitmapItem;
class CFillStyle;
class CFillStyleTable;
class CLineStyle;
class CLineStyleTable;
class CMovieModel;
class CPathContour;

class CShapeModel : public CLibItem, public CPooled<CShapeModel, MovieObjectKeepBytes>
{
public:
    // The record of a shape without parts.
    static constexpr uint32_t MinRecordBytes = 4 + 32 + 8 + 16 + 48 + 8 + 1 + 48 + 1 + 1
        + CLinkageInfo::MinRecordBytes + 64 + 256 + 4;

    CShapeModel() = default;
    CShapeModel(const CShapeModel&) = delete;
    CShapeModel& operator=(const CShapeModel&) = delete;

    bool IsShape() const override { return true; }
    // Every field but the list link; the copy is not flattened.
    std::unique_ptr<CShapeModel> Clone() const;
    // Same geometry: bounds, reserved point, fill geometry, bitmap matrix
    // and equal part chains. Names, ids and styles do not count.
    bool IsEqual(const CShapeModel& other) const;
    // Both shapes of the movie draw alike: the same geometry, each part
    // drawn with a fill and a line of the same content as the other's part,
    // whatever their ids (a pasted copy's styles may be others of equal
    // content).
    bool ShowsTheSameAs(const CShapeModel& other, const CMovieModel& movie) const;
    // The fill and the line the part is drawn with: its own embedded style
    // (negative id), else the table's style that the part names, or that
    // the shape names when the part names none; null for no such style.
    const CFillStyle* PartFill(const CShapePart& part, const CFillStyleTable* fills) const;
    const CLineStyle* PartLine(const CShapePart& part, const CLineStyleTable* lines) const;
    void Serialize(CArchive& ar, int version) override;

    // The shape, or one of its parts, fills with the bitmap (a fill of the
    // movie's table).
    bool UsesBitmap(int bitmapId, const CMovieModel& movie) const;
    // The shape or one of its parts names the style.
    bool UsesFillStyle(int styleId) const;
    bool UsesLineStyle(int styleId) const;
    // Calls visit(isFill, id) for every style id the shape names in the
    // movie's tables: its own two when set, then those of its parts
    // (positive ids; negative ones stand for a part's embedded styles). The
    // visitor of a shape that is not const may replace the id.
    template <class Visit>
    void VisitStyleIds(Visit visit) { VisitStyleIdsOf(*this, visit); }
    template <class Visit>
    void VisitStyleIds(Visit visit) const { VisitStyleIdsOf(*this, visit); }
    // Points of every edge, each part from its start; move-tos move on.
    void FlattenEdges();
    bool IsFlattened() const { return m_flattened != 0; }
    // An edge changed: the next flattening starts over.
    void MarkEdgesChanged() { m_flattened = 0; }
    // One contour per part, in part order, appended to contours; the bounds
    // become the box of every flattened point. Returns the first new contour
    // and the outline allowance: the stroke width, in whole pixels and at
    // least 1, of the contour that last moved a bound.
    CPathContour* BuildContours(CModelList<CPathContour>& contours, int* allowance);
    // A bitmap fill covers the bounds (tiled: the bitmap's own size from the
    // top-left) with no matrix.
    void FitBitmapFill();
    // The size of the shape's bitmap box before its scales and matrix: the
    // bounds, or one tile of a tiled fill.
    void GetBitmapBoxSize(const CFillStyle& fill, double* width, double* height) const;

    const CModelList<CShapePart>& GetParts() const { return m_parts; }
    CModelList<CShapePart>& GetParts() { return m_parts; }
    CShapePart* AddPart(std::unique_ptr<CShapePart> part) { return m_parts.Append(std::move(part)); }
    CShapeModel* GetNext() const { return m_next; }

    int m_id = 0;
    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;
    int m_fillStyleId = 0;
    int m_lineStyleId = 0;
    CPointD m_reservedPoint;
    CFillGeometry m_fillGeometry;
    uint8_t m_bitmapMatrixOn = 0;
    double m_bitmapA = 1.0;
    double m_bitmapB = 0.0;
    double m_bitmapC = 0.0;
    double m_bitmapD = 1.0;
    double m_bitmapScaleX = 1.0;
    double m_bitmapScaleY = 1.0;
    CString m_name;
    CLinkageInfo m_linkage;
    uint8_t m_oneGroup = 0;

private:
    template <class T>
    friend class CModelList;
    template <class Self, class Visit>
    static void VisitStyleIdsOf(Self& shape, Visit& visit)
    {
        using Part = std::conditional_t<std::is_const_v<Self>, const CShapePart, CShapePart>;
        auto both = [&visit](auto& fillId, auto& lineId, bool named) {
            if (named ? fillId > 0 : fillId != 0)
                visit(true, fillId);
            if (named ? lineId > 0 : lineId != 0)
                visit(false, lineId);
        };
        both(shape.m_fillStyleId, shape.m_lineStyleId, false);
        for (Part* part = shape.m_parts.GetHead(); part; part = part->GetNext())
            both(part->m_fillStyleId, part->m_lineStyleId, true);
    }
    // Fills the contour's styles and fill geometry for the part.
    void ResolveStyles(const CShapePart& part, CPathContour& contour) const;
    void PlaceBitmapBox(const CShapePart& part, CPathContour& contour) const;

    CModelList<CShapePart> m_parts;
    int m_flattened = 0;
    CShapeModel* m_next = nullptr;
};

// A tiled bitmap fill (negative bitmap id) of an existing bitmap: its pixel
// size, the size of one tile.
bool TiledBitmapSize(const CFillStyle& fill, int* width, int* height);

// A shape of the movie that shows the bitmap item at its pixel size, centred
// on the origin, with a new fitted bitmap fill; null without an item.
CShapeModel* CreateShapeFromBitmap(const CBitmapItem* item, CMovieModel& movie);
