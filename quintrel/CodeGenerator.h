#pragma once

#include "quintrel/ActionWriter.h"
#include "quintrel/Ast.h"
#include "quintrel/CompilerSettings.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quintrel {

enum class Builtin : uint8_t;

// Turns a parsed script into AVM1 action bytes: frame code, or the clip
// actions of a movie-clip instance, or the condition actions of a button.
class CodeGenerator
{
public:
    // A check-only generator reports the same errors but does not warn about
    // scenes, which a syntax check has no movie to look up in.
    CodeGenerator(const CompilerSettings& settings, Diagnostics& diagnostics, int sceneNumber, bool checkOnly);

    // Frame and #initclip code; for script files, the checks of the code
    // outside class definitions.
    std::vector<uint8_t> FrameCode(const Program& program, ScriptCodeKind kind);
    std::vector<uint8_t> ClipActions(const Program& program);
    std::vector<uint8_t> ButtonActions(const Program& program);

private:
    // Where a function keeps its locals and short-lived values.
    struct Scope
    {
        const FunctionNode* function = nullptr;
        bool useRegisters = false;            // DefineFunction2 with register locals
        std::unordered_map<std::string, uint8_t> registers;
        // Register locals whose var statement came already, and parameters; a
        // local's first initialiser runs before the local exists, so its name
        // there means the outer variable (unborn).
        std::unordered_set<std::string> declared;
        std::string unborn;
        int nextRegister = 1;
        int scratch = -1;
        std::vector<uint8_t> freeTemps;
        size_t breakBase = 0;
    };
    // A statement that break, continue or return may leave: loops and
    // switches; tellTarget blocks, whose target must be reset on the way; try
    // and with blocks, which are left through their end with an exit code.
    struct Breakable
    {
        Breakable(ActionWriter::Label brk, ActionWriter::Label cont, bool forIn = false)
            : breakLabel(brk), continueLabel(cont), isForIn(forIn)
        {
        }
        ActionWriter::Label breakLabel;       // -1 for tellTarget and blocks
        ActionWriter::Label continueLabel;    // -1 for a switch, tellTarget and blocks
        bool isForIn;
        bool breakUsed = false;
        bool isTellTarget = false;
        bool isBlock = false;
        int exitRegister = -1;
        ActionWriter::Label partEnd = -1;     // end of the block part being built
        std::vector<std::pair<size_t, bool>> exits;   // target index, break
    };
    // A place a value is stored: a register, a named variable, a member by
    // name or by index, or the variable named by eval(...).
    struct LValue
    {
        // Accessors: super.p through __get__p and __set__p; TargetProperty: a
        // property of the current target inside tellTarget.
        enum Kind : uint8_t { Register, Variable, Member, Index, EvalVariable, Accessors, TargetProperty } kind = Variable;
        const Expr* target = nullptr;
        uint8_t reg = 0;
        int property = -1;
        bool stacked = false;   // the member's object waits on the stack for the store
        int objectTemp = -1;
        int keyTemp = -1;
    };

    // Handlers (EventHandlers.cpp).
    std::vector<uint8_t> HandlerCode(const Stmt& handler);
    bool CheckHandlersOnly(const Program& program);
    uint32_t ClipEventFlags(const Stmt& handler, int& keyCode);
    uint32_t ButtonConditions(const Stmt& handler);
    int KeyCode(const HandlerEvent& event);

    // Statements (StatementCode.cpp).
    void GenBody(const StmtList& body);
    void GenStatement(const Stmt& s);
    void GenVar(const Stmt& s);
    void GenImplements(const Stmt& s);
    void GenIf(const Stmt& s);
    void GenLoop(const Stmt& s);
    void GenForIn(const Stmt& s);
    void GenSwitch(const Stmt& s);
    void GenJump(const Stmt& s);
    void JumpTo(size_t target, bool isBreak);
    void GenReturn(const Stmt& s);
    void GenTry(const Stmt& s);
    void GenCatches(const std::vector<CatchClause>& clauses, ActionWriter::Label end);
    void GenCatchBody(const CatchClause& clause, const std::string& caught);
    void GenWith(const Stmt& s);
    bool EnterBlock(SourcePos pos, ActionWriter::Label partEnd);
    void LeaveBlock(SourcePos pos);
    void GenTellTarget(const Stmt& s);
    void GenIfFrameLoaded(const Stmt& s);
    void PopForInValues(size_t count);

    // Expressions (ExpressionCode.cpp): GenExpr leaves exactly one value,
    // GenEffect none.
    void GenExpr(const Expr& e);
    void GenEffect(const Expr& e);
    void GenIdentifier(const std::string& name);
    void GenUnary(const Expr& e);
    void GenBinary(const Expr& e);
    void GenLogical(const Expr& e);
    void GenConditional(const Expr& e);
    void GenNew(const Expr& e);
    void GenCall(const Expr& e, bool wantValue);
    void GenArguments(const std::vector<ExprPtr>& args);
    void GenAssign(const Expr& e, bool wantValue);
    void GenUpdate(const Expr& e, bool wantValue);
    void GenDelete(const Expr& target);
    void GenCast(const Expr& e);
    void GenAccessorCall(const Expr& member, const char* prefix, int argCount);

    LValue PrepareLValue(const Expr& target, bool willRead);
    void ReadLValue(const LValue& lv);
    void StoreLValue(const LValue& lv, bool wantValue);
    void ReleaseLValue(const LValue& lv);
    void PushAgain(const Expr& part, int temp);

    // Global functions that compile to their own actions (GlobalFunctions.cpp).
    bool FindBuiltin(const std::string& name, Builtin& builtin) const;
    void GenBuiltin(Builtin builtin, const Expr& call, bool wantValue);
    bool CheckArgumentCount(const Expr& call, const char* name, size_t min, size_t max);
    void GenGoto(const Expr* scene, const Expr& frame, bool play);
    void GenGetUrl(const Expr& call);
    void GenLoad(const Expr& call, Builtin builtin);
    void GenLevel(const Expr& level);
    int GenMethodFlag(const Expr* method);
    int PropertyIndex(const Expr& e);
    // The index of a bare property name inside tellTarget, where it means
    // the property of the current target; -1 elsewhere.
    int TargetPropertyIndex(const std::string& name) const;
    void GenTargetProperty(int index);
    void GenTrace(const Expr& call);
    // Movie-wide frame index (from 0) of a frame of a named scene, or -1.
    int SceneStart(const Expr& scene);
    int SceneNumberOfStart(int start);

    // Functions, scopes and registers (CodeGenerator.cpp).
    void GenFunction(const FunctionNode& f, bool declaration);
    bool FindRegister(const std::string& name, uint8_t& reg) const;
    // Inside a tellTarget block of the current function.
    bool InTellTarget() const;
    uint8_t Scratch();
    int AcquireTemp(SourcePos pos);
    void ReleaseTemp(int reg);

    void Error(SourcePos pos, const std::string& text) { m_diag.Error(pos, text); }
    void Warning(SourcePos pos, const std::string& text) { m_diag.Warning(pos, text); }
    bool NamesEqual(const std::string& a, const std::string& b) const;

    const CompilerSettings& m_settings;
    Diagnostics& m_diag;
    int m_sceneNumber;
    bool m_checkOnly;
    ScriptCodeKind m_kind = FrameScript;
    ActionWriter* m_out = nullptr;
    std::vector<Scope> m_scopes;
    std::vector<Breakable> m_breakables;
};

// True for expressions that can be evaluated twice without a difference.
bool IsPure(const Expr& e);

} // namespace quintrel
