#pragma once

// The syntax tree of a script. Nodes keep where they came from so that the
// code generator can report against the right file and line.

#include "quintrel/Diagnostics.h"
#include "quintrel/Lexer.h"

#include <memory>
#include <string>
#include <vector>

namespace quintrel {

struct Expr;
struct Stmt;
struct FunctionNode;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

enum class ExprKind : uint8_t
{
    Number, String, Boolean, Null, Undefined,
    Identifier,   // text
    This, Super,
    Member,       // a.text
    Index,        // a[b]
    Call,         // a(list)
    New,          // new a(list)
    Unary,        // op a (Plus, Minus, Not, Tilde; typeof, void, delete by name)
    Binary,       // a op b, including the word operators
    Logical,      // a && b, a || b
    Assign,       // a op= b
    Update,       // ++a, a++, --a, a--
    Conditional,  // a ? b : c
    Comma,        // a, b
    Array,        // [list]
    Object,       // {names[i]: list[i]}
    Function,     // function (...) {...}
    Cast,         // a(b) where a names a class or interface: b as that type
};

// Operators the token set has no symbol for.
enum class WordOp : uint8_t { None, Typeof, Void, Delete, Instanceof, StringAdd, StringEq, StringNe,
                              StringLt, StringGt, StringLe, StringGe };

struct Expr
{
    Expr(ExprKind k, SourcePos p) : kind(k), pos(p) {}
    ExprKind kind;
    Tok op = Tok::End;
    WordOp word = WordOp::None;
    bool prefix = false;
    bool boolean = false;
    // super.p of a get/set property: reached through __get__p and __set__p,
    // so that the superclass's accessors run and not the instance's.
    bool viaAccessors = false;
    SourcePos pos;
    double number = 0;
    std::string text;
    ExprPtr a, b, c;
    std::vector<ExprPtr> list;
    std::vector<std::string> names;
    std::unique_ptr<FunctionNode> function;
};

struct Parameter
{
    std::string name;
    std::string type;
};

// A function body and what the code generator needs to know about it before
// it decides where its locals live.
struct FunctionNode
{
    SourcePos pos;
    std::string name;
    std::vector<Parameter> params;
    std::string returnType;
    StmtList body;
    std::vector<std::string> locals;   // names declared with var, in order
    // Locals first declared inside a loop with an initialiser that reads
    // their own name: the first pass reads the outer variable, later passes
    // the local, which only a variable local can do, not a register.
    std::vector<std::string> variableLocals;
    bool usesThis = false;
    bool usesArguments = false;
    bool usesSuper = false;
    // Nested functions, with and eval need the locals as real variables.
    bool needsScopeObject = false;
};

enum class StmtKind : uint8_t
{
    Empty, Expression, Var, Function, Block, If, While, DoWhile, For, ForIn, Switch,
    Break, Continue, Return, With, Try, Throw,
    TellTarget,      // tellTarget (expr) block
    IfFrameLoaded,   // ifFrameLoaded ([scene,] frame) block
    Handler,         // on (...) or onClipEvent (...) block
    Class, Interface, Import,
    Implements,      // class code: expr's prototype implements the interfaces named in interfaces
};

struct VarDecl
{
    SourcePos pos;
    std::string name;
    std::string type;
    ExprPtr init;
};

struct SwitchCase
{
    SourcePos pos;
    ExprPtr test;   // null for default
    StmtList body;
};

// catch (name:type) body; a clause without a type takes every value.
struct CatchClause
{
    SourcePos pos;
    std::string name;
    std::string type;
    StmtPtr body;
};

// One event of an on(...) or onClipEvent(...) handler.
struct HandlerEvent
{
    std::string name;
    std::string key;     // the key of keyPress
    SourcePos pos;
};

// A member of a class or interface body; compiled by the class compiler.
struct ClassMember
{
    SourcePos pos;
    std::string name;
    std::string type;
    bool isStatic = false;
    bool isPrivate = false;
    bool isPublic = false;
    bool isGetter = false;
    bool isSetter = false;
    ExprPtr init;
    std::unique_ptr<FunctionNode> function;
};

struct Stmt
{
    Stmt(StmtKind k, SourcePos p) : kind(k), pos(p) {}
    StmtKind kind;
    SourcePos pos;
    ExprPtr expr, expr2, expr3;
    StmtPtr s1, s2, s3;
    StmtList block;
    std::vector<VarDecl> decls;
    std::vector<SwitchCase> cases;
    std::vector<CatchClause> catches;
    std::vector<HandlerEvent> events;
    std::unique_ptr<FunctionNode> function;
    std::string name;                 // for-in variable, class name
    bool isVar = false;               // for (var k in ...)
    bool isClipEvent = false;         // onClipEvent rather than on
    bool isDynamic = false;           // class flags
    bool isIntrinsic = false;
    std::string superName;
    std::vector<std::string> interfaces;
    std::vector<ClassMember> members;
};

// A whole script: its statements in order.
struct Program
{
    StmtList body;
};

} // namespace quintrel
