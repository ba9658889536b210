/*
 * Turns tokens into expression trees by recursive descent, from the loosest binding to the
 * tightest: comma, assignment, conditional, binary operators, unary operators, postfix updates,
 * call tails and primaries. A level whose operator does not follow returns the tighter level's
 * tree unchanged. Brackets and arguments start again near the top. On the way the methods set
 * flags such as usesThis on the innermost open function in m_functions. A syntax error throws out
 * of all levels at once.
 */
#include "quintrel/Parser.h"

#include <cstdio>

namespace quintrel {

namespace {

// A higher precedence binds tighter. Word operators without a symbol form have End as tok and are
// told apart by word; logical picks a Logical node instead of a Binary one.
struct BinaryOp
{
    int precedence;
    Tok tok;
    WordOp word;
    bool logical;
};

bool IsAssignOp(Tok t)
{
    switch (t) {
    case Tok::Assign: case Tok::PlusAssign: case Tok::MinusAssign: case Tok::StarAssign:
    case Tok::SlashAssign: case Tok::PercentAssign: case Tok::ShlAssign: case Tok::ShrAssign:
    case Tok::UshrAssign: case Tok::AndAssign: case Tok::OrAssign: case Tok::XorAssign:
        return true;
    default:
        return false;
    }
}

bool BinaryOperator(const Token& t, BinaryOp& op)
{
    switch (t.type) {
    case Tok::OrOr: op = {1, t.type, WordOp::None, true}; return true;
    case Tok::AndAnd: op = {2, t.type, WordOp::None, true}; return true;
    case Tok::Pipe: op = {3, t.type, WordOp::None, false}; return true;
    case Tok::Caret: op = {4, t.type, WordOp::None, false}; return true;
    case Tok::Amp: op = {5, t.type, WordOp::None, false}; return true;
    case Tok::Eq: case Tok::Ne: case Tok::StrictEq: case Tok::StrictNe:
        op = {6, t.type, WordOp::None, false}; return true;
    case Tok::Lt: case Tok::Gt: case Tok::Le: case Tok::Ge:
        op = {7, t.type, WordOp::None, false}; return true;
    case Tok::Shl: case Tok::Shr: case Tok::Ushr: op = {8, t.type, WordOp::None, false}; return true;
    case Tok::Plus: case Tok::Minus: op = {9, t.type, WordOp::None, false}; return true;
    case Tok::Star: case Tok::Slash: case Tok::Percent: op = {10, t.type, WordOp::None, false}; return true;
    case Tok::Identifier: break;
    default: return false;
    }
    // The words or and and give the same result as || and &&, so the tree does not tell the
    // spellings apart.
    static const struct { const char* word; BinaryOp op; } kWords[] = {
        {"or", {1, Tok::OrOr, WordOp::None, true}},
        {"and", {2, Tok::AndAnd, WordOp::None, true}},
        {"eq", {6, Tok::End, WordOp::StringEq, false}},
        {"ne", {6, Tok::End, WordOp::StringNe, false}},
        {"instanceof", {7, Tok::End, WordOp::Instanceof, false}},
        {"lt", {7, Tok::End, WordOp::StringLt, false}},
        {"gt", {7, Tok::End, WordOp::StringGt, false}},
        {"le", {7, Tok::End, WordOp::StringLe, false}},
        {"ge", {7, Tok::End, WordOp::StringGe, false}},
        {"add", {9, Tok::End, WordOp::StringAdd, false}},
    };
    for (const auto& w : kWords) {
        if (t.text == w.word) {
            op = w.op;
            return true;
        }
    }
    return false;
}

} // namespace

// Among calls, only a bare eval with exactly one argument counts. e.a is read without a null test,
// so a Call node must have its callee set before it gets here.
bool IsAssignable(const Expr& e)
{
    if (e.kind == ExprKind::Identifier || e.kind == ExprKind::Member || e.kind == ExprKind::Index)
        return true;
    // eval("name") = value sets the variable of that name.
    return e.kind == ExprKind::Call && e.a->kind == ExprKind::Identifier && e.a->text == "eval" && e.list.size() == 1;
}

// a, b, c becomes ((a, b), c): the loop does not recurse, but the tree gains a level per comma,
// and chain counts that depth.
ExprPtr Parser::ParseExpression()
{
    ExprPtr e = ParseAssignment();
    ChainGuard chain(*this);
    while (Is(Tok::Comma)) {
        chain.Grow();
        SourcePos pos = Pos();
        Take();
        auto c = std::make_unique<Expr>(ExprKind::Comma, pos);
        c->a = std::move(e);
        c->b = ParseAssignment();
        e = std::move(c);
    }
    return e;
}

ExprPtr Parser::ParseAssignment()
{
    ExprPtr left = ParseConditional();
    if (!IsAssignOp(Cur().type))
        return left;
    SourcePos pos = Pos();
    // Tested before the operator is taken, so the message and its position name the operator.
    // Parentheses leave no node, so (a) = 1 passes while a + b = 1 fails.
    if (!IsAssignable(*left))
        Fail("The left side of " + Describe(Cur()) + " must be a variable or property.");
    auto e = std::make_unique<Expr>(ExprKind::Assign, pos);
    e->op = Take().type;
    e->a = std::move(left);
    // Recursing on the right makes a = b = c mean a = (b = c).
    e->b = ParseAssignment();
    return e;
}

ExprPtr Parser::ParseConditional()
{
    ExprPtr cond = ParseBinary(1);
    if (!Is(Tok::Question))
        return cond;
    auto e = std::make_unique<Expr>(ExprKind::Conditional, Pos());
    Take();
    e->a = std::move(cond);
    // Both branches take a whole assignment, so a ? b : c = d reads as a ? b : (c = d), and
    // another conditional in the last branch nests to the right.
    e->b = ParseAssignment();
    Expect(Tok::Colon, "':' in the conditional expression");
    e->c = ParseAssignment();
    return e;
}

// Takes operators of at least minPrecedence and leaves looser ones to the caller. In a - b - c the
// right side is parsed with 9 + 1 = 10, so it stops at the second minus and the loop builds (a -
// b) - c. In a + b * c the star has 10, so the inner call takes it.
ExprPtr Parser::ParseBinary(int minPrecedence)
{
    ExprPtr left = ParseUnary();
    ChainGuard chain(*this);
    for (;;) {
        BinaryOp op;
        // op is unset when BinaryOperator() returns false, so that test must come first.
        if (!BinaryOperator(Cur(), op) || op.precedence < minPrecedence)
            return left;
        chain.Grow();
        SourcePos pos = Pos();
        Take();
        auto e = std::make_unique<Expr>(op.logical ? ExprKind::Logical : ExprKind::Binary, pos);
        e->op = op.tok;
        e->word = op.word;
        e->a = std::move(left);
        e->b = ParseBinary(op.precedence + 1);
        left = std::move(e);
    }
}

// Prefix operators bind tighter than the binary ones, the word not included: not a eq b compares
// (not a) with b. The guard counts each call still open, which also bounds nested parentheses,
// since their contents come back through here.
ExprPtr Parser::ParseUnary()
{
    NestingGuard guard(*this);
    SourcePos pos = Pos();
    const Token& t = Cur();
    switch (t.type) {
    case Tok::Not: case Tok::Minus: case Tok::Plus: case Tok::Tilde: {
        auto e = std::make_unique<Expr>(ExprKind::Unary, pos);
        e->op = Take().type;
        e->a = ParseUnary();
        return e;
    }
    case Tok::PlusPlus: case Tok::MinusMinus: {
        auto e = std::make_unique<Expr>(ExprKind::Update, pos);
        e->op = Take().type;
        e->prefix = true;
        e->a = ParseUnary();
        // This can be judged only once the operand is parsed. ++a++ fails here, because its
        // operand is already an Update node.
        if (!IsAssignable(*e->a))
            Fail(std::string("The operand of '") + Spelling(e->op) + "' must be a variable or property.");
        return e;
    }
    case Tok::Identifier: {
        WordOp word = WordOp::None;
        if (t.text == "typeof") word = WordOp::Typeof;
        else if (t.text == "void") word = WordOp::Void;
        else if (t.text == "delete") word = WordOp::Delete;
        else if (t.text == "not") {
            auto e = std::make_unique<Expr>(ExprKind::Unary, pos);
            Take();
            e->op = Tok::Not;
            e->a = ParseUnary();
            return e;
        }
        if (word == WordOp::None)
            break;
        // t must not be used once ParseUnary() below has run: it may close an include and free the
        // token.
        Take();
        auto e = std::make_unique<Expr>(ExprKind::Unary, pos);
        e->word = word;
        e->a = ParseUnary();
        if (word == WordOp::Delete && !IsAssignable(*e->a))
            Fail("delete needs a variable or property to delete.");
        return e;
    }
    default:
        break;
    }
    return ParsePostfix();
}

ExprPtr Parser::ParsePostfix()
{
    ExprPtr e = ParseCallTail(ParsePrimary(), true);
    // The operator must stand on the line where the operand ended. With a on one line and ++b on
    // the next, the ++ belongs to b.
    if ((Is(Tok::PlusPlus) || Is(Tok::MinusMinus)) && Cur().line == m_lastLine) {
        if (!IsAssignable(*e))
            Fail(std::string("The operand of '") + Spelling(Cur().type) + "' must be a variable or property.");
        auto u = std::make_unique<Expr>(ExprKind::Update, Pos());
        u->op = Take().type;
        u->a = std::move(e);
        return u;
    }
    return e;
}

std::vector<ExprPtr> Parser::ParseArguments()
{
    std::vector<ExprPtr> args;
    Expect(Tok::LParen, "'('");
    if (!Accept(Tok::RParen)) {
        // ParseAssignment() stops at the commas that separate arguments. A trailing comma fails,
        // since an argument must follow it.
        do
            args.push_back(ParseAssignment());
        while (Accept(Tok::Comma));
        Expect(Tok::RParen, "')' after the arguments");
    }
    return args;
}

// Wraps expr in one node per link, so a.b[0](1) becomes a Call of an Index of a Member. Line
// breaks are not looked at: an opening parenthesis or bracket on the next line still continues the
// expression.
ExprPtr Parser::ParseCallTail(ExprPtr expr, bool allowCall)
{
    ChainGuard chain(*this);
    for (;;) {
        chain.Grow();
        SourcePos pos = Pos();
        if (Is(Tok::Dot)) {
            Take();
            // Not read through ExpectName(), so reserved words work as property names, as in
            // a.delete.
            if (!Is(Tok::Identifier))
                Unexpected("a property name after '.'");
            auto e = std::make_unique<Expr>(ExprKind::Member, pos);
            e->text = Take().text;
            e->a = std::move(expr);
            expr = std::move(e);
        } else if (Is(Tok::LBracket)) {
            Take();
            auto e = std::make_unique<Expr>(ExprKind::Index, pos);
            e->a = std::move(expr);
            e->b = ParseExpression();
            Expect(Tok::RBracket, "']'");
            expr = std::move(e);
        } else if (allowCall && Is(Tok::LParen)) {
            auto e = std::make_unique<Expr>(ExprKind::Call, pos);
            e->list = ParseArguments();
            // Must come before expr is moved into the call. Only the bare names count: obj.set()
            // has a Member as its callee and sets no flag.
            if (expr->kind == ExprKind::Identifier && (expr->text == "eval" || expr->text == "set") && !m_functions.empty())
                m_functions.back()->needsScopeObject = true;
            e->a = std::move(expr);
            expr = std::move(e);
        } else {
            return expr;
        }
    }
}

ExprPtr Parser::ParsePrimary()
{
    SourcePos pos = Pos();
    const Token& t = Cur();
    switch (t.type) {
    case Tok::Number: {
        auto e = std::make_unique<Expr>(ExprKind::Number, pos);
        e->number = Take().number;
        return e;
    }
    case Tok::String: {
        auto e = std::make_unique<Expr>(ExprKind::String, pos);
        e->text = Take().text;
        return e;
    }
    case Tok::LParen: {
        Take();
        ExprPtr e = ParseExpression();
        Expect(Tok::RParen, "')'");
        return e;
    }
    case Tok::LBracket: {
        Take();
        auto e = std::make_unique<Expr>(ExprKind::Array, pos);
        // A trailing comma is accepted: [1, 2,] gives two elements. [1,,2] fails, as each turn of
        // the loop needs an element.
        while (!Accept(Tok::RBracket)) {
            e->list.push_back(ParseAssignment());
            if (!Is(Tok::RBracket))
                Expect(Tok::Comma, "',' or ']' in the array");
        }
        return e;
    }
    case Tok::LBrace: {
        Take();
        auto e = std::make_unique<Expr>(ExprKind::Object, pos);
        // names and list grow together, so names[i] is the key of list[i]. Duplicate keys are all
        // kept, and reserved words may be keys.
        while (!Accept(Tok::RBrace)) {
            const Token& key = Cur();
            if (key.type == Tok::Identifier || key.type == Tok::String) {
                e->names.push_back(key.text);
            } else if (key.type == Tok::Number) {
                char buffer[40];
                // A numeric key becomes text: 1.0 gives 1 and 0.25 gives 0.25.
                snprintf(buffer, sizeof buffer, "%.15g", key.number);
                e->names.push_back(buffer);
            } else {
                Unexpected("a property name");
            }
            Take();
            Expect(Tok::Colon, "':' after the property name");
            e->list.push_back(ParseAssignment());
            if (!Is(Tok::RBrace))
                Expect(Tok::Comma, "',' or '}' in the object");
        }
        return e;
    }
    case Tok::Identifier:
        break;
    // A slash gets here only where an operand is expected; ParseBinary() takes the ones that
    // divide. Unexpected() does not return, so this case never runs on into default.
    case Tok::Slash:
        if (m_slashPaths)
            return ParseSlashPath();
        Unexpected("an expression");
    default:
        Unexpected("an expression");
    }
    const std::string& w = t.text;
    FunctionNode* current = m_functions.empty() ? nullptr : m_functions.back();
    if (w == "true" || w == "false") {
        auto e = std::make_unique<Expr>(ExprKind::Boolean, pos);
        e->boolean = w == "true";
        Take();
        return e;
    }
    if (w == "null" || w == "undefined") {
        Take();
        return std::make_unique<Expr>(w == "null" ? ExprKind::Null : ExprKind::Undefined, pos);
    }
    if (w == "this" || w == "super") {
        bool isThis = w == "this";
        Take();
        // Only the innermost function is marked, not the ones around it.
        if (current)
            (isThis ? current->usesThis : current->usesSuper) = true;
        return std::make_unique<Expr>(isThis ? ExprKind::This : ExprKind::Super, pos);
    }
    if (w == "function") {
        Take();
        std::string name;
        if (Is(Tok::Identifier))
            name = ExpectName("a function name");
        auto e = std::make_unique<Expr>(ExprKind::Function, pos);
        e->function = ParseFunctionRest(pos, name, false);
        return e;
    }
    if (w == "new") {
        Take();
        auto e = std::make_unique<Expr>(ExprKind::New, pos);
        // With calls not allowed the tail stops at the parenthesis, so in new a.b(1) the arguments
        // go to new. Without parentheses the list stays empty. Later links, as in new A().b, are
        // added by ParsePostfix().
        e->a = ParseCallTail(ParsePrimary(), false);
        if (Is(Tok::LParen))
            e->list = ParseArguments();
        return e;
    }
    // Reserved words that can start an operand were handled above or in ParseUnary(), so the rest
    // are refused.
    if (IsReservedWord(w))
        Fail("Syntax error: '" + w + "' is a reserved word and cannot start an expression here.");
    auto e = std::make_unique<Expr>(ExprKind::Identifier, pos);
    e->text = Take().text;
    if (current && e->text == "arguments")
        current->usesArguments = true;
    return e;
}

// For /clip/inner:var the text grows from / to /clip, /clip/inner and /clip/inner:var; /:var has
// no clip names. The colon is required, so /clip alone fails. Being an Identifier node, the result
// can be assigned to.
ExprPtr Parser::ParseSlashPath()
{
    // The player resolves the whole path when it gets or sets the variable
    // of that name, so the path stays one name.
    auto e = std::make_unique<Expr>(ExprKind::Identifier, Pos());
    Expect(Tok::Slash, "'/'");
    e->text = "/";
    if (Is(Tok::Identifier)) {
        e->text += Take().text;
        while (Accept(Tok::Slash)) {
            if (!Is(Tok::Identifier))
                Unexpected("a clip name after '/' in the path");
            e->text += "/" + Take().text;
        }
    }
    Expect(Tok::Colon, "':' before the variable name of the path");
    if (!Is(Tok::Identifier))
        Unexpected("a variable name after ':' in the path");
    e->text += ":" + Take().text;
    return e;
}

} // namespace quintrel
