#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/BlockPool.h"
#include "model/movie/ElementInst.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// More edges than two chunks hold, so that chunks fill, are released and
// are taken again.
constexpr int kEdges = 100000;

// Edges whose anchors number them, so that two edges sharing a block show.
std::unique_ptr<CShapePart> MakeNumberedPart(int count, int offset)
{
    auto part = std::make_unique<CShapePart>();
    for (int i = 0; i < count; ++i)
        part->AddEdge(CShapeEdge::NewLine(0, 0, i + offset, -i));
    return part;
}

// The number of edges that still carry their own numbers, in order.
int CountIntact(const CShapePart& part, int offset)
{
    int i = 0;
    for (const CShapeEdge* e = part.GetEdges().GetHead(); e; e = e->GetNext(), ++i)
        if (e->m_anchor.x != i + offset || e->m_anchor.y != -i)
            return i;
    return i;
}

CBlockPool& EdgePool()
{
    return CPooled<CShapeEdge>::Pool();
}

// Edges made on a worker and freed on another thread, as an imported movie
// is: every block comes back and the chunks go back to the system, but for
// the one the pool keeps in reserve.
TEST(BlockPool, EdgesMadeOnOneThreadAndFreedOnAnotherAllComeBack)
{
    const size_t issued = EdgePool().GetIssuedCount();
    const size_t chunks = EdgePool().GetChunkCount();
    std::unique_ptr<CShapePart> part;
    std::thread maker([&part] { part = MakeNumberedPart(kEdges, 7); });
    maker.join();
    EXPECT_EQ(CountIntact(*part, 7), kEdges);
    EXPECT_GE(EdgePool().GetChunkCount(), chunks + 2);
    std::thread freer([&part] { part.reset(); });
    freer.join();
    EXPECT_EQ(EdgePool().GetIssuedCount(), issued);
    EXPECT_LE(EdgePool().GetChunkCount(), chunks + 1);
}

// Threads that make, free and trade edges at once never hand one block to
// two edges, and leave nothing behind.
TEST(BlockPool, ThreadsMakingAndFreeingAtOnceShareNoBlock)
{
    constexpr int kThreads = 4;
    const size_t issued = EdgePool().GetIssuedCount();
    std::vector<std::unique_ptr<CShapePart>> kept(kThreads);
    std::vector<int> intact(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &kept, &intact] {
            const int offset = t * kEdges;
            // Parts made and freed in turn mix freed blocks with new ones.
            for (int round = 0; round < 3; ++round)
                MakeNumberedPart(kEdges / 4, offset).reset();
            kept[t] = MakeNumberedPart(kEdges / 2, offset);
            intact[t] = CountIntact(*kept[t], offset);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(intact[t], kEdges / 2) << "thread " << t;
    // Each thread frees another's part.
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &kept] { kept[(t + 1) % kThreads].reset(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(EdgePool().GetIssuedCount(), issued);
}

// Edges freed as their thread ends, after its cache went back to the pool
// (as the main thread's statics free a movie), go back one by one.
TEST(BlockPool, EdgesFreedAfterTheirThreadsCacheWentBackAllComeBack)
{
    const size_t issued = EdgePool().GetIssuedCount();
    std::thread worker([] {
        // Made before the thread's first edge, so destroyed after the cache.
        thread_local std::unique_ptr<CShapePart> late;
        late = MakeNumberedPart(kEdges / 10, 0);
    });
    worker.join();
    EXPECT_EQ(EdgePool().GetIssuedCount(), issued);
}

// Elements made on a worker (an import) and freed on another thread stay in
// that thread's cache, well past the edges' batches, for the elements it
// makes next; none of them is handed out while in use, and all come back
// when the thread ends.
TEST(BlockPool, ElementsFreedOnAThreadAreKeptForItsNextOnesAndComeBackWhenItEnds)
{
    constexpr int kElements = 5000;
    CBlockPool& pool = CPooled<CElementInst, MovieObjectKeepBytes>::Pool();
    const size_t issued = pool.GetIssuedCount();
    const size_t chunks = pool.GetChunkCount();
    std::vector<std::unique_ptr<CElementInst>> made(kElements);
    std::thread maker([&made] {
        for (int i = 0; i < kElements; ++i) {
            made[i] = std::make_unique<CElementInst>();
            made[i]->m_elementId = i;
        }
    });
    maker.join();

    std::thread user([&made, &pool] {
        std::set<const void*> freed;
        for (int i = 0; i < kElements; i += 2) {
            freed.insert(made[i].get());
            made[i].reset();
        }
        const size_t chunksBefore = pool.GetChunkCount();
        std::vector<std::unique_ptr<CElementInst>> next;
        for (int i = 0; i < kElements / 2; ++i) {
            next.push_back(std::make_unique<CElementInst>());
            next.back()->m_elementId = -1;
        }
        int reused = 0;
        for (const auto& element : next)
            reused += freed.count(element.get()) ? 1 : 0;
        EXPECT_EQ(reused, kElements / 2);
        EXPECT_EQ(pool.GetChunkCount(), chunksBefore);
        for (int i = 1; i < kElements; i += 2)
            EXPECT_EQ(made[i]->m_elementId, i);
        next.clear();
        made.clear();
    });
    user.join();
    EXPECT_EQ(pool.GetIssuedCount(), issued);
    EXPECT_LE(pool.GetChunkCount(), chunks + 1);
}

// A block is as large as its object and the object's alignment make it, and
// never smaller than the link a free block holds: an edge takes no padding.
TEST(BlockPool, BlocksTakeTheSizeAndAlignmentOfTheirObjects)
{
    struct Case
    {
        size_t size;
        size_t alignment;
        size_t block;
    };
    const Case cases[] = {
        {72, 8, 72}, {20, 4, 24}, {4, 4, sizeof(void*)}, {72, alignof(std::max_align_t), 80}, {1, 1, sizeof(void*)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBlockPool(c.size, c.alignment).GetBlockSize(), c.block) << c.size << " " << c.alignment;
    EXPECT_EQ(EdgePool().GetBlockSize(), sizeof(CShapeEdge));
    // Blocks handed out in a row keep the object's alignment.
    const auto part = MakeNumberedPart(100, 0);
    for (const CShapeEdge* e = part->GetEdges().GetHead(); e; e = e->GetNext())
        EXPECT_EQ(reinterpret_cast<uintptr_t>(e) % alignof(CShapeEdge), 0u);
}

// The kernel's flags of the mapping that holds the address ("hg": asked for
// huge pages), from /proc/self/smaps.
std::string MappingFlagsAt(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        uintptr_t start = 0;
        uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-')
            inside = start <= at && at < end;
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return {};
}

// A pool that holds a few objects keeps a few small pages, not a huge page
// (a blank movie at start-up holds one frame); once it needs a second chunk
// it asks for huge pages again.
TEST(BlockPool, OnlyAPoolThatOutgrowsItsFirstChunkAsksForHugePages)
{
    CBlockPool pool(64);
    CBlockCache cache(pool, 0);
    std::vector<void*> blocks{cache.Allocate()};
    ASSERT_EQ(pool.GetChunkCount(), 1u);
    const std::string first = MappingFlagsAt(blocks.front());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.find(" hg"), std::string::npos) << first;

    while (pool.GetChunkCount() < 2)
        blocks.push_back(cache.Allocate());
    if (std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
        const std::string second = MappingFlagsAt(blocks.back());
        EXPECT_NE(second.find(" hg"), std::string::npos) << second;
    }
    CBlockCache::CGuard giveBack(cache);
    for (void* block : blocks)
        cache.Free(block);
}

} // namespace
