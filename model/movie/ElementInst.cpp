/*
 * Copies, compares, transforms and stores placed elements. The first reference gives an element
 * its kind, and the comparisons fail when there is none. A local point passes through the scales,
 * then the matrix if it is on, then the translation, and the code that merges an outer placement
 * keeps to that order. The display item is cached behind a flag: a changed placement only clears
 * the flag, and the next request builds a new item. Reading and writing share one record layout,
 * whose last fields depend on the version.
 */
#include "model/movie/ElementInst.h"

#include "model/geometry/DisplayItem.h"
#include "model/movie/MovieModel.h"
#include "model/geometry/PlaneGeometry.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineModel.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

namespace {

// An absolute tolerance, whatever the size of the values: 1.0 and 1.000005 count as equal, 1.0 and
// 1.0001 do not.
constexpr double kElementTolerance = 0.00001;

bool NearlyEqual(double x, double y)
{
    return std::fabs(x - y) < kElementTolerance;
}

} // namespace

CElementRef::CElementRef() = default;

CElementRef::CElementRef(int kind, int id) : m_kind(kind), m_id(id)
{
}

CElementRef::~CElementRef() = default;

// The private shape is cloned as well, so a change to the copy's shape does not reach this one.
// The list link is not taken over.
std::unique_ptr<CElementRef> CElementRef::Clone() const
{
    auto ref = std::make_unique<CElementRef>(m_kind, m_id);
    if (m_privateShape)
        ref->m_privateShape = m_privateShape->Clone();
    return ref;
}

void CElementRef::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar.WriteFields(int32_t(m_kind), int32_t(m_id), int32_t(m_privateShape ? 1 : 0));
        if (m_privateShape)
            m_privateShape->Serialize(ar, version);
        return;
    }
    int32_t kind, id, hasShape;
    ar.ReadFields(kind, id, hasShape);
    m_kind = kind;
    m_id = id;
    // The flag decides whether a shape record follows. Any value but 1 reads no shape and leaves
    // m_privateShape as it is, so a reference should be freshly made before it is read.
    if (hasShape == 1) {
        m_privateShape = std::make_unique<CShapeModel>();
        m_privateShape->Serialize(ar, version);
    }
}

CElementInst::CElementInst() = default;

CElementInst::~CElementInst() = default;

const std::shared_ptr<CDisplayItem>& CElementInst::GetDisplayItem()
{
    // Until the stage hands its view transform down, items are built in
    // stage pixels.
    return GetDisplayItem(CViewTransform());
}

// The view counts only when an item is built: a valid item is returned as it stands, even for
// another view. Whoever changes the view must invalidate the item first.
const std::shared_ptr<CDisplayItem>& CElementInst::GetDisplayItem(const CViewTransform& view)
{
    if (!m_displayItem || !m_displayValid) {
        m_displayItem = CreateDisplayItem(view);
        m_displayValid = true;
    }
    // The ids are stamped on every call, because they can change without making the display stale,
    // as they do when a copied layer gets new element ids.
    m_displayItem->m_layerId = m_layerId;
    m_displayItem->m_frame = m_frameNumber;
    m_displayItem->m_elementId = m_elementId;
    return m_displayItem;
}

// The fields are copied by hand, so a new member must be added here or copies will silently lose
// it. References, the list link and the cached display are left out; CopyFrom deals with the
// references and the display.
void CElementInst::CopyFieldsFrom(const CElementInst& o)
{
    m_layerId = o.m_layerId;
    m_frameNumber = o.m_frameNumber;
    m_reservedNumber = o.m_reservedNumber;
    m_elementId = o.m_elementId;
    m_instanceScript = o.m_instanceScript;
    m_keptScript = o.m_keptScript;
    m_sourceElementId = o.m_sourceElementId;
    m_guideAttached = o.m_guideAttached;
    m_guideLayerId = o.m_guideLayerId;
    m_guideFrame = o.m_guideFrame;
    m_guideElementId = o.m_guideElementId;
    m_guidePointX = o.m_guidePointX;
    m_guidePointY = o.m_guidePointY;
    m_itemName = o.m_itemName;
    m_instanceName = o.m_instanceName;
    m_reservedFlag = o.m_reservedFlag;
    m_matrixOn = o.m_matrixOn;
    m_scaleX = o.m_scaleX;
    m_scaleY = o.m_scaleY;
    m_a = o.m_a;
    m_b = o.m_b;
    m_c = o.m_c;
    m_d = o.m_d;
    m_translateX = o.m_translateX;
    m_translateY = o.m_translateY;
    m_registrationX = o.m_registrationX;
    m_registrationY = o.m_registrationY;
    m_boundsTopLeft = o.m_boundsTopLeft;
    m_boundsBottomRight = o.m_boundsBottomRight;
    std::copy(o.m_cornerX, o.m_cornerX + 4, m_cornerX);
    std::copy(o.m_cornerY, o.m_cornerY + 4, m_cornerY);
    m_outlineAllowance = o.m_outlineAllowance;
    m_transformPointX = o.m_transformPointX;
    m_transformPointY = o.m_transformPointY;
    m_colorEffectOn = o.m_colorEffectOn;
    m_color = o.m_color;
    m_reservedValue = o.m_reservedValue;
    m_depth = o.m_depth;
    m_replace = o.m_replace;
    m_placeOrder = o.m_placeOrder;
    m_linkage = o.m_linkage;
    m_effect.CopyFrom(o.m_effect);
}

std::unique_ptr<CElementInst> CElementInst::Clone() const
{
    auto element = std::make_unique<CElementInst>();
    element->CopyFrom(*this);
    return element;
}

void CElementInst::CopyFrom(const CElementInst& other)
{
    // Without this test a self-copy would delete the references before the loop below could read
    // them.
    if (&other == this)
        return;
    CopyFieldsFrom(other);
    m_refs.DeleteAll();
    for (const CElementRef* ref = other.m_refs.GetHead(); ref; ref = ref->GetNext())
        m_refs.Append(ref->Clone());
    // The old item and region groups were made from the previous content, so they go, and the next
    // request for the display builds a new item.
    m_displayItem.reset();
    m_displayValid = false;
    m_regionGroups.clear();
}

// Counts from this element to the end of its list, itself included; elements before it are not
// counted.
int CElementInst::CountChain() const
{
    int count = 0;
    for (const CElementInst* e = this; e; e = e->m_next)
        ++count;
    return count;
}

int CElementInst::GetKind() const
{
    const CElementRef* first = m_refs.GetHead();
    return first ? first->m_kind : 0;
}

bool CElementInst::RefersTo(int kind, int id) const
{
    const CElementRef* first = m_refs.GetHead();
    return first && first->m_kind == kind && first->m_id == id;
}

bool CElementInst::HasRef(int kind, int id) const
{
    return m_refs.FindIf([&](const CElementRef& r) { return r.m_kind == kind && r.m_id == id; }) != nullptr;
}

bool CElementInst::IsSameReference(const CElementInst& other) const
{
    const CElementRef* mine = m_refs.GetHead();
    const CElementRef* theirs = other.m_refs.GetHead();
    return mine && theirs && mine->m_kind == theirs->m_kind && mine->m_id == theirs->m_id;
}

// Tries the element's own reference first and then passes the question to the timeline of the
// symbol it shows. For a movie clip whose timeline shows shape 5, asking for shape 5 fails on the
// reference and is settled by the timeline. A symbol that the movie cannot find counts as not
// using the item.
bool CElementInst::UsesSymbol(int kind, int id, const CMovieModel& movie) const
{
    const CElementRef* first = m_refs.GetHead();
    if (!first)
        return false;
    if (first->m_kind == kind && first->m_id == id)
        return true;
    if (!CElementRef::IsSymbolKind(first->m_kind))
        return false;
    const CTimelineModel* symbol = movie.FindTimeline(ElementKindToTimelineKind(first->m_kind), first->m_id);
    return symbol && symbol->ContainsSymbol(kind, id, movie);
}

bool CElementInst::HasSamePlacement(const CElementInst& o) const
{
    // Elements without references have no kind to compare: they never match.
    const CElementRef* mine = m_refs.GetHead();
    const CElementRef* theirs = o.m_refs.GetHead();
    if (!mine || !theirs || mine->m_kind != theirs->m_kind)
        return false;
    if (m_reservedFlag != o.m_reservedFlag || m_matrixOn != o.m_matrixOn)
        return false;
    for (auto [x, y] : {std::pair{m_scaleX, o.m_scaleX}, {m_scaleY, o.m_scaleY}, {m_a, o.m_a}, {m_b, o.m_b},
                        {m_c, o.m_c}, {m_d, o.m_d}, {m_transformPointX, o.m_transformPointX},
                        {m_transformPointY, o.m_transformPointY}})
        if (!NearlyEqual(x, y))
            return false;
    // Colours are compared exactly, the remembered effect amount included, and even when the
    // effect is off in both elements.
    return m_colorEffectOn == o.m_colorEffectOn && m_color == o.m_color && m_reservedValue == o.m_reservedValue;
}

bool CElementInst::IsEqual(const CElementInst& o) const
{
    // The translation is not compared, so two elements in different places can be equal. The
    // bounds still fit this, as they are relative to the translation.
    return HasSamePlacement(o) && m_outlineAllowance == o.m_outlineAllowance
        && m_boundsTopLeft.IsEqual(o.m_boundsTopLeft) && m_boundsBottomRight.IsEqual(o.m_boundsBottomRight);
}

bool CElementInst::ShowsTheSameAs(const CElementInst& o, const CMovieModel& movie) const
{
    // The bounds and the outline allowance are what the element's last
    // drawing measured of its item: a copy made before that drawing still
    // has older ones.
    if (!HasSamePlacement(o) || !NearlyEqual(m_translateX, o.m_translateX)
        || !NearlyEqual(m_translateY, o.m_translateY) || m_instanceName != o.m_instanceName)
        return false;
    if (IsSameReference(o))
        return true;
    const CShapeModel* mine = IsShape() ? movie.FindShape(GetFirstRef()->m_id) : nullptr;
    const CShapeModel* theirs = o.IsShape() ? movie.FindShape(o.GetFirstRef()->m_id) : nullptr;
    // A shape the movie does not find gives null, and then the two do not match.
    return mine && theirs && mine->ShowsTheSameAs(*theirs, movie);
}

CSwfMatrix CElementInst::GetSwfMatrix(double originX, double originY) const
{
    // m_c holds the y-to-x term with its sign turned, hence the minus. With scales 2 and 3 and a
    // quarter turn (a 0, b 1, c 1, d 0), the skews come out as 2 and -3.
    return {m_a * m_scaleX, m_d * m_scaleY, m_b * m_scaleX, -(m_c * m_scaleY), m_translateX - originX,
            m_translateY - originY};
}

void CElementInst::MapVector(double* x, double* y) const
{
    *x *= m_scaleX;
    *y *= m_scaleY;
    if (m_matrixOn)
        TransformPoint(x, y, m_a, m_c, m_b, m_d);
}

CPointD CElementInst::MapPoint(double x, double y) const
{
    // The translation is added last, so it is not scaled: with scale 2 and translation 10, a local
    // x of 3 lands on 16.
    MapVector(&x, &y);
    return CPointD(x + m_translateX, y + m_translateY);
}

double CElementInst::GetStrokeFactor() const
{
    // (u, v) is where the vector (1, 1) lands; its length divided by the root of 2 is the factor.
    // Scales of 2 and 2 give 2, while 1 and 3 give the root of 5, about 2.24.
    const double u = m_a * m_scaleX - m_c * m_scaleY;
    const double v = m_b * m_scaleX + m_d * m_scaleY;
    return std::sqrt((u * u + v * v) / 2.0);
}

void CElementInst::TakeOuterPlacement(const CElementInst& outer, double originX, double originY)
{
    // The position is first made relative to the outer timeline's origin, then mapped like any
    // local point. With the origin at (0, 0), an outer scale of 2 and an outer translation of
    // (100, 50), an element at (10, 0) moves to (120, 50).
    const CPointD at = outer.MapPoint(m_translateX - originX, m_translateY - originY);
    m_translateX = at.x;
    m_translateY = at.y;
    // An outer element that only moves its content leaves the matrix alone, so one that is off
    // stays off. The outer coefficients count only when the outer matrix is on.
    const bool outerLinear = outer.m_scaleX != 1.0 || outer.m_scaleY != 1.0
        || (outer.m_matrixOn && (outer.m_a != 1.0 || outer.m_b != 0.0 || outer.m_c != 0.0 || outer.m_d != 1.0));
    if (outerLinear) {
        // The own scales stay; the matrix becomes the outer map after it.
        double x1 = m_matrixOn ? m_a : 1.0, y1 = m_matrixOn ? m_b : 0.0;
        // The two pairs are the images of the x and y axes under the own matrix, or the plain axes
        // when it is off. The y axis lands on (-m_c, m_d), so the sign is turned here and turned
        // back when the result is stored.
        double x2 = m_matrixOn ? -m_c : 0.0, y2 = m_matrixOn ? m_d : 1.0;
        // Mapping both axes multiplies the matrices. With an outer scale of 2 and no own matrix, a
        // and d become 2, and an own scale of 1.5 then gives 3 in all.
        outer.MapVector(&x1, &y1);
        outer.MapVector(&x2, &y2);
        m_a = x1, m_b = y1, m_c = -x2, m_d = y2;
        m_matrixOn = 1;
    }
    if (outer.m_colorEffectOn) {
        // While the own effect is off, its stored colour has no say and is simply replaced.
        if (!m_colorEffectOn) {
            m_color = outer.m_color;
        } else {
            // The own effect applies first, the outer one to its result.
            auto inner = CColorValues::Channels(m_color);
            // Entries 0 to 3 are multipliers and 4 to 7 the offsets of the same channels. The own
            // offset goes through the outer multiplier too: own 50 percent and 20 under outer 50
            // percent and 10 gives 25 percent and 20 * 50 / 100 + 10 = 20.
            const auto outerValues = CColorValues::Channels(outer.m_color);
            for (int i = 0; i < 4; ++i) {
                *inner[i] = *inner[i] * *outerValues[i] / 100;
                *inner[i + 4] = *inner[i + 4] * *outerValues[i] / 100 + *outerValues[i + 4];
            }
        }
        m_colorEffectOn = 1;
    }
    m_displayValid = false;
}

void CElementInst::DetachGuide()
{
    // These are the members' initial values, so a detached element is stored like one that never
    // had a guide.
    m_guideAttached = 0;
    m_guideLayerId = m_guideFrame = m_guideElementId = 0;
    m_guidePointX = m_guidePointY = -1.0;
    m_displayValid = false;
}

// Both directions must keep the same order and widths, so a change to one branch needs the same
// change in the other. Integers travel as 32 bits, and on reading they pass through locals.
void CElementInst::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar.WriteFields(int32_t(m_layerId), int32_t(m_frameNumber), int32_t(m_elementId), int32_t(m_sourceElementId),
                       m_guideAttached);
        ar << m_instanceName << m_itemName;
        ar.WriteFields(m_reservedFlag, m_matrixOn, m_scaleX, m_scaleY, m_a, m_b, m_c, m_d, m_translateX,
                       m_translateY, m_registrationX, m_registrationY, m_transformPointX, m_transformPointY,
                       m_colorEffectOn);
        ar.WriteInts(CColorValues::Channels(m_color));
        ar.WriteFields(int32_t(m_color.effectAmount), uint8_t(m_displayValid ? 1 : 0), int32_t(m_reservedValue));
        ar << m_instanceScript;
        ar.WriteFields(int32_t(m_guideLayerId), int32_t(m_guideFrame), int32_t(m_guideElementId), m_guidePointX,
                       m_guidePointY, int32_t(m_outlineAllowance), int32_t(m_reservedNumber));
    } else {
        int32_t ints[4];
        ar.ReadFields(ints[0], ints[1], ints[2], ints[3], m_guideAttached);
        ar >> m_instanceName >> m_itemName;
        m_layerId = ints[0], m_frameNumber = ints[1], m_elementId = ints[2], m_sourceElementId = ints[3];
        ar.ReadFields(m_reservedFlag, m_matrixOn, m_scaleX, m_scaleY, m_a, m_b, m_c, m_d, m_translateX,
                      m_translateY, m_registrationX, m_registrationY, m_transformPointX, m_transformPointY,
                      m_colorEffectOn);
        ar.ReadInts(CColorValues::Channels(m_color));
        int32_t amount, reservedValue, guideLayer, guideFrame, guideElement, allowance, reservedNumber;
        // Read only to step over its byte; the flag in the file has no effect on the element.
        uint8_t displayValid;
        ar.ReadFields(amount, displayValid, reservedValue);
        ar >> m_instanceScript;
        ar.ReadFields(guideLayer, guideFrame, guideElement, m_guidePointX, m_guidePointY, allowance,
                      reservedNumber);
        m_color.effectAmount = amount;
        m_reservedValue = reservedValue;
        m_guideLayerId = guideLayer, m_guideFrame = guideFrame, m_guideElementId = guideElement;
        m_outlineAllowance = allowance;
        m_reservedNumber = reservedNumber;
        // Flags read as 0 or 1 whatever byte the file holds.
        m_guideAttached = m_guideAttached != 0;
        m_reservedFlag = m_reservedFlag != 0;
        m_matrixOn = m_matrixOn != 0;
        m_colorEffectOn = m_colorEffectOn != 0;
    }
    m_linkage.Serialize(ar, version);
    m_effect.Serialize(ar, version);
    // The corners, then the bounds: one run.
    if (ar.IsStoring()) {
        ar.WriteFields(m_cornerX[0], m_cornerY[0], m_cornerX[1], m_cornerY[1], m_cornerX[2], m_cornerY[2],
                       m_cornerX[3], m_cornerY[3], m_boundsTopLeft.x, m_boundsTopLeft.y, m_boundsBottomRight.x,
                       m_boundsBottomRight.y);
    } else {
        ar.ReadFields(m_cornerX[0], m_cornerY[0], m_cornerX[1], m_cornerY[1], m_cornerX[2], m_cornerY[2],
                      m_cornerX[3], m_cornerY[3], m_boundsTopLeft.x, m_boundsTopLeft.y, m_boundsBottomRight.x,
                      m_boundsBottomRight.y);
    }
    if (ar.IsStoring()) {
        ar.WriteListCount(m_refs.GetCount());
        for (CElementRef* ref = m_refs.GetHead(); ref; ref = ref->GetNext())
            ref->Serialize(ar, version);
    } else {
        const int32_t count = ar.ReadListCount(CElementRef::MinRecordBytes);
        // The records are added to whatever the list already holds, so reading needs an element
        // without references.
        for (int32_t i = 0; i < count; ++i)
            m_refs.Append(std::make_unique<CElementRef>())->Serialize(ar, version);
        // A display is never valid right after reading.
        m_displayValid = false;
    }
    // Older records end here, and a newly made element then keeps its zeros for depth, replacement
    // and order.
    if (version < 4) {
        return;
    } else if (ar.IsStoring()) {
        ar.WriteFields(int32_t(m_depth), m_replace, int32_t(m_placeOrder));
    } else {
        int32_t depth, order;
        ar.ReadFields(depth, m_replace, order);
        // SWF depths are 16 bits wide. A file value of -1 becomes 0, which leaves the choice to
        // the export, and 70000 becomes 65535.
        m_depth = std::clamp(depth, 0, 65535);
        m_placeOrder = std::max(order, 0);
        m_replace = m_replace != 0;
    }
    if (version >= 7)
        m_keptScript.Serialize(ar);
}
