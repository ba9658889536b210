/*
 * Builds the script statements that define a checked class, as syntax tree nodes rather than as
 * text. BuildClassProgram makes the package objects first, then the constructor with its prototype
 * chain and interfaces, then the members, and last the static values. It takes functions and
 * initial values out of the declaration, so it can run only once for a class, after type checking.
 * AppendRegistration adds to the finished program later.
 */
#include "quintrel/ClassCode.h"

#include <algorithm>

namespace quintrel {

namespace {

// Nodes made here take the one position given at the start, so a message about generated code
// points at the class declaration.
class ClassProgramBuilder
{
public:
    explicit ClassProgramBuilder(SourcePos pos) : m_pos(pos) {}

    ExprPtr Name(const std::string& dotted) const { return NameExpr(dotted, m_pos); }
    ExprPtr Make(ExprKind kind) const { return std::make_unique<Expr>(kind, m_pos); }
    ExprPtr Text(const std::string& text) const
    {
        ExprPtr e = Make(ExprKind::String);
        e->text = text;
        return e;
    }
    ExprPtr Assign(ExprPtr target, ExprPtr value) const
    {
        ExprPtr e = Make(ExprKind::Assign);
        e->op = Tok::Assign;
        e->a = std::move(target);
        e->b = std::move(value);
        return e;
    }
    ExprPtr Call(ExprPtr callee, std::vector<ExprPtr> args) const
    {
        ExprPtr e = Make(ExprKind::Call);
        e->a = std::move(callee);
        e->list = std::move(args);
        return e;
    }
    ExprPtr Function(std::unique_ptr<FunctionNode> f) const
    {
        ExprPtr e = Make(ExprKind::Function);
        e->function = std::move(f);
        return e;
    }
    StmtPtr Statement(ExprPtr e) const
    {
        auto s = std::make_unique<Stmt>(StmtKind::Expression, e->pos);
        s->expr = std::move(e);
        return s;
    }
    // if (!name) { body }
    StmtPtr IfMissing(const std::string& name, StmtList body) const
    {
        auto s = std::make_unique<Stmt>(StmtKind::If, m_pos);
        s->expr = Make(ExprKind::Unary);
        s->expr->op = Tok::Not;
        s->expr->a = Name(name);
        s->s1 = std::make_unique<Stmt>(StmtKind::Block, m_pos);
        s->s1->block = std::move(body);
        return s;
    }
    std::unique_ptr<FunctionNode> EmptyFunction() const
    {
        auto f = std::make_unique<FunctionNode>();
        f->pos = m_pos;
        return f;
    }

private:
    SourcePos m_pos;
};

// Looks only at the outermost statements: super(x) on its own counts, while a call inside a block
// or a larger expression does not.
bool CallsSuper(const StmtList& body)
{
    for (const StmtPtr& s : body) {
        if (s->kind == StmtKind::Expression && s->expr->kind == ExprKind::Call && s->expr->a->kind == ExprKind::Super)
            return true;
    }
    return false;
}

// A setter ends with return this.__get__p(), as the setters of imported
// movies do: the player ignores what a setter returns, but a set then runs
// the getter too, and programs may rely on what their getters do.
void EndSetterWithGetter(const ClassProgramBuilder& b, const std::string& property, FunctionNode& setter)
{
    // A setter that already ends in a return keeps it, since a statement added after it would not
    // run.
    if (!setter.body.empty() && setter.body.back()->kind == StmtKind::Return)
        return;
    ExprPtr getter = b.Make(ExprKind::Member);
    getter->a = b.Make(ExprKind::This);
    getter->text = "__get__" + property;
    auto s = std::make_unique<Stmt>(StmtKind::Return, getter->pos);
    s->expr = b.Call(std::move(getter), {});
    setter.body.push_back(std::move(s));
    // The added code uses this even if the rest of the setter does not; without the flag
    // GenFunction would mark this as unused.
    setter.usesThis = true;
}

// Every interface the class implements, with the interfaces those extend.
std::vector<const ClassInfo*> AllInterfaces(const ClassInfo& info)
{
    std::vector<const ClassInfo*> all(info.interfaces.begin(), info.interfaces.end());
    // The list grows while it is walked, so it is read by index. The search keeps a parent from
    // being added twice, which also ends the walk if interfaces refer to each other.
    for (size_t i = 0; i < all.size(); ++i) {
        for (const ClassInfo* parent : all[i]->interfaces) {
            if (std::find(all.begin(), all.end(), parent) == all.end())
                all.push_back(parent);
        }
    }
    return all;
}

} // namespace

// Works from the left, each step wrapping the last: a.b.c becomes member c of (member b of
// identifier a).
ExprPtr NameExpr(const std::string& dotted, SourcePos pos)
{
    ExprPtr result;
    size_t start = 0;
    for (;;) {
        size_t dot = dotted.find('.', start);
        auto e = std::make_unique<Expr>(result ? ExprKind::Member : ExprKind::Identifier, pos);
        e->text = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        e->a = std::move(result);
        result = std::move(e);
        if (dot == std::string::npos)
            return result;
        start = dot + 1;
    }
}

Program BuildClassProgram(ClassInfo& info)
{
    ClassProgramBuilder b(info.decl->pos);
    Program program;
    const std::string global = "_global." + info.name;
    std::string package = info.Package();
    // For package a.b the first turn finds the dot and tests _global.a, the second finds none and
    // tests _global.a.b, and the loop ends. Outer packages must come first, because the inner ones
    // are stored in them.
    for (size_t dot = 0; !package.empty() && dot != std::string::npos;) {
        dot = package.find('.', dot + 1);
        std::string prefix = "_global." + package.substr(0, dot);
        StmtList create;
        create.push_back(b.Statement(b.Assign(b.Name(prefix), b.Call(b.Name("Object"), {}))));
        create.back()->expr->b->kind = ExprKind::New;
        program.body.push_back(b.IfMissing(prefix, std::move(create)));
    }

    StmtList body;
    if (info.isInterface) {
        // An interface is a function that instanceof can find in a class's list.
        body.push_back(b.Statement(b.Assign(b.Name(global), b.Function(b.EmptyFunction()))));
        program.body.push_back(b.IfMissing(global, std::move(body)));
        return program;
    }

    std::string shortName = info.ShortName();
    std::unique_ptr<FunctionNode> constructor;
    for (ClassMember& m : info.decl->members) {
        if (m.function && !m.isStatic && !m.isGetter && !m.isSetter && m.name == shortName)
            constructor = std::move(m.function);
    }
    if (!constructor)
        constructor = b.EmptyFunction();
    constructor->name.clear();
    // A subclass constructor without a super call gets one with no arguments at its start, so the
    // superclass sets up the object before the subclass's own code runs. usesSuper has to be set
    // with it, or GenFunction marks super as unused.
    if (info.superClass && !CallsSuper(constructor->body)) {
        constructor->usesSuper = true;
        StmtPtr call = b.Statement(b.Call(b.Make(ExprKind::Super), {}));
        constructor->body.insert(constructor->body.begin(), std::move(call));
    }
    body.push_back(b.Statement(b.Assign(b.Name(global), b.Function(std::move(constructor)))));

    const std::string prototype = global + ".prototype";
    // These statements read the superclass from _global when they run, so its own program must
    // have run earlier.
    if (info.superClass) {
        const std::string parent = "_global." + info.superClass->name;
        body.push_back(b.Statement(b.Assign(b.Name(prototype + ".__proto__"), b.Name(parent + ".prototype"))));
        body.push_back(b.Statement(b.Assign(b.Name(prototype + ".__constructor__"), b.Name(parent))));
    }
    std::vector<const ClassInfo*> faces = AllInterfaces(info);
    if (!faces.empty()) {
        auto implements = std::make_unique<Stmt>(StmtKind::Implements, info.decl->pos);
        implements->expr = b.Name(global);
        for (const ClassInfo* face : faces)
            implements->block.push_back(b.Statement(b.Name("_global." + face->name)));
        body.push_back(std::move(implements));
    }

    // Methods and properties first, so that static initial values may use them.
    StmtList statics;
    std::vector<const MemberInfo*> properties;
    for (ClassMember& m : info.decl->members) {
        const std::string& owner = m.isStatic ? global : prototype;
        // The constructor comes through here too, as its function has already been moved out. An
        // instance variable's initial value goes on the prototype: it is evaluated once and shared
        // by the instances until one assigns its own.
        if (!m.function) {
            if (m.init)
                (m.isStatic ? statics : body)
                    .push_back(b.Statement(b.Assign(b.Name(owner + "." + m.name), std::move(m.init))));
            continue;
        }
        if (m.isGetter || m.isSetter) {
            // CollectMembers put a getter and its setter in one entry, so comparing addresses
            // gives a single addProperty call for the pair.
            const MemberInfo& property = (m.isStatic ? info.statics : info.members).at(m.name);
            if (std::find(properties.begin(), properties.end(), &property) == properties.end())
                properties.push_back(&property);
        }
        if (m.isSetter)
            EndSetterWithGetter(b, m.name, *m.function);
        m.function->name.clear();
        // A getter for x in class a.C is stored as _global.a.C.prototype.__get__x, where the
        // addProperty call below and the setter's final return look for it.
        std::string slot = m.isGetter ? "__get__" + m.name : m.isSetter ? "__set__" + m.name : m.name;
        body.push_back(b.Statement(b.Assign(b.Name(owner + "." + slot), b.Function(std::move(m.function)))));
    }
    for (const MemberInfo* property : properties) {
        const std::string& owner = property->isStatic ? global : prototype;
        const std::string& name = property->name;
        std::vector<ExprPtr> args;
        args.push_back(b.Text(name));
        // A property needs a getter function even when it has only a setter.
        args.push_back(property->hasGetter ? b.Name(owner + ".__get__" + name) : b.Function(b.EmptyFunction()));
        args.push_back(property->hasSetter ? b.Name(owner + ".__set__" + name) : b.Make(ExprKind::Null));
        body.push_back(b.Statement(b.Call(b.Name(owner + ".addProperty"), std::move(args))));
    }
    for (StmtPtr& s : statics)
        body.push_back(std::move(s));
    // Members of the prototype stay out of for-in loops over instances.
    std::vector<ExprPtr> hide;
    // Null stands for all properties the prototype has at this point, so the call must follow the
    // assignments above.
    hide.push_back(b.Name(prototype));
    hide.push_back(b.Make(ExprKind::Null));
    hide.push_back(b.Make(ExprKind::Number));
    hide.back()->number = 1;
    body.push_back(b.Statement(b.Call(b.Name("ASSetPropFlags"), std::move(hide))));
    // The test around the whole definition keeps a class that already exists from being replaced,
    // along with its static values.
    program.body.push_back(b.IfMissing(global, std::move(body)));
    return program;
}

// The call stands outside the test for an existing class, so the symbol is registered even when
// the definition itself is skipped.
void AppendRegistration(Program& program, const ClassInfo& info, const std::string& linkage)
{
    ClassProgramBuilder b(info.decl->pos);
    std::vector<ExprPtr> args;
    args.push_back(b.Text(linkage));
    args.push_back(b.Name("_global." + info.name));
    program.body.push_back(b.Statement(b.Call(b.Name("Object.registerClass"), std::move(args))));
}

} // namespace quintrel
