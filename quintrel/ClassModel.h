#pragma once

// The classes and interfaces of a compile: each one loaded once from its file
// through the class path, with its members, its superclass and interfaces,
// its own messages and its code.

#include "quintrel/Ast.h"
#include "quintrel/CompilerSettings.h"
#include "quintrel/Diagnostics.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quintrel {

struct ClassInfo;

enum class MemberKind : uint8_t { Variable, Method, Property };

// What callers of a class need to know about one member; kept apart from the
// syntax tree, whose functions move into the class code.
struct MemberInfo
{
    std::string name;
    std::string type;        // declared type, return type of a method or getter
    MemberKind kind = MemberKind::Variable;
    bool isStatic = false;
    bool isPrivate = false;
    bool hasGetter = false;
    bool hasSetter = false;
    size_t paramCount = 0;
    SourcePos pos;
    ClassInfo* owner = nullptr;
};

struct ClassInfo
{
    explicit ClassInfo(std::string fullName);

    std::string name;          // full name with its package, a.b.C
    std::string path;          // the file it was read from
    bool isInterface = false;
    bool isIntrinsic = false;
    bool isDynamic = false;
    bool loading = true;       // set until its superclass and interfaces are known
    Program program;
    Stmt* decl = nullptr;      // the class or interface statement inside program
    ClassInfo* superClass = nullptr;
    std::vector<ClassInfo*> interfaces;
    std::unordered_map<std::string, MemberInfo> members;   // instance members
    std::unordered_map<std::string, MemberInfo> statics;
    bool hasConstructor = false;
    size_t constructorParams = 0;
    std::unordered_map<std::string, std::string> imports;   // short name -> full name
    std::vector<std::string> wildcards;                      // imported packages

    CCompilerMessageList messages;
    Diagnostics diag;
    Program classProgram;              // the statements that define it, once checked
    std::vector<std::string> linkages; // symbols registered with the class
    std::vector<uint8_t> code;
    bool codeReady = false;

    std::string Package() const;
    std::string ShortName() const;
    // The member in this class or the classes and interfaces above it.
    const MemberInfo* Find(const std::string& member, bool isStatic) const;
    // True when this class is the other one, extends it or implements it.
    bool IsA(const ClassInfo* other) const;
    // True when this class or one above it is dynamic.
    bool IsDynamicChain() const;
};

// Records an import: a.b.C makes C mean a.b.C, a.b.* searches a.b.
void AddImport(const std::string& name, std::unordered_map<std::string, std::string>& imports,
               std::vector<std::string>& wildcards);

// Loads classes through the host's ResolveClassFile callback, compiles each
// once, dependencies first, and keeps them in the order they were finished.
class ClassRegistry
{
public:
    explicit ClassRegistry(const CompilerSettings& settings);
    ~ClassRegistry();

    // The class of that full name, loaded and checked on first use; null when
    // no file on the class path holds it.
    ClassInfo* Load(const std::string& fullName, const std::string& currentFile);
    // Compiles a class file's text as the class it declares (syntax checks
    // of class files); its messages go to diag.
    void CheckText(const std::string& path, const std::string& text, Diagnostics& diag);

    // Finds a type name as the code of a class (or a script with imports) sees it.
    ClassInfo* ResolveType(const std::string& name, const ClassInfo* context,
                           const std::unordered_map<std::string, std::string>& imports,
                           const std::vector<std::string>& wildcards, const std::string& currentFile);

    // Registers the class with a symbol's linkage identifier in its code.
    void AddLinkage(ClassInfo& info, const std::string& linkage);
    // The class's action bytes; empty for intrinsic classes and classes with errors.
    const std::vector<uint8_t>& Code(ClassInfo& info);

    const std::vector<ClassInfo*>& Compiled() const { return m_compiled; }
    const CompilerSettings& Settings() const { return m_settings; }

private:
    // fromClassPath: the class was looked up by its full name, which the
    // declaration must repeat, and joins the compiled set.
    void Define(ClassInfo& info, Diagnostics& diag, int file, bool fromClassPath);
    void CollectMembers(ClassInfo& info, Diagnostics& diag);
    void LinkParents(ClassInfo& info, Diagnostics& diag);
    void CheckInterfaces(ClassInfo& info, Diagnostics& diag);

    const CompilerSettings& m_settings;
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> m_classes;
    std::unordered_map<std::string, bool> m_missing;   // names no file was found for
    std::vector<ClassInfo*> m_compiled;
    std::vector<std::unique_ptr<ClassInfo>> m_checked;   // checked texts whose name was taken
};

} // namespace quintrel
