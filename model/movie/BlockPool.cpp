#include "model/movie/BlockPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#if defined(KESTRAVA_POOL_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A chunk is one huge page, aligned to its size, so that a block finds its
// chunk by its address alone and the chunk's pages come in one fault.
constexpr size_t kChunkBytes = HugePageChunkBytes;
constexpr size_t kBlockAlign = alignof(std::max_align_t);

constexpr size_t RoundUp(size_t n, size_t to)
{
    return (n + to - 1) / to * to;
}

} // namespace

void* MapHugePageChunk(bool hugePage)
{
    // Twice the size, to cut an aligned chunk out of it.
    void* mapped = mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = RoundUp(start, kChunkBytes);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const uintptr_t end = start + 2 * kChunkBytes; end > aligned + kChunkBytes)
        munmap(reinterpret_cast<void*>(aligned + kChunkBytes), end - aligned - kChunkBytes);
    void* chunk = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    if (hugePage)
        madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
#endif
#if defined(KESTRAVA_POOL_ASAN)
    // Objects in the chunk own heap memory: the leak check must see it.
    __lsan_register_root_region(chunk, kChunkBytes);
#endif
    return chunk;
}

void UnmapHugePageChunk(void* chunk)
{
#if defined(KESTRAVA_POOL_ASAN)
    KESTRAVA_POOL_UNPOISON(chunk, kChunkBytes);
    __lsan_unregister_root_region(chunk, kChunkBytes);
#endif
    munmap(chunk, kChunkBytes);
}

struct CBlockPool::CChunk
{
    CFreeBlock* free = nullptr;
    // Blocks out of the chunk: in use, or in a thread's cache.
    size_t issued = 0;
    char* carve = nullptr;   // the first block never handed out
    char* end = nullptr;
    CChunk* previous = nullptr;
    CChunk* next = nullptr;
    bool linked = false;

    void Reset(size_t blockSize)
    {
        free = nullptr;
        issued = 0;
        carve = reinterpret_cast<char*>(this) + RoundUp(sizeof(CChunk), kBlockAlign);
        end = carve + (kChunkBytes - RoundUp(sizeof(CChunk), kBlockAlign)) / blockSize * blockSize;
        // A spare chunk's blocks were poisoned as they were freed.
        KESTRAVA_POOL_UNPOISON(carve, static_cast<size_t>(end - carve));
    }
    bool HasRoom(size_t blockSize) const { return free || carve + blockSize <= end; }
    static CChunk* Of(void* block)
    {
        return reinterpret_cast<CChunk*>(reinterpret_cast<uintptr_t>(block) & ~(kChunkBytes - 1));
    }
};

CBlockPool::CBlockPool(size_t blockSize, size_t alignment)
    : m_blockSize(RoundUp(std::max(blockSize, sizeof(CFreeBlock)), std::max(alignment, alignof(CFreeBlock))))
{
}

size_t CBlockPool::GetChunkCount() const
{
    std::lock_guard lock(m_mutex);
    return m_chunkCount;
}

size_t CBlockPool::GetIssuedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_issued;
}

CBlockPool::CChunk* CBlockPool::NewChunk()
{
    CChunk* chunk = std::exchange(m_spare, nullptr);
    if (!chunk) {
        // A pool's first chunk comes in small pages: a pool of a few objects
        // (the one frame of a blank movie) then holds a few pages, not a
        // whole huge page; a pool that fills it gets huge pages from then on.
        chunk = new (MapHugePageChunk(m_chunkCount > 0)) CChunk;
        ++m_chunkCount;
    }
    chunk->Reset(m_blockSize);
    Link(chunk);
    return chunk;
}

void CBlockPool::Link(CChunk* chunk)
{
    if (chunk->linked)
        return;
    chunk->linked = true;
    chunk->previous = nullptr;
    chunk->next = m_available;
    if (m_available)
        m_available->previous = chunk;
    m_available = chunk;
}

void CBlockPool::Unlink(CChunk* chunk)
{
    if (!chunk->linked)
        return;
    chunk->linked = false;
    (chunk->previous ? chunk->previous->next : m_available) = chunk->next;
    if (chunk->next)
        chunk->next->previous = chunk->previous;
}

void CBlockPool::Release(CChunk* chunk)
{
    Unlink(chunk);
    if (!m_spare) {
        m_spare = chunk;
        return;
    }
    --m_chunkCount;
    chunk->~CChunk();
    UnmapHugePageChunk(chunk);
}

void CBlockPool::Take(CBlockCache& cache)
{
    std::lock_guard lock(m_mutex);
    CChunk* chunk = m_available ? m_available : NewChunk();
    size_t taken = 0;
    for (; chunk->free && taken < CBlockCache::Batch; ++taken)
        CFreeBlock::Push(cache.m_free, CFreeBlock::Pop(chunk->free, m_blockSize), m_blockSize);
    cache.m_count += static_cast<int>(taken);
    if (taken == 0) {
        const size_t room = static_cast<size_t>(chunk->end - chunk->carve) / m_blockSize;
        taken = room < CBlockCache::Batch ? room : CBlockCache::Batch;
        cache.m_run = chunk->carve;
        cache.m_runEnd = chunk->carve += taken * m_blockSize;
    }
    chunk->issued += taken;
    m_issued += taken;
    if (!chunk->HasRoom(m_blockSize))
        Unlink(chunk);
}

void CBlockPool::Give(CFreeBlock* list)
{
    std::lock_guard lock(m_mutex);
    while (list) {
        void* block = CFreeBlock::Pop(list, m_blockSize);
        CChunk* chunk = CChunk::Of(block);
        CFreeBlock::Push(chunk->free, block, m_blockSize);
        --m_issued;
        if (--chunk->issued == 0)
            Release(chunk);
        else
            Link(chunk);
    }
}

CBlockCache::CGuard::~CGuard()
{
    CBlockCache& cache = m_cache;
    while (cache.m_run != cache.m_runEnd) {
        CFreeBlock::Push(cache.m_free, cache.m_run, cache.m_size);
        cache.m_run += cache.m_size;
        ++cache.m_count;
    }
    cache.GiveBack(cache.m_count);
    cache.m_keep = 1;
}

void CBlockCache::GiveBack(int count)
{
    CFreeBlock* given = nullptr;
    for (int i = 0; i < count; ++i)
        CFreeBlock::Push(given, CFreeBlock::Pop(m_free, m_size), m_size);
    m_count -= count;
    m_pool.Give(given);
}
