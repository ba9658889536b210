#pragma once

// The ActionScript tree that decompiled actions become: expressions with
// their precedence, and statements. Expressions are shared because an
// action that duplicates a stack value shares the node; nodes never change
// once made.

#include <memory>
#include <string>
#include <vector>

namespace decompiler {

struct Expr;
struct Stmt;
struct FunctionDef;
using ExprPtr = std::shared_ptr<const Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

enum class ExprKind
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

struct Expr
{
    ExprKind kind = ExprKind::Undefined;
    std::string text;
    double number = 0;
    std::vector<ExprPtr> args;
    std::vector<std::string> keys;             // Object
    std::shared_ptr<FunctionDef> function;     // Function
    // Evaluating it twice or later gives the same value with no effect.
    bool pure = true;
    int depth = 1;
    int precedence = kPrecPrimary;
};

struct FunctionDef
{
    std::string name;
    std::vector<std::string> params;
    StmtList body;
};

enum class StmtKind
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
    ExprPtr test;   // null: default
    StmtList body;
};

struct Stmt
{
    StmtKind kind = StmtKind::Expression;
    ExprPtr expr;
    std::string name;
    bool isVar = false;          // ForIn: for (var ...)
    bool hasCatch = false;       // Try
    bool hasFinally = false;     // Try
    StmtList body;
    StmtList elseBody;           // If, Try (finally)
    StmtList catchBody;          // Try
    StmtPtr init;                // For
    ExprPtr update;              // For
    ExprPtr target;              // ForIn
    std::vector<SwitchCase> cases;
    std::shared_ptr<FunctionDef> function;
    std::string text;            // Comment, Raw
};

// Expression makers; each keeps depth and purity up to date.
ExprPtr MakeString(std::string text);
ExprPtr MakeNumber(double value);
ExprPtr MakeBoolean(bool value);
ExprPtr MakeNull();
ExprPtr MakeUndefined();
ExprPtr MakeName(std::string name);
ExprPtr MakeMember(ExprPtr object, std::string name);
ExprPtr MakeIndex(ExprPtr object, ExprPtr key);
// A member access in its tidiest form: object.name for a string key that
// is an identifier, object[key] otherwise.
ExprPtr MakeMemberAccess(ExprPtr object, ExprPtr key);
ExprPtr MakeCall(ExprPtr callee, std::vector<ExprPtr> arguments);
// A call of a built-in function by name (never an effect-free value).
ExprPtr MakeBuiltinCall(std::string name, std::vector<ExprPtr> arguments, bool pure = false);
ExprPtr MakeNew(ExprPtr callee, std::vector<ExprPtr> arguments);
ExprPtr MakeUnary(std::string op, ExprPtr operand);
ExprPtr MakeBinary(std::string op, ExprPtr left, ExprPtr right);
ExprPtr MakeTernary(ExprPtr condition, ExprPtr yes, ExprPtr no);
ExprPtr MakeAssign(std::string op, ExprPtr target, ExprPtr value);
ExprPtr MakePostfix(std::string op, ExprPtr target);
ExprPtr MakeArray(std::vector<ExprPtr> elements);
ExprPtr MakeObject(std::vector<std::string> keys, std::vector<ExprPtr> values);
ExprPtr MakeFunction(std::shared_ptr<FunctionDef> function);
// The logical negation, folding a negation and the comparisons that have
// a negated form in the language.
ExprPtr Negate(const ExprPtr& condition);

bool IsString(const ExprPtr& e, const char* text = nullptr);
bool IsNumber(const ExprPtr& e);
bool IsName(const ExprPtr& e, const char* name = nullptr);
// True when the text is an identifier that the language does not reserve.
bool IsIdentifier(const std::string& text);
// Two expressions that print the same and have no effect.
bool SameValue(const ExprPtr& a, const ExprPtr& b);

int PrecedenceOf(const Expr& e);
// The expression as source text; indent is the indentation of the line it
// sits on (function literals print their bodies below it).
std::string PrintExpr(const ExprPtr& e, int indent = 0);
// A string literal with quotes and escapes.
std::string QuoteString(const std::string& text);
std::string NumberText(double value);

// Statements as source text, four spaces per level.
void PrintStatements(const StmtList& statements, int indent, std::string& out);

} // namespace decompiler
