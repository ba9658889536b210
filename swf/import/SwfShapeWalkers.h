#pragma once

// The walk of an import's shapes and the packing of their parts' edges:
// pure work on each shape's own records, which worker threads do ahead of
// the importing thread. That thread takes the results in dictionary order
// and alone touches the movie (ids, style tables, timelines), so that the
// movie is the same with or without workers.

#include "model/geometry/PackedEdges.h"
#include "model/geometry/ShapePart.h"
#include "mordalen/ShapeDesc.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One model shape of an SWF shape: its parts with their edges packed, and
// the box of the parts in pixels.
struct CPreparedGroup
{
    bool line = false;
    int styleIndex = 0;   // 1-based into the record's fill or line styles
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    std::vector<std::unique_ptr<CShapePart>> parts;
};

// A twip of the SWF shapes: the same unit as the packed edges of the parts.
constexpr double kTwip = kPackedEdgeUnit;

// Fill groups first, then line groups, as the walk gives them.
using CPreparedShape = std::vector<CPreparedGroup>;

// Walks the shape and packs its parts' edges with the writer, then frees the
// shape's points, which nothing needs after.
CPreparedShape PrepareShape(CShapeDesc& shape, CPackedEdgesWriter& edges);

class CShapeWalkers
{
public:
    // Prepares the shapes, in their order, on up to workers threads besides
    // the caller's; edges packs what the caller prepares itself.
    CShapeWalkers(std::vector<CShapeDesc*> shapes, int workers, CPackedEdgesWriter& edges);
    // Stops the workers after their current shape; what was not taken is
    // freed.
    ~CShapeWalkers();
    CShapeWalkers(const CShapeWalkers&) = delete;
    CShapeWalkers& operator=(const CShapeWalkers&) = delete;

    // The index-th shape prepared, taken in order: until it is, this thread
    // prepares the shapes nobody has begun, and waits only when none is
    // left. What a worker threw is thrown here.
    CPreparedShape Take(size_t index);

    // The workers an import starts on this machine: one fewer than the cores
    // the process may run on, at most a few.
    static int DefaultWorkers();

private:
    struct CSlot
    {
        CPreparedShape shape;
        std::exception_ptr error;
        std::atomic<bool> done{false};
    };

    void Work();
    // Claims the next shape nobody has begun and prepares it; false when
    // none is left or the workers are stopped.
    bool PrepareNext(CPackedEdgesWriter& edges);

    const std::vector<CShapeDesc*> m_shapes;
    std::vector<CSlot> m_slots;
    CPackedEdgesWriter& m_edges;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_prepared;
    std::vector<std::thread> m_threads;
};
