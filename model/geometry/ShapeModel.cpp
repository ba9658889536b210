/*
 * Copies, compares and serializes a shape with its chain of parts, and settles which styles each
 * part is drawn with. A style id on a part is negative for a style embedded in it, 0 to inherit
 * the shape's, and positive for an entry of the movie's tables; PartFill and PartLine apply that
 * rule for drawing and for comparison. Flattened points are derived data: FlattenEdges makes them
 * from the edges and m_flattened records that they exist, so neither is copied or stored.
 */
#include "model/geometry/ShapeModel.h"

#include "model/movie/FillStyleTable.h"
#include "model/movie/LineStyleTable.h"
#include "model/movie/MovieModel.h"
#include "model/movie/StyleTable.h"
#include "platform/Archive.h"

// Members are copied by hand, so a new one must be added here too. The copy keeps the same m_id,
// and m_flattened stays as a new shape has it.
std::unique_ptr<CShapeModel> CShapeModel::Clone() const
{
    auto shape = std::make_unique<CShapeModel>();
    shape->m_id = m_id;
    shape->m_left = m_left;
    shape->m_top = m_top;
    shape->m_right = m_right;
    shape->m_bottom = m_bottom;
    shape->m_fillStyleId = m_fillStyleId;
    shape->m_lineStyleId = m_lineStyleId;
    shape->m_reservedPoint = m_reservedPoint;
    shape->m_fillGeometry = m_fillGeometry;
    shape->m_bitmapMatrixOn = m_bitmapMatrixOn;
    shape->m_bitmapA = m_bitmapA;
    shape->m_bitmapB = m_bitmapB;
    shape->m_bitmapC = m_bitmapC;
    shape->m_bitmapD = m_bitmapD;
    shape->m_bitmapScaleX = m_bitmapScaleX;
    shape->m_bitmapScaleY = m_bitmapScaleY;
    shape->m_name = m_name;
    shape->m_linkage = m_linkage;
    shape->m_oneGroup = m_oneGroup;
    for (const CShapePart* p = m_parts.GetHead(); p; p = p->GetNext())
        shape->m_parts.Append(p->Clone());
    return shape;
}

// Ids, name, linkage, m_oneGroup and the shape's own style ids are not compared. The bounds are,
// exactly, and BuildContours rewrites them.
bool CShapeModel::IsEqual(const CShapeModel& other) const
{
    if (m_left != other.m_left || m_top != other.m_top || m_right != other.m_right || m_bottom != other.m_bottom
        || m_reservedPoint.x != other.m_reservedPoint.x || m_reservedPoint.y != other.m_reservedPoint.y
        || !m_fillGeometry.IsEqual(other.m_fillGeometry) || m_bitmapMatrixOn != other.m_bitmapMatrixOn
        || m_bitmapA != other.m_bitmapA || m_bitmapB != other.m_bitmapB || m_bitmapC != other.m_bitmapC
        || m_bitmapD != other.m_bitmapD || m_bitmapScaleX != other.m_bitmapScaleX
        || m_bitmapScaleY != other.m_bitmapScaleY)
        return false;
    const CShapePart* mine = m_parts.GetHead();
    const CShapePart* theirs = other.m_parts.GetHead();
    // The chain comparison is called on the first part, so a shape without parts needs its own
    // answer: equal only to another without parts.
    return mine ? mine->IsEqualChain(theirs) : theirs == nullptr;
}

// Compares the styles the ids lead to, each resolved through its own shape, so a part that
// inherits can match one that names its style directly.
bool CShapeModel::ShowsTheSameAs(const CShapeModel& other, const CMovieModel& movie) const
{
    if (!IsEqual(other))
        return false;
    const CFillStyleTable& fills = movie.GetFillStyles();
    const CLineStyleTable& lines = movie.GetLineStyles();
    // The part chains are as long: IsEqual compared them.
    for (const CShapePart *a = m_parts.GetHead(), *b = other.m_parts.GetHead(); a && b;
         a = a->GetNext(), b = b->GetNext())
        if (!IsSameStyle(PartFill(*a, &fills), other.PartFill(*b, &fills))
            || !IsSameStyle(PartLine(*a, &lines), other.PartLine(*b, &lines)))
            return false;
    return true;
}

namespace {

// The part's own embedded style (negative id), else the table's style that
// the part names, or the shape names when the part names none.
template <class Style, class Table>
const Style* AppliedStyle(int partId, int shapeId, const Style& embedded, const Table* table)
{
    // Must be the address of the part's own member, since ResolveStyles compares it to tell
    // embedded styles from table ones.
    if (partId < 0)
        return &embedded;
    // With shape style 7, a part id of 0 looks up 7 and a part id of 12 looks up 12. Null means no
    // table or no such entry, and ResolveStyles then sets defaults.
    return table ? table->Find(partId == 0 ? shapeId : partId) : nullptr;
}

} // namespace

const CFillStyle* CShapeModel::PartFill(const CShapePart& part, const CFillStyleTable* fills) const
{
    return AppliedStyle(part.m_fillStyleId, m_fillStyleId, part.m_fill, fills);
}

const CLineStyle* CShapeModel::PartLine(const CShapePart& part, const CLineStyleTable* lines) const
{
    return AppliedStyle(part.m_lineStyleId, m_lineStyleId, part.m_line, lines);
}

// Both branches must list the same fields in the same order, as nothing in the record names them.
// Loading appends parts without clearing, so it expects a shape that has none.
void CShapeModel::Serialize(CArchive& ar, int version)
{
    CFillGeometry& g = m_fillGeometry;
    if (ar.IsStoring()) {
        ar << int32_t(m_id) << m_left << m_top << m_right << m_bottom << int32_t(m_fillStyleId)
           << int32_t(m_lineStyleId);
        ar << m_reservedPoint.x << m_reservedPoint.y << g.centre.x << g.centre.y << g.second.x << g.second.y
           << g.third.x << g.third.y << int32_t(g.scale) << int32_t(g.rotation);
        ar << m_bitmapMatrixOn << m_bitmapA << m_bitmapB << m_bitmapC << m_bitmapD << m_bitmapScaleX
           << m_bitmapScaleY << m_name << m_oneGroup;
    } else {
        ar >> m_id >> m_left >> m_top >> m_right >> m_bottom >> m_fillStyleId >> m_lineStyleId;
        ar >> m_reservedPoint.x >> m_reservedPoint.y >> g.centre.x >> g.centre.y >> g.second.x >> g.second.y
            >> g.third.x >> g.third.y >> g.scale >> g.rotation;
        ar >> m_bitmapMatrixOn >> m_bitmapA >> m_bitmapB >> m_bitmapC >> m_bitmapD >> m_bitmapScaleX
            >> m_bitmapScaleY >> m_name >> m_oneGroup;
        // Points flattened before the load belong to other edges.
        m_flattened = 0;
    }
    // These two run in both directions, and their place between the fixed fields and the part list
    // is part of the format.
    m_linkage.Serialize(ar, version);
    g.SerializeOutline(ar);
    if (ar.IsStoring()) {
        ar.WriteListCount(m_parts.GetCount());
        for (CShapePart* p = m_parts.GetHead(); p; p = p->GetNext())
            p->Serialize(ar, version);
        return;
    }
    const int32_t count = ar.ReadListCount(CShapePart::MinRecordBytes);
    for (int32_t i = 0; i < count; ++i)
        m_parts.Append(std::make_unique<CShapePart>())->Serialize(ar, version);
}

bool CShapeModel::UsesBitmap(int bitmapId, const CMovieModel& movie) const
{
    // A part may fill with a style of its own instead of the shape's.
    auto fills = [&](int styleId) {
        // Id 0 needs no lookup: on a part it stands for the shape's style, which is tested first.
        const CFillStyle* style = styleId != 0 ? movie.GetFillStyles().Find(styleId) : nullptr;
        return style && style->UsesBitmap(bitmapId);
    };
    return fills(m_fillStyleId) || m_parts.FindIf([&](const CShapePart& p) { return fills(p.m_fillStyleId); });
}

// Compares bare ids. Parts that inherit hold 0 and are covered by the shape's id, which counts
// even if each part names its own style.
bool CShapeModel::UsesFillStyle(int styleId) const
{
    return m_fillStyleId == styleId
        || m_parts.FindIf([styleId](const CShapePart& p) { return p.m_fillStyleId == styleId; });
}

bool CShapeModel::UsesLineStyle(int styleId) const
{
    return m_lineStyleId == styleId
        || m_parts.FindIf([styleId](const CShapePart& p) { return p.m_lineStyleId == styleId; });
}

// Carries the current point from anchor to anchor, because an edge does not know its start. Must
// run again after edges change; BuildContours notices a changed edge count by itself, but not a
// moved point.
void CShapeModel::FlattenEdges()
{
    for (CShapePart* part = m_parts.GetHead(); part; part = part->GetNext()) {
        // One slot per edge, move-tos included, so that slot and edge keep the same index.
        part->m_edgePoints.resize(static_cast<size_t>(part->GetEdges().GetCount()));
        std::vector<CPointD>* points = part->m_edgePoints.data();
        CPointD current = part->m_start;
        for (const CShapeEdge* edge = part->GetEdges().GetHead(); edge; edge = edge->GetNext(), ++points) {
            // The slot may hold points of an edge that stood here before, so it is emptied.
            if (edge->IsMoveTo())
                points->clear();
            else
                edge->Flatten(current.x, current.y, *points);
            current = edge->m_anchor;
        }
    }
    m_flattened = 1;
}
