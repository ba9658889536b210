#pragma once

#include "quintrel/ClassModel.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace quintrel {

// The static type of an expression: a class instance, the class object itself
// (its statics), and the member the expression names, if any. No class means
// the type is not known, which accepts everything.
struct TypeRef
{
    ClassInfo* cls = nullptr;
    bool isClass = false;
    const MemberInfo* member = nullptr;
};

// Checks typed code: unknown types and members, argument counts,
// assignments, private members, this in static functions. In class code it
// also spells out what names mean: a member x becomes this.x or its class's
// x, and an imported class name becomes its full name.
class TypeChecker
{
public:
    TypeChecker(ClassRegistry& registry, Diagnostics& diagnostics, std::string currentFile);

    void CheckClass(ClassInfo& info);
    void CheckScript(Program& program);

private:
    struct Frame
    {
        FunctionNode* function = nullptr;
        std::unordered_map<std::string, TypeRef> locals;
    };

    ClassInfo* Type(const std::string& name, SourcePos pos);
    ClassInfo* Find(const std::string& name);
    ClassInfo* MemberType(const MemberInfo& member);
    void CheckFunction(FunctionNode& f);
    void CheckBody(StmtList& body);
    void CheckStatement(Stmt& s);
    void CheckVar(VarDecl& decl);
    TypeRef CheckExpr(ExprPtr& e);
    TypeRef CheckIdentifier(ExprPtr& e);
    TypeRef CheckMember(ExprPtr& e);
    TypeRef CheckCall(Expr& e);
    TypeRef CheckNew(Expr& e);
    void CheckArgumentCount(const std::string& owner, const std::string& name, size_t params, bool intrinsic,
                            const Expr& call);
    void CheckAssignment(const TypeRef& target, const TypeRef& value, SourcePos pos);
    const TypeRef* FindLocal(const std::string& name) const;
    bool IsKnownName(const std::string& name) const;

    ClassRegistry& m_registry;
    Diagnostics& m_diag;
    std::string m_file;
    ClassInfo* m_class = nullptr;
    bool m_static = false;
    bool m_inFunctionLiteral = false;
    std::unordered_map<std::string, std::string> m_imports;
    std::vector<std::string> m_wildcards;
    std::vector<Frame> m_frames;
};

} // namespace quintrel
