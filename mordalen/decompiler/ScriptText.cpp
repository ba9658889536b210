// What a built tree needs before it is printed: function statements in
// their place and the made-up names listed, and those names hidden around
// the script. For a whole tree, or for a script's text made a batch of
// statements at a time.

#include "mordalen/decompiler/ScriptBuilder.h"

#include <algorithm>

namespace decompiler {

namespace {

// One walk over a built tree. A function statement defines its name before
// the code of its scope runs (compilers define such functions first); the
// action defined it where it stood. Where other code comes before it, it
// becomes a variable that is given the function there. The walk also lists
// the made-up names that the statements set outside functions, in order.
class CTreeFinisher
{
public:
    // Expressions are looked at only when one in the arena sets a made-up
    // name: most trees have none, and reading every statement's expression
    // costs a cache miss each.
    CTreeFinisher(bool expressions, std::vector<std::string>& names) : m_expressions(expressions), m_names(names) {}

    // Statements of a scope; leading tells whether only comments and
    // function statements came before them in it, and is kept up to date.
    void List(const StmtList& list, bool& leading, bool outside)
    {
        for (Stmt* s : list)
            if (s)
                Statement(*s, leading, outside);
    }

private:
    bool m_expressions;
    std::vector<std::string>& m_names;

    void Body(const StmtList& list, bool scopeTop, bool outside)
    {
        bool leading = scopeTop;
        List(list, leading, outside);
    }
    void Add(std::string_view name)
    {
        if (IsMadeUpName(name) && std::find(m_names.begin(), m_names.end(), name) == m_names.end())
            m_names.emplace_back(name);
    }
    void Expression(ExprPtr e)
    {
        // Only subtrees that set a made-up name are worth the walk; function
        // literals never are.
        if (!m_expressions || !e || !e->setsMadeUpName)
            return;
        ExprPtr target = e->kind == ExprKind::Assign || e->kind == ExprKind::Postfix ? e->args[0] : nullptr;
        if (target && target->kind == ExprKind::Name)
            Add(target->text);
        else if (target && target->kind == ExprKind::Member && IsName(target->args[0], "this"))
            Add(target->text);
        for (ExprPtr arg : e->args)
            Expression(arg);
    }
    void Statement(Stmt& s, bool& leading, bool outside)
    {
        if (s.kind == StmtKind::Function) {
            Body(s.function->body, true, false);
            if (leading)
                return;
            // The statement's function becomes the literal: nothing else
            // refers to it.
            FunctionDef* literal = s.function;
            s.kind = StmtKind::Var;
            s.name = literal->name;
            literal->name = {};
            s.expr = MakeFunction(literal);
            s.function = nullptr;
        } else if (s.kind != StmtKind::Comment) {
            leading = false;
        }
        // The fields that only some kinds use are read for those alone: a
        // statement's other cache lines stay untouched.
        if (outside) {
            if (s.kind == StmtKind::Var || (s.kind == StmtKind::Try && s.hasCatch))
                Add(s.name);
            if (s.kind == StmtKind::ForIn && s.target && s.target->kind == ExprKind::Name)
                Add(s.target->text);
            if (m_expressions) {
                Expression(s.expr);
                Expression(s.update);
                Expression(s.target);
            }
        }
        if (s.kind == StmtKind::For && s.init)
            Statement(*s.init, leading, outside);
        Body(s.body, false, outside);
        Body(s.elseBody, false, outside);
        if (s.kind == StmtKind::Try)
            Body(s.catchBody, false, outside);
        if (s.kind == StmtKind::Switch) {
            for (SwitchCase& c : s.cases) {
                if (outside)
                    Expression(c.test);
                Body(c.body, false, outside);
            }
        }
    }
};

// The property flag that keeps a name out of for-in.
constexpr double kDontEnum = 1;

// Made before the code runs and kept out of for-in; deletable, so the
// deletes at the end still drop them.
StmtList MadeUpNamesHead(const std::vector<std::string>& names)
{
    StmtList hide;
    std::string list;
    for (const std::string& name : names) {
        auto var = NewStmt(StmtKind::Var);
        var->name = KeepText(name);
        hide.push_back(std::move(var));
        list += (list.empty() ? "" : ",") + name;
    }
    auto flags = NewStmt();
    flags->expr = MakeBuiltinCall("ASSetPropFlags", {MakeName("this"), MakeString(list), MakeNumber(kDontEnum)});
    hide.push_back(std::move(flags));
    return hide;
}

StmtList MadeUpNamesTail(const std::vector<std::string>& names)
{
    StmtList deletes;
    for (const std::string& name : names) {
        auto s = NewStmt();
        s->expr = MakeUnary("delete", MakeName(name));
        deletes.push_back(std::move(s));
    }
    return deletes;
}

// The actions built into statements in the current arena: all of them, or
// those that the text has not taken yet.
StmtList BuildStatements(const uint8_t* bytes, size_t size, int swfVersion, const std::vector<std::string>* pool,
                         bool childClip, CScriptText* text, CLostMeaning& lost)
{
    CActionList list(bytes, size);
    CDecompileState state(list, swfVersion);
    if (pool)
        state.pool = *pool;
    state.childClip = childClip;
    state.text = text;
    StmtList out = BuildScript(state);
    lost = state.lost;
    return out;
}

StmtPtr KeptCommentStatement(const std::string& reason)
{
    auto comment = NewStmt(StmtKind::Comment);
    comment->text = KeepText(std::string(kKeptHead) + " (" + reason + ").");
    return comment;
}

} // namespace

void HideMadeUpNames(CDecompiledTree& tree)
{
    if (tree.madeUpNames.empty())
        return;
    CTreeScope scope(*tree.arena);
    StmtList head = MadeUpNamesHead(tree.madeUpNames);
    // After the comment on kept actions, as the script's text has them.
    auto at = tree.statements.begin();
    if (at != tree.statements.end() && (*at)->kind == StmtKind::Comment && (*at)->text.starts_with(kKeptHead))
        ++at;
    tree.statements.insert(at, head.begin(), head.end());
    for (StmtPtr s : MadeUpNamesTail(tree.madeUpNames))
        tree.statements.push_back(s);
}

CDecompiledTree DecompileStatements(const uint8_t* bytes, size_t size, int swfVersion,
                                    const std::vector<std::string>* pool, bool childClip)
{
    CDecompiledTree tree;
    CTreeScope scope(*tree.arena);
    CLostMeaning lost;
    tree.statements = BuildStatements(bytes, size, swfVersion, pool, childClip, nullptr, lost);
    CTreeFinisher finisher(tree.arena->MadeUpNameSet(), tree.madeUpNames);
    bool leading = true;
    finisher.List(tree.statements, leading, true);
    if (!lost.reason.empty())
        tree.statements.insert(tree.statements.begin(), KeptCommentStatement(lost.reason));
    tree.classMeaning = lost.inClass;
    return tree;
}

void CScriptText::Add(StmtList& statements)
{
    // A batch has the made-up names that it sets in the arena's record of
    // them already.
    CTreeFinisher finisher(CurrentTreeArena().MadeUpNameSet(), m_names);
    finisher.List(statements, m_leading, true);
    PrintStatements(statements, m_indent, m_text);
}

void CScriptText::Clear()
{
    m_text.clear();
    m_leading = true;
    m_names.clear();
}

std::string CScriptText::Finish()
{
    if (m_names.empty())
        return std::move(m_text);
    std::string out;
    PrintStatements(MadeUpNamesHead(m_names), m_indent, out);
    out += m_text;
    PrintStatements(MadeUpNamesTail(m_names), m_indent, out);
    return out;
}

std::string DecompileText(const uint8_t* bytes, size_t size, int swfVersion, const std::vector<std::string>* pool,
                          bool childClip, int indent)
{
    CTreeArena arena;
    CTreeScope scope(arena);
    CScriptText text(indent, size);
    CLostMeaning lost;
    StmtList rest = BuildStatements(bytes, size, swfVersion, pool, childClip, &text, lost);
    text.Add(rest);
    if (lost.reason.empty())
        return text.Finish();
    // The comment goes first, where the reader of the script looks.
    std::string out;
    StmtList head;
    head.push_back(KeptCommentStatement(lost.reason));
    PrintStatements(head, indent, out);
    return out + text.Finish();
}

} // namespace decompiler
