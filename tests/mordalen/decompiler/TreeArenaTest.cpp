// The decompiler's arena: every request lies wholly inside a block the arena
// owns, whatever its size and wherever in the growth of the blocks it comes,
// also once a rewind or a new tree on the same thread hands blocks out again.

#include "mordalen/decompiler/AsTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using decompiler::CTreeArena;

// The sizes blocks grow through, each also the size of the request that
// fills a fresh block of its place exactly.
const std::vector<size_t> kBlockSizes = {4 << 10, 8 << 10, 16 << 10, 32 << 10, 64 << 10, 64 << 10};

// Takes the first blocks whole, so that the next request opens the block at
// that place in the growth order.
void FillBlocks(CTreeArena& arena, size_t blocks)
{
    for (size_t k = 0; k < blocks; ++k)
        arena.Allocate(kBlockSizes[k]);
}

// Asks for the size, checks that the arena owns all of it and writes every
// byte (an address sanitizer reports a byte outside at once).
void TakeAndCheck(CTreeArena& arena, size_t size)
{
    void* at = arena.Allocate(size);
    ASSERT_TRUE(arena.Owns(at, size)) << size;
    std::memset(at, 0xA5, size);
}

std::vector<size_t> RequestSizes()
{
    std::vector<size_t> sizes = {1, 8, 100};
    for (size_t block : kBlockSizes)
        for (size_t size : {block - 8, block - 1, block, block + 1, block + 8})
            sizes.push_back(size);
    sizes.push_back(200 << 10);
    return sizes;
}

TEST(TreeArena, EveryRequestFitsTheBlockItIsPlacedIn)
{
    for (size_t place = 0; place < kBlockSizes.size(); ++place) {
        for (size_t size : RequestSizes()) {
            SCOPED_TRACE(testing::Message() << "block " << place << ", request " << size);
            CTreeArena arena;
            FillBlocks(arena, place);
            // Once into a fresh block, once into one already partly taken.
            TakeAndCheck(arena, size);
            TakeAndCheck(arena, size);
        }
    }
}

TEST(TreeArena, RequestsFitAfterARewindAndInTheNextTree)
{
    for (size_t place = 0; place < kBlockSizes.size(); ++place) {
        for (size_t size : RequestSizes()) {
            SCOPED_TRACE(testing::Message() << "block " << place << ", request " << size);
            {
                CTreeArena arena;
                TakeAndCheck(arena, 24);
                const CTreeArena::Mark mark = arena.Here();
                FillBlocks(arena, place + 1);
                TakeAndCheck(arena, size);
                // The blocks after the mark are handed out again in order.
                arena.Rewind(mark);
                FillBlocks(arena, place);
                TakeAndCheck(arena, size);
                TakeAndCheck(arena, size);
            }
            // A new tree starts on the blocks the last one left.
            CTreeArena next;
            FillBlocks(next, place);
            TakeAndCheck(next, size);
        }
    }
}

} // namespace
