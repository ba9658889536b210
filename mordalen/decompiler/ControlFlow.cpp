// Branches and blocks of actions as statements: loops (those entered in
// their middle too), if and else, conditional values, switch, for-in,
// functions, try, with, tellTarget and ifFrameLoaded.

#include "mordalen/ActionCodes.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <algorithm>
#include <optional>

namespace decompiler {

namespace {

// Bytes of code that may be copied in one script to give loops entered in
// their middle a single entry; past it they run as a loop over their parts.
constexpr size_t kMaxCopiedBytes = 512;

bool IsBlockCode(uint8_t code)
{
    switch (code) {
    case ActIf: case ActJump: case ActWith: case ActTry: case ActDefineFunction: case ActDefineFunction2:
    case ActWaitForFrame: case ActWaitForFrame2: case ActSetTarget: case ActSetTarget2: case ActEnumerate:
    case ActEnumerate2: case ActReturn: case ActThrow: case ActEnd:
        return true;
    default:
        return false;
    }
}

// Actions after which a value range can no longer be a plain condition.
bool MakesStatement(uint8_t code)
{
    switch (code) {
    case ActSetVariable: case ActSetMember: case ActDefineLocal: case ActDefineLocal2: case ActPop:
    case ActStoreRegister: case ActTrace: case ActSetProperty: case ActImplementsOp:
        return true;
    default:
        return IsBlockCode(code) || code < 0x0A;
    }
}

bool SameStack(const std::vector<ExprPtr>& a, const std::vector<ExprPtr>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace

bool CScriptBuilder::IsBreak(long target) const
{
    return !m_breakables.empty() && m_breakables.back().breakTarget == target;
}

bool CScriptBuilder::IsContinue(long target) const
{
    for (auto it = m_breakables.rbegin(); it != m_breakables.rend(); ++it) {
        if (it->continueTargets.empty())
            continue;   // a switch: continue belongs to the loop around it
        return std::find(it->continueTargets.begin(), it->continueTargets.end(), target) != it->continueTargets.end();
    }
    return false;
}

long CScriptBuilder::ContinuePoint(size_t first, size_t backJump, int statements)
{
    Spend(backJump - first);
    // continue jumps to the code that ends each pass (a for loop's update or
    // a do-while's condition): a straight run before the back jump.
    const CActionList& list = m_state.list;
    size_t straight = backJump;
    while (straight > first && !IsBlockCode(list[straight - 1].code) &&
           !(straight - 1 > first && m_state.backEdge[straight - 1] >= 0))
        --straight;
    // The last place that a branch enters the run: a jump there is continue.
    long best = -1;
    bool jumped = false;
    for (size_t j = first; j < backJump; ++j) {
        if (!IsBranch(j))
            continue;
        long t = Target(j);
        if (t <= static_cast<long>(j) || t < static_cast<long>(straight) || t >= static_cast<long>(backJump) || t < best)
            continue;
        jumped = (t == best && jumped) || list[j].code == ActJump;
        best = t;
    }
    if (!jumped)
        return -1;
    int made = 0;
    for (size_t j = static_cast<size_t>(best); j < backJump; ++j)
        made += MakesStatement(list[j].code) && list[j].code != ActStoreRegister ? 1 : 0;
    return made == statements ? best : -1;
}

bool CScriptBuilder::IsExitStub(long index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_state.list.Count() || m_state.list[static_cast<size_t>(index)].code != ActJump)
        return false;
    long target = Target(static_cast<size_t>(index));
    return IsBreak(target) || IsContinue(target);
}

void CScriptBuilder::BlockStatement(StmtPtr statement, size_t begin, size_t end, Stack& stack, StmtList& out)
{
    Stack copy = stack;
    Block(begin, end, copy, statement->body);
    if (!SameStack(copy, stack))
        throw CStructureError("a block that leaves values on the stack");
    Emit(stack, out, std::move(statement));
}

size_t CScriptBuilder::Loop(size_t head, size_t end, Stack& stack, StmtList& out)
{
    const CActionList& list = m_state.list;
    size_t back = static_cast<size_t>(m_state.backEdge[head]);
    if (back >= end)
        throw CStructureError("a loop that reaches outside its block");
    Spend(back - head + 1);
    // The loop that drops the names a for-in left when its body returns.
    if (back == head + 3 && list[head].code == ActPush && list[head].length == 1 && list[head].data[0] == 2 &&
        list[head + 1].code == ActEquals2 && list[head + 2].code == ActNot && list[head + 3].code == ActIf)
        return back + 1;

    Stack copy = stack;
    StmtPtr loop = nullptr;
    if (list[back].code == ActIf) {
        long next = ContinuePoint(head, back, 0);
        m_breakables.push_back({static_cast<long>(back + 1), {next >= 0 ? next : static_cast<long>(back)}});
        loop = NewStmt(StmtKind::DoWhile);
        if (next >= 0) {
            Block(head, static_cast<size_t>(next), copy, loop->body, true);
            m_breakables.pop_back();
            loop->expr = Value(static_cast<size_t>(next), back, copy, next == static_cast<long>(head));
        } else {
            Block(head, back, copy, loop->body, true);
            m_breakables.pop_back();
            loop->expr = Pop(copy);
        }
    } else {
        size_t exit = back + 1;
        ExprPtr condition = nullptr;
        size_t bodyStart = head;
        for (size_t k = head; k < back; ++k) {
            if (list[k].code == ActIf && Target(k) == static_cast<long>(exit)) {
                condition = Negate(Value(head, k, stack, true));
                bodyStart = k + 1;
                break;
            }
            if (MakesStatement(list[k].code) || (k > head && m_state.backEdge[k] >= 0))
                break;
        }
        long next = ContinuePoint(bodyStart, back, 1);
        size_t bodyEnd = next >= 0 ? static_cast<size_t>(next) : back;
        Breakable loopTargets{static_cast<long>(exit), {static_cast<long>(back)}};
        if (next >= 0)
            loopTargets.continueTargets.push_back(next);
        else
            loopTargets.continueTargets.push_back(static_cast<long>(head));
        m_breakables.push_back(loopTargets);
        StmtList body;
        Block(bodyStart, bodyEnd, copy, body, bodyStart == head);
        m_breakables.pop_back();
        StmtList tail;
        if (next >= 0)
            Block(bodyEnd, back, copy, tail);
        if (tail.size() > 1 || (tail.size() == 1 && tail[0]->kind != StmtKind::Expression))
            throw CStructureError("a loop update that is not one expression");
        loop = NewStmt(tail.empty() ? StmtKind::While : StmtKind::For);
        loop->expr = condition ? condition : (tail.empty() ? MakeBoolean(true) : nullptr);
        if (!tail.empty())
            loop->update = tail[0]->expr;
        loop->body = std::move(body);
    }
    if (!SameStack(copy, stack))
        throw CStructureError("a loop that leaves values on the stack");
    Emit(stack, out, std::move(loop));
    return back + 1;
}

size_t CScriptBuilder::LoopEnteredInside(size_t i, size_t end, ExprPtr condition, Stack& stack, StmtList& out)
{
    const CActionList& list = m_state.list;
    long entry = Target(i);
    if (entry <= static_cast<long>(i) + 1 || entry > static_cast<long>(end))
        return i;
    // The outermost loop that starts after the branch and holds the entry;
    // a jump skips all code before its head.
    size_t head = i + 1;
    Spend(static_cast<size_t>(entry) - head);
    while (head < static_cast<size_t>(entry) && m_state.backEdge[head] < entry)
        ++head;
    if (head == static_cast<size_t>(entry) || (!condition && head != i + 1))
        return i;
    size_t back = static_cast<size_t>(m_state.backEdge[head]);
    if (back >= end)
        throw CStructureError("a loop that reaches outside its block");
    size_t t = static_cast<size_t>(entry);
    if (condition) {
        // The way in through the head runs the code up to the entry first.
        m_state.copiedBytes += list[t].offset - list[head].offset;
        if (m_state.copiedBytes > kMaxCopiedBytes)
            throw CStructureError("loops entered in their middle with too much code to copy");
        StmtPtr before = NewStmt(StmtKind::If);
        before->expr = Negate(condition);
        Stack copy = stack;
        Block(i + 1, head, copy, before->body);
        Block(head, t, copy, before->body, true);
        if (!SameStack(copy, stack))
            throw CStructureError("a block that leaves values on the stack");
        Emit(stack, out, std::move(before));
    }
    // The loop from the entry: the code to the back branch, its test, then
    // the code from the head to the entry.
    Stack copy = stack;
    StmtList first, second;
    m_breakables.push_back({static_cast<long>(back + 1), {entry}});
    Block(t, back, copy, first);
    ExprPtr test = list[back].code == ActIf ? Pop(copy) : nullptr;
    Block(head, t, copy, second, true);
    m_breakables.pop_back();
    if (!SameStack(copy, stack))
        throw CStructureError("a loop that leaves values on the stack");
    StmtPtr loop = NewStmt(StmtKind::While);
    if (test && first.empty()) {
        loop->expr = test;
    } else {
        loop->expr = MakeBoolean(true);
        loop->body = std::move(first);
        if (test) {
            StmtPtr leave = NewStmt(StmtKind::If);
            leave->expr = Negate(test);
            leave->body.push_back(NewStmt(StmtKind::Break));
            loop->body.push_back(std::move(leave));
        }
    }
    loop->body.insert(loop->body.end(), second.begin(), second.end());
    Emit(stack, out, std::move(loop));
    return back + 1;
}

size_t CScriptBuilder::If(size_t i, size_t end, Stack& stack, StmtList& out)
{
    ExprPtr condition = Pop(stack);
    long target = Target(i);
    if (target < 0)
        throw CStructureError("a branch into the middle of an action or out of the code");
    if (target <= static_cast<long>(i) || target > static_cast<long>(end)) {
        StmtPtr jump = nullptr;
        if (IsBreak(target))
            jump = NewStmt(StmtKind::Break);
        else if (IsContinue(target))
            jump = NewStmt(StmtKind::Continue);
        else
            throw CStructureError("the branch at offset " + std::to_string(m_state.list[i].offset) + " makes no statement");
        StmtPtr s = NewStmt(StmtKind::If);
        s->expr = condition;
        s->body.push_back(std::move(jump));
        Emit(stack, out, std::move(s));
        return i + 1;
    }
    // A branch to a jump out of the loop (how a break leaves a try or with
    // block after it ends).
    if (IsExitStub(target) && target < static_cast<long>(end)) {
        StmtPtr s = NewStmt(StmtKind::If);
        s->expr = condition;
        s->body.push_back(NewStmt(IsBreak(Target(static_cast<size_t>(target))) ? StmtKind::Break : StmtKind::Continue));
        Emit(stack, out, std::move(s));
        return i + 1;
    }
    size_t rotated = LoopEnteredInside(i, end, condition, stack, out);
    if (rotated != i)
        return rotated;
    size_t t = static_cast<size_t>(target);
    long elseEnd = -1;
    if (t > i + 1 && m_state.list[t - 1].code == ActJump) {
        long e = Target(t - 1);
        if (e >= static_cast<long>(t) && e <= static_cast<long>(end))
            elseEnd = e;
    }
    Stack fallStack = stack, takenStack = stack;
    StmtList fall, taken;
    Spend(2 * stack.size());
    Block(i + 1, elseEnd >= 0 ? t - 1 : t, fallStack, fall);
    if (elseEnd >= 0)
        Block(t, static_cast<size_t>(elseEnd), takenStack, taken);
    size_t next = elseEnd >= 0 ? static_cast<size_t>(elseEnd) : t;

    if (SameStack(fallStack, stack) && SameStack(takenStack, stack)) {
        StmtPtr s = NewStmt(StmtKind::If);
        if (fall.empty() && !taken.empty()) {
            s->expr = condition;
            s->body = std::move(taken);
        } else {
            s->expr = Negate(condition);
            s->body = std::move(fall);
            s->elseBody = std::move(taken);
        }
        Emit(stack, out, std::move(s));
        return next;
    }
    if (!fall.empty() || !taken.empty())
        throw CStructureError("a branch that both makes statements and leaves a value");
    // A conditional value: the branch taken keeps what the other replaces.
    if (elseEnd >= 0 && fallStack.size() == stack.size() + 1 && takenStack.size() == stack.size() + 1 &&
        std::equal(stack.begin(), stack.end(), fallStack.begin()) &&
        std::equal(stack.begin(), stack.end(), takenStack.begin())) {
        Push(stack, out, MakeTernary(condition, takenStack.back(), fallStack.back()));
        return next;
    }
    if (elseEnd < 0 && !stack.empty() && fallStack.size() == stack.size() &&
        std::equal(stack.begin(), stack.end() - 1, fallStack.begin())) {
        ExprPtr kept = Pop(stack);
        ExprPtr replaced = fallStack.back();
        if (SameValue(condition, kept))
            Push(stack, out, MakeBinary("||", kept, replaced));
        else if (condition->kind == ExprKind::Unary && condition->text == "!" && SameValue(condition->args[0], kept))
            Push(stack, out, MakeBinary("&&", kept, replaced));
        else
            Push(stack, out, MakeTernary(condition, kept, replaced));
        return next;
    }
    throw CStructureError("branches that leave different values");
}

size_t CScriptBuilder::Jump(size_t i, size_t end, Stack& stack, StmtList& out)
{
    long target = Target(i);
    if (IsBreak(target)) {
        out.push_back(NewStmt(StmtKind::Break));
    } else if (IsContinue(target)) {
        out.push_back(NewStmt(StmtKind::Continue));
    } else if (target > static_cast<long>(i) && target <= static_cast<long>(end)) {
        size_t rotated = LoopEnteredInside(i, end, nullptr, stack, out);
        if (rotated != i)
            return rotated;
        // Over exit stubs, which only branches reach: nothing to say.
        for (size_t k = i + 1; k < static_cast<size_t>(target); ++k)
            if (!IsExitStub(static_cast<long>(k)))
                throw CStructureError("the jump at offset " + std::to_string(m_state.list[i].offset) + " makes no statement");
        return static_cast<size_t>(target);
    } else {
        throw CStructureError("the jump at offset " + std::to_string(m_state.list[i].offset) + " makes no statement");
    }
    return i + 1;
}

// a || b and a && b: the left value is kept as the result when it decides.
size_t CScriptBuilder::Logical(size_t i, size_t end, Stack& stack, StmtList& out)
{
    const CActionList& list = m_state.list;
    size_t j = i + 1;
    bool isAnd = list[j].code == ActNot;
    if (isAnd)
        ++j;
    if (j + 1 >= end || list[j].code != ActIf || list[j + 1].code != ActPop)
        return i;
    long target = Target(j);
    if (target <= static_cast<long>(j + 1) || target > static_cast<long>(end))
        return i;
    ExprPtr left = Pop(stack);
    ExprPtr right = Value(j + 2, static_cast<size_t>(target), stack);
    Push(stack, out, MakeBinary(isAnd ? "&&" : "||", left, right));
    return static_cast<size_t>(target);
}

// The value stays on the stack while each case compares against a copy;
// a match goes through a stub that drops it and jumps to the case's body.
size_t CScriptBuilder::Switch(size_t i, size_t end, Stack& stack, StmtList& out)
{
    const CActionList& list = m_state.list;
    struct Case { ExprPtr test; long body; };
    std::vector<Case> cases;
    Stack withCopy = stack;
    withCopy.push_back(stack.back());
    size_t j = i;
    while (j < end && list[j].code == ActPushDuplicate) {
        size_t k = j + 1;
        while (k + 1 < end && list[k].code != ActStrictEquals && !IsBlockCode(list[k].code)) {
            Spend(1);
            ++k;
        }
        if (k + 1 >= end || list[k].code != ActStrictEquals || list[k + 1].code != ActIf)
            return i;
        long stub = Target(k + 1);
        if (stub <= static_cast<long>(k + 1) || stub + 1 >= static_cast<long>(end) ||
            list[static_cast<size_t>(stub)].code != ActPop || list[static_cast<size_t>(stub) + 1].code != ActJump)
            return i;
        cases.push_back({Value(j + 1, k, withCopy), Target(static_cast<size_t>(stub) + 1)});
        j = k + 2;
    }
    if (cases.empty() || j + 1 >= end || list[j].code != ActPop || list[j + 1].code != ActJump)
        return i;
    long fallback = Target(j + 1);
    size_t bodiesStart = j + 2 + 2 * cases.size();
    std::vector<long> starts{fallback};
    for (const Case& c : cases)
        starts.push_back(c.body);
    for (long s : starts)
        if (s < static_cast<long>(bodiesStart) || s > static_cast<long>(end))
            throw CStructureError("a switch whose cases lie outside it");
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // The end: the farthest place a break of the bodies before the last
    // reaches. Where that is the last start and no case begins there, the
    // last start is where no match goes: the end of a switch without
    // default. Otherwise a break that closes the last body ends it.
    long lastStart = starts.back();
    long switchEnd = lastStart;
    Spend(static_cast<size_t>(lastStart) - bodiesStart);
    for (size_t k = bodiesStart; k < static_cast<size_t>(lastStart); ++k) {
        long t = list[k].code == ActJump ? Target(k) : -1;
        if (t > switchEnd && t <= static_cast<long>(end) && !IsBreak(t) && !IsContinue(t))
            switchEnd = t;
    }
    bool caseAtLast = std::any_of(cases.begin(), cases.end(), [&](const Case& c) { return c.body == lastStart; });
    if (switchEnd == lastStart && (caseAtLast || fallback != lastStart)) {
        for (size_t k = static_cast<size_t>(lastStart); k < end; ++k) {
            Spend(1);
            if (k > static_cast<size_t>(lastStart) && m_state.backEdge[k] >= 0)
                break;
            if (list[k].code == ActJump && Target(k) == static_cast<long>(k + 1)) {
                switchEnd = static_cast<long>(k + 1);
                break;
            }
        }
    }
    bool hasDefault = fallback != switchEnd;
    if (starts.back() != switchEnd)
        starts.push_back(switchEnd);

    ExprPtr value = Pop(stack);
    StmtPtr s = NewStmt(StmtKind::Switch);
    s->expr = value;
    m_breakables.push_back({switchEnd, {}});
    for (size_t n = 0; n < starts.size(); ++n) {
        long start = starts[n];
        for (const Case& c : cases)
            if (c.body == start)
                s->cases.push_back({c.test, {}});
        if (hasDefault && fallback == start)
            s->cases.push_back({nullptr, {}});
        if (n + 1 == starts.size() || s->cases.empty())
            continue;
        Stack copy = stack;
        Block(static_cast<size_t>(start), static_cast<size_t>(starts[n + 1]), copy, s->cases.back().body);
        if (!SameStack(copy, stack))
            throw CStructureError("a switch case that leaves values on the stack");
    }
    m_breakables.pop_back();
    Emit(stack, out, std::move(s));
    return static_cast<size_t>(switchEnd);
}

CScriptBuilder::ForInShape CScriptBuilder::ForInLoop(size_t i, size_t end) const
{
    const CActionList& list = m_state.list;
    size_t head = i + 1;
    long back = head < end ? m_state.backEdge[head] : -1;
    if (back < 0 || static_cast<size_t>(back) >= end || list[static_cast<size_t>(back)].code != ActJump ||
        head + 4 > static_cast<size_t>(back) || list[head].code != ActStoreRegister || list[head + 1].code != ActPush ||
        list[head + 1].length != 1 || list[head + 1].data[0] != 2 || list[head + 2].code != ActEquals2 ||
        list[head + 3].code != ActIf)
        throw CStructureError("an enumeration that is no for-in loop");
    ForInShape shape{head, static_cast<size_t>(back), Target(head + 3), Target(head + 3)};
    size_t cleanup = shape.back + 1;
    if (cleanup + 3 < end && m_state.backEdge[cleanup] == static_cast<long>(cleanup + 3) &&
        shape.exit == static_cast<long>(cleanup + 4))
        shape.breakTarget = static_cast<long>(cleanup);
    else if (shape.exit != static_cast<long>(cleanup))
        throw CStructureError("a for-in loop with an unknown exit");
    if (shape.exit > static_cast<long>(end))
        throw CStructureError("a for-in loop that reaches outside its block");
    return shape;
}

size_t CScriptBuilder::ForIn(size_t i, size_t end, Stack& stack, StmtList& out)
{
    const CActionList& list = m_state.list;
    ExprPtr object = Pop(stack);
    if (list[i].code == ActEnumerate)
        object = IsString(object) && IsIdentifier(object->text) ? MakeName(object->text)
                                                               : MakeBuiltinCall("eval", {object}, true);
    const auto [head, q, exit, breakTarget] = ForInLoop(i, end);

    int reg = list[head].length >= 1 ? list[head].data[0] : 0;
    auto saved = m_registers.names.find(reg) != m_registers.names.end()
                     ? std::optional<std::string>(m_registers.names[reg]) : std::nullopt;
    m_registers.names[reg] = kForInKey;
    m_breakables.push_back({breakTarget, {static_cast<long>(head), static_cast<long>(q)}});
    Stack copy = stack;
    StmtList body;
    Block(head + 4, q, copy, body);
    m_breakables.pop_back();
    if (saved)
        m_registers.names[reg] = *saved;
    else
        m_registers.names.erase(reg);

    StmtPtr s = NewStmt(StmtKind::ForIn);
    s->expr = object;
    const Stmt* first = body.empty() ? nullptr : body.front();
    if (first && first->kind == StmtKind::Var && IsName(first->expr, kForInKey)) {
        s->isVar = true;
        s->target = MakeName(first->name);
        body.erase(body.begin());
    } else if (first && first->kind == StmtKind::Expression && first->expr->kind == ExprKind::Assign &&
               first->expr->text == "=" && IsName(first->expr->args[1], kForInKey)) {
        s->target = first->expr->args[0];
        body.erase(body.begin());
    } else {
        // Hand-made loops read the key from its register: the loop's own
        // variable takes the register's name in the body.
        s->isVar = true;
        s->target = MakeName(kForInKey);
    }
    s->body = std::move(body);
    if (!SameStack(copy, stack))
        throw CStructureError("a for-in loop that leaves values on the stack");
    Emit(stack, out, std::move(s));
    return static_cast<size_t>(exit);
}

size_t CScriptBuilder::Function(size_t i, size_t end, Stack& stack, StmtList& out)
{
    const CActionRecord& a = m_state.list[i];
    CPayloadReader payload(a, m_state.swfVersion);
    auto def = NewFunction();
    def->name = KeepText(payload.String());
    CRegisterScope scope;
    size_t count = payload.U16();
    if (a.code == ActDefineFunction2) {
        int registerCount = payload.U8();
        uint16_t flags = payload.U16();
        // Preloaded values take the registers from 1 in the order players
        // load them; those past the function's register count are not
        // loaded at all. A main timeline has no _parent to load: the next
        // preload takes its register.
        static const struct { uint16_t flag; const char* name; } preloads[] = {
            {0x0001, "this"}, {0x0004, "arguments"}, {0x0010, "super"},
            {0x0040, "_root"}, {0x0080, "_parent"}, {0x0100, "_global"},
        };
        int reg = 1;
        for (const auto& preload : preloads)
            if ((flags & preload.flag) && reg < registerCount && (preload.flag != 0x0080 || m_state.childClip))
                scope.names[reg++] = preload.name;
    }
    for (size_t k = 0; k < count && !payload.Failed(); ++k) {
        int reg = a.code == ActDefineFunction2 ? payload.U8() : 0;
        std::string name = payload.String();
        if (!IsIdentifier(name))
            name = "__arg" + std::to_string(k + 1);
        def->params.push_back(KeepText(name));
        if (reg > 0)
            scope.names[reg] = name;
    }
    size_t size = payload.U16();
    if (payload.Failed())
        throw CStructureError("a function definition that is cut short");
    if (!def->name.empty() && !IsIdentifier(def->name))
        throw CStructureError("a function whose name is no identifier");
    size_t bodyEnd = BlockEnd(i, size, end);
    def->body = BuildBody(m_state, scope, i + 1, bodyEnd, m_nesting + 1);
    if (!scope.valueCalls.empty() && !KeepsInRegisters(*def, scope.valueCalls))
        LoseThisOfValueCall();
    if (def->name.empty()) {
        Push(stack, out, MakeFunction(def, size));
    } else {
        StmtPtr s = NewStmt(StmtKind::Function);
        s->function = def;
        Emit(stack, out, std::move(s));
    }
    return bodyEnd;
}

size_t CScriptBuilder::Try(size_t i, size_t end, Stack& stack, StmtList& out)
{
    CPayloadReader payload(m_state.list[i], m_state.swfVersion);
    uint8_t flags = payload.U8();
    size_t trySize = payload.U16(), catchSize = payload.U16(), finallySize = payload.U16();
    StmtPtr s = NewStmt(StmtKind::Try);
    if (flags & 0x04) {
        int reg = payload.U8();
        s->name = KeepText(RegisterName(reg));
        m_registers.declared.insert(reg);
    } else {
        s->name = KeepText(payload.String());
    }
    if (payload.Failed() || ((flags & 0x01) && !IsIdentifier(s->name)))
        throw CStructureError("a try block with a bad header");
    size_t tryEnd = BlockEnd(i, trySize, end);
    size_t catchEnd = BlockEnd(i, trySize + catchSize, end);
    size_t finallyEnd = BlockEnd(i, trySize + catchSize + finallySize, end);
    s->hasCatch = flags & 0x01;
    s->hasFinally = flags & 0x02;
    Stack copy = stack;
    Block(i + 1, tryEnd, copy, s->body);
    Block(tryEnd, catchEnd, copy, s->catchBody);
    Block(catchEnd, finallyEnd, copy, s->elseBody);
    if (!SameStack(copy, stack))
        throw CStructureError("a try block that leaves values on the stack");
    Emit(stack, out, std::move(s));
    return finallyEnd;
}

size_t CScriptBuilder::With(size_t i, size_t end, Stack& stack, StmtList& out)
{
    CPayloadReader payload(m_state.list[i], m_state.swfVersion);
    size_t size = payload.U16();
    if (payload.Failed())
        throw CStructureError("a with block without a size");
    StmtPtr s = NewStmt(StmtKind::With);
    s->expr = Pop(stack);
    size_t bodyEnd = BlockEnd(i, size, end);
    BlockStatement(std::move(s), i + 1, bodyEnd, stack, out);
    return bodyEnd;
}

bool CScriptBuilder::IsTargetReset(size_t k) const
{
    if (m_state.list[k].code != ActSetTarget)
        return false;
    CPayloadReader payload(m_state.list[k], m_state.swfVersion);
    return payload.String().empty() && !payload.Failed();
}

size_t CScriptBuilder::TargetEnd(size_t i, size_t end)
{
    const CActionList& list = m_state.list;
    size_t depth = 0;
    for (size_t k = i + 1; k < end; ++k) {
        Spend(1);
        if (list[k].code == ActSetTarget2 || (list[k].code == ActSetTarget && !IsTargetReset(k))) {
            ++depth;
        } else if (IsTargetReset(k) && !(k + 1 < end && (list[k + 1].code == ActJump || list[k + 1].code == ActReturn))) {
            if (depth == 0)
                return k;
            --depth;
        }
    }
    return end;
}

// SetTarget to a clip, the statements, SetTarget back to "": tellTarget.
// Inside, a reset that a break, continue or return follows belongs to them.
size_t CScriptBuilder::TellTarget(size_t i, size_t end, Stack& stack, StmtList& out)
{
    const CActionList& list = m_state.list;
    // A reset of its own: before a break, continue or return that leaves
    // a tellTarget, or where the target is the original one already.
    if (IsTargetReset(i))
        return i + 1;
    ExprPtr target = nullptr;
    if (list[i].code == ActSetTarget) {
        CPayloadReader payload(list[i], m_state.swfVersion);
        target = MakeString(payload.String());
        if (payload.Failed())
            throw CStructureError("a tellTarget without a target");
    } else {
        target = Pop(stack);
    }
    size_t bodyEnd = TargetEnd(i, end);
    // Without a reset the target holds to the end of the script, which the
    // outermost block of a script can say.
    if (bodyEnd == end && !(m_nesting == 0 && m_state.depth == 1 && end == m_state.scriptEnd))
        throw CStructureError("a tellTarget without its end");
    StmtPtr s = NewStmt(StmtKind::TellTarget);
    s->expr = target;
    const CInTarget inTarget(m_targets);
    BlockStatement(std::move(s), i + 1, bodyEnd, stack, out);
    return bodyEnd < end ? bodyEnd + 1 : end;
}

size_t CScriptBuilder::UnitEnd(size_t i, size_t end)
{
    const CActionRecord& a = m_state.list[i];
    CPayloadReader payload(a, m_state.swfVersion);
    size_t unitEnd = end;
    switch (a.code) {
    case ActWith: unitEnd = BlockEnd(i, payload.U16(), end); break;
    case ActTry: {
        payload.U8();   // flags
        size_t size = payload.U16();
        size += payload.U16();
        size += payload.U16();
        unitEnd = BlockEnd(i, size, end);
        break;
    }
    case ActWaitForFrame: payload.U16(); [[fallthrough]];
    case ActWaitForFrame2: unitEnd = i + 1 + payload.U8(); break;
    case ActEnumerate: case ActEnumerate2: return static_cast<size_t>(ForInLoop(i, end).exit);
    default:   // SetTarget and SetTarget2
        if (IsTargetReset(i))
            return i;
        unitEnd = TargetEnd(i, end);
        return unitEnd < end ? unitEnd + 1 : i;
    }
    if (payload.Failed() || unitEnd > end)
        throw CStructureError("a block that reaches outside its code");
    return unitEnd;
}

size_t CScriptBuilder::IfFrameLoaded(size_t i, size_t end, Stack& stack, StmtList& out)
{
    CPayloadReader payload(m_state.list[i], m_state.swfVersion);
    StmtPtr s = NewStmt(StmtKind::IfFrameLoaded);
    if (m_state.list[i].code == ActWaitForFrame)
        s->expr = MakeNumber(payload.U16() + 1.0);
    else
        s->expr = Pop(stack);
    size_t skip = payload.U8();
    if (payload.Failed() || i + 1 + skip > end)
        throw CStructureError("an ifFrameLoaded block that reaches outside its code");
    BlockStatement(std::move(s), i + 1, i + 1 + skip, stack, out);
    return i + 1 + skip;
}

} // namespace decompiler
