/*
 * Turns the tokens of a script into statement nodes by recursive descent. ParseStatement picks a
 * form from the current token and sometimes the one after it, and the methods for blocks,
 * branches, loops and functions call back into it for their bodies. The nodes share a few slots
 * (expr, expr2, s1, s2, s3) whose meaning depends on the kind, and the code generator reads them
 * by the same convention. m_functions holds the functions whose bodies are being read, innermost
 * last, and m_loopDepth counts the loops around the current statement inside that function.
 */
#include "quintrel/Parser.h"

#include <algorithm>
#include <utility>

namespace quintrel {

StmtPtr Parser::ParseStatement()
{
    // Nested statements come back through this method, so a guard is alive for each level of
    // nesting until its call returns.
    NestingGuard guard(*this);
    SourcePos pos = Pos();
    const Token& t = Cur();
    if (t.type == Tok::LBrace)
        return ParseBlock();
    if (t.type == Tok::Semicolon) {
        Take();
        return std::make_unique<Stmt>(StmtKind::Empty, pos);
    }
    // Keywords arrive as identifiers and are told apart by their text. A word that none of these
    // tests takes goes on to the expression statement at the end.
    if (t.type == Tok::Identifier) {
        const std::string& w = t.text;
        if (w == "var")
            return ParseVar(true);
        if (w == "function" && m_slashPaths && PeekAt(1).type == Tok::Slash) {
            // function /:name() {...} sets the variable of the path to the
            // function, as the path's assignment would.
            Take();
            // The node is an ordinary assignment with the path on the left and a nameless function
            // on the right. Being an expression statement, it runs in its place and is not moved
            // to the front of the body as GenBody does with function declarations.
            auto assign = std::make_unique<Expr>(ExprKind::Assign, pos);
            assign->op = Tok::Assign;
            assign->a = ParseSlashPath();
            assign->b = std::make_unique<Expr>(ExprKind::Function, pos);
            assign->b->function = ParseFunctionRest(pos, std::string(), false);
            auto s = std::make_unique<Stmt>(StmtKind::Expression, pos);
            s->expr = std::move(assign);
            return s;
        }
        // A function without a name is an expression, so it is left to ParseExpression below.
        if (w == "function" && PeekAt(1).type == Tok::Identifier) {
            Take();
            std::string name = ExpectName("a function name");
            // Declared before ParseFunctionRest makes the new function the innermost one.
            DeclareLocal(name);
            auto s = std::make_unique<Stmt>(StmtKind::Function, pos);
            s->function = ParseFunctionRest(pos, name, false);
            return s;
        }
        if (w == "if")
            return ParseIf();
        if (w == "while") {
            Take();
            auto s = std::make_unique<Stmt>(StmtKind::While, pos);
            Expect(Tok::LParen, "'(' after while");
            s->expr = ParseExpression();
            Expect(Tok::RParen, "')'");
            s->s1 = ParseLoopBody();
            return s;
        }
        if (w == "do") {
            Take();
            auto s = std::make_unique<Stmt>(StmtKind::DoWhile, pos);
            s->s1 = ParseLoopBody();
            if (!IsWord("while"))
                Unexpected("'while' after the body of do");
            Take();
            Expect(Tok::LParen, "'(' after while");
            s->expr = ParseExpression();
            Expect(Tok::RParen, "')'");
            // The semicolon after do ... while (...) is optional even when more code follows on
            // the same line, hence Accept and not EndStatement.
            Accept(Tok::Semicolon);
            return s;
        }
        if (w == "for")
            return ParseFor();
        if (w == "switch")
            return ParseSwitch();
        if (w == "break" || w == "continue") {
            Take();
            auto s = std::make_unique<Stmt>(w == "break" ? StmtKind::Break : StmtKind::Continue, pos);
            EndStatement();
            return s;
        }
        if (w == "return") {
            Take();
            auto s = std::make_unique<Stmt>(StmtKind::Return, pos);
            // A value counts only if it starts on the same line. With return on one line and x on
            // the next, expr stays null, GenReturn pushes undefined, and x begins a statement of
            // its own.
            if (!Is(Tok::Semicolon) && !Is(Tok::RBrace) && !Is(Tok::End) && Cur().line == m_lastLine)
                s->expr = ParseExpression();
            EndStatement();
            return s;
        }
        if (w == "with") {
            Take();
            auto s = std::make_unique<Stmt>(StmtKind::With, pos);
            Expect(Tok::LParen, "'(' after with");
            s->expr = ParseExpression();
            Expect(Tok::RParen, "')'");
            // Names inside with are looked up through its object at run time, so the enclosing
            // function is flagged. At the top level there is no function to flag.
            if (!m_functions.empty())
                m_functions.back()->needsScopeObject = true;
            s->s1 = ParseStatement();
            return s;
        }
        if (w == "try")
            return ParseTry();
        if (w == "throw") {
            Take();
            auto s = std::make_unique<Stmt>(StmtKind::Throw, pos);
            if (Is(Tok::Semicolon) || Is(Tok::RBrace) || Is(Tok::End) || Cur().line != m_lastLine)
                Fail("throw must be followed by the value to throw on the same line.");
            s->expr = ParseExpression();
            EndStatement();
            return s;
        }
        // These words are special only directly before '('; elsewhere they remain usable as names.
        // The second Take drops that parenthesis.
        if ((w == "tellTarget" || w == "ifFrameLoaded") && PeekAt(1).type == Tok::LParen) {
            bool tell = w == "tellTarget";
            Take();
            auto s = std::make_unique<Stmt>(tell ? StmtKind::TellTarget : StmtKind::IfFrameLoaded, pos);
            Take();
            s->expr = ParseAssignment();
            // With one argument expr is the frame; with two, expr is the scene and expr2 the
            // frame. GenIfFrameLoaded tells the forms apart by whether expr2 is set.
            if (!tell && Accept(Tok::Comma))
                s->expr2 = ParseAssignment();
            Expect(Tok::RParen, "')'");
            s->s1 = ParseStatement();
            return s;
        }
        if ((w == "on" || w == "onClipEvent") && PeekAt(1).type == Tok::LParen)
            return ParseHandler(w == "onClipEvent");
        // dynamic and intrinsic are modifiers only when another word follows, so dynamic = 1 still
        // parses as an assignment.
        if (w == "class" || w == "interface" || ((w == "dynamic" || w == "intrinsic") && PeekAt(1).type == Tok::Identifier))
            return ParseClass(w == "interface");
        if (w == "import")
            return ParseImport();
        // ParseIf takes the else that belongs to it, ParseSwitch stops at its own labels and
        // ParseTry takes its own clauses. A word of these kinds that gets here therefore stands
        // where none of them was looking for it.
        if (w == "else")
            Fail("'else' has no matching 'if'.");
        if (w == "case" || w == "default")
            Fail("'" + w + "' can only appear inside a switch statement.");
        if (w == "catch" || w == "finally")
            Fail("'" + w + "' must follow a try block.");
    }
    if (t.type == Tok::RBrace)
        Fail("Unexpected '}': there is no '{' for it to close.");
    auto s = std::make_unique<Stmt>(StmtKind::Expression, pos);
    s->expr = ParseExpression();
    EndStatement();
    return s;
}

StmtPtr Parser::ParseBlock()
{
    SourcePos pos = Pos();
    Expect(Tok::LBrace, "'{'");
    auto s = std::make_unique<Stmt>(StmtKind::Block, pos);
    while (!Is(Tok::RBrace)) {
        if (Is(Tok::End)) {
            // Reported at the opening brace, since the end of the text says nothing about which
            // block was left open.
            m_diag.Error(pos, "This '{' is never closed: a '}' is missing.");
            throw Abort();
        }
        s->block.push_back(ParseStatement());
    }
    Take();
    return s;
}

// Reads a var list from the word var onward. ParseFor passes false for requireEnd because the ';'
// after the list is part of the loop header, which ParseFor checks itself.
StmtPtr Parser::ParseVar(bool requireEnd)
{
    auto s = std::make_unique<Stmt>(StmtKind::Var, Pos());
    Take();
    do {
        VarDecl decl;
        decl.pos = Pos();
        decl.name = ExpectName("a variable name");
        decl.type = ParseOptionalType();
        if (Accept(Tok::Assign))
            decl.init = ParseAssignment();
        // Declared after its initializer has been parsed. The pointer stays good when decl is
        // moved into the list, because the move hands over the expression without relocating it.
        DeclareLocal(decl.name, decl.init.get());
        s->decls.push_back(std::move(decl));
    } while (Accept(Tok::Comma));
    if (requireEnd)
        EndStatement();
    return s;
}

StmtPtr Parser::ParseIf()
{
    auto s = std::make_unique<Stmt>(StmtKind::If, Pos());
    Take();
    Expect(Tok::LParen, "'(' after if");
    s->expr = ParseExpression();
    Expect(Tok::RParen, "')'");
    s->s1 = ParseStatement();
    // The inner statement has already been read, so an else goes to the nearest if: in if (a) if
    // (b) x(); else y(); the call of y belongs to if (b).
    if (IsWord("else")) {
        Take();
        s->s2 = ParseStatement();
    }
    return s;
}

StmtPtr Parser::ParseFor()
{
    SourcePos pos = Pos();
    Take();
    Expect(Tok::LParen, "'(' after for");
    StmtPtr init;
    if (IsWord("var")) {
        // for (var k in o), for (var k:a.b.T in o) or for (var i = 0; ...)
        size_t ahead = 2;
        // ahead is the distance to the token that must be the word in. For var k in o it is 2. For
        // var k:a.b.T in o it moves to 4 past the colon, then to 6 and 8 past the two dots.
        // Nothing is consumed while looking, so ParseVar can still start at var.
        if (PeekAt(ahead).type == Tok::Colon) {
            ahead += 2;
            while (PeekAt(ahead - 1).type == Tok::Identifier && PeekAt(ahead).type == Tok::Dot)
                ahead += 2;
        }
        if (PeekAt(1).type == Tok::Identifier && PeekAt(ahead).type == Tok::Identifier && PeekAt(ahead).text == "in") {
            Take();
            auto s = std::make_unique<Stmt>(StmtKind::ForIn, pos);
            s->isVar = true;
            // Also a declaration, so that its type is checked as one.
            VarDecl decl;
            decl.pos = Pos();
            decl.name = ExpectName("a variable name");
            decl.type = ParseOptionalType();
            s->name = decl.name;
            DeclareLocal(s->name);
            s->decls.push_back(std::move(decl));
            Take();
            s->expr = ParseExpression();
            Expect(Tok::RParen, "')'");
            s->s1 = ParseLoopBody();
            return s;
        }
        init = ParseVar(false);
    } else if (!Is(Tok::Semicolon)) {
        SourcePos initPos = Pos();
        // What this expression is becomes known only after it: before in it is the loop's target,
        // otherwise the initializer of a plain for.
        ExprPtr e = ParseExpression();
        if (IsWord("in")) {
            if (!IsAssignable(*e))
                Fail("The left side of 'in' in a for loop must be a variable or property.");
            Take();
            auto s = std::make_unique<Stmt>(StmtKind::ForIn, pos);
            // In a for-in, expr2 is the target assigned on each pass and expr the object listed.
            // The var form leaves expr2 null and sets name, which is how GenForIn tells them
            // apart.
            s->expr2 = std::move(e);
            s->expr = ParseExpression();
            Expect(Tok::RParen, "')'");
            s->s1 = ParseLoopBody();
            return s;
        }
        init = std::make_unique<Stmt>(StmtKind::Expression, initPos);
        init->expr = std::move(e);
    }
    auto s = std::make_unique<Stmt>(StmtKind::For, pos);
    // Here s2 is the initializer, expr the condition and expr2 the step. Parts left out stay null,
    // so for (;;) sets none of the three.
    s->s2 = std::move(init);
    Expect(Tok::Semicolon, "';' in the for loop");
    if (!Is(Tok::Semicolon))
        s->expr = ParseExpression();
    Expect(Tok::Semicolon, "';' in the for loop");
    if (!Is(Tok::RParen))
        s->expr2 = ParseExpression();
    Expect(Tok::RParen, "')'");
    s->s1 = ParseLoopBody();
    return s;
}

StmtPtr Parser::ParseLoopBody()
{
    // Counts loops within one function; ParseFunctionRest sets the count to zero while it reads a
    // nested body.
    ++m_loopDepth;
    StmtPtr body = ParseStatement();
    --m_loopDepth;
    return body;
}

StmtPtr Parser::ParseSwitch()
{
    auto s = std::make_unique<Stmt>(StmtKind::Switch, Pos());
    Take();
    Expect(Tok::LParen, "'(' after switch");
    s->expr = ParseExpression();
    Expect(Tok::RParen, "')'");
    Expect(Tok::LBrace, "'{' after switch (...)");
    bool hasDefault = false;
    while (!Accept(Tok::RBrace)) {
        SwitchCase c;
        c.pos = Pos();
        if (IsWord("case")) {
            Take();
            c.test = ParseExpression();
        } else if (IsWord("default")) {
            Take();
            // GenSwitch keeps a single default, so a second one has to be refused here.
            if (hasDefault)
                Fail("A switch statement can have only one default.");
            hasDefault = true;
        } else {
            Unexpected("'case', 'default' or '}'");
        }
        Expect(Tok::Colon, "':'");
        // Stops before the next label without taking it. In case 1: case 2: f(); the first case
        // gets an empty body and falls into the second. A default is a case whose test stays null.
        while (!Is(Tok::RBrace) && !IsWord("case") && !IsWord("default")) {
            if (Is(Tok::End))
                Unexpected("'}' to close the switch");
            c.body.push_back(ParseStatement());
        }
        s->cases.push_back(std::move(c));
    }
    return s;
}

StmtPtr Parser::ParseTry()
{
    auto s = std::make_unique<Stmt>(StmtKind::Try, Pos());
    Take();
    s->s1 = ParseBlock();
    while (IsWord("catch")) {
        // This keeps an untyped clause last, which GenCatches relies on when it works out which
        // typed clause comes last.
        if (!s->catches.empty() && s->catches.back().type.empty())
            Fail("A catch clause without a type takes every value, so no other catch clause can follow it.");
        CatchClause clause;
        clause.pos = Pos();
        Take();
        Expect(Tok::LParen, "'(' after catch");
        clause.name = ExpectName("the name of the caught value");
        clause.type = ParseOptionalType();
        Expect(Tok::RParen, "')'");
        clause.body = ParseBlock();
        s->catches.push_back(std::move(clause));
    }
    if (IsWord("finally")) {
        Take();
        s->s3 = ParseBlock();
    }
    if (s->catches.empty() && !s->s3)
        Unexpected("'catch' or 'finally' after the try block");
    return s;
}

StmtPtr Parser::ParseHandler(bool clipEvent)
{
    auto s = std::make_unique<Stmt>(StmtKind::Handler, Pos());
    s->isClipEvent = clipEvent;
    // ParseStatement has already seen the handler word and the '(' after it, so both are dropped
    // unchecked. on(press, keyPress "a") then yields two events, the second with the key a.
    Take();
    Take();
    do {
        HandlerEvent event;
        event.pos = Pos();
        if (!Is(Tok::Identifier))
            Unexpected("an event name");
        event.name = Take().text;
        if (event.name == "keyPress") {
            if (!Is(Tok::String))
                Fail("keyPress must be followed by the key in quotes, as in keyPress \"<Enter>\" or keyPress \"a\".");
            event.key = Take().text;
        }
        s->events.push_back(std::move(event));
    } while (Accept(Tok::Comma));
    Expect(Tok::RParen, "')'");
    s->s1 = ParseBlock();
    return s;
}

// Starts at the '(' of the parameters; the caller has taken the word function and the name.
std::unique_ptr<FunctionNode> Parser::ParseFunctionRest(SourcePos pos, std::string name, bool bodyOptional)
{
    auto f = std::make_unique<FunctionNode>();
    f->pos = pos;
    f->name = std::move(name);
    // A nested function can reach the locals of the one around it, so the outer function is
    // flagged. This must come before the push below, while back() is still the outer function.
    if (!m_functions.empty())
        m_functions.back()->needsScopeObject = true;
    Expect(Tok::LParen, "'(' before the parameters");
    if (!Is(Tok::RParen)) {
        do {
            Parameter p;
            p.name = ExpectName("a parameter name");
            p.type = ParseOptionalType();
            f->params.push_back(std::move(p));
        } while (Accept(Tok::Comma));
    }
    Expect(Tok::RParen, "')' after the parameters");
    f->returnType = ParseOptionalType();
    // A declaration without a body ends here, before m_functions and m_loopDepth are touched, so
    // there is nothing to restore.
    if (bodyOptional && Accept(Tok::Semicolon))
        return f;
    SourcePos open = Pos();
    Expect(Tok::LBrace, "'{' to begin the function body");
    m_functions.push_back(f.get());
    // Loops around a function do not enclose the statements of its body, so the count restarts at
    // zero and the outer value returns after the closing brace.
    int outerLoops = std::exchange(m_loopDepth, 0);
    while (!Is(Tok::RBrace)) {
        if (Is(Tok::End)) {
            m_diag.Error(open, "The body of this function is never closed: a '}' is missing.");
            throw Abort();
        }
        f->body.push_back(ParseStatement());
    }
    Take();
    m_loopDepth = outerLoops;
    m_functions.pop_back();
    return f;
}
} // namespace quintrel
