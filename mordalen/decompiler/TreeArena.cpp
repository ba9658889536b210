#include "mordalen/decompiler/AsTree.h"

#include <algorithm>
#include <cstring>

namespace decompiler {

namespace {

// Blocks grow from the first size to the largest: a small handler takes
// one small block, a script of a few hundred kilobytes a few dozen large ones.
constexpr size_t kFirstArenaBlock = 4 << 10;
constexpr size_t kLargestArenaBlock = 64 << 10;

// Blocks from new are aligned at least this well.
constexpr size_t kArenaAlign = 8;
constexpr size_t kStatementBlock = 64;

thread_local CTreeArena* t_currentArena = nullptr;

} // namespace

void* CTreeArena::Allocate(size_t size)
{
    // Sizes are rounded to the largest alignment that nodes need, so every
    // allocation starts aligned.
    static_assert(alignof(Expr) <= kArenaAlign && alignof(ExprPtr) <= kArenaAlign &&
                  alignof(std::string_view) <= kArenaAlign);
    size = (size + kArenaAlign - 1) & ~(kArenaAlign - 1);
    if (m_left < size) {
        const size_t grown = m_blocks.empty() ? kFirstArenaBlock : std::min(kLargestArenaBlock, m_lastBlock * 2);
        const size_t block = std::max(grown, size);
        m_lastBlock = grown;
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
        m_free = m_blocks.back().get();
        m_left = block;
    }
    void* at = m_free;
    m_free += size;
    m_left -= size;
    return at;
}

Expr* CTreeArena::NewExpr()
{
    static_assert(std::is_trivially_destructible_v<Expr>, "expressions are freed with their arena's blocks");
    return new (Allocate(sizeof(Expr))) Expr();
}

Stmt* CTreeArena::NewStmt()
{
    if (m_statementsLeft == 0) {
        m_statements.push_back(std::make_unique<Stmt[]>(kStatementBlock));
        m_statementsLeft = kStatementBlock;
    }
    return &m_statements.back()[kStatementBlock - m_statementsLeft--];
}

FunctionDef* CTreeArena::NewFunction()
{
    return &m_functions.emplace_back();
}

std::string_view CTreeArena::Text(std::string_view text)
{
    if (text.empty())
        return {};
    char* at = static_cast<char*>(Allocate(text.size()));
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
}

std::span<const ExprPtr> CTreeArena::Exprs(std::span<const ExprPtr> items)
{
    if (items.empty())
        return {};
    auto* at = static_cast<ExprPtr*>(Allocate(items.size_bytes()));
    std::copy(items.begin(), items.end(), at);
    return {at, items.size()};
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

} // namespace decompiler
