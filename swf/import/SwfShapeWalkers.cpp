#include "swf/import/SwfShapeWalkers.h"

#include "swf/import/SwfShapeWalk.h"

#include <QThread>

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <utility>

namespace {

// Room for the walk of a shape: its paths hold each segment about twice (the
// line and a fill), holes are copied into their outlines, and arrays grow.
constexpr size_t kWalkBytesPerPoint = 128;
// Scratch room a thread keeps for its next shapes; a larger walk takes the
// heap.
constexpr size_t kKeptWalkBytes = size_t(1) << 20;
// Beyond a few, workers only wait for the importing thread, which does the
// rest of the import alone.
constexpr int kMostWorkers = 3;

// An arena for the walk of one shape, in the thread's scratch room when the
// shape fits, so that shapes by the thousand make no heap calls.
class CWalkArena
{
public:
    explicit CWalkArena(size_t points) : m_arena(Room(points * kWalkBytesPerPoint)) {}

    std::pmr::memory_resource* Get() { return &m_arena; }

private:
    static std::pmr::monotonic_buffer_resource Room(size_t bytes)
    {
        if (bytes > kKeptWalkBytes)
            return std::pmr::monotonic_buffer_resource(bytes);
        thread_local std::unique_ptr<std::byte[]> scratch;
        thread_local size_t size = 0;
        if (size < bytes) {
            size = std::min(kKeptWalkBytes, std::max(bytes, size * 2));
            scratch.reset(new std::byte[size]);
        }
        return std::pmr::monotonic_buffer_resource(scratch.get(), size);
    }

    std::pmr::monotonic_buffer_resource m_arena;
};

std::unique_ptr<CShapePart> MakePart(const CImportPath& path, bool line, int styleIndex, CPackedEdgesWriter& edges)
{
    auto part = std::make_unique<CShapePart>();
    part->m_start = CPointD(path.startX * kTwip, path.startY * kTwip);
    part->m_filled = path.filled ? 1 : 0;
    if (!line)
        part->m_reserved[0] = styleIndex;
    edges.Start(path.startX, path.startY);
    for (const CImportSegment& s : path.segments) {
        switch (s.kind) {
        case CImportSegment::MoveTo: edges.MoveTo(s.x, s.y); break;
        case CImportSegment::Curve: edges.Curve(s.controlX, s.controlY, s.x, s.y); break;
        case CImportSegment::Line: edges.Line(s.x, s.y); break;
        }
    }
    part->SetPackedEdges(edges.Finish());
    return part;
}

} // namespace

CPreparedShape PrepareShape(CShapeDesc& shape, CPackedEdgesWriter& edges)
{
    CPreparedShape prepared;
    {
        CWalkArena arena(shape.m_points.size());
        for (const CImportShapeGroup& walked : WalkSwfShape(shape, arena.Get())) {
            CPreparedGroup& group = prepared.emplace_back();
            group.line = walked.line;
            group.styleIndex = walked.styleIndex;
            group.parts.reserve(walked.parts.size());
            bool first = true;
            for (const CImportPath& path : walked.parts) {
                const double left = path.left * kTwip, top = path.top * kTwip;
                const double right = path.right * kTwip, bottom = path.bottom * kTwip;
                if (first || left < group.left)
                    group.left = left;
                if (first || top < group.top)
                    group.top = top;
                if (first || right > group.right)
                    group.right = right;
                if (first || bottom > group.bottom)
                    group.bottom = bottom;
                first = false;
                group.parts.push_back(MakePart(path, walked.line, walked.styleIndex, edges));
            }
        }
    }
    // The points are the bulk of the description: the model objects made
    // next take their room, instead of fresh memory.
    std::pmr::vector<CPathPointDesc>(shape.m_points.get_allocator()).swap(shape.m_points);
    return prepared;
}

CShapeWalkers::CShapeWalkers(std::vector<CShapeDesc*> shapes, int workers, CPackedEdgesWriter& edges)
    : m_shapes(std::move(shapes)), m_slots(m_shapes.size()), m_edges(edges)
{
    const size_t count = std::min(static_cast<size_t>(std::max(workers, 0)), m_shapes.size());
    m_threads.reserve(count);
    for (size_t i = 0; i < count; ++i)
        m_threads.emplace_back([this] { Work(); });
}

CShapeWalkers::~CShapeWalkers()
{
    m_stop.store(true);
    for (std::thread& thread : m_threads)
        thread.join();
}

int CShapeWalkers::DefaultWorkers()
{
    return std::clamp(QThread::idealThreadCount() - 1, 0, kMostWorkers);
}

void CShapeWalkers::Work()
{
    // Each worker packs into chunks of its own.
    CPackedEdgesWriter edges;
    while (PrepareNext(edges)) {
    }
}

bool CShapeWalkers::PrepareNext(CPackedEdgesWriter& edges)
{
    if (m_stop.load(std::memory_order_relaxed))
        return false;
    const size_t index = m_next.fetch_add(1);
    if (index >= m_slots.size())
        return false;
    CSlot& slot = m_slots[index];
    try {
        slot.shape = PrepareShape(*m_shapes[index], edges);
    } catch (...) {
        slot.error = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        slot.done.store(true, std::memory_order_release);
    }
    m_prepared.notify_all();
    return true;
}

CPreparedShape CShapeWalkers::Take(size_t index)
{
    CSlot& slot = m_slots[index];
    // While a worker has the shape, this thread prepares later ones instead
    // of waiting: a wait and a wake-up per shape cost as much as the walk.
    bool more = true;
    while (more && !slot.done.load(std::memory_order_acquire))
        more = PrepareNext(m_edges);
    if (!slot.done.load(std::memory_order_acquire)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_prepared.wait(lock, [&slot] { return slot.done.load(std::memory_order_acquire); });
    }
    if (slot.error)
        std::rethrow_exception(slot.error);
    return std::move(slot.shape);
}
