/*
 * Finds class files, reads them and makes each into a ClassInfo from which code can be generated.
 * Load returns a known class or asks the host for its file, and Define takes it from parsing
 * through members, parents and type checks to the class program. Loading is recursive: resolving a
 * parent or checking code can load further classes before the first is finished. The registry's
 * map, the loading flag and the order of steps in Define make that work. Code produces the bytes
 * on demand.
 */
#include "quintrel/ClassModel.h"

#include "quintrel/ClassCode.h"
#include "quintrel/CodeGenerator.h"
#include "quintrel/Parser.h"
#include "quintrel/TypeChecker.h"

#include <algorithm>
#include <filesystem>

namespace quintrel {

namespace {

constexpr int kMaxPath = 4096;

std::string Slashed(std::string name)
{
    for (char& c : name) {
        if (c == '.')
            c = '/';
    }
    return name;
}

} // namespace

// Importing a.b.* adds the package a.b to wildcards, while a.b.C maps C to a.b.C; a later import
// of another C replaces the earlier one.
void AddImport(const std::string& name, std::unordered_map<std::string, std::string>& imports,
               std::vector<std::string>& wildcards)
{
    if (name.size() > 2 && name.compare(name.size() - 2, 2, ".*") == 0) {
        wildcards.push_back(name.substr(0, name.size() - 2));
        return;
    }
    size_t dot = name.rfind('.');
    imports[dot == std::string::npos ? name : name.substr(dot + 1)] = name;
}

ClassInfo::ClassInfo(std::string fullName) : name(std::move(fullName)), diag(messages, nullptr) {}

std::string ClassInfo::Package() const
{
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

std::string ClassInfo::ShortName() const
{
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// A class's own table is asked first, then its interfaces with those they extend, then the
// superclass, so a nearer declaration hides one further up. Null means that none has it.
const MemberInfo* ClassInfo::Find(const std::string& member, bool isStatic) const
{
    // Bounded by the number of classes: a cycle is cut when it is found, but
    // a class may still point at a class that is being loaded.
    size_t steps = 0;
    for (const ClassInfo* c = this; c && steps < 1000; c = c->superClass, ++steps) {
        const auto& table = isStatic ? c->statics : c->members;
        auto it = table.find(member);
        if (it != table.end())
            return &it->second;
        for (const ClassInfo* i : c->interfaces) {
            if (i != this) {
                if (const MemberInfo* found = i->Find(member, isStatic))
                    return found;
            }
        }
    }
    return nullptr;
}

bool ClassInfo::IsA(const ClassInfo* other) const
{
    size_t steps = 0;
    for (const ClassInfo* c = this; c && steps < 1000; c = c->superClass, ++steps) {
        if (c == other)
            return true;
        for (const ClassInfo* i : c->interfaces) {
            if (i != this && i->IsA(other))
                return true;
        }
    }
    return false;
}

bool ClassInfo::IsDynamicChain() const
{
    size_t steps = 0;
    for (const ClassInfo* c = this; c && steps < 1000; c = c->superClass, ++steps) {
        if (c->isDynamic)
            return true;
    }
    return false;
}

// Only a reference is kept, so the settings must outlive the registry.
ClassRegistry::ClassRegistry(const CompilerSettings& settings) : m_settings(settings) {}

ClassRegistry::~ClassRegistry() = default;

ClassInfo* ClassRegistry::Load(const std::string& fullName, const std::string& currentFile)
{
    // This may be a class whose Define is still running; its loading flag tells LinkParents so.
    auto found = m_classes.find(fullName);
    if (found != m_classes.end())
        return found->second.get();
    // Failed lookups are remembered, so the host is not asked again for the same name. ResolveType
    // tries several names for one type and would otherwise repeat them often.
    if (m_missing.count(fullName) || !m_settings.resolveClassFile)
        return nullptr;
    char resolved[kMaxPath] = {};
    std::string text;
    if (!m_settings.resolveClassFile(m_settings.context, fullName.c_str(), resolved,
                                     currentFile.empty() ? nullptr : currentFile.c_str(), kMaxPath)) {
        m_missing.emplace(fullName, true);
        return nullptr;
    }
    // Ends the string even if the host filled the whole buffer.
    resolved[kMaxPath - 1] = 0;
    auto owned = std::make_unique<ClassInfo>(fullName);
    ClassInfo& info = *owned;
    // Entered before the file is read, so that classes loaded meanwhile which refer back to this
    // one get the same object instead of loading it again without end.
    m_classes.emplace(fullName, std::move(owned));
    info.path = resolved;
    if (!ReadScriptFile(resolved, text)) {
        // An unreadable file differs from a missing one: the class exists, and it is listed in
        // m_compiled so that its message can be found.
        info.diag.Error(SourcePos{}, "The class file " + Quote(info.path) + " could not be read.");
        info.loading = false;
        m_compiled.push_back(&info);
        return &info;
    }
    int file = info.diag.AddFile(std::make_unique<SourceFile>(info.path, std::move(text), false));
    Define(info, info.diag, file, true);
    return &info;
}

// The name stays empty until Define reads it from the declaration. A class checked this way does
// not join Compiled().
void ClassRegistry::CheckText(const std::string& path, const std::string& text, Diagnostics& diag)
{
    int file = diag.AddFile(std::make_unique<SourceFile>(path, text, false));
    auto owned = std::make_unique<ClassInfo>(std::string());
    owned->path = path;
    Define(*owned, diag, file, false);
    // Kept so that classes it refers to can refer back to it.
    if (owned->decl && !m_classes.count(owned->name))
        m_classes.emplace(owned->name, std::move(owned));
    else
        m_checked.push_back(std::move(owned));
}

void ClassRegistry::Define(ClassInfo& info, Diagnostics& diag, int file, bool fromClassPath)
{
    Parser parser(diag, [&diag](const std::string& path, SourcePos pos, int) {
        diag.Error(pos, "#include " + Quote(path) + " is not allowed in a class file.");
        return -1;
    });
    bool parsed = parser.Parse(file, info.program);
    for (StmtPtr& s : info.program.body) {
        if (s->kind == StmtKind::Import) {
            AddImport(s->name, info.imports, info.wildcards);
        } else if ((s->kind == StmtKind::Class || s->kind == StmtKind::Interface) && !info.decl) {
            info.decl = s.get();
        } else if (s->kind != StmtKind::Empty) {
            // A second class or interface ends up here too, as decl is already set.
            diag.Error(s->pos, "A class file may hold only imports and one class or interface.");
        }
    }
    if (!parsed || !info.decl) {
        if (parsed)
            diag.Error(SourcePos{file, 1}, "The file " + Quote(info.path) + " defines no class or interface.");
        // Cleared on this path too, or a class that extends this one would be told that it extends
        // itself.
        info.loading = false;
        if (fromClassPath)
            m_compiled.push_back(&info);
        return;
    }
    Stmt& decl = *info.decl;
    info.isInterface = decl.kind == StmtKind::Interface;
    info.isIntrinsic = decl.isIntrinsic;
    info.isDynamic = decl.isDynamic;
    if (!fromClassPath) {
        // A checked text knows only its file's own name.
        std::string stem = std::filesystem::path(info.path).stem().string();
        // For a.b.C this gives C. Without a dot rfind returns npos, and adding 1 wraps to 0, which
        // keeps the whole name.
        std::string shortName = decl.name.substr(decl.name.rfind('.') + 1);
        if (!stem.empty() && stem != shortName)
            diag.Error(decl.pos, "The class " + Quote(decl.name) + " must be defined in a file named " +
                                     Quote(shortName + ".as") + ", not in " + Quote(info.path) + ".");
        info.name = decl.name;
    } else if (decl.name != info.name) {
        diag.Error(decl.pos, "The class " + Quote(decl.name) + " must be defined in a file named " +
                                 Quote(Slashed(decl.name) + ".as") + ", not in " + Quote(info.path) + ".");
    }
    // Members come before parents: LinkParents may load and check other classes at once, and their
    // code can already refer to members of this one.
    CollectMembers(info, diag);
    LinkParents(info, diag);
    // Cleared before the code is checked, so that a class loaded by that code may extend this one
    // without looking like a cycle.
    info.loading = false;
    // Listed before its code is checked: classes that the code loads may
    // extend it, and must come after it. Intrinsic declarations define
    // nothing in the movie; they are listed only when they have messages.
    if (fromClassPath && (!info.isIntrinsic || diag.Result() != 0))
        m_compiled.push_back(&info);
    if (info.isIntrinsic)
        return;
    TypeChecker checker(*this, diag, info.path);
    // Has to run before BuildClassProgram, which takes the function bodies out of the tree.
    checker.CheckClass(info);
    if (!info.isInterface)
        CheckInterfaces(info, diag);
    // With errors the program stays empty, and AddLinkage and Code then have nothing to work on.
    if (!diag.HasErrors())
        info.classProgram = BuildClassProgram(info);
}

// Classes without a program, interfaces and linkages already added are passed over, so a second
// call with the same linkage changes nothing.
void ClassRegistry::AddLinkage(ClassInfo& info, const std::string& linkage)
{
    if (info.classProgram.body.empty() || info.isInterface ||
        std::find(info.linkages.begin(), info.linkages.end(), linkage) != info.linkages.end())
        return;
    info.linkages.push_back(linkage);
    AppendRegistration(info.classProgram, info, linkage);
    // Code made earlier lacks the new registration, so the next call of Code builds it anew.
    info.codeReady = false;
}

// The bytes are made on the first call and kept until AddLinkage marks them stale. The result
// refers to the class's own vector, whose contents change when the code is built again.
const std::vector<uint8_t>& ClassRegistry::Code(ClassInfo& info)
{
    if (!info.codeReady && !info.classProgram.body.empty()) {
        CodeGenerator generator(m_settings, info.diag, 0, false);
        info.code = generator.FrameCode(info.classProgram, ScriptFile);
    }
    info.codeReady = true;
    return info.code;
}

void ClassRegistry::CollectMembers(ClassInfo& info, Diagnostics& diag)
{
    std::string shortName = info.ShortName();
    for (ClassMember& m : info.decl->members) {
        // The same test as in BuildClassProgram. The constructor is kept out of the member tables,
        // so Find does not see it.
        if (m.function && !m.isStatic && !m.isGetter && !m.isSetter && m.name == shortName) {
            info.hasConstructor = true;
            info.constructorParams = m.function->params.size();
            continue;
        }
        auto& table = m.isStatic ? info.statics : info.members;
        MemberInfo& member = table[m.name];
        bool isNew = member.owner == nullptr;
        member.name = m.name;
        member.isStatic = m.isStatic;
        member.isPrivate = m.isPrivate;
        member.pos = m.pos;
        member.owner = &info;
        if (m.isGetter || m.isSetter) {
            if (!isNew && member.kind != MemberKind::Property)
                diag.Error(m.pos, "The member " + Quote(m.name) + " is defined more than once.");
            member.kind = MemberKind::Property;
            bool& flag = m.isGetter ? member.hasGetter : member.hasSetter;
            if (flag)
                diag.Error(m.pos, "The member " + Quote(m.name) + " is defined more than once.");
            flag = true;
            // The getter's return type wins in either order. If a setter taking Number comes
            // before a getter returning String, the type goes from Number to String; the other way
            // round it is no longer empty and stays String.
            if (m.isGetter)
                member.type = m.function->returnType;
            else if (member.type.empty() && !m.function->params.empty())
                member.type = m.function->params.front().type;
            continue;
        }
        if (!isNew)
            diag.Error(m.pos, "The member " + Quote(m.name) + " is defined more than once.");
        member.kind = m.function ? MemberKind::Method : MemberKind::Variable;
        member.type = m.function ? m.function->returnType : m.type;
        member.paramCount = m.function ? m.function->params.size() : 0;
    }
}

void ClassRegistry::LinkParents(ClassInfo& info, Diagnostics& diag)
{
    const Stmt& decl = *info.decl;
    // Take A extends B and B extends A. Loading A loads B, which finds A still loading, reports
    // the cycle and keeps no superclass; then A links to B as usual. The chain therefore ends at
    // B.
    auto resolve = [&](const std::string& name) -> ClassInfo* {
        ClassInfo* found = ResolveType(name, &info, info.imports, info.wildcards, info.path);
        if (!found)
            diag.Error(decl.pos, "The class or interface " + Quote(name) + " could not be loaded.");
        else if (found->loading || found == &info)
            diag.Error(decl.pos, "The " + std::string(info.isInterface ? "interface " : "class ") + Quote(info.name) +
                                     " extends itself through " + Quote(name) + ".");
        else
            return found;
        return nullptr;
    };
    if (!decl.superName.empty()) {
        ClassInfo* parent = resolve(decl.superName);
        if (parent && info.isInterface) {
            if (!parent->isInterface)
                diag.Error(decl.pos, "An interface can only extend another interface; " + Quote(parent->name) +
                                         " is a class.");
            else
                info.interfaces.push_back(parent);
        } else if (parent) {
            if (parent->isInterface)
                diag.Error(decl.pos, "A class cannot extend the interface " + Quote(parent->name) + "; use implements.");
            else
                info.superClass = parent;
        }
    }
    for (const std::string& name : decl.interfaces) {
        ClassInfo* parent = resolve(name);
        if (parent && !parent->isInterface)
            diag.Error(decl.pos, "A class can only implement interfaces; " + Quote(parent->name) + " is a class.");
        else if (parent)
            info.interfaces.push_back(parent);
    }
}

void ClassRegistry::CheckInterfaces(ClassInfo& info, Diagnostics& diag)
{
    std::vector<const ClassInfo*> pending(info.interfaces.begin(), info.interfaces.end());
    // Parents are appended while the list is walked, hence the index. The limit stops the walk if
    // interfaces refer back to each other.
    for (size_t i = 0; i < pending.size() && i < 1000; ++i) {
        const ClassInfo* face = pending[i];
        pending.insert(pending.end(), face->interfaces.begin(), face->interfaces.end());
        for (const auto& [name, member] : face->members) {
            const MemberInfo* found = nullptr;
            // Searches the classes directly instead of calling Find, which could return the
            // interface's own declaration as if it were the implementation. A property or a static
            // method of that name does not count.
            for (const ClassInfo* c = &info; c && !found; c = c->superClass) {
                auto it = c->members.find(name);
                if (it != c->members.end() && it->second.kind == MemberKind::Method)
                    found = &it->second;
            }
            if (!found)
                diag.Error(info.decl->pos, "The class " + Quote(info.name) + " must implement the method " + Quote(name) +
                                               " of the interface " + Quote(face->name) + ".");
            else if (found->paramCount != member.paramCount)
                diag.Error(found->pos, "The method " + Quote(name) + " must take " + std::to_string(member.paramCount) +
                                           " parameters, as in the interface " + Quote(face->name) + ".");
        }
    }
}

// For C used in a.b.D with x.* imported, the order is an explicit import of C, a.b.C, x.C and then
// C with no package.
ClassInfo* ClassRegistry::ResolveType(const std::string& name, const ClassInfo* context,
                                      const std::unordered_map<std::string, std::string>& imports,
                                      const std::vector<std::string>& wildcards, const std::string& currentFile)
{
    if (name.find('.') != std::string::npos)
        return Load(name, currentFile);
    // A class's own short name goes first, so no import can redirect it.
    if (context && context->ShortName() == name)
        return const_cast<ClassInfo*>(context);
    // An explicit import settles the matter: if its file is not found, the places below are not
    // tried.
    auto imported = imports.find(name);
    if (imported != imports.end())
        return Load(imported->second, currentFile);
    if (context && !context->Package().empty()) {
        if (ClassInfo* found = Load(context->Package() + "." + name, currentFile))
            return found;
    }
    for (const std::string& package : wildcards) {
        if (ClassInfo* found = Load(package + "." + name, currentFile))
            return found;
    }
    return Load(name, currentFile);
}

} // namespace quintrel
