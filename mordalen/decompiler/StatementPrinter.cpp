#include "mordalen/decompiler/AsTree.h"

namespace decompiler {

namespace {

void Line(std::string& out, int indent, const std::string& text)
{
    out.append(static_cast<size_t>(indent) * 4, ' ');
    out += text;
    out += '\n';
}

void Block(const std::string& head, const StmtList& body, int indent, std::string& out)
{
    Line(out, indent, head + " {");
    PrintStatements(body, indent + 1, out);
    Line(out, indent, "}");
}

std::string Head(const char* word, const ExprPtr& e, int indent)
{
    return std::string(word) + " (" + PrintExpr(e, indent) + ")";
}

std::string Simple(const Stmt& s, int indent)
{
    switch (s.kind) {
    case StmtKind::Expression: return PrintExpr(s.expr, indent);
    case StmtKind::Var: return "var " + s.name + (s.expr ? " = " + PrintExpr(s.expr, indent) : std::string());
    default: return {};
    }
}

void PrintStatement(const Stmt& s, int indent, std::string& out)
{
    switch (s.kind) {
    case StmtKind::Expression:
    case StmtKind::Var:
        Line(out, indent, Simple(s, indent) + ";");
        return;
    case StmtKind::If: {
        Block(Head("if", s.expr, indent), s.body, indent, out);
        if (s.elseBody.empty())
            return;
        // else if chains stay flat.
        if (s.elseBody.size() == 1 && s.elseBody[0]->kind == StmtKind::If) {
            out.resize(out.size() - 1);
            out += " else ";
            std::string rest;
            PrintStatement(*s.elseBody[0], indent, rest);
            out += rest.substr(static_cast<size_t>(indent) * 4);
            return;
        }
        out.resize(out.size() - 1);
        out += " else {\n";
        PrintStatements(s.elseBody, indent + 1, out);
        Line(out, indent, "}");
        return;
    }
    case StmtKind::While: Block(Head("while", s.expr, indent), s.body, indent, out); return;
    case StmtKind::DoWhile:
        Line(out, indent, "do {");
        PrintStatements(s.body, indent + 1, out);
        Line(out, indent, "} " + Head("while", s.expr, indent) + ";");
        return;
    case StmtKind::For: {
        std::string head = "for (" + (s.init ? Simple(*s.init, indent) : std::string()) + "; " +
                           (s.expr ? PrintExpr(s.expr, indent) : std::string()) + "; " +
                           (s.update ? PrintExpr(s.update, indent) : std::string()) + ")";
        Block(head, s.body, indent, out);
        return;
    }
    case StmtKind::ForIn:
        Block("for (" + std::string(s.isVar ? "var " : "") + PrintExpr(s.target, indent) + " in " +
                  PrintExpr(s.expr, indent) + ")",
              s.body, indent, out);
        return;
    case StmtKind::Switch:
        Line(out, indent, Head("switch", s.expr, indent) + " {");
        for (const SwitchCase& c : s.cases) {
            Line(out, indent + 1, c.test ? "case " + PrintExpr(c.test, indent + 1) + ":" : "default:");
            PrintStatements(c.body, indent + 2, out);
        }
        Line(out, indent, "}");
        return;
    case StmtKind::Break: Line(out, indent, "break;"); return;
    case StmtKind::Continue: Line(out, indent, "continue;"); return;
    case StmtKind::Return:
        Line(out, indent, s.expr ? "return " + PrintExpr(s.expr, indent) + ";" : "return;");
        return;
    case StmtKind::Throw: Line(out, indent, "throw " + PrintExpr(s.expr, indent) + ";"); return;
    case StmtKind::With: Block(Head("with", s.expr, indent), s.body, indent, out); return;
    case StmtKind::TellTarget: Block(Head("tellTarget", s.expr, indent), s.body, indent, out); return;
    case StmtKind::IfFrameLoaded: Block(Head("ifFrameLoaded", s.expr, indent), s.body, indent, out); return;
    case StmtKind::Try:
        Line(out, indent, "try {");
        PrintStatements(s.body, indent + 1, out);
        if (s.hasCatch) {
            Line(out, indent, "} catch (" + s.name + ") {");
            PrintStatements(s.catchBody, indent + 1, out);
        }
        if (s.hasFinally || !s.hasCatch) {
            Line(out, indent, "} finally {");
            PrintStatements(s.elseBody, indent + 1, out);
        }
        Line(out, indent, "}");
        return;
    case StmtKind::Function:
        Line(out, indent, PrintExpr(MakeFunction(s.function), indent));
        return;
    case StmtKind::Comment: {
        size_t start = 0;
        while (start <= s.text.size()) {
            size_t end = s.text.find('\n', start);
            if (end == std::string::npos)
                end = s.text.size();
            Line(out, indent, "// " + s.text.substr(start, end - start));
            start = end + 1;
        }
        return;
    }
    case StmtKind::Raw: Line(out, indent, s.text); return;
    }
}

} // namespace

void PrintStatements(const StmtList& statements, int indent, std::string& out)
{
    for (const StmtPtr& s : statements)
        PrintStatement(*s, indent, out);
}

} // namespace decompiler
