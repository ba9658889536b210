#pragma once

// Storage for the objects that movies hold by the thousand and shapes by the
// million (elements, frames, edges, path segments): blocks of one size cut
// from large chunks, so that such an object costs no call into the heap and
// its neighbours share its pages.
// Each thread keeps free blocks of its own and trades them with the shared
// chunks in batches under one lock, so a block may be freed on any thread:
// a movie imported on a worker is freed on the user-interface thread. A
// chunk whose blocks have all come back returns to the system.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KESTRAVA_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRAVA_POOL_ASAN 1
#endif
#endif

#if defined(KESTRAVA_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#define KESTRAVA_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KESTRAVA_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KESTRAVA_POOL_POISON(p, n) ((void)(p), (void)(n))
#define KESTRAVA_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Memory mapped in chunks of one huge page's size, aligned to their size.
// Asked for as a huge page, a chunk's pages come in one fault; otherwise
// they come one small page at a time, as they are first touched.
constexpr size_t HugePageChunkBytes = size_t(2) << 20;
void* MapHugePageChunk(bool hugePage = true);
void UnmapHugePageChunk(void* chunk);

// A free block: the link to the next one lies in its first bytes. A free
// block is poisoned for the address sanitizer, so that a use after free is
// caught as it is with the heap.
struct CFreeBlock
{
    CFreeBlock* next;

    static void Push(CFreeBlock*& head, void* block, size_t size)
    {
        KESTRAVA_POOL_UNPOISON(block, size);
        head = new (block) CFreeBlock{head};
        KESTRAVA_POOL_POISON(block, size);
    }
    static void* Pop(CFreeBlock*& head, size_t size)
    {
        CFreeBlock* block = head;
        KESTRAVA_POOL_UNPOISON(block, size);
        head = block->next;
        return block;
    }
};

class CBlockCache;

class CBlockPool
{
public:
    // Blocks of blockSize bytes, rounded up to the alignment (at least a
    // pointer's: a free block holds a link).
    explicit CBlockPool(size_t blockSize, size_t alignment = alignof(std::max_align_t));
    CBlockPool(const CBlockPool&) = delete;
    CBlockPool& operator=(const CBlockPool&) = delete;

    size_t GetBlockSize() const { return m_blockSize; }
    // Chunks held from the system, and blocks out of them (in use, or free
    // in a thread's cache).
    size_t GetChunkCount() const;
    size_t GetIssuedCount() const;

    // A batch of blocks for the cache: a list of freed blocks, or a run of
    // blocks never used.
    void Take(CBlockCache& cache);
    // Puts a list of blocks back into their chunks.
    void Give(CFreeBlock* list);

private:
    struct CChunk;
    CChunk* NewChunk();
    void Link(CChunk* chunk);
    void Unlink(CChunk* chunk);
    void Release(CChunk* chunk);

    const size_t m_blockSize;
    mutable std::mutex m_mutex;
    // Chunks with free or never used blocks.
    CChunk* m_available = nullptr;
    // One empty chunk kept back, so that a thread that frees and allocates
    // batches in turn does not map and unmap a chunk each time.
    CChunk* m_spare = nullptr;
    size_t m_chunkCount = 0;
    size_t m_issued = 0;
};

// A thread's free blocks of one pool. It is never destroyed: a guard gives
// its blocks back when the thread ends, and objects freed after that (the
// statics of the main thread) go straight back to the pool.
class CBlockCache
{
public:
    // Keeps up to keep free blocks (at least two batches) before it gives
    // half of them back.
    CBlockCache(CBlockPool& pool, size_t keep)
        : m_pool(pool), m_size(pool.GetBlockSize()), m_keep(static_cast<int>(std::clamp<size_t>(keep, 2 * Batch, INT_MAX / 2)))
    {
    }
    CBlockCache(const CBlockCache&) = delete;
    CBlockCache& operator=(const CBlockCache&) = delete;

    void* Allocate()
    {
        if (!m_free && m_run == m_runEnd)
            m_pool.Take(*this);
        if (m_free) {
            --m_count;
            return CFreeBlock::Pop(m_free, m_size);
        }
        void* block = m_run;
        m_run += m_size;
        return block;
    }

    void Free(void* block)
    {
        CFreeBlock::Push(m_free, block, m_size);
        if (++m_count >= m_keep)
            GiveBack(m_count - m_keep / 2);
    }

    // Blocks a cache takes from the pool at once.
    static constexpr int Batch = 256;

    // Gives the cache's blocks back when its thread ends.
    class CGuard
    {
    public:
        explicit CGuard(CBlockCache& cache) : m_cache(cache) {}
        ~CGuard();
        CGuard(const CGuard&) = delete;
        CGuard& operator=(const CGuard&) = delete;

    private:
        CBlockCache& m_cache;
    };

private:
    friend class CBlockPool;
    void GiveBack(int count);

    CBlockPool& m_pool;
    const size_t m_size;
    CFreeBlock* m_free = nullptr;
    int m_count = 0;
    // Free blocks that make the cache give half of them back.
    int m_keep;
    char* m_run = nullptr;
    char* m_runEnd = nullptr;
};

// Class-specific allocation of T from a pool of its own: T derives from
// CPooled<T>. A derived class of another size goes to the heap. Each thread
// keeps up to KeepBytes of freed blocks for its next objects before it gives
// blocks back to the chunks.
template <class T, size_t KeepBytes = 0>
class CPooled
{
public:
    static void* operator new(size_t size)
    {
        return size == sizeof(T) ? Cache().Allocate() : ::operator new(size);
    }
    static void operator delete(void* p, size_t size)
    {
        if (size == sizeof(T))
            Cache().Free(p);
        else
            ::operator delete(p);
    }

    // Lives as long as the program: threads may end after the statics are
    // destroyed and still give their blocks back.
    static CBlockPool& Pool()
    {
        // Aligned as T needs, not as the heap would: an edge of 56 bytes
        // would take 64.
        static CBlockPool* pool = new CBlockPool(sizeof(T), alignof(T));
        return *pool;
    }

private:
    // A plain pointer per thread, so that each allocation tests no guards
    // of thread-local objects once the thread has its cache.
    static CBlockCache& Cache()
    {
        thread_local CBlockCache* cache = nullptr;
        if (!cache) [[unlikely]]
            cache = &MakeCache();
        return *cache;
    }

    [[gnu::noinline]] static CBlockCache& MakeCache()
    {
        thread_local CBlockCache cache(Pool(), KeepBytes / sizeof(T));
        thread_local CBlockCache::CGuard guard(cache);
        return cache;
    }
};
