#pragma once

// The ActionScript tree that decompiled actions become: expressions with
// their precedence, and statements. Expressions are shared because an
// action that duplicates a stack value shares the node; nodes never change
// once made. Every node of one tree lives in its CTreeArena and is freed
// with it, in one go.

#include "platform/Export.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace decompiler {

// The name of the register that holds a for-in key while the loop body
// is built, until the key is stored in the loop variable.
inline constexpr char kForInKey[] = "__forInKey";
// Temporaries, and the variables that carry stack values between the parts
// of code that runs as a loop over a switch: they change only where the
// decompiler writes them.
inline constexpr char kTempPrefix[] = "__val";
inline constexpr char kStackPrefix[] = "__stack";
// Registers without a name of their own, and the state of the loop over
// the parts of code whose branches form no statements.
inline constexpr char kRegisterPrefix[] = "__reg";
inline constexpr char kNext[] = "__next";
inline constexpr char kTarget[] = "__target";

// The decompiler's own names: a script's names that merely start alike
// are its own.
bool IsMadeUpName(std::string_view name);

struct Expr;
struct Stmt;
struct FunctionDef;
using ExprPtr = const Expr*;
using StmtPtr = Stmt*;

// Room in the arena of the innermost CTreeScope on this thread.
void* ArenaBytes(size_t size);

// A list whose items are in the current arena: it has no destructor, so a
// tree is freed with its arena's blocks and never walked. Storage left
// behind when the list grows stays in the arena until then. Lists move but
// are not copied: a tree's parts are built in place.
template <class T>
class CArenaList
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    CArenaList() = default;
    CArenaList(const CArenaList&) = delete;
    CArenaList& operator=(const CArenaList&) = delete;
    CArenaList(CArenaList&& other) noexcept : m_items(other.m_items), m_size(other.m_size), m_capacity(other.m_capacity)
    {
        other.m_items = nullptr;
        other.m_size = other.m_capacity = 0;
    }
    CArenaList& operator=(CArenaList&& other) noexcept
    {
        if (this != &other) {
            m_items = other.m_items;
            m_size = other.m_size;
            m_capacity = other.m_capacity;
            other.m_items = nullptr;
            other.m_size = other.m_capacity = 0;
        }
        return *this;
    }

    T* begin() { return m_items; }
    T* end() { return m_items + m_size; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_size; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t index) { return m_items[index]; }
    const T& operator[](size_t index) const { return m_items[index]; }
    const T& front() const { return m_items[0]; }
    T& back() { return m_items[m_size - 1]; }
    const T& back() const { return m_items[m_size - 1]; }

    void push_back(T item)
    {
        if (m_size == m_capacity)
            Grow(m_size + 1);
        new (m_items + m_size) T(std::move(item));
        ++m_size;
    }
    T* insert(T* at, T item) { return Insert(at, &item, &item + 1); }
    template <class It>
    T* insert(T* at, It first, It last)
    {
        return Insert(at, first, last);
    }
    T* erase(T* at)
    {
        std::move(at + 1, end(), at);
        --m_size;
        return at;
    }

private:
    static_assert(std::is_trivially_destructible_v<T>, "items are freed with the arena's blocks");

    void Grow(size_t needed)
    {
        const size_t capacity = std::max<size_t>({needed, m_capacity * 2, 4});
        T* items = static_cast<T*>(ArenaBytes(capacity * sizeof(T)));
        std::uninitialized_move(begin(), end(), items);
        m_items = items;
        m_capacity = static_cast<uint32_t>(capacity);
    }
    template <class It>
    T* Insert(T* at, It first, It last)
    {
        const size_t index = static_cast<size_t>(at - m_items);
        const size_t count = static_cast<size_t>(std::distance(first, last));
        if (m_size + count > m_capacity)
            Grow(m_size + count);
        for (size_t k = 0; k < count; ++k)
            new (end() + k) T();
        at = m_items + index;
        std::move_backward(at, end(), end() + count);
        std::move(first, last, at);
        m_size += static_cast<uint32_t>(count);
        return at;
    }

    T* m_items = nullptr;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};

using StmtList = CArenaList<StmtPtr>;

enum class ExprKind : uint8_t
{
    String,     // text: the value
    Number,     // number
    Boolean,    // number: 0 or 1
    Null,
    Undefined,
    Name,       // text: an identifier, a register or temporary name
    Member,     // args[0].text
    Index,      // args[0][args[1]]
    Call,       // args[0](args[1..])
    New,        // new args[0](args[1..])
    Unary,      // text: the operator, args[0]
    Binary,     // text: the operator, args[0], args[1]
    Ternary,    // args[0] ? args[1] : args[2]
    Assign,     // text: "=" or a compound operator, args[0] = args[1]
    Postfix,    // args[0] followed by text ("++" or "--")
    Array,      // [args...]
    Object,     // {keys[i]: args[i]}
    Function,   // function literal
    Raw,        // text printed as it is (a built-in call form)
};

// Precedence levels, loosest first.
enum Precedence
{
    kPrecAssign = 1,
    kPrecTernary,
    kPrecOr,
    kPrecAnd,
    kPrecBitOr,
    kPrecBitXor,
    kPrecBitAnd,
    kPrecEquality,
    kPrecRelational,
    kPrecShift,
    kPrecAdditive,
    kPrecMultiplicative,
    kPrecUnary,
    kPrecPostfix,
    kPrecCall,
    kPrecPrimary,
};

// Expressions own nothing: their texts and lists are in the arena too.
// The small fields share one word: tree walks touch every node, so fewer
// bytes per node mean fewer cache misses.
struct Expr
{
    ExprKind kind = ExprKind::Undefined;
    // Evaluating it twice or later gives the same value with no effect.
    bool pure = true;
    int8_t precedence = kPrecPrimary;   // Binary
    // It or an operand, outside function literals, sets a made-up name: the
    // search for those names skips the rest.
    bool setsMadeUpName = false;
    // Both stop at their largest value; only small limits are asked of them.
    uint16_t depth = 1;
    // About how many characters its text takes, operands counted each time
    // they are printed: a shared operand is printed once per use.
    uint16_t weight = 1;
    std::string_view text;
    std::span<const ExprPtr> args;
    // The kind tells which one the node holds.
    union {
        double number = 0;                     // Number, Boolean
        const std::string_view* keys;          // Object: one per argument
        const FunctionDef* function;           // Function
    };
};
static_assert(sizeof(Expr) <= 48);

// Its texts are in the arena.
struct FunctionDef
{
    std::string_view name;
    CArenaList<std::string_view> params;
    StmtList body;
};

enum class StmtKind : uint8_t
{
    Expression,   // expr;
    Var,          // var name [= expr];
    If,           // if (expr) body else elseBody
    While,        // while (expr) body
    DoWhile,      // do body while (expr);
    For,          // for (init; expr; update) body
    ForIn,        // for ([var] target in expr) body
    Switch,       // switch (expr) { cases }
    Break,
    Continue,
    Return,       // return [expr];
    Throw,        // throw expr;
    With,         // with (expr) body
    TellTarget,   // tellTarget (expr) body
    IfFrameLoaded, // ifFrameLoaded (expr) body
    Try,          // try body catch (name) catchBody finally elseBody
    Function,     // function name(...) {...}
    Comment,      // text, one line per line of the text
    Raw,          // text printed as a line of its own (handler openers)
};

struct SwitchCase
{
    ExprPtr test = nullptr;   // null: default
    StmtList body;
};

// Texts and lists are in the arena: statements are freed with its blocks.
struct Stmt
{
    StmtKind kind = StmtKind::Expression;
    bool isVar = false;          // ForIn: for (var ...)
    bool hasCatch = false;       // Try
    bool hasFinally = false;     // Try
    ExprPtr expr = nullptr;
    std::string_view name;
    StmtList body;
    StmtList elseBody;           // If, Try (finally)
    StmtList catchBody;          // Try
    CArenaList<SwitchCase> cases;
    StmtPtr init = nullptr;      // For
    ExprPtr update = nullptr;    // For
    ExprPtr target = nullptr;    // ForIn
    FunctionDef* function = nullptr;
    std::string_view text;       // Comment, Raw
};

// The nodes of one tree. The expression and statement makers below put
// their nodes into the arena that a CTreeScope makes current on the
// thread; the tree must not outlive it.
class CTreeArena
{
public:
    KESTRAVA_EXPORT CTreeArena();
    KESTRAVA_EXPORT ~CTreeArena();
    CTreeArena(const CTreeArena&) = delete;
    CTreeArena& operator=(const CTreeArena&) = delete;

    Expr* NewExpr() { return new (Allocate(sizeof(Expr))) Expr(); }
    Stmt* NewStmt() { return new (Allocate(sizeof(Stmt))) Stmt(); }
    FunctionDef* NewFunction() { return new (Allocate(sizeof(FunctionDef))) FunctionDef(); }
    std::string_view Text(std::string_view text)
    {
        if (text.empty())
            return {};
        char* at = static_cast<char*>(Allocate(text.size()));
        std::memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }
    std::span<const ExprPtr> Exprs(std::span<const ExprPtr> items)
    {
        if (items.empty())
            return {};
        auto* at = static_cast<ExprPtr*>(Allocate(items.size_bytes()));
        std::memcpy(at, items.data(), items.size_bytes());
        return {at, items.size()};
    }
    std::span<const std::string_view> Texts(const std::vector<std::string>& texts);
    // Whether an expression made here sets a made-up name: when none does,
    // the search for those names need not look at expressions at all.
    void NoteMadeUpNameSet() { m_madeUpNameSet = true; }
    bool MadeUpNameSet() const { return m_madeUpNameSet; }

    // Blocks from new are aligned at least this well; sizes are rounded to
    // it, so every allocation starts aligned.
    static constexpr size_t kAlign = 8;

    // A place in the arena to go back to: the nodes made after it are
    // dropped, and their room is used again while it is still in the cache.
    struct Mark
    {
        size_t blocks;
        char* free;
        size_t left;
        size_t taken;
        size_t largeBlocks;
    };
    Mark Here() const { return {m_usedBlocks, m_free, m_left, m_taken, m_largeBlocks.size()}; }
    KESTRAVA_EXPORT void Rewind(const Mark& mark);
    // About how many bytes the nodes made since the mark take.
    size_t BytesSince(const Mark& mark) const { return (m_taken - m_left) - (mark.taken - mark.left); }

    // Whether the bytes lie wholly inside one block in use.
    KESTRAVA_EXPORT bool Owns(const void* at, size_t size) const;

    // Inline: every node takes two or three of these.
    void* Allocate(size_t size)
    {
        size = (size + kAlign - 1) & ~(kAlign - 1);
        if (m_left < size)
            NewBlock(size);
        void* at = m_free;
        m_free += size;
        m_left -= size;
        return at;
    }

private:
    KESTRAVA_EXPORT void NewBlock(size_t size);

    // Every node, text and list: plain memory in blocks, never freed one
    // by one. The blocks grow to a largest size; a request that the next
    // block cannot hold takes a block of its own. Blocks from m_usedBlocks
    // on are free again after a rewind.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    struct LargeBlock
    {
        std::unique_ptr<char[]> bytes;
        size_t size;
    };
    std::vector<LargeBlock> m_largeBlocks;
    char* m_free = nullptr;
    size_t m_left = 0;
    size_t m_usedBlocks = 0;
    // The most blocks in use at once: what the next tree is left.
    size_t m_mostBlocks = 0;
    // The bytes of the blocks in use, the large ones left out.
    size_t m_taken = 0;
    bool m_madeUpNameSet = false;
};

// Makes the arena the one that the makers use on this thread while it lives.
class CTreeScope
{
public:
    explicit CTreeScope(CTreeArena& arena);
    ~CTreeScope();
    CTreeScope(const CTreeScope&) = delete;
    CTreeScope& operator=(const CTreeScope&) = delete;

private:
    CTreeArena* m_previous;
};

// The arena of the innermost CTreeScope on this thread.
CTreeArena& CurrentTreeArena();

// What a class file makes of code whose statements would not run as its
// actions do: its methods compile as methods, and the compiler gives each
// function its own flags.
enum class ClassFileMeaning
{
    Carried,       // the class file runs as the actions do
    Kept,          // it compiles, but not to what the actions do: the movie keeps them beside it
    NotCompiled,   // the compiler takes no class file of them
};

// A decompiled tree and the arena that holds it.
struct CDecompiledTree
{
    std::unique_ptr<CTreeArena> arena = std::make_unique<CTreeArena>();
    StmtList statements;
    // The made-up names that the code outside functions sets, in order.
    std::vector<std::string> madeUpNames;
    // What a class file would make of the statements.
    ClassFileMeaning classMeaning = ClassFileMeaning::Carried;
};

// A statement of the kind, in the current arena.
StmtPtr NewStmt(StmtKind kind = StmtKind::Expression);
// The text copied into the current arena: statement names and texts.
std::string_view KeepText(std::string_view text);
FunctionDef* NewFunction();

// Expression makers; each keeps depth and purity up to date.
ExprPtr MakeString(std::string_view text);
ExprPtr MakeNumber(double value);
ExprPtr MakeBoolean(bool value);
ExprPtr MakeNull();
ExprPtr MakeUndefined();
ExprPtr MakeName(std::string_view name);
ExprPtr MakeMember(ExprPtr object, std::string_view name);
ExprPtr MakeIndex(ExprPtr object, ExprPtr key);
// A member access in its tidiest form: object.name for a string key that
// is an identifier, object[key] otherwise.
ExprPtr MakeMemberAccess(ExprPtr object, ExprPtr key);
ExprPtr MakeCall(ExprPtr callee, std::span<const ExprPtr> arguments);
inline ExprPtr MakeCall(ExprPtr callee, std::initializer_list<ExprPtr> arguments)
{
    return MakeCall(callee, std::span<const ExprPtr>(arguments.begin(), arguments.size()));
}
// A call of a built-in function by name (never an effect-free value).
ExprPtr MakeBuiltinCall(std::string_view name, std::span<const ExprPtr> arguments, bool pure = false);
inline ExprPtr MakeBuiltinCall(std::string_view name, std::initializer_list<ExprPtr> arguments, bool pure = false)
{
    return MakeBuiltinCall(name, std::span<const ExprPtr>(arguments.begin(), arguments.size()), pure);
}
ExprPtr MakeNew(ExprPtr callee, std::span<const ExprPtr> arguments);
inline ExprPtr MakeNew(ExprPtr callee, std::initializer_list<ExprPtr> arguments)
{
    return MakeNew(callee, std::span<const ExprPtr>(arguments.begin(), arguments.size()));
}
ExprPtr MakeUnary(std::string_view op, ExprPtr operand);
ExprPtr MakeBinary(std::string_view op, ExprPtr left, ExprPtr right);
ExprPtr MakeTernary(ExprPtr condition, ExprPtr yes, ExprPtr no);
ExprPtr MakeAssign(std::string_view op, ExprPtr target, ExprPtr value);
ExprPtr MakePostfix(std::string_view op, ExprPtr target);
ExprPtr MakeArray(std::span<const ExprPtr> elements);
ExprPtr MakeObject(std::vector<std::string> keys, std::vector<ExprPtr> values);
// The bytes of its actions stand for the size of its text.
ExprPtr MakeFunction(const FunctionDef* function, size_t actionBytes = 0);
// The logical negation, folding a negation and the comparisons that have
// a negated form in the language.
ExprPtr Negate(const ExprPtr& condition);

bool IsString(const ExprPtr& e, const char* text = nullptr);
bool IsNumber(const ExprPtr& e);
// A literal: it reads nothing and has no effect.
bool IsConstant(const ExprPtr& e);
bool IsName(const ExprPtr& e, const char* name = nullptr);
// True when the text is an identifier that the language does not reserve.
bool IsIdentifier(std::string_view text);
// Two expressions that print the same and have no effect.
bool SameValue(const ExprPtr& a, const ExprPtr& b);

int PrecedenceOf(const Expr& e);
// The expression as source text; indent is the indentation of the line it
// sits on (function literals print their bodies below it).
std::string PrintExpr(const ExprPtr& e, int indent = 0);
void AppendExpr(std::string& out, const ExprPtr& e, int indent);
// A function literal or statement: its head, its body, and the closing
// brace at the indentation.
void AppendFunction(std::string& out, const FunctionDef& function, int indent);
// A string literal with quotes and escapes.
std::string QuoteString(std::string_view text);
std::string NumberText(double value);

// Statements as source text, four spaces per level.
KESTRAVA_EXPORT void PrintStatements(const StmtList& statements, int indent, std::string& out);

} // namespace decompiler
