/*
 * Parses class and interface declarations, import statements and the type names they use.
 * ParseClass() gathers a declaration in one Stmt with a ClassMember for each field, method or
 * accessor, leaving initialisers to ParseAssignment() and methods to ParseFunctionRest(). Names go
 * through ExpectName(), which refuses reserved words. A syntax error leaves by exception, so a
 * half-read declaration is never returned.
 */
#include "quintrel/Parser.h"

namespace quintrel {

std::string Parser::ParseTypeName()
{
    std::string name = ExpectName("a type name");
    while (Is(Tok::Dot)) {
        Take();
        name += "." + ExpectName("a type name");
    }
    return name;
}

// An empty string means that no type was given.
std::string Parser::ParseOptionalType()
{
    if (!Accept(Tok::Colon))
        return {};
    return ParseTypeName();
}

StmtPtr Parser::ParseClass(bool isInterface)
{
    auto s = std::make_unique<Stmt>(isInterface ? StmtKind::Interface : StmtKind::Class, Pos());
    // The modifiers may come in either order or repeated; each just sets its flag.
    while (IsWord("dynamic") || IsWord("intrinsic")) {
        (Cur().text == "dynamic" ? s->isDynamic : s->isIntrinsic) = true;
        Take();
    }
    if (!IsWord(isInterface ? "interface" : "class"))
        Unexpected("'class'");
    Take();
    s->name = ParseTypeName();
    if (IsWord("extends")) {
        Take();
        s->superName = ParseTypeName();
    }
    if (!isInterface && IsWord("implements")) {
        Take();
        do
            s->interfaces.push_back(ParseTypeName());
        while (Accept(Tok::Comma));
    }
    Expect(Tok::LBrace, "'{'");
    while (!Accept(Tok::RBrace)) {
        ClassMember member;
        member.pos = Pos();
        for (;;) {
            if (IsWord("static"))
                member.isStatic = true;
            else if (IsWord("private"))
                member.isPrivate = true;
            else if (IsWord("public"))
                member.isPublic = true;
            else
                break;
            Take();
        }
        if (IsWord("var") && !isInterface) {
            Take();
            member.name = ExpectName("a member name");
            member.type = ParseOptionalType();
            // ParseAssignment() stops at a comma, so var a = 1, b on one line is an error in
            // EndStatement().
            if (Accept(Tok::Assign))
                member.init = ParseAssignment();
            EndStatement();
        } else if (IsWord("function")) {
            Take();
            // get and set are not reserved, so the token after them decides: function get size()
            // is a getter, function get() a method named get.
            if ((IsWord("get") || IsWord("set")) && PeekAt(1).type == Tok::Identifier) {
                (Cur().text == "get" ? member.isGetter : member.isSetter) = true;
                Take();
            }
            member.name = ExpectName("a method name");
            member.function = ParseFunctionRest(member.pos, member.name, isInterface || s->isIntrinsic);
        } else if (Is(Tok::Semicolon)) {
            // The continue drops this member, with any modifiers already read for it.
            Take();
            continue;
        } else {
            Unexpected(isInterface ? "a function declaration" : "'var' or 'function'");
        }
        s->members.push_back(std::move(member));
    }
    return s;
}

// The first token is taken unchecked, so the caller must have seen the import keyword. A star ends
// the path: import a.b.* gives the name a.b.*.
StmtPtr Parser::ParseImport()
{
    auto s = std::make_unique<Stmt>(StmtKind::Import, Pos());
    Take();
    s->name = ExpectName("a package name");
    while (Accept(Tok::Dot)) {
        if (Accept(Tok::Star)) {
            s->name += ".*";
            break;
        }
        s->name += "." + ExpectName("a class or package name");
    }
    EndStatement();
    return s;
}
} // namespace quintrel
