#include "mordalen/decompiler/ClassRecognizer.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace decompiler {

namespace {

struct Member
{
    std::string name;
    bool isStatic = false;
    ExprPtr value = nullptr;              // a variable's initial value
    const FunctionDef* method = nullptr;  // or a method
    int accessor = 0;                     // 1 getter, 2 setter
};

// Reads the statements that class compilers write for a class: the
// constructor assigned to its global name, the superclass link, the
// interfaces, methods and values on the prototype or the class, accessors
// joined by addProperty, and the flags that hide the prototype's members.
class CClassReader
{
public:
    explicit CClassReader(const std::string& className) : m_className(className)
    {
        m_global = "_global." + className;
    }

    bool Read(const StmtList& statements);
    std::string Text() const;

private:
    bool Statement(const Stmt& s);
    bool Assignment(const ExprPtr& target, const ExprPtr& value);
    bool Call(const ExprPtr& call);
    // The path an expression names, with register and temporary aliases
    // replaced: "C" for the class, "C.prototype" for its prototype.
    std::string Path(const ExprPtr& e) const;
    std::string Owner(const std::string& path, bool& isStatic) const;
    void AddMember(Member member);

    std::string m_className;
    std::string m_global;
    std::map<std::string, std::string, std::less<>> m_aliases;
    const FunctionDef* m_constructor = nullptr;
    std::string m_superClass;
    std::vector<std::string> m_interfaces;
    std::vector<Member> m_members;
    bool m_hidesPrototype = false;
};

std::string ShortName(const std::string& dotted)
{
    size_t dot = dotted.rfind('.');
    return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

std::string WithoutGlobal(const std::string& path)
{
    return path.rfind("_global.", 0) == 0 ? path.substr(8) : path;
}

bool IsEmptyFunction(const ExprPtr& e)
{
    return e && e->kind == ExprKind::Function && e->function->body.empty();
}

std::string CClassReader::Path(const ExprPtr& e) const
{
    if (!e)
        return {};
    if (e->kind == ExprKind::Name) {
        auto alias = m_aliases.find(e->text);
        std::string path = alias != m_aliases.end() ? alias->second : std::string(e->text);
        if (path == m_global || path == m_className)
            return "C";
        if (path.rfind(m_global + ".", 0) == 0)
            return "C" + path.substr(m_global.size());
        return path;
    }
    bool named = e->kind == ExprKind::Index && IsString(e->args[1]) && IsIdentifier(e->args[1]->text);
    if (e->kind == ExprKind::Member || named) {
        std::string object = Path(e->args[0]);
        if (object.empty())
            return {};
        std::string path = object + "." + std::string(named ? e->args[1]->text : e->text);
        // The class is reached through _global or its plain dotted name.
        if (path == m_global || path == m_className)
            return "C";
        return path;
    }
    if (e->kind == ExprKind::Assign && e->text == "=")
        return Path(e->args[0]);
    return {};
}

// "C.prototype" members are instance members, "C" members static ones.
std::string CClassReader::Owner(const std::string& path, bool& isStatic) const
{
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string owner = path.substr(0, dot);
    isStatic = owner == "C";
    return owner == "C" || owner == "C.prototype" ? path.substr(dot + 1) : std::string();
}

void CClassReader::AddMember(Member member)
{
    m_members.push_back(std::move(member));
}

bool CClassReader::Assignment(const ExprPtr& target, const ExprPtr& value)
{
    std::string path = Path(target);
    ExprPtr inner = value;
    // C = r = function ...: r stands for the class from now on.
    while (inner->kind == ExprKind::Assign && inner->text == "=") {
        if (inner->args[0]->kind == ExprKind::Name && !path.empty())
            m_aliases[std::string(inner->args[0]->text)] = path == "C" ? m_global : path;
        inner = inner->args[1];
    }
    if (target->kind == ExprKind::Name && !Path(inner).empty() && (Path(inner) == "C" || Path(inner) == "C.prototype")) {
        m_aliases[std::string(target->text)] = Path(inner) == "C" ? m_global : m_global + ".prototype";
        return true;
    }
    if (path == "C") {
        if (inner->kind != ExprKind::Function || m_constructor)
            return false;
        m_constructor = inner->function;
        return true;
    }
    if (path == "C.prototype")
        return inner->kind == ExprKind::New && IsName(inner->args[0], "Object") && inner->args.size() == 1;
    if (path == "C.prototype.__proto__") {
        std::string parent = Path(inner);
        if (parent.size() < 10 || parent.compare(parent.size() - 10, 10, ".prototype") != 0)
            return false;
        m_superClass = WithoutGlobal(parent.substr(0, parent.size() - 10));
        return true;
    }
    if (path == "C.prototype.__constructor__")
        return true;
    bool isStatic = false;
    std::string name = Owner(path, isStatic);
    if (name.empty())
        return false;
    Member member;
    member.name = name;
    member.isStatic = isStatic;
    if (inner->kind == ExprKind::Function) {
        member.method = inner->function;
        if (name.rfind("__get__", 0) == 0 || name.rfind("__set__", 0) == 0) {
            member.accessor = name[2] == 'g' ? 1 : 2;
            member.name = name.substr(7);
        }
    } else {
        member.value = inner;
    }
    AddMember(std::move(member));
    return true;
}

bool CClassReader::Call(const ExprPtr& call)
{
    const ExprPtr& callee = call->args[0];
    if (IsName(callee, "ASSetPropFlags")) {
        m_hidesPrototype = true;
        return true;
    }
    if (IsName(callee, "implements")) {
        for (size_t i = 2; i < call->args.size(); ++i)
            m_interfaces.push_back(WithoutGlobal(Path(call->args[i])));
        return Path(call->args[1]) == "C";
    }
    // C.prototype.addProperty("name", getter, setter): the accessors
    // exist already as __get__name and __set__name.
    if (callee->kind == ExprKind::Member && callee->text == "addProperty" && call->args.size() == 4 &&
        IsString(call->args[1])) {
        std::string owner = Path(callee->args[0]);
        if (owner != "C" && owner != "C.prototype")
            return false;
        for (int k = 2; k <= 3; ++k) {
            const ExprPtr& accessor = call->args[static_cast<size_t>(k)];
            if (accessor->kind == ExprKind::Null || (k == 2 && IsEmptyFunction(accessor)))
                continue;
            std::string expected = owner + "." + (k == 2 ? "__get__" : "__set__") + std::string(call->args[1]->text);
            if (Path(accessor) != expected)
                return false;
        }
        return true;
    }
    return false;
}

bool CClassReader::Statement(const Stmt& s)
{
    if (s.kind == StmtKind::Var && s.expr)
        return Assignment(MakeName(s.name), s.expr);
    if (s.kind == StmtKind::Comment && s.expr)
        return Call(s.expr);
    if (s.kind != StmtKind::Expression)
        return false;
    if (s.expr->kind == ExprKind::Assign && s.expr->text == "=")
        return Assignment(s.expr->args[0], s.expr->args[1]);
    if (s.expr->kind == ExprKind::Call)
        return Call(s.expr);
    return false;
}

bool CClassReader::Read(const StmtList& statements)
{
    // The class statements sit in if (!_global.a.b.C) { ... } after the
    // guards that make the packages, or stand on their own.
    const StmtList* guarded = nullptr;
    std::vector<const Stmt*> loose;
    for (const StmtPtr& s : statements) {
        bool guard = s->kind == StmtKind::If && s->elseBody.empty() && s->expr->kind == ExprKind::Unary &&
                     s->expr->text == "!";
        if (guard && Path(s->expr->args[0]) == "C") {
            if (guarded)
                return false;
            guarded = &s->body;
            continue;
        }
        if (guard && s->body.size() == 1 && s->body[0]->kind == StmtKind::Expression && !guarded) {
            std::string package = Path(s->expr->args[0]);
            if (package.rfind("_global.", 0) == 0 && m_global.rfind(package + ".", 0) == 0)
                continue;
        }
        // The registration of a symbol for the class follows the class.
        if (s->kind == StmtKind::Expression && s->expr->kind == ExprKind::Call &&
            PrintExpr(s->expr->args[0]) == "Object.registerClass")
            continue;
        loose.push_back(s);
    }
    if (guarded && !loose.empty())
        return false;
    if (guarded) {
        for (const StmtPtr& s : *guarded)
            loose.push_back(s);
    }
    for (const Stmt* s : loose)
        if (!Statement(*s))
            return false;
    return m_constructor != nullptr;
}

// Calls visit with every expression of the statements and of the
// expressions in them, but not with those in function literals: a literal
// has a this of its own.
template <typename Visit>
void ForEachExpr(const ExprPtr& e, const Visit& visit, int depth)
{
    if (!e || depth > 256)
        return;
    visit(*e);
    for (const ExprPtr& a : e->args)
        ForEachExpr(a, visit, depth + 1);
}

template <typename Visit>
void ForEachExpr(const StmtList& body, const Visit& visit, int depth)
{
    if (depth > 256)
        return;
    for (const StmtPtr& s : body) {
        ForEachExpr(s->expr, visit, depth + 1);
        ForEachExpr(s->target, visit, depth + 1);
        ForEachExpr(s->update, visit, depth + 1);
        if (s->init)
            ForEachExpr(s->init->expr, visit, depth + 1);
        ForEachExpr(s->body, visit, depth + 1);
        ForEachExpr(s->elseBody, visit, depth + 1);
        ForEachExpr(s->catchBody, visit, depth + 1);
        for (const SwitchCase& c : s->cases)
            ForEachExpr(c.body, visit, depth + 1);
    }
}

// The members the body reads or sets on this.
void CollectThisMembers(const StmtList& body, std::set<std::string>& names)
{
    ForEachExpr(body, [&](const Expr& e) {
        if (e.kind == ExprKind::Member && IsName(e.args[0], "this"))
            names.emplace(e.text);
    }, 0);
}

bool ReadsThis(const StmtList& body)
{
    bool reads = false;
    ForEachExpr(body, [&](const Expr& e) { reads = reads || IsName(&e, "this"); }, 0);
    return reads;
}

std::string FunctionText(const std::string& head, const FunctionDef& f)
{
    std::string out = "    " + head + "(";
    for (size_t i = 0; i < f.params.size(); ++i)
        out.append(i > 0 ? ", " : "").append(f.params[i]);
    out += ") {\n";
    PrintStatements(f.body, 2, out);
    return out + "    }\n";
}

std::string CClassReader::Text() const
{
    std::string shortName = ShortName(m_className);
    bool isInterface = !m_hidesPrototype && m_members.empty() && m_superClass.empty() && m_interfaces.empty() &&
                       m_constructor->body.empty();
    if (isInterface)
        return "interface " + m_className + " {\n}\n";
    std::string out = "class " + m_className;
    if (!m_superClass.empty())
        out += " extends " + m_superClass;
    for (size_t i = 0; i < m_interfaces.size(); ++i)
        out += (i == 0 ? " implements " : ", ") + m_interfaces[i];
    out += " {\n";
    // Members the methods use without a value on the prototype are declared
    // so that the class compiles; a declaration adds no code.
    std::set<std::string> used;
    CollectThisMembers(m_constructor->body, used);
    for (const Member& m : m_members)
        if (m.method)
            CollectThisMembers(m.method->body, used);
    for (const Member& m : m_members)
        used.erase(m.name);
    // A static method that reads this is written as a function value: this
    // is then whatever the function is called on, the class itself when
    // called through it, as in the actions, where a static function may
    // not read this. Accessors stay methods.
    const auto asValue = [](const Member& m) {
        return m.value || (m.isStatic && m.accessor == 0 && ReadsThis(m.method->body));
    };
    for (const Member& m : m_members) {
        if (!asValue(m))
            continue;
        const ExprPtr value = m.value ? m.value : MakeFunction(m.method);
        out += std::string("    ") + (m.isStatic ? "static " : "") + "var " + m.name + " = " + PrintExpr(value, 1) +
               ";\n";
    }
    for (const std::string& name : used)
        out += "    var " + name + ";\n";
    out += FunctionText("function " + shortName, *m_constructor);
    for (const Member& m : m_members) {
        if (asValue(m))
            continue;
        std::string head = std::string(m.isStatic ? "static " : "") + "function " +
                           (m.accessor == 1 ? "get " : m.accessor == 2 ? "set " : "") + m.name;
        out += FunctionText(head, *m.method);
    }
    return out + "}\n";
}

} // namespace

bool RecognizeClass(const StmtList& statements, const std::string& className, std::string& text)
{
    CClassReader reader(className);
    if (!reader.Read(statements))
        return false;
    text = reader.Text();
    return true;
}

} // namespace decompiler
