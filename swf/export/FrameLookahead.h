#pragma once

// Fetches ahead of a layer's frame records while they are built. A record,
// its first element, the element's reference, the index slot of the shape it
// shows, the shape, the shape's first part and that part's first edge (or
// packed edges) each lie elsewhere in memory and are found only through the
// one before, so a build that read them in turn would wait for memory at
// every step. Each round takes every record ahead one step further down that
// chain; by its own turn a record's data has arrived. Only hints: nothing
// read here changes what is built.

#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"

#include <array>

template <class FetchShapeSlot, class FindShape>
class CFrameLookahead
{
public:
    // fetchShapeSlot: starts fetching where a shape id is looked up;
    // findShape: the shape of an id, or null.
    CFrameLookahead(const CFrameModel* first, FetchShapeSlot fetchShapeSlot, FindShape findShape)
        : m_fetchShapeSlot(fetchShapeSlot), m_findShape(findShape)
    {
        // As if the round before first: the records from first on.
        const CFrameModel* frame = first;
        for (int ahead = 0; ahead < kDepth; ++ahead) {
            Frame(ahead) = frame;
            frame = frame ? frame->GetNext() : nullptr;
        }
    }

    // Called once a round, before the record that follows the last round's
    // is built.
    void Advance()
    {
        m_first = (m_first + 1) % kSlots;
        const CFrameModel* last = Frame(kDepth - 2);
        Frame(kDepth - 1) = last ? last->GetNext() : nullptr;
        m_shapes[0] = m_shapes[1];
        m_shapes[1] = m_shapes[2];

        // Frame(k) is k + 1 records ahead of the one about to be built.
        FetchFrame(Frame(6));
        FetchElement(FirstElement(Frame(5)));
        if (const CElementInst* element = FirstElement(Frame(4)))
            Fetch(element->GetFirstRef());
        if (const CElementRef* ref = ShapeRef(FirstElement(Frame(3))))
            m_fetchShapeSlot(ref->m_id);
        const CElementRef* ref = ShapeRef(FirstElement(Frame(2)));
        m_shapes[2] = ref ? m_findShape(ref->m_id) : nullptr;
        FetchShape(m_shapes[2]);
        if (m_shapes[1])
            FetchPart(m_shapes[1]->GetParts().GetHead());
        if (m_shapes[0])
            if (const CShapePart* part = m_shapes[0]->GetParts().GetHead())
                Fetch(part->GetFirstEdgeAddress());
    }

private:
    static constexpr int kDepth = 7;
    // A ring, so that a round moves an index rather than the records.
    static constexpr unsigned kSlots = 8;

    const CFrameModel*& Frame(int ahead) { return m_frames[(m_first + unsigned(ahead)) % kSlots]; }

    static void Fetch(const void* address)
    {
        if (address)
            __builtin_prefetch(address);
    }

    static const CElementInst* FirstElement(const CFrameModel* frame)
    {
        return frame ? frame->GetElements().GetHead() : nullptr;
    }

    // The fields the frame's build reads, on their cache lines.
    static void FetchFrame(const CFrameModel* frame)
    {
        if (!frame)
            return;
        Fetch(frame);
        Fetch(&frame->m_actions);
        Fetch(&frame->m_sound);
        Fetch(&frame->GetElements());
    }

    static void FetchElement(const CElementInst* element)
    {
        if (!element)
            return;
        Fetch(&element->m_instanceName);
        Fetch(&element->m_translateY);
        Fetch(&element->m_colorEffectOn);
        Fetch(&element->m_effect.m_kind);
        Fetch(&element->GetRefs());
    }

    // The element's reference when it shows a shape.
    static const CElementRef* ShapeRef(const CElementInst* element)
    {
        const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
        return ref && ref->m_kind == CElementRef::Shape ? ref : nullptr;
    }

    // A shape or part may lie across two lines: the fields read first are
    // fetched each on its own.
    static void FetchShape(const CShapeModel* shape)
    {
        if (!shape)
            return;
        Fetch(shape);
        Fetch(&shape->m_lineStyleId);
        Fetch(&shape->GetParts());
    }

    static void FetchPart(const CShapePart* part)
    {
        if (!part)
            return;
        Fetch(part);
        Fetch(&part->m_filled);
        Fetch(&part->m_fillStyleId);
        Fetch(part->GetEdgeFieldsAddress());
    }

    FetchShapeSlot m_fetchShapeSlot;
    FindShape m_findShape;
    std::array<const CFrameModel*, kSlots> m_frames{};
    unsigned m_first = 0;
    // The shapes shown by the first elements of the next three records.
    std::array<const CShapeModel*, 3> m_shapes{};
};
