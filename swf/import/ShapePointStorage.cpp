#include "swf/import/ShapePointStorage.h"

#include "model/movie/BlockPool.h"

#include <atomic>
#include <cstdint>

// At the start of its chunk: the arrays not yet freed, and one for the
// storage while it cuts the chunk.
struct CShapePointStorage::CChunk
{
    std::atomic<size_t> live{1};
};

namespace {

// Arrays larger than this take the heap: a chunk holds many shapes.
constexpr size_t kLargestInChunk = HugePageChunkBytes / 8;

size_t RoundUp(size_t n, size_t to)
{
    return (n + to - 1) / to * to;
}

} // namespace

CShapePointStorage::~CShapePointStorage()
{
    if (m_chunk)
        Release(m_chunk);
}

void CShapePointStorage::Release(CChunk* chunk)
{
    if (chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        chunk->~CChunk();
        UnmapHugePageChunk(chunk);
    }
}

void* CShapePointStorage::do_allocate(size_t bytes, size_t alignment)
{
    if (bytes > kLargestInChunk)
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    size_t at = RoundUp(m_used, alignment);
    // The end of an array, even an empty one, stays inside its chunk, which
    // its address finds.
    if (!m_chunk || at + bytes >= HugePageChunkBytes) {
        auto* chunk = new (MapHugePageChunk()) CChunk;
        if (m_chunk)
            Release(m_chunk);
        m_chunk = chunk;
        at = RoundUp(sizeof(CChunk), alignment);
    }
    m_chunk->live.fetch_add(1, std::memory_order_relaxed);
    m_used = at + bytes;
    char* p = reinterpret_cast<char*>(m_chunk) + at;
    KESTRAVA_POOL_UNPOISON(p, bytes);
    return p;
}

void CShapePointStorage::do_deallocate(void* p, size_t bytes, size_t alignment)
{
    if (bytes > kLargestInChunk) {
        std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
        return;
    }
    // A freed array is caught by the address sanitizer as on the heap.
    KESTRAVA_POOL_POISON(p, bytes);
    const auto base = reinterpret_cast<uintptr_t>(p) & ~(uintptr_t(HugePageChunkBytes) - 1);
    Release(reinterpret_cast<CChunk*>(base));
}
