/*
 * Turns a statement tree into script text by appending to one string, so text already there stays
 * and batches can follow one another. PrintStatements and PrintStatement call each other for
 * nested bodies, one indent level deeper each time, and expressions go through AppendExpr. Every
 * printed statement ends its own line with a newline, and the else branch depends on that to join
 * its keyword to the closing brace.
 */
#include "mordalen/decompiler/AsTree.h"

namespace decompiler {

namespace {

// indentFirst is false when the caller has already begun the line, as an else does before its
// chained if.
void PrintStatement(const Stmt& s, int indent, std::string& out, bool indentFirst = true);

void Indent(std::string& out, int indent)
{
    // Four spaces a level, so indent 2 gives 8. The level must not be negative: the cast would
    // make it a huge count.
    out.append(static_cast<size_t>(indent) * 4, ' ');
}

void Line(std::string& out, int indent, std::string_view text)
{
    Indent(out, indent);
    out += text;
    out += '\n';
}

// word (expr)
void AppendHead(std::string& out, const char* word, const ExprPtr& e, int indent)
{
    out += word;
    out += " (";
    AppendExpr(out, e, indent);
    out += ')';
}

// The head is on the line already: " {", the body, and the closing brace.
void AppendBody(const StmtList& body, int indent, std::string& out)
{
    out += " {\n";
    PrintStatements(body, indent + 1, out);
    Line(out, indent, "}");
}

// Serves the kinds that are just a keyword, s.expr in parentheses and s.body. The statement switch
// passes false for indentFirst because it has indented the line by then.
void Block(const char* word, const Stmt& s, int indent, std::string& out, bool indentFirst)
{
    if (indentFirst)
        Indent(out, indent);
    AppendHead(out, word, s.expr, indent);
    AppendBody(s.body, indent, out);
}

// Adds no indentation, semicolon or newline, so the same text fits a line of its own and the first
// part of a for head. Kinds other than these two add nothing.
void AppendSimple(std::string& out, const Stmt& s, int indent)
{
    switch (s.kind) {
    case StmtKind::Expression: AppendExpr(out, s.expr, indent); return;
    case StmtKind::Var:
        out += "var ";
        out += s.name;
        if (s.expr) {
            out += " = ";
            AppendExpr(out, s.expr, indent);
        }
        return;
    default: return;
    }
}

void PrintStatement(const Stmt& s, int indent, std::string& out, bool indentFirst)
{
    // A comment indents each of its lines itself; indenting here too would shift its first line
    // twice.
    if (indentFirst && s.kind != StmtKind::Comment)
        Indent(out, indent);
    switch (s.kind) {
    case StmtKind::Expression:
    case StmtKind::Var:
        AppendSimple(out, s, indent);
        out += ";\n";
        return;
    case StmtKind::If: {
        Block("if", s, indent, out, false);
        if (s.elseBody.empty())
            return;
        // Drops the newline after the closing brace, so that else follows on the same line.
        out.pop_back();
        // else if chains stay flat.
        if (s.elseBody.size() == 1 && s.elseBody[0]->kind == StmtKind::If) {
            out += " else ";
            PrintStatement(*s.elseBody[0], indent, out, false);
            return;
        }
        out += " else";
        AppendBody(s.elseBody, indent, out);
        return;
    }
    case StmtKind::While: Block("while", s, indent, out, false); return;
    case StmtKind::DoWhile:
        out += "do {\n";
        PrintStatements(s.body, indent + 1, out);
        Indent(out, indent);
        out += "} ";
        AppendHead(out, "while", s.expr, indent);
        out += ";\n";
        return;
    case StmtKind::For:
        out += "for (";
        if (s.init)
            AppendSimple(out, *s.init, indent);
        // Both separators are written even when parts are absent: a loop with none prints as "for
        // (; ; )".
        out += "; ";
        if (s.expr)
            AppendExpr(out, s.expr, indent);
        out += "; ";
        if (s.update)
            AppendExpr(out, s.update, indent);
        out += ')';
        AppendBody(s.body, indent, out);
        return;
    case StmtKind::ForIn:
        out += s.isVar ? "for (var " : "for (";
        AppendExpr(out, s.target, indent);
        out += " in ";
        AppendExpr(out, s.expr, indent);
        out += ')';
        AppendBody(s.body, indent, out);
        return;
    case StmtKind::Switch:
        AppendHead(out, "switch", s.expr, indent);
        out += " {\n";
        for (const SwitchCase& c : s.cases) {
            Indent(out, indent + 1);
            // A null test marks the default case, which is printed where it stands among the
            // others.
            if (c.test) {
                out += "case ";
                AppendExpr(out, c.test, indent + 1);
                out += ":\n";
            } else {
                out += "default:\n";
            }
            PrintStatements(c.body, indent + 2, out);
        }
        Line(out, indent, "}");
        return;
    case StmtKind::Break: out += "break;\n"; return;
    case StmtKind::Continue: out += "continue;\n"; return;
    case StmtKind::Return:
        if (s.expr) {
            out += "return ";
            AppendExpr(out, s.expr, indent);
            out += ";\n";
        } else {
            out += "return;\n";
        }
        return;
    case StmtKind::Throw:
        out += "throw ";
        AppendExpr(out, s.expr, indent);
        out += ";\n";
        return;
    case StmtKind::With: Block("with", s, indent, out, false); return;
    case StmtKind::TellTarget: Block("tellTarget", s, indent, out, false); return;
    case StmtKind::IfFrameLoaded: Block("ifFrameLoaded", s, indent, out, false); return;
    case StmtKind::Try:
        out += "try {\n";
        PrintStatements(s.body, indent + 1, out);
        if (s.hasCatch) {
            Indent(out, indent);
            out += "} catch (";
            out += s.name;
            out += ") {\n";
            PrintStatements(s.catchBody, indent + 1, out);
        }
        // A try needs a catch or a finally, so one with neither gets an empty finally block. The
        // finally statements are kept in elseBody.
        if (s.hasFinally || !s.hasCatch) {
            Line(out, indent, "} finally {");
            PrintStatements(s.elseBody, indent + 1, out);
        }
        Line(out, indent, "}");
        return;
    case StmtKind::Function:
        AppendFunction(out, *s.function, indent);
        out += '\n';
        return;
    case StmtKind::Comment: {
        // Every line of the text is a comment line of its own.
        size_t start = 0;
        bool first = true;
        // With <=, empty text still gives one comment line. "a\nb" has size 3: the passes start at
        // 0 and 2, and the next start, 4, ends the loop.
        while (start <= s.text.size()) {
            size_t end = s.text.find('\n', start);
            if (end == std::string::npos)
                end = s.text.size();
            if (!first || indentFirst)
                Indent(out, indent);
            first = false;
            out += "// ";
            out.append(s.text, start, end - start);
            out += '\n';
            start = end + 1;
        }
        return;
    }
    // Printed as it is: only its first line gets the indentation.
    case StmtKind::Raw:
        out += s.text;
        out += '\n';
        return;
    }
}

} // namespace

void PrintStatements(const StmtList& statements, int indent, std::string& out)
{
    // Entries must not be null. An empty list adds nothing, which leaves an empty body as two
    // brace lines.
    for (const Stmt* s : statements)
        PrintStatement(*s, indent, out);
}

} // namespace decompiler
