/*
 * Walks a parsed script or class, works out the class of each expression where it can, and reports
 * type errors, unknown members and bad argument counts. It also changes the tree on the way: bare
 * member names gain their owner, short class names become full ones, and calls on a class become
 * casts. A TypeRef carries results upwards, and one without a class means "unknown", which later
 * checks let pass. The frame stack holds the locals of nested functions, while m_class and
 * m_static tell which member is being checked, so both must be set before its body is walked.
 */
#include "quintrel/TypeChecker.h"

#include "quintrel/ClassCode.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quintrel {

namespace {

// Player methods that take any number of arguments after those declared.
constexpr std::string_view kOpenArgumentLists[] = {
    "Array.Array", "Array.concat", "Array.push", "Array.splice", "Array.unshift", "String.concat",
    "String.fromCharCode", "Function.call", "LocalConnection.send", "TopLevel.setInterval",
    "System.security.allowDomain", "System.security.allowInsecureDomain", "NetConnection.call", "NetStream.send",
    "SharedObject.send",
};

// Called as functions these convert their argument; they are no casts.
constexpr std::string_view kConversionFunctions[] = {"Array", "Boolean", "Number", "Object", "String"};

// Constant lists, so that loading the library runs no code for them.
template <size_t N>
bool Lists(const std::string_view (&names)[N], std::string_view name)
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The root of a chain of names a.b.c, or null when the chain holds other expressions.
const Expr* NameChainRoot(const Expr& e, std::string& dotted)
{
    // Recurses to the leftmost name and builds the text on the way back: a.b.c returns the node a
    // with dotted "a.b.c". When the result is null, dotted has not been touched.
    if (e.kind == ExprKind::Identifier) {
        dotted = e.text;
        return &e;
    }
    if (e.kind != ExprKind::Member || !e.a)
        return nullptr;
    const Expr* root = NameChainRoot(*e.a, dotted);
    if (root)
        dotted += "." + e.text;
    return root;
}

} // namespace

TypeChecker::TypeChecker(ClassRegistry& registry, Diagnostics& diagnostics, std::string currentFile)
    : m_registry(registry), m_diag(diagnostics), m_file(std::move(currentFile))
{
}

ClassInfo* TypeChecker::Find(const std::string& name)
{
    // A class resolves names through its own imports, a script through those CheckStatement has
    // gathered so far. A failed lookup is not reported here; Type does that.
    if (m_class)
        return m_registry.ResolveType(name, m_class, m_class->imports, m_class->wildcards, m_file);
    return m_registry.ResolveType(name, nullptr, m_imports, m_wildcards, m_file);
}

ClassInfo* TypeChecker::Type(const std::string& name, SourcePos pos)
{
    // A missing declaration and Void both give null without an error, so the value counts as
    // unknown.
    if (name.empty() || name == "Void")
        return nullptr;
    ClassInfo* found = Find(name);
    if (!found)
        m_diag.Error(pos, "The class or interface " + Quote(name) + " could not be loaded.");
    return found;
}

ClassInfo* TypeChecker::MemberType(const MemberInfo& member)
{
    if (member.type.empty() || member.type == "Void" || !member.owner)
        return nullptr;
    // The type name is resolved with the imports of the declaring class, because an inherited
    // member may use a short name that the class being checked does not import.
    const ClassInfo& owner = *member.owner;
    return m_registry.ResolveType(member.type, &owner, owner.imports, owner.wildcards, owner.path);
}

void TypeChecker::CheckClass(ClassInfo& info)
{
    m_class = &info;
    for (ClassMember& m : info.decl->members) {
        m_static = m.isStatic;
        if (m.function) {
            CheckFunction(*m.function);
            continue;
        }
        ClassInfo* type = Type(m.type, m.pos);
        if (m.init) {
            // An initialiser belongs to no method, so its frame has no function and
            // CheckIdentifier finds nothing to mark with usesThis.
            m_frames.assign(1, Frame{});
            TypeRef value = CheckExpr(m.init);
            CheckAssignment(TypeRef{type}, value, m.pos);
            m_frames.clear();
        }
    }
    // Reset so that a later CheckScript resolves names through the script's imports again.
    m_class = nullptr;
    m_static = false;
}

void TypeChecker::CheckScript(Program& program)
{
    // This bottom frame holds the script's own variables. A stack of exactly one frame is also how
    // CheckStatement recognises code outside functions.
    m_frames.assign(1, Frame{});
    CheckBody(program.body);
    m_frames.clear();
}

void TypeChecker::CheckFunction(FunctionNode& f)
{
    Frame frame;
    frame.function = &f;
    // Locals are entered before the body, still untyped, so that a use ahead of its var is not
    // taken for a class member or a class. CheckVar fills in the type later. Parameters are
    // written with [] and so replace an untyped local of the same name.
    for (const std::string& local : f.locals)
        frame.locals.emplace(local, TypeRef{});
    for (const Parameter& p : f.params)
        frame.locals[p.name] = TypeRef{Type(p.type, f.pos)};
    // Called for its error alone; the resolved class is not kept.
    Type(f.returnType, f.pos);
    m_frames.push_back(std::move(frame));
    CheckBody(f.body);
    m_frames.pop_back();
}

void TypeChecker::CheckBody(StmtList& body)
{
    for (StmtPtr& s : body)
        CheckStatement(*s);
}

void TypeChecker::CheckVar(VarDecl& decl)
{
    TypeRef type{Type(decl.type, decl.pos)};
    // The initialiser is checked even when no type is declared, since CheckExpr also rewrites the
    // names in it. The variable takes its new type only afterwards.
    if (decl.init)
        CheckAssignment(type, CheckExpr(decl.init), decl.pos);
    m_frames.back().locals[decl.name] = type;
}

void TypeChecker::CheckStatement(Stmt& s)
{
    switch (s.kind) {
    case StmtKind::Class:
    // Class bodies need the member context that CheckClass sets up, so they are not walked as
    // statements.
    case StmtKind::Interface:
        return;
    case StmtKind::Import:
        // Blocks push no frame, so an import inside an if at script level counts too. A wildcard
        // import names no single class that could be loaded.
        if (m_frames.size() == 1 && !m_class) {
            AddImport(s.name, m_imports, m_wildcards);
            if (s.name.back() != '*')
                Type(s.name, s.pos);
        }
        return;
    case StmtKind::Function:
        // Known as a local, so that calling it looks for no class of that name.
        m_frames.back().locals.emplace(s.function->name, TypeRef{});
        CheckFunction(*s.function);
        return;
    default:
        break;
    }
    // The remaining kinds share one walk over whichever parts are set. Declarations come first, so
    // that the expressions and child statements beside them find the variable's type.
    for (VarDecl& decl : s.decls)
        CheckVar(decl);
    for (ExprPtr* e : {&s.expr, &s.expr2, &s.expr3}) {
        if (*e)
            CheckExpr(*e);
    }
    for (StmtPtr* child : {&s.s1, &s.s2, &s.s3}) {
        if (*child)
            CheckStatement(**child);
    }
    CheckBody(s.block);
    for (CatchClause& clause : s.catches) {
        ClassInfo* type = Type(clause.type, clause.pos);
        // The instanceof test needs the full name of an imported class.
        if (type)
            clause.type = type->name;
        // There is no block scope: the catch variable goes into the function's frame and stays
        // known after the clause.
        m_frames.back().locals[clause.name] = TypeRef{type};
        CheckStatement(*clause.body);
    }
    for (SwitchCase& c : s.cases) {
        if (c.test)
            CheckExpr(c.test);
        CheckBody(c.body);
    }
}

const TypeRef* TypeChecker::FindLocal(const std::string& name) const
{
    // Searched from the innermost function outwards, so an inner local hides an outer one. The
    // pointer leads into a frame that goes away with its function, so callers should copy what
    // they need.
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        auto found = it->locals.find(name);
        if (found != it->locals.end())
            return &found->second;
    }
    return nullptr;
}

bool TypeChecker::IsKnownName(const std::string& name) const
{
    // Follows the lookups of CheckIdentifier up to the class search, without its errors and
    // rewrites. The two must stay in step, or CheckMember would take a variable for the start of a
    // package name.
    if (FindLocal(name))
        return true;
    if (m_class && (m_class->Find(name, false) || m_class->Find(name, true)))
        return true;
    ClassInfo* topLevel = m_registry.Load("TopLevel", m_file);
    return topLevel && topLevel->statics.count(name);
}

TypeRef TypeChecker::CheckExpr(ExprPtr& e)
{
    // The node is passed by its owning pointer because CheckIdentifier may replace it.
    Expr& x = *e;
    switch (x.kind) {
    case ExprKind::Number: return TypeRef{Find("Number")};
    case ExprKind::String: return TypeRef{Find("String")};
    case ExprKind::Boolean: return TypeRef{Find("Boolean")};
    case ExprKind::Identifier: return CheckIdentifier(e);
    case ExprKind::Member: return CheckMember(e);
    case ExprKind::Call: return CheckCall(x);
    case ExprKind::New: return CheckNew(x);
    case ExprKind::This:
        if (m_static)
            m_diag.Error(x.pos, "'this' cannot be used in a static function.");
        // In a function literal this is whatever object it is called on.
        return m_inFunctionLiteral ? TypeRef{} : TypeRef{m_class};
    case ExprKind::Super:
        if (m_static)
            m_diag.Error(x.pos, "'super' cannot be used in a static function.");
        // Outside a class, or without a superclass, the type is unknown and members of super go
        // unchecked.
        return TypeRef{m_class ? m_class->superClass : nullptr};
    case ExprKind::Function: {
        // A function literal is no static function wherever it stands: its
        // this is the object it is called on.
        const bool inStatic = std::exchange(m_static, false);
        // The old value is put back rather than cleared, so that a literal inside another leaves
        // the outer one marked.
        const bool inLiteral = std::exchange(m_inFunctionLiteral, true);
        CheckFunction(*x.function);
        m_static = inStatic;
        m_inFunctionLiteral = inLiteral;
        return TypeRef{Find("Function")};
    }
    case ExprKind::Assign: {
        TypeRef target = CheckExpr(x.a);
        TypeRef value = CheckExpr(x.b);
        // Compound operators are not compared: s += 1 on a String s stores a String although the
        // right side is a Number.
        if (x.op == Tok::Assign)
            CheckAssignment(target, value, x.pos);
        // In a = b = c the type of c is thus checked against b and then against a.
        return value;
    }
    default:
        break;
    }
    // Kinds without a case above are visited for the errors and rewrites in their children. Except
    // for array literals their type stays unknown, so CheckAssignment accepts them anywhere.
    for (ExprPtr* child : {&x.a, &x.b, &x.c}) {
        if (*child)
            CheckExpr(*child);
    }
    for (ExprPtr& item : x.list) {
        if (item)
            CheckExpr(item);
    }
    if (x.kind == ExprKind::Array)
        return TypeRef{Find("Array")};
    return TypeRef{};
}

TypeRef TypeChecker::CheckIdentifier(ExprPtr& e)
{
    const std::string name = e->text;
    SourcePos pos = e->pos;
    // The first match wins: local, instance member, static member, global of TopLevel, then class.
    // A local therefore hides a member of the same name. A name found nowhere gets an unknown
    // type, not an error.
    if (const TypeRef* local = FindLocal(name))
        return *local;
    if (m_class) {
        if (const MemberInfo* member = m_class->Find(name, false)) {
            if (m_static)
                m_diag.Error(pos, "The instance member " + Quote(name) + " cannot be used in a static function.");
            // The function that the member is read in gets this.
            if (!m_frames.empty() && m_frames.back().function)
                m_frames.back().function->usesThis = true;
            // Turns count into this.count. The new This node does not pass through CheckExpr, so
            // the static test has to be made above.
            auto access = std::make_unique<Expr>(ExprKind::Member, pos);
            access->a = std::make_unique<Expr>(ExprKind::This, pos);
            access->text = name;
            e = std::move(access);
            return TypeRef{MemberType(*member), false, member};
        }
        if (const MemberInfo* member = m_class->Find(name, true)) {
            auto access = std::make_unique<Expr>(ExprKind::Member, pos);
            // Uses the declaring class, not the current one: a static total inherited from
            // geom.Base becomes geom.Base.total.
            access->a = NameExpr(member->owner->name, pos);
            access->text = name;
            e = std::move(access);
            return TypeRef{MemberType(*member), false, member};
        }
    }
    ClassInfo* topLevel = m_registry.Load("TopLevel", m_file);
    if (topLevel) {
        auto global = topLevel->statics.find(name);
        if (global != topLevel->statics.end())
            return TypeRef{MemberType(global->second), false, &global->second};
    }
    if (ClassInfo* cls = Find(name)) {
        // An imported short name such as Point is replaced by its full name, geom.Point. The
        // isClass flag set below marks the class itself as opposed to an instance.
        if (cls->name != name)
            e = NameExpr(cls->name, pos);
        return TypeRef{cls, true};
    }
    return TypeRef{};
}

TypeRef TypeChecker::CheckMember(ExprPtr& e)
{
    Expr& x = *e;
    std::string dotted;
    const Expr* root = NameChainRoot(x, dotted);
    // A full class name a.b.C, unless its first name means something else.
    if (root && !IsKnownName(root->text)) {
        if (ClassInfo* cls = m_registry.Load(dotted, m_file))
            return TypeRef{cls, true};
    }
    // For geom.Point.origin the whole chain names no class, so this call comes back here with
    // geom.Point, which does.
    TypeRef object = CheckExpr(x.a);
    ClassInfo* cls = object.cls;
    // A class whose file did not parse has no members to check against.
    if (!cls || !cls->decl || (object.member && object.member->kind == MemberKind::Method))
        return TypeRef{};
    const MemberInfo* member = cls->Find(x.text, object.isClass);
    if (!member && !object.isClass) {
        if (ClassInfo* base = Find("Object"))
            member = base->Find(x.text, false);
    }
    if (!member) {
        // In these cases the member may exist without a declaration, so the result is an unknown
        // type instead of an error.
        bool open = cls->IsDynamicChain() || cls->isInterface || x.text == "prototype" || x.text == "__proto__";
        if (object.isClass) {
            // A class object is also a function.
            if (ClassInfo* function = Find("Function"))
                open = open || function->Find(x.text, false);
            if (ClassInfo* base = Find("Object"))
                open = open || base->Find(x.text, false);
        }
        if (!open)
            m_diag.Error(x.pos, "There is no " + std::string(object.isClass ? "static member " : "member ") +
                                    Quote(x.text) + " in the class " + Quote(cls->name) + ".");
        return TypeRef{};
    }
    // Subclasses of the owner may use its private members as well. Script code has no class and is
    // refused.
    if (member->isPrivate && !(m_class && m_class->IsA(member->owner)))
        m_diag.Error(x.pos, "The member " + Quote(x.text) + " of " + Quote(member->owner->name) +
                                " is private and cannot be used here.");
    // Read as a member of super, a property would run the instance's own
    // accessors, which would reach this code again.
    x.viaAccessors = x.a->kind == ExprKind::Super && member->kind == MemberKind::Property;
    return TypeRef{MemberType(*member), false, member};
}

void TypeChecker::CheckArgumentCount(const std::string& owner, const std::string& name, size_t params, bool intrinsic,
                                     const Expr& call)
{
    // Players pass undefined for missing arguments and keep extra ones in
    // arguments, and scripts of other tools rely on both: a user function
    // called with fewer arguments is fine, with more only warned about.
    // Player methods declare every argument they take.
    const size_t count = call.list.size();
    // The key is made from the declaring class, so a subclass of Array calling push still matches
    // Array.push.
    if (count <= params || Lists(kOpenArgumentLists, owner + "." + name))
        return;
    const std::string text = "Wrong number of arguments: " + Quote(name) + " takes at most " + std::to_string(params) +
                             ", not " + std::to_string(count) + ".";
    if (intrinsic)
        m_diag.Error(call.pos, text);
    else
        m_diag.Warning(call.pos, text);
}

TypeRef TypeChecker::CheckCall(Expr& e)
{
    // Checking the callee first also puts the full class name into e.a, which a cast keeps.
    // Arguments are checked whatever the callee turns out to be.
    TypeRef callee = CheckExpr(e.a);
    for (ExprPtr& arg : e.list)
        CheckExpr(arg);
    if (callee.member && callee.member->kind == MemberKind::Method) {
        const MemberInfo& m = *callee.member;
        // Global functions are checked where they compile to their own actions.
        if (m.owner->name != "TopLevel")
            CheckArgumentCount(m.owner->name, m.name, m.paramCount, m.owner->isIntrinsic, e);
        // The result is a plain value of the return type; the member is dropped so that it no
        // longer counts as a method.
        return TypeRef{MemberType(m)};
    }
    if (!callee.isClass || !callee.cls)
        return TypeRef{};
    // C(value) is a cast, except where a global conversion function of that
    // name takes precedence.
    if (e.list.size() == 1 && !Lists(kConversionFunctions, callee.cls->name)) {
        // The node is changed in place: Point(v) becomes a Cast with the class in a and v in b.
        // Number(v) stays a call, yet also yields its class as the type.
        e.kind = ExprKind::Cast;
        e.b = std::move(e.list[0]);
        e.list.clear();
    }
    return TypeRef{callee.cls};
}

TypeRef TypeChecker::CheckNew(Expr& e)
{
    TypeRef callee = CheckExpr(e.a);
    for (ExprPtr& arg : e.list)
        CheckExpr(arg);
    if (!callee.isClass || !callee.cls)
        return TypeRef{};
    // The constructor goes by the short class name, so new Array(1, 2, 3) is looked up as
    // Array.Array and may take any number of arguments. After an error the class is still
    // returned, so later uses are checked.
    ClassInfo& cls = *callee.cls;
    if (cls.isInterface)
        m_diag.Error(e.pos, "The interface " + Quote(cls.name) + " cannot be instantiated with new.");
    else if (cls.hasConstructor)
        CheckArgumentCount(cls.name, cls.ShortName(), cls.constructorParams, cls.isIntrinsic, e);
    return TypeRef{&cls};
}

void TypeChecker::CheckAssignment(const TypeRef& target, const TypeRef& value, SourcePos pos)
{
    // Functions may be put into declared methods: event handlers are set so.
    if (!target.cls || target.isClass || (target.member && target.member->kind == MemberKind::Method))
        return;
    ClassInfo* type = value.cls;
    // A class or an uncalled method is itself a function, whatever type its TypeRef carries: a
    // method returning Number fits a Function variable but not a Number one.
    if (value.isClass || (value.member && value.member->kind == MemberKind::Method))
        type = Find("Function");
    // Unknown values pass, and Object takes everything. Otherwise the value must be of the target
    // class or derived from it, so storing a base class value in a subclass variable needs a cast.
    if (!type || target.cls->name == "Object" || type->IsA(target.cls))
        return;
    m_diag.Error(pos, "Type mismatch: a value of type " + Quote(type->name) + " cannot be assigned to " +
                          Quote(target.cls->name) + ".");
}

} // namespace quintrel
