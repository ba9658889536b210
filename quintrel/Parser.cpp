/*
 * Feeds the parsing methods one run of tokens drawn from a script and the files it includes, and
 * gives them the tools to test, take and require tokens. Each open file is a Stream on m_streams.
 * Cur() reads from the top one, acting on directives and dropping finished includes on the way, so
 * even a plain test with Is() can open a file or fail. Fail() reports an error and throws Abort,
 * which Parse() turns into false.
 */
#include "quintrel/Parser.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace quintrel {

namespace {

// IsReservedWord() does a binary search, so the words must stay in ascending order; one out of
// place can make lookups miss it or others.
constexpr std::string_view kReservedWords[] = {
    "add", "and", "break", "case", "catch", "class", "continue", "default", "delete", "do", "dynamic",
    "else", "eq", "extends", "false", "finally", "for", "function", "ge", "gt", "if", "implements",
    "import", "in", "instanceof", "interface", "intrinsic", "le", "lt", "ne", "new", "not", "null",
    "or", "private", "public", "return", "static", "super", "switch", "this", "throw", "true", "try",
    "typeof", "var", "void", "while", "with",
};

// Includes nest at most this deep; deeper is almost certainly a cycle
// through differently spelled paths.
constexpr size_t kMaxIncludeDepth = 16;
// Guards the recursion of statements and expressions against stack overflow.
constexpr int kMaxNesting = 1000;

// True when the expression reads or changes the variable of that name;
// nested functions have their own scope.
bool ReadsName(const Expr& e, const std::string& name)
{
    // A name after a dot is the text of a Member node, not of an Identifier, so a.x does not count
    // as reading x.
    if (e.kind == ExprKind::Identifier)
        return e.text == name;
    for (const ExprPtr* child : {&e.a, &e.b, &e.c}) {
        if (*child && ReadsName(**child, name))
            return true;
    }
    return std::any_of(e.list.begin(), e.list.end(), [&name](const ExprPtr& item) { return item && ReadsName(*item, name); });
}

} // namespace

bool IsReservedWord(const std::string& word)
{
    return std::binary_search(std::begin(kReservedWords), std::end(kReservedWords), std::string_view(word),
                              [](std::string_view a, std::string_view b) { return a < b; });
}

Parser::Parser(Diagnostics& diagnostics, IncludeLoader loader)
    : m_diag(diagnostics), m_loader(std::move(loader))
{
}

// Statements parsed before an error stay in program.body, so the caller must go by the result.
// Errors that were in m_diag before the call also make it false.
bool Parser::Parse(int file, Program& program)
{
    try {
        OpenStream(file);
        if (m_diag.HasErrors())
            return false;
        // Cur() shows an End token only for the outermost stream, so the end of an included file
        // does not end this loop.
        while (!Is(Tok::End))
            program.body.push_back(ParseStatement());
        return true;
    } catch (const Abort&) {
        return false;
    }
}

void Parser::OpenStream(int file)
{
    Stream stream;
    stream.file = file;
    Lexer lexer(m_diag, file);
    // Nothing is pushed until the whole file has been split, so a lexical error leaves both stacks
    // as they were. They grow and shrink together.
    if (!lexer.Tokenize(stream.tokens))
        throw Abort();
    m_openFiles.push_back(m_diag.File(file).Name());
    m_streams.push_back(std::move(stream));
}

// Loops until the top stream stands on a token the grammar can use. Popping a finished include
// destroys its tokens, so a reference from an earlier call may dangle after this one.
const Token& Parser::Cur()
{
    for (;;) {
        Stream& s = m_streams.back();
        const Token& t = s.tokens[s.pos];
        if (t.type == Tok::End && m_streams.size() > 1) {
            m_streams.pop_back();
            m_openFiles.pop_back();
            continue;
        }
        if (t.type == Tok::Directive) {
            HandleDirective();
            continue;
        }
        return t;
    }
}

// Looks ahead in the top stream alone, without acting on directives or leaving an include; past
// the end it answers that file's End token.
const Token& Parser::PeekAt(size_t ahead)
{
    Cur();
    const Stream& s = m_streams.back();
    size_t index = s.pos + ahead;
    return index < s.tokens.size() ? s.tokens[index] : s.tokens.back();
}

SourcePos Parser::Pos()
{
    const Token& t = Cur();
    return {m_streams.back().file, t.line};
}

const Token& Parser::Take()
{
    const Token& t = Cur();
    Stream& s = m_streams.back();
    // The last token is not stepped over, so pos stays a valid index however often End is taken.
    if (s.pos + 1 < s.tokens.size())
        ++s.pos;
    m_lastLine = t.line;
    return t;
}

Parser::NestingGuard::NestingGuard(Parser& parser) : m_parser(parser)
{
    // An object whose constructor throws gets no destructor call, so the count is taken back here
    // before Fail().
    if (++m_parser.m_depth > kMaxNesting) {
        --m_parser.m_depth;
        m_parser.Fail("The script is nested too deeply to compile.");
    }
}

Parser::NestingGuard::~NestingGuard() { --m_parser.m_depth; }

// Here the guard is already constructed, so when Fail() throws, its destructor takes back this
// step too. That is why m_added is raised before the test.
void Parser::ChainGuard::Grow()
{
    ++m_added;
    if (++m_parser.m_depth > kMaxNesting)
        m_parser.Fail("This expression is too long or nested too deeply to compile.");
}

Parser::ChainGuard::~ChainGuard() { m_parser.m_depth -= m_added; }

bool Parser::Is(Tok type) { return Cur().type == type; }

bool Parser::IsWord(const char* word)
{
    const Token& t = Cur();
    return t.type == Tok::Identifier && t.text == word;
}

bool Parser::Accept(Tok type)
{
    if (!Is(type))
        return false;
    Take();
    return true;
}

void Parser::Fail(const std::string& text)
{
    m_diag.Error(Pos(), text);
    throw Abort();
}

void Parser::Unexpected(const char* expected)
{
    Fail(std::string("Syntax error: expected ") + expected + " but found " + Describe(Cur()) + ".");
}

void Parser::Expect(Tok type, const char* what)
{
    if (!Accept(type))
        Unexpected(what);
}

std::string Parser::ExpectName(const char* what)
{
    const Token& t = Cur();
    if (t.type != Tok::Identifier)
        Unexpected(what);
    if (IsReservedWord(t.text))
        Fail("'" + t.text + "' is a reserved word and cannot be used as " + what + ".");
    return Take().text;
}

void Parser::HandleDirective()
{
    Stream& s = m_streams.back();
    Token directive = s.tokens[s.pos];
    SourcePos pos{s.file, directive.line};
    // Stepping past the directive, and later past its file name, makes reading resume behind the
    // #include once the included file ends.
    ++s.pos;
    if (directive.text == "initclip") {
        // An optional order number on the same line belongs to the directive.
        if (s.tokens[s.pos].type == Tok::Number && s.tokens[s.pos].line == directive.line)
            ++s.pos;
        return;
    }
    if (directive.text == "endinitclip")
        return;
    if (directive.text != "include") {
        m_diag.Error(pos, "Unknown directive '#" + directive.text + "'; the directives are #include, #initclip and #endinitclip.");
        throw Abort();
    }
    if (s.tokens[s.pos].type != Tok::String) {
        m_diag.Error(pos, "#include must be followed by the file name in quotes.");
        throw Abort();
    }
    std::string path = s.tokens[s.pos].text;
    ++s.pos;
    // The main file counts too: at 16 open streams, the main file and 15 nested includes, the next
    // one is refused.
    if (m_streams.size() >= kMaxIncludeDepth) {
        m_diag.Error(pos, "The include file " + Quote(path) + " is nested too deeply; the includes probably form a cycle.");
        throw Abort();
    }
    int file = m_loader(path, pos, s.file);
    if (file < 0)
        throw Abort();
    const std::string& name = m_diag.File(file).Name();
    // Only files still open are compared, so including a file twice in a row is fine.
    if (std::find(m_openFiles.begin(), m_openFiles.end(), name) != m_openFiles.end()) {
        m_diag.Error(pos, "The include file " + Quote(path) + " includes itself.");
        throw Abort();
    }
    OpenStream(file);
}

// A statement ends at ';', or without it before '}', at the end or at a
// line break.
void Parser::EndStatement()
{
    if (Accept(Tok::Semicolon))
        return;
    if (Is(Tok::RBrace) || Is(Tok::End) || Cur().line != m_lastLine)
        return;
    Unexpected("';'");
}

// Records a name once per function, so only its first declaration can put it in variableLocals. In
// a loop, var n = n + 1 does so; outside a loop, or when n is a parameter, it does not.
void Parser::DeclareLocal(const std::string& name, const Expr* init)
{
    if (m_functions.empty())
        return;
    FunctionNode& f = *m_functions.back();
    if (std::find(f.locals.begin(), f.locals.end(), name) != f.locals.end())
        return;
    f.locals.push_back(name);
    bool isParameter = std::any_of(f.params.begin(), f.params.end(), [&name](const Parameter& p) { return p.name == name; });
    if (init && m_loopDepth > 0 && !isParameter && ReadsName(*init, name))
        f.variableLocals.push_back(name);
}

} // namespace quintrel
