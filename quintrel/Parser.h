#pragma once

#include "quintrel/Ast.h"
#include "quintrel/CompilerSettings.h"
#include "quintrel/Lexer.h"

#include <functional>
#include <string>
#include <vector>

namespace quintrel {

// Recursive-descent parser for ActionScript 1 and 2 statements, expressions,
// event handlers and class declarations. The first syntax error is reported
// and ends the parse: later messages would only follow from it.
class Parser
{
public:
    // Finds, reads and registers the file of an #include; answers its file
    // index or -1 after reporting why it could not.
    using IncludeLoader = std::function<int(const std::string& path, SourcePos from, int includingFile)>;

    Parser(Diagnostics& diagnostics, IncludeLoader loader);

    // False when the script has a lexical or syntax error.
    bool Parse(int file, Program& program);
    // ActionScript 1 scripts may name variables and functions by the slash
    // paths of the old language: /:var, /clip/inner:var.
    void AcceptSlashPaths(bool accept) { m_slashPaths = accept; }

private:
    struct Stream
    {
        std::vector<Token> tokens;
        size_t pos = 0;
        int file = 0;
    };
    struct Abort {};
    // Bounds the recursion of statements and expressions, so that a
    // pathological script cannot overflow the stack.
    class NestingGuard
    {
    public:
        explicit NestingGuard(Parser& parser);
        ~NestingGuard();

    private:
        Parser& m_parser;
    };
    // The same bound for left-leaning chains (a + b + c, a.b.c, a, b, c),
    // which the tree stores as deep as they are long.
    class ChainGuard
    {
    public:
        explicit ChainGuard(Parser& parser) : m_parser(parser) {}
        ~ChainGuard();
        void Grow();

    private:
        Parser& m_parser;
        int m_added = 0;
    };

    // Token access; directives and the ends of included files are handled here.
    const Token& Cur();
    const Token& PeekAt(size_t ahead);
    SourcePos Pos();
    // The token taken stays valid until the next token is looked at.
    const Token& Take();
    bool Is(Tok type);
    bool IsWord(const char* word);
    bool Accept(Tok type);
    void Expect(Tok type, const char* what);
    std::string ExpectName(const char* what);
    [[noreturn]] void Fail(const std::string& text);
    [[noreturn]] void Unexpected(const char* expected);
    void OpenStream(int file);
    void HandleDirective();
    void EndStatement();

    StmtPtr ParseStatement();
    StmtPtr ParseBlock();
    StmtPtr ParseVar(bool requireEnd);
    StmtPtr ParseIf();
    StmtPtr ParseFor();
    StmtPtr ParseSwitch();
    StmtPtr ParseTry();
    StmtPtr ParseHandler(bool clipEvent);
    StmtPtr ParseClass(bool isInterface);
    StmtPtr ParseImport();
    std::unique_ptr<FunctionNode> ParseFunctionRest(SourcePos pos, std::string name, bool bodyOptional);
    std::string ParseTypeName();
    std::string ParseOptionalType();
    // The initialiser, when given, may keep the local out of the registers.
    void DeclareLocal(const std::string& name, const Expr* init = nullptr);
    StmtPtr ParseLoopBody();

    ExprPtr ParseExpression();
    ExprPtr ParseAssignment();
    ExprPtr ParseConditional();
    ExprPtr ParseBinary(int minPrecedence);
    ExprPtr ParseUnary();
    ExprPtr ParsePostfix();
    ExprPtr ParseCallTail(ExprPtr expr, bool allowCall);
    ExprPtr ParsePrimary();
    // A slash path from its leading '/', as the name of a variable.
    ExprPtr ParseSlashPath();
    std::vector<ExprPtr> ParseArguments();

    Diagnostics& m_diag;
    IncludeLoader m_loader;
    std::vector<Stream> m_streams;
    std::vector<std::string> m_openFiles;
    std::vector<FunctionNode*> m_functions;
    int m_lastLine = 0;
    int m_depth = 0;
    int m_loopDepth = 0;   // loops around the statement, within the current function
    bool m_slashPaths = false;
};

bool IsReservedWord(const std::string& word);
// True for what an assignment or ++/-- may change: a variable, a property
// or eval(name).
bool IsAssignable(const Expr& e);

} // namespace quintrel
