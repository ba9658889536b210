/*
 * Checks one layer in a single forward pass and reports the first broken rule as a gtest failure
 * with its details. LayerIsConsistent walks the linked records, remembers the latest keyframe and
 * hands it with each plain frame to CopiesKeyFrame, which compares the two element lists in step.
 * The pass relies on its early check that record 1 is a keyframe: after it, a keyframe is known
 * before a plain frame is compared.
 */
#include "LayerInvariants.h"

#include <set>

namespace {

// A copy keeps the id of the element it goes back to, not of the one it was last copied from.
// Element 7 with source 0 gives 7; element 9 with source 7 also gives 7.
int OriginOf(const CElementInst& e)
{
    return e.m_sourceElementId != 0 ? e.m_sourceElementId : e.m_elementId;
}

bool SameReference(const CElementInst& a, const CElementInst& b)
{
    const CElementRef* x = a.GetRefs().GetHead();
    const CElementRef* y = b.GetRefs().GetHead();
    for (; x && y; x = x->GetNext(), y = y->GetNext())
        if (x->m_kind != y->m_kind || x->m_id != y->m_id)
            return false;
    // Both pointers are null only when the lists ended together; if one list is merely the start
    // of the other, one pointer is left and the answer is false.
    return !x && !y;
}

// The plain frame holds one fresh copy of each of the keyframe's elements,
// in order, and the keyframe's tween state and script.
::testing::AssertionResult CopiesKeyFrame(const CFrameModel& p, const CFrameModel& k)
{
    if (p.m_tweenState != k.m_tweenState || p.m_actions != k.m_actions || p.m_dirty)
        return ::testing::AssertionFailure() << "frame " << p.m_number << " does not carry its keyframe's state";
    // Must come before the walk below, which moves c along without testing it for null and so
    // needs lists of equal length.
    if (p.GetElementCount() != k.GetElementCount())
        return ::testing::AssertionFailure() << "frame " << p.m_number << " holds " << p.GetElementCount()
                                             << " elements, its keyframe " << k.m_number << " holds "
                                             << k.GetElementCount();
    const CElementInst* c = p.GetElements().GetHead();
    for (const CElementInst* e = k.GetElements().GetHead(); e; e = e->GetNext(), c = c->GetNext()) {
        if (c->m_sourceElementId != OriginOf(*e) || !SameReference(*c, *e))
            return ::testing::AssertionFailure() << "element " << c->m_elementId << " of frame " << p.m_number
                                                 << " is not a copy of element " << e->m_elementId;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult LayerIsConsistent(const CLayerModel& layer)
{
    if (layer.IsFolder() && layer.GetFrameCount() != 0)
        return ::testing::AssertionFailure() << "a folder holds frames";
    const CFrameModel* first = layer.GetFrames().GetHead();
    // A layer with no records passes this check and the loop, and so counts as consistent.
    if (first && !first->IsKeyFrame())
        return ::testing::AssertionFailure() << "the first record is not a keyframe";
    // Spans the whole layer, so a copy in a plain frame needs an id different from that of the
    // element it copies.
    std::set<int> ids;
    int number = 1;
    const CFrameModel* keyframe = nullptr;
    for (const CFrameModel* f = first; f; f = f->GetNext(), ++number) {
        if (f->m_number != number || f->m_layerId != layer.m_id)
            return ::testing::AssertionFailure() << "record " << number << " is numbered " << f->m_number
                                                 << " with layer id " << f->m_layerId;
        if (f->m_keyframe != 0 && f->m_keyframe != 1)
            return ::testing::AssertionFailure() << "record " << number << " has keyframe flag " << f->m_keyframe;
        for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext()) {
            if (e->m_frameNumber != number || e->m_layerId != layer.m_id)
                return ::testing::AssertionFailure() << "element " << e->m_elementId << " on record " << number
                                                     << " carries frame " << e->m_frameNumber;
            if (!ids.insert(e->m_elementId).second)
                return ::testing::AssertionFailure() << "element id " << e->m_elementId << " is used twice";
        }
        if (f->IsKeyFrame()) {
            // A dirty keyframe is accepted when it is the last record or another keyframe follows,
            // because then it has no plain frames that could be out of date.
            if (f->m_dirty && f->GetNext() && !f->GetNext()->IsKeyFrame())
                return ::testing::AssertionFailure() << "keyframe " << number << " is dirty after the update";
            keyframe = f;
        } else if (auto copies = CopiesKeyFrame(*f, *keyframe); !copies) {
            return copies;
        }
    }
    return ::testing::AssertionSuccess();
}
