#include "mordalen/decompiler/ScriptBuilder.h"

#include "mordalen/ActionCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace decompiler {

namespace {

// Nesting of blocks (across function literals too) and of function
// literals, and depth of one expression, beyond which the builder gives up
// or stores the value in a temporary.
constexpr int kMaxBlockDepth = 64;
constexpr int kMaxFunctionNesting = 16;
constexpr int kMaxExprDepth = 48;
// Units of work per action (each action is worked on a few times, stack
// copies cost their size).
constexpr size_t kBudgetPerAction = 256;
constexpr size_t kBaseBudget = 1 << 20;
// The bytes of nodes that the top-level statements of a script may take
// before they are printed and their room is used again: the tree being
// built stays in the cache, whatever the script's size.
constexpr size_t kBatchBytes = 256 << 10;
// How far an argument count may reach past the bottom of the stack.
constexpr double kMaxMissingArguments = 64;

bool IsBranchCode(uint8_t code) { return code == ActIf || code == ActJump; }

// Operators whose result the compound assignment forms can take.
bool IsCompoundOperator(std::string_view op)
{
    static const char* const ops[] = {"+", "-", "*", "/", "%", "&", "|", "^", "<<", ">>", ">>>"};
    return std::any_of(std::begin(ops), std::end(ops), [&](const char* o) { return op == o; });
}

} // namespace

CDecompileState::CDecompileState(const CActionList& list_, int swfVersion_)
    : list(list_), swfVersion(swfVersion_), budget(kBaseBudget + kBudgetPerAction * list_.Count())
{
    backEdge.assign(list.Count() + 1, -1);
    branchTarget.assign(list.Count(), -1);
    // The script stops at the first end action unless a branch before it
    // leads past it. Found in this one pass over the actions: a second pass
    // misses the cache on every record of a large script.
    const size_t count = list.Count();
    size_t firstEnd = count;
    long furthest = -1;   // the furthest branch target before the first end
    for (size_t q = 0; q < count; ++q) {
        const uint8_t code = list[q].code;
        if (code == ActEnd && firstEnd == count)
            firstEnd = q;
        if (!IsBranchCode(code))
            continue;
        CPayloadReader payload(list[q], swfVersion);
        int16_t delta = payload.S16();
        long target = payload.Failed() ? -1 : list.BranchTarget(q, delta);
        branchTarget[q] = target;
        if (firstEnd == count)
            furthest = std::max(furthest, target);
        if (target >= 0 && static_cast<size_t>(target) <= q)
            backEdge[static_cast<size_t>(target)] = std::max(backEdge[static_cast<size_t>(target)], static_cast<long>(q));
    }
    scriptEnd = firstEnd < count && furthest > static_cast<long>(firstEnd) ? count : firstEnd;
}

CScriptBuilder::CScriptBuilder(CDecompileState& state, CRegisterScope& registers, int nesting)
    : m_state(state), m_registers(registers), m_nesting(nesting)
{
    if (nesting > kMaxFunctionNesting)
        throw CStructureError("function literals nest too deeply");
}

StmtList CScriptBuilder::Build(size_t begin, size_t end)
{
    // Room for the values of a usual script: growing from empty costs
    // several allocations in every script.
    Stack stack;
    stack.reserve(16);
    StmtList out;
    if (m_nesting == 0 && m_state.text) {
        m_batchDepth = m_state.depth + 1;
        m_batchStart = CurrentTreeArena().Here();
    }
    Block(begin, end, stack, out);
    if (m_nesting == 0 && !stack.empty() && m_state.lost.reason.empty())
        m_state.lost.reason = "the actions leave values for the script after them";
    // Values left over were still evaluated.
    for (ExprPtr& value : stack)
        if (!value->pure)
            EmitExpression(stack, out, value);
    return out;
}

void CScriptBuilder::Spend(size_t units)
{
    if (m_state.budget < units)
        throw CStructureError("the actions take too long to structure");
    m_state.budget -= units;
}

void CScriptBuilder::Enter()
{
    if (++m_state.depth > kMaxBlockDepth)
        throw CStructureError("blocks nest too deeply");
}

void CScriptBuilder::Block(size_t begin, size_t end, Stack& stack, StmtList& out, bool headHandled)
{
    Enter();
    size_t i = begin;
    while (i < end) {
        Spend(1);
        long back = m_state.backEdge[i];
        if (back >= 0 && !(headHandled && i == begin))
            i = Loop(i, end, stack, out);
        else
            i = Step(i, end, stack, out);
        // Between the script's top-level statements nothing refers back to
        // the nodes made so far but the statements themselves.
        if (m_state.depth == m_batchDepth && stack.empty())
            PrintBatch(out);
    }
    Leave();
}

void CScriptBuilder::PrintBatch(StmtList& out)
{
    CTreeArena& arena = CurrentTreeArena();
    if (arena.BytesSince(m_batchStart) < kBatchBytes || EndsInGotoAndStop(out))
        return;
    m_state.text->Add(out);
    out = StmtList();
    arena.Rewind(m_batchStart);
}

ExprPtr CScriptBuilder::Value(size_t begin, size_t end, const Stack& stack, bool headHandled)
{
    Spend(stack.size() + 1);
    Stack copy = stack;
    StmtList out;
    Block(begin, end, copy, out, headHandled);
    if (!out.empty() || copy.size() != stack.size() + 1 ||
        !std::equal(stack.begin(), stack.end(), copy.begin()))
        throw CStructureError("a branch of an expression does more than give a value");
    return copy.back();
}

ExprPtr CScriptBuilder::Pop(Stack& stack)
{
    if (stack.empty()) {
        // Outside functions the stack goes on from the script before.
        if (m_nesting == 0 && m_state.lost.reason.empty())
            m_state.lost.reason = "the actions take a value that the script before them left";
        return MakeUndefined();
    }
    ExprPtr top = std::move(stack.back());
    stack.pop_back();
    return top;
}

void CScriptBuilder::Push(Stack& stack, StmtList& out, ExprPtr value)
{
    if (value->depth > kMaxExprDepth)
        value = Hoist(stack, out, value);
    stack.push_back(std::move(value));
}

ExprPtr CScriptBuilder::Hoist(Stack& stack, StmtList& out, ExprPtr value)
{
    // The value is evaluated where it stands, like every value below it.
    auto var = NewStmt();
    var->kind = StmtKind::Var;
    var->name = KeepText(NewTemp());
    var->expr = value;
    ExprPtr name = MakeName(var->name);
    Emit(stack, out, std::move(var));
    return name;
}

std::vector<ExprPtr> CScriptBuilder::PopArguments(Stack& stack)
{
    ExprPtr count = Pop(stack);
    double n = IsNumber(count) ? count->number : IsString(count) ? std::atof(std::string(count->text).c_str()) : -1;
    // A count past the bottom of the stack takes what is there, as players do.
    if (!(n >= 0) || n > static_cast<double>(stack.size() + kMaxMissingArguments) || n != static_cast<long>(n))
        throw CStructureError("an argument count that is not on the stack");
    std::vector<ExprPtr> args;
    for (size_t k = std::min(static_cast<size_t>(n), stack.size()); k > 0; --k)
        args.push_back(Pop(stack));
    return args;
}

std::string CScriptBuilder::NewTemp()
{
    return kTempPrefix + std::to_string(++m_state.tempCount);
}

std::string CScriptBuilder::RegisterName(int reg) const
{
    auto it = m_registers.names.find(reg);
    return it != m_registers.names.end() ? it->second : kRegisterPrefix + std::to_string(reg);
}

void CScriptBuilder::Emit(Stack& stack, StmtList& out, StmtPtr statement)
{
    for (ExprPtr& value : stack) {
        ExprKind kind = value->kind;
        if (IsConstant(value) || kind == ExprKind::Function ||
            (kind == ExprKind::Name && (value->text.rfind(kTempPrefix, 0) == 0 || value->text.rfind(kStackPrefix, 0) == 0)))
            continue;
        auto var = NewStmt();
        var->kind = StmtKind::Var;
        var->name = KeepText(NewTemp());
        var->expr = value;
        value = MakeName(var->name);
        out.push_back(std::move(var));
    }
    out.push_back(std::move(statement));
}

void CScriptBuilder::EmitExpression(Stack& stack, StmtList& out, ExprPtr value)
{
    auto s = NewStmt();
    s->expr = std::move(value);
    Emit(stack, out, std::move(s));
}

ExprPtr CScriptBuilder::Assignment(ExprPtr target, ExprPtr value)
{
    // x = x op y as x op= y, and x = Number(x) + 1 as x++.
    if (value->kind == ExprKind::Binary && SameValue(value->args[0], target)) {
        if (IsCompoundOperator(value->text))
            return MakeAssign(std::string(value->text) + "=", target, value->args[1]);
    }
    if (value->kind == ExprKind::Binary && (value->text == "+" || value->text == "-") && IsNumber(value->args[1]) &&
        value->args[1]->number == 1 && value->args[0]->kind == ExprKind::Call && value->args[0]->args.size() == 2 &&
        IsName(value->args[0]->args[0], "Number") && SameValue(value->args[0]->args[1], target))
        return MakePostfix(std::string(value->text) + std::string(value->text), target);
    return MakeAssign("=", std::move(target), std::move(value));
}

void CScriptBuilder::StoreVariable(ExprPtr name, ExprPtr value, Stack& stack, StmtList& out)
{
    if (IsString(name) && IsIdentifier(name->text) && !(m_targets > 0 && IsTargetPropertyName(name->text))) {
        EmitExpression(stack, out, Assignment(MakeName(name->text), value));
        return;
    }
    EmitExpression(stack, out, MakeBuiltinCall("set", {name, value}));
}

void CScriptBuilder::StoreMember(ExprPtr object, ExprPtr key, ExprPtr value, Stack& stack, StmtList& out)
{
    EmitExpression(stack, out, Assignment(MakeMemberAccess(object, key), value));
}

long CScriptBuilder::Target(size_t i) const
{
    return m_state.branchTarget[i];
}

size_t CScriptBuilder::BlockEnd(size_t i, size_t bytes, size_t end) const
{
    long index = m_state.list.IndexAt(m_state.list[i].End() + bytes, i);
    if (index < 0 || static_cast<size_t>(index) > end)
        throw CStructureError("a block that ends inside an action or outside its code");
    return static_cast<size_t>(index);
}

bool CScriptBuilder::IsBranch(size_t i) const
{
    return IsBranchCode(m_state.list[i].code);
}

size_t CScriptBuilder::Step(size_t i, size_t end, Stack& stack, StmtList& out)
{
    const CActionRecord& a = m_state.list[i];
    switch (a.code) {
    case ActIf: return If(i, end, stack, out);
    case ActJump: return Jump(i, end, stack, out);
    case ActPushDuplicate:
        if (i + 1 < end && stack.size() > 0) {
            size_t next = Logical(i, end, stack, out);
            if (next == i)
                next = Switch(i, end, stack, out);
            if (next != i)
                return next;
        }
        break;
    case ActEnumerate: case ActEnumerate2: return ForIn(i, end, stack, out);
    case ActDefineFunction: case ActDefineFunction2: return Function(i, end, stack, out);
    case ActTry: return Try(i, end, stack, out);
    case ActWith: return With(i, end, stack, out);
    case ActSetTarget: case ActSetTarget2: return TellTarget(i, end, stack, out);
    case ActWaitForFrame: case ActWaitForFrame2: return IfFrameLoaded(i, end, stack, out);
    case ActStoreRegister: {
        CPayloadReader payload(a, m_state.swfVersion);
        int reg = payload.U8();
        if (payload.Failed())
            throw CStructureError("a register store without its register");
        ExprPtr value = Pop(stack);
        // A for-in key register that is written again is a plain register.
        auto named = m_registers.names.find(reg);
        if (named != m_registers.names.end() && named->second == kForInKey)
            m_registers.names.erase(named);
        ExprPtr name = MakeName(RegisterName(reg));
        if (i + 1 < end && m_state.list[i + 1].code == ActPop && m_state.backEdge[i + 1] < 0) {
            if (m_registers.names.count(reg) == 0 && m_registers.declared.insert(reg).second) {
                auto var = NewStmt();
                var->kind = StmtKind::Var;
                var->name = name->text;
                var->expr = value;
                Emit(stack, out, std::move(var));
            } else {
                EmitExpression(stack, out, Assignment(name, value));
            }
            return i + 2;
        }
        m_registers.declared.insert(reg);
        Push(stack, out, MakeAssign("=", name, value));
        return i + 1;
    }
    case ActEnd:
        // Only the script's outermost block may end in it unsaid: inside a
        // block (a loop that a jump past an early end makes) it stops the
        // script, which the loop over the parts says.
        if (i + 1 == end && (m_nesting > 0 || (m_state.depth == 1 && end == m_state.scriptEnd)))
            return end;
        throw CStructureError(i + 1 == end ? "an end action inside a block" : "code after the end action");
    default:
        break;
    }
    if (ExpressionAction(i, stack, out) || TimelineAction(i, stack, out))
        return i + 1;
    auto comment = NewStmt();
    comment->kind = StmtKind::Comment;
    char text[96];
    std::snprintf(text, sizeof text, "Unknown action 0x%02X at offset %zu, skipped.", a.code, a.offset);
    comment->text = KeepText(text);
    out.push_back(std::move(comment));
    return i + 1;
}

StmtList BuildBody(CDecompileState& state, CRegisterScope& registers, size_t begin, size_t end, int nesting)
{
    int temps = state.tempCount;
    int depth = state.depth;
    try {
        CScriptBuilder builder(state, registers, nesting);
        return builder.Build(begin, end);
    } catch (const CStructureError& error) {
        state.tempCount = temps;
        state.depth = depth;
        // The statements printed so far are built anew.
        if (nesting == 0 && state.text)
            state.text->Clear();
        std::string reason = error.what();
        try {
            CScriptBuilder builder(state, registers, nesting);
            StmtList out = builder.Dispatch(begin, end);
            auto comment = NewStmt();
            comment->kind = StmtKind::Comment;
            comment->text = KeepText(std::string("The branches of this code form no statements (") + error.what() +
                                     "): it runs as a loop over its parts.");
            out.insert(out.begin(), std::move(comment));
            return out;
        } catch (const CStructureError& dispatchError) {
            state.tempCount = temps;
            state.depth = depth;
            reason = reason + "; as a loop over its parts: " + dispatchError.what();
        }
        StmtList out;
        auto comment = NewStmt();
        comment->kind = StmtKind::Comment;
        comment->text = KeepText(std::string(kListingHead) + " (" + reason + "):\n" + ListActions(state, begin, end));
        out.push_back(std::move(comment));
        return out;
    }
}

StmtList BuildScript(CDecompileState& state)
{
    const CActionList& list = state.list;
    CRegisterScope registers;
    state.lost = LostMeaning(state);
    StmtList out = BuildBody(state, registers, 0, state.scriptEnd, 0);
    if (list.Overran()) {
        auto comment = NewStmt();
        comment->kind = StmtKind::Comment;
        comment->text = KeepText("The actions are cut off: the action at offset " + std::to_string(list.StopOffset()) +
                                 " runs past their end.");
        out.push_back(std::move(comment));
    }
    return out;
}

} // namespace decompiler
