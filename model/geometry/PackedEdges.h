#pragma once

// A shape part's edges as an SWF import reads them, packed: whole twips, and
// per edge a kind byte (which also gives the flags the edge has) followed by
// its points as zigzag varint deltas from the point before (the control
// from the pen, the anchor from the control). An imported movie holds
// millions of edges; as objects they would cost tens of times the file,
// packed a few bytes each. The chain of objects is made only for the parts
// that are drawn or edited.

#include "model/geometry/ShapeEdge.h"

#include <cstdint>
#include <memory>
#include <vector>

// The packed edges of one part, followed by their bytes. Immutable once
// written, and shared: a clone of a part shares them, and a reader keeps
// them alive while their part unpacks on another thread. The edges of many
// parts lie in one chunk of memory, which goes once none of them is used,
// so that an import makes no heap allocation per part.
struct CPackedEdges
{
    int32_t count = 0;
    int32_t startX = 0;
    int32_t startY = 0;

    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this + 1); }
};

// A twip in pixels: what each packed coordinate is multiplied by.
constexpr double kPackedEdgeUnit = 0.05;

class CPackedEdgesWriter
{
public:
    // Begins the edges of a part starting at (startX, startY). A writer is
    // best kept for many parts: its buffer stays.
    void Start(int32_t startX, int32_t startY);

    void Line(int32_t x, int32_t y);
    void Curve(int32_t controlX, int32_t controlY, int32_t x, int32_t y);
    void MoveTo(int32_t x, int32_t y);

    // The edges written, in the writer's current chunk; null when none
    // were.
    std::shared_ptr<const CPackedEdges> Finish();

private:
    // Room for the edge's bytes after its kind; EndEdge takes where they
    // end and the new pen.
    uint8_t* BeginEdge(uint8_t kind);
    void EndEdge(const uint8_t* end, int32_t x, int32_t y);

    // The part's bytes so far: the first m_size.
    std::vector<uint8_t> m_bytes;
    size_t m_size = 0;
    std::shared_ptr<uint8_t[]> m_chunk;
    size_t m_chunkSize = 0;
    size_t m_chunkUsed = 0;
    int32_t m_count = 0;
    int32_t m_startX = 0;
    int32_t m_startY = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
};

// Gives the edges back in order, each as CShapeEdge::NewLine, NewCurve or
// NewMoveTo would have made it from the same twips.
class CPackedEdgesReader
{
public:
    // Edges of null give none.
    explicit CPackedEdgesReader(const CPackedEdges* edges);

    // Sets the flags, control and anchor of edge to the next edge; false
    // after the last.
    bool Next(CShapeEdge& edge);

private:
    int32_t Delta(int32_t from);

    const uint8_t* m_at = nullptr;
    int32_t m_left = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
};
