#include "mordalen/decompiler/AsTree.h"

#include <algorithm>
#include <cstring>

namespace decompiler {

namespace {

// Blocks grow from the first size to the largest: a small handler takes
// one small block, a script of a few hundred kilobytes a few dozen large ones.
constexpr size_t kFirstArenaBlock = 4 << 10;
constexpr size_t kLargestArenaBlock = 64 << 10;

constexpr size_t kStatementBlock = 64;

thread_local CTreeArena* t_currentArena = nullptr;

} // namespace

void CTreeArena::NewBlock(size_t size)
{
    static_assert(alignof(Expr) <= kAlign && alignof(ExprPtr) <= kAlign && alignof(std::string_view) <= kAlign);
    static_assert(std::is_trivially_destructible_v<Expr>, "expressions are freed with their arena's blocks");
    const size_t grown = m_blocks.empty() ? kFirstArenaBlock : std::min(kLargestArenaBlock, m_lastBlock * 2);
    const size_t block = std::max(grown, size);
    m_lastBlock = grown;
    m_blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
    m_free = m_blocks.back().get();
    m_left = block;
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

std::string_view KeepText(std::string_view text)
{
    return CurrentTreeArena().Text(text);
}

} // namespace decompiler
