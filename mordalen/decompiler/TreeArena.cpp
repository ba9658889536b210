#include "mordalen/decompiler/AsTree.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace decompiler {

namespace {

// Blocks grow from the first size to the largest: a small handler takes
// one small block, a script of a few hundred kilobytes a few dozen large ones.
constexpr size_t kFirstArenaBlock = 4 << 10;
constexpr size_t kLargestArenaBlock = 64 << 10;
// Blocks from this index on are of the largest size.
constexpr size_t kLargestShift = 4;
static_assert((kFirstArenaBlock << kLargestShift) == kLargestArenaBlock);

// Every node made asks for it. The library is linked, not loaded late, so
// the thread's own block holds it, without a call to find it.
[[gnu::tls_model("initial-exec")]] thread_local CTreeArena* t_currentArena = nullptr;

// The blocks that the last tree on this thread used, for the next tree: a
// large tree takes tens of megabytes, and memory handed back to the system
// costs a page fault per page when it is taken again; a small script costs
// less to decompile than its blocks cost to allocate. A smaller tree leaves
// fewer; at most this much of the largest size is kept.
constexpr size_t kMaxSpareBlocks = (size_t{128} << 20) / kLargestArenaBlock;
thread_local std::vector<std::unique_ptr<char[]>> t_spareBlocks;

size_t BlockSize(size_t index)
{
    return index >= kLargestShift ? kLargestArenaBlock : kFirstArenaBlock << index;
}

} // namespace

void CTreeArena::NewBlock(size_t size)
{
    static_assert(alignof(Expr) <= kAlign && alignof(ExprPtr) <= kAlign && alignof(std::string_view) <= kAlign);
    static_assert(std::is_trivially_destructible_v<Expr> && std::is_trivially_destructible_v<Stmt> &&
                      std::is_trivially_destructible_v<FunctionDef>,
                  "nodes are freed with their arena's blocks");
    static_assert(alignof(Stmt) <= kAlign && alignof(FunctionDef) <= kAlign && alignof(SwitchCase) <= kAlign);
    // The size of a block follows from its place: a block left free by a
    // rewind fits where it is taken again.
    const size_t block = BlockSize(m_usedBlocks);
    if (size > block) {
        // More than the next block holds takes a block of its own, which
        // leaves the order of the others as it is.
        m_largeBlocks.push_back({std::make_unique_for_overwrite<char[]>(size), size});
        m_free = m_largeBlocks.back().bytes.get();
        m_left = size;
        return;
    }
    if (m_usedBlocks == m_blocks.size())
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
    m_free = m_blocks[m_usedBlocks++].get();
    m_mostBlocks = std::max(m_mostBlocks, m_usedBlocks);
    m_left = block;
    m_taken += block;
}

bool CTreeArena::Owns(const void* at, size_t size) const
{
    const auto* begin = static_cast<const char*>(at);
    auto inside = [&](const char* block, size_t blockSize) {
        return std::less_equal<>()(block, begin) && size <= blockSize &&
               std::less_equal<>()(begin, block + (blockSize - size));
    };
    for (size_t k = 0; k < m_usedBlocks; ++k)
        if (inside(m_blocks[k].get(), BlockSize(k)))
            return true;
    return std::any_of(m_largeBlocks.begin(), m_largeBlocks.end(),
                       [&](const LargeBlock& block) { return inside(block.bytes.get(), block.size); });
}

void CTreeArena::Rewind(const Mark& mark)
{
    m_usedBlocks = mark.blocks;
    m_free = mark.free;
    m_left = mark.left;
    m_taken = mark.taken;
    m_largeBlocks.resize(mark.largeBlocks);
}

// The spare blocks are in the order a tree takes them, so each fits where
// it is taken again.
CTreeArena::CTreeArena()
{
    m_blocks.swap(t_spareBlocks);
}

CTreeArena::~CTreeArena()
{
    m_blocks.resize(std::min(m_mostBlocks, kLargestShift + kMaxSpareBlocks));
    // An arena made inside another's life found no spares; the outer one,
    // freed last, leaves its own.
    t_spareBlocks = std::move(m_blocks);
}

std::span<const std::string_view> CTreeArena::Texts(const std::vector<std::string>& texts)
{
    if (texts.empty())
        return {};
    auto* at = static_cast<std::string_view*>(Allocate(texts.size() * sizeof(std::string_view)));
    for (size_t i = 0; i < texts.size(); ++i)
        new (at + i) std::string_view(Text(texts[i]));
    return {at, texts.size()};
}

CTreeArena& CurrentTreeArena()
{
    // Every maker runs inside a CTreeScope: nodes have no other home.
    return *t_currentArena;
}

void* ArenaBytes(size_t size)
{
    return CurrentTreeArena().Allocate(size);
}

CTreeScope::CTreeScope(CTreeArena& arena) : m_previous(t_currentArena)
{
    t_currentArena = &arena;
}

CTreeScope::~CTreeScope()
{
    t_currentArena = m_previous;
}

StmtPtr NewStmt(StmtKind kind)
{
    StmtPtr s = CurrentTreeArena().NewStmt();
    s->kind = kind;
    return s;
}

FunctionDef* NewFunction()
{
    return CurrentTreeArena().NewFunction();
}

std::string_view KeepText(std::string_view text)
{
    return CurrentTreeArena().Text(text);
}

} // namespace decompiler
