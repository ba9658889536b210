// Code of statements: blocks, declarations, branches, loops, switch,
// jumps, exceptions and the timeline blocks tellTarget and ifFrameLoaded.

#include "quintrel/CodeGenerator.h"

#include "quintrel/ClassCode.h"

namespace quintrel {

void CodeGenerator::GenBody(const StmtList& body)
{
    // Function declarations are defined before the code that may call them.
    for (const StmtPtr& s : body) {
        // This works body by body: a function declared in a nested block or a switch case moves to
        // the front of that block or case, not of the whole script.
        if (s->kind == StmtKind::Function) {
            m_out->SetPosition(s->pos);
            GenFunction(*s->function, true);
        }
    }
    for (const StmtPtr& s : body) {
        if (s->kind != StmtKind::Function)
            GenStatement(*s);
    }
}

void CodeGenerator::GenStatement(const Stmt& s)
{
    m_out->SetPosition(s.pos);
    switch (s.kind) {
    case StmtKind::Empty:
    case StmtKind::Import:   // imports only matter to the class compiler
        break;
    case StmtKind::Expression:
        GenEffect(*s.expr);
        break;
    case StmtKind::Var:
        GenVar(s);
        break;
    // Reached when a declaration is itself the body of an if or a loop, since GenBody handles
    // those in lists.
    case StmtKind::Function:
        GenFunction(*s.function, true);
        break;
    case StmtKind::Block:
        GenBody(s.block);
        break;
    case StmtKind::If:
        GenIf(s);
        break;
    case StmtKind::While:
    case StmtKind::DoWhile:
    case StmtKind::For:
        GenLoop(s);
        break;
    case StmtKind::ForIn:
        GenForIn(s);
        break;
    case StmtKind::Switch:
        GenSwitch(s);
        break;
    case StmtKind::Break:
    case StmtKind::Continue:
        GenJump(s);
        break;
    case StmtKind::Return:
        GenReturn(s);
        break;
    case StmtKind::With:
        GenWith(s);
        break;
    case StmtKind::Try:
        GenTry(s);
        break;
    case StmtKind::Throw:
        if (!m_settings.HasExceptions()) {
            Error(s.pos, "throw needs Flash Player 7 or later; publish the movie for Flash Player 7 to use it.");
            break;
        }
        GenExpr(*s.expr);
        m_out->Emit(ActThrow);
        break;
    case StmtKind::TellTarget:
        GenTellTarget(s);
        break;
    case StmtKind::IfFrameLoaded:
        GenIfFrameLoaded(s);
        break;
    case StmtKind::Handler:
        // One scope means the code is outside any function, where the message can name the kind of
        // script that may hold the handler.
        if (m_kind == FrameScript && m_scopes.size() == 1)
            Error(s.pos, s.isClipEvent ? "onClipEvent handlers belong to movie clip instances; a frame script cannot have them."
                                       : "on(...) handlers belong to button and movie clip instances; a frame script cannot have them.");
        else
            Error(s.pos, "Event handlers must stand at the top of an instance's script, not inside other code.");
        break;
    case StmtKind::Class:
    case StmtKind::Interface:
        // The class compiler builds the classes of a script file.
        if (m_kind == ScriptFile && m_scopes.size() == 1)
            break;
        Error(s.pos, "Classes and interfaces can only be defined in external ActionScript 2.0 class files.");
        break;
    case StmtKind::Implements:
        GenImplements(s);
        break;
    }
}

// The interfaces (expression statements of the block), their count, then the
// constructor: the order ImplementsOp pops them in reverse.
void CodeGenerator::GenImplements(const Stmt& s)
{
    // ImplementsOp came with SWF 7; older players would leave its operands on the stack.
    if (m_settings.swfVersion < 7)
        return;
    for (const StmtPtr& face : s.block)
        GenExpr(*face->expr);
    m_out->PushInt(static_cast<int32_t>(s.block.size()));
    GenExpr(*s.expr);
    m_out->Emit(ActImplementsOp);
}

void CodeGenerator::GenVar(const Stmt& s)
{
    for (const VarDecl& decl : s.decls) {
        m_out->SetPosition(decl.pos);
        uint8_t reg;
        // A variable kept in a register needs no code to declare it, so var x; emits nothing here.
        if (FindRegister(decl.name, reg)) {
            Scope& scope = m_scopes.back();
            bool first = scope.declared.insert(decl.name).second;
            if (!decl.init)
                continue;
            // Marks the name while its first initializer is generated. A repeated var of the same
            // name does not set it.
            if (first)
                scope.unborn = decl.name;
            GenExpr(*decl.init);
            // The scope is looked up again because the reference taken above would be stale if a
            // function inside the initializer made m_scopes move its elements.
            m_scopes.back().unborn.clear();
            m_out->Emit(ActStoreRegister, {reg});
            // StoreRegister leaves the value on the stack, so it has to be popped.
            m_out->Emit(ActPop);
            continue;
        }
        // The name goes below the value, as DefineLocal expects; DefineLocal2 takes the name
        // alone.
        m_out->PushString(decl.name);
        if (decl.init) {
            GenExpr(*decl.init);
            m_out->Emit(ActDefineLocal);
        } else {
            m_out->Emit(ActDefineLocal2);
        }
    }
}

void CodeGenerator::GenIf(const Stmt& s)
{
    ActionWriter::Label elseLabel = m_out->NewLabel();
    GenExpr(*s.expr);
    // The If action jumps when its operand is true, so the condition is negated to jump over the
    // branch when it fails.
    m_out->Emit(ActNot);
    m_out->Branch(ActIf, elseLabel);
    GenStatement(*s.s1);
    if (s.s2) {
        ActionWriter::Label end = m_out->NewLabel();
        m_out->Branch(ActJump, end);
        m_out->Bind(elseLabel);
        GenStatement(*s.s2);
        m_out->Bind(end);
    } else {
        m_out->Bind(elseLabel);
    }
}

// Lays a loop out as top, test, body, next, step, jump to top, end. A continue goes to next, so
// the step of a for still runs and a do ... while still tests its condition. do ... while has no
// test at the top and branches back on a true condition.
void CodeGenerator::GenLoop(const Stmt& s)
{
    ActionWriter::Label top = m_out->NewLabel();
    ActionWriter::Label next = m_out->NewLabel();
    ActionWriter::Label end = m_out->NewLabel();
    if (s.kind == StmtKind::For && s.s2)
        GenStatement(*s.s2);
    m_out->Bind(top);
    // A for without a condition gets no test and ends through a jump out of its body.
    if (s.kind != StmtKind::DoWhile && s.expr) {
        GenExpr(*s.expr);
        m_out->Emit(ActNot);
        m_out->Branch(ActIf, end);
    }
    // Registered around the body alone, the one part that can hold break or continue statements of
    // this loop.
    m_breakables.push_back({end, next});
    GenStatement(*s.s1);
    m_breakables.pop_back();
    m_out->Bind(next);
    if (s.kind == StmtKind::DoWhile) {
        m_out->SetPosition(s.expr->pos);
        GenExpr(*s.expr);
        m_out->Branch(ActIf, top);
    } else {
        if (s.kind == StmtKind::For && s.expr2)
            GenEffect(*s.expr2);
        m_out->Branch(ActJump, top);
    }
    m_out->Bind(end);
}

// Enumerate2 leaves null and then the property names on the stack; the loop
// takes one name per pass until it meets the null.
void CodeGenerator::GenForIn(const Stmt& s)
{
    ActionWriter::Label top = m_out->NewLabel();
    ActionWriter::Label cleanup = m_out->NewLabel();
    ActionWriter::Label end = m_out->NewLabel();
    GenExpr(*s.expr);
    m_out->Emit(ActEnumerate2);
    m_out->Bind(top);
    uint8_t scratch = Scratch();
    // The name is stored in the scratch register and also stays on the stack for the comparison,
    // which consumes it. When the null turns up it is consumed too, so end is reached with nothing
    // left over.
    m_out->Emit(ActStoreRegister, {scratch});
    m_out->PushNull();
    m_out->Emit(ActEquals2);
    m_out->Branch(ActIf, end);
    if (s.expr2) {
        LValue lv = PrepareLValue(*s.expr2, false);
        m_out->PushRegister(scratch);
        StoreLValue(lv, false);
        ReleaseLValue(lv);
    } else {
        uint8_t reg;
        if (FindRegister(s.name, reg)) {
            m_scopes.back().declared.insert(s.name);
            m_out->PushRegister(scratch);
            m_out->Emit(ActStoreRegister, {reg});
            m_out->Emit(ActPop);
        } else {
            m_out->PushString(s.name);
            m_out->PushRegister(scratch);
            m_out->Emit(s.isVar ? ActDefineLocal : ActSetVariable);
        }
    }
    // A continue goes to top to take the next name. A break goes to cleanup, because the names not
    // yet visited and the null are still on the stack.
    m_breakables.push_back({cleanup, top, true});
    GenStatement(*s.s1);
    bool breakUsed = m_breakables.back().breakUsed;
    m_breakables.pop_back();
    m_out->Branch(ActJump, top);
    // The jump above keeps normal passes out of the cleanup code, so it is emitted only if a break
    // leads there.
    if (breakUsed) {
        m_out->Bind(cleanup);
        PopForInValues(1);
    }
    m_out->Bind(end);
}

// Drops the names left by the given number of enclosing for-in loops.
void CodeGenerator::PopForInValues(size_t count)
{
    // Each round removes values up to and including one null, innermost loop first. With null, a,
    // b on the stack and b on top, b and a compare unequal and repeat the loop, and the null ends
    // it.
    for (size_t i = 0; i < count; ++i) {
        ActionWriter::Label again = m_out->NewLabel();
        m_out->Bind(again);
        m_out->PushNull();
        m_out->Emit(ActEquals2);
        m_out->Emit(ActNot);
        m_out->Branch(ActIf, again);
    }
}

// The value stays on the stack while the cases are compared with ===; each
// match leads through a stub that drops it, so that falling from one case
// body into the next needs no stack work.
void CodeGenerator::GenSwitch(const Stmt& s)
{
    ActionWriter::Label end = m_out->NewLabel();
    std::vector<ActionWriter::Label> bodies, stubs;
    const SwitchCase* defaultCase = nullptr;
    size_t defaultIndex = 0;
    GenExpr(*s.expr);
    for (size_t i = 0; i < s.cases.size(); ++i) {
        bodies.push_back(m_out->NewLabel());
        stubs.push_back(m_out->NewLabel());
        const SwitchCase& c = s.cases[i];
        // A default is skipped among the tests, so it is chosen only after all cases have failed,
        // even when it is written first. Its body still keeps its written place for falling
        // through.
        if (!c.test) {
            defaultCase = &c;
            defaultIndex = i;
            continue;
        }
        m_out->SetPosition(c.pos);
        // The comparison consumes its operands, so each test works on a copy.
        m_out->Emit(ActPushDuplicate);
        GenExpr(*c.test);
        m_out->Emit(ActStrictEquals);
        m_out->Branch(ActIf, stubs[i]);
    }
    // No case matched: the value is dropped here, as the stubs do for a match, so all bodies start
    // with the same stack.
    m_out->Emit(ActPop);
    m_out->Branch(ActJump, defaultCase ? bodies[defaultIndex] : end);
    for (size_t i = 0; i < s.cases.size(); ++i) {
        if (!s.cases[i].test)
            continue;
        m_out->Bind(stubs[i]);
        m_out->Emit(ActPop);
        m_out->Branch(ActJump, bodies[i]);
    }
    // A switch has no continue label; GenJump passes over it to the loop outside.
    m_breakables.push_back({end, -1});
    for (size_t i = 0; i < s.cases.size(); ++i) {
        m_out->Bind(bodies[i]);
        GenBody(s.cases[i].body);
    }
    m_breakables.pop_back();
    m_out->Bind(end);
}

void CodeGenerator::GenJump(const Stmt& s)
{
    bool isBreak = s.kind == StmtKind::Break;
    // Entries below breakBase belong to code outside the current function, so a break in a
    // function cannot reach a loop around that function.
    size_t base = m_scopes.back().breakBase;
    for (size_t i = m_breakables.size(); i > base; --i) {
        const Breakable& b = m_breakables[i - 1];
        if (b.isTellTarget || b.isBlock)
            continue;
        if (isBreak || b.continueLabel >= 0) {
            JumpTo(i - 1, isBreak);
            return;
        }
    }
    Error(s.pos, isBreak ? "break must be inside a loop or a switch statement."
                         : "continue must be inside a loop.");
}

// Leaves the statements inside the target: tellTarget blocks reset their
// target; a try or with block is left through its end with an exit code,
// because the player ends such a block at a jump out of it and goes on after
// the block, where the code picks the real target (LeaveBlock).
void CodeGenerator::JumpTo(size_t target, bool isBreak)
{
    // GenJump picks the nearest fitting target, so what lies between is at most tellTarget, try
    // and with entries, plus switches for a continue. A for-in is never skipped over, and no names
    // need to be dropped here.
    for (size_t i = m_breakables.size() - 1; i > target; --i) {
        Breakable& b = m_breakables[i];
        if (b.isTellTarget) {
            m_out->Emit(ActSetTarget, {0});
        } else if (b.isBlock) {
            b.exits.push_back({target, isBreak});
            // The code is the count after adding the exit: 1 for the first jump, 2 for the second.
            // LeaveBlock tests for k + 1 to match.
            m_out->PushInt(static_cast<int32_t>(b.exits.size()));
            m_out->Emit(ActStoreRegister, {static_cast<uint8_t>(b.exitRegister)});
            m_out->Emit(ActPop);
            m_out->Branch(ActJump, b.partEnd);
            // The rest of the way is handled by LeaveBlock, which calls JumpTo again from outside
            // this block. Nested blocks are thus left one at a time.
            return;
        }
    }
    Breakable& t = m_breakables[target];
    // GenForIn reads this flag after its body to decide whether it needs cleanup code.
    t.breakUsed = t.breakUsed || isBreak;
    m_out->Branch(ActJump, isBreak ? t.breakLabel : t.continueLabel);
}

void CodeGenerator::GenReturn(const Stmt& s)
{
    if (m_scopes.size() < 2 || !m_scopes.back().function) {
        Error(s.pos, "return can only be used inside a function.");
        return;
    }
    if (s.expr)
        GenExpr(*s.expr);
    else
        m_out->PushUndefined();
    // The return value now lies on top of the names left by each for-in still open in this
    // function.
    size_t forIns = 0;
    for (size_t i = m_scopes.back().breakBase; i < m_breakables.size(); ++i)
        forIns += m_breakables[i].isForIn ? 1 : 0;
    // Follows the value, which is therefore still computed with the target of the tellTarget
    // block.
    if (InTellTarget())
        m_out->Emit(ActSetTarget, {0});
    if (forIns > 0) {
        uint8_t scratch = Scratch();
        // The value is parked in a register while the names beneath it are dropped, then pushed
        // back for the return.
        m_out->Emit(ActStoreRegister, {scratch});
        m_out->Emit(ActPop);
        PopForInValues(forIns);
        m_out->PushRegister(scratch);
    }
    m_out->Emit(ActReturn);
}

void CodeGenerator::GenTry(const Stmt& s)
{
    if (!m_settings.HasExceptions()) {
        Error(s.pos, "try, catch and finally need Flash Player 7 or later; publish the movie for Flash Player 7 to use them.");
        return;
    }
    bool hasCatch = !s.catches.empty();
    // The player puts the caught value into the first clause's variable.
    const std::string caught = hasCatch ? s.catches.front().name : std::string();
    // The first byte holds flags: 0x01 for a catch, 0x02 for a finally, 0x04 when the caught value
    // goes to a register and not a named variable. A try with both parts and a register has 0x07.
    // The six bytes after it are room for the sizes of the three parts, which depend on the labels
    // given to BeginTry.
    std::vector<uint8_t> payload(7, 0);
    payload[0] = static_cast<uint8_t>((hasCatch ? 0x01 : 0) | (s.s3 ? 0x02 : 0));
    uint8_t reg;
    if (hasCatch && FindRegister(caught, reg)) {
        payload[0] |= 0x04;
        payload.push_back(reg);
    } else {
        AppendString(payload, caught);
    }
    ActionWriter::Label tryEnd = m_out->NewLabel();
    ActionWriter::Label catchEnd = m_out->NewLabel();
    ActionWriter::Label finallyEnd = m_out->NewLabel();
    // Comes before BeginTry so that the exit code is cleared outside the block.
    bool exits = EnterBlock(s.pos, tryEnd);
    m_out->BeginTry(std::move(payload), tryEnd, catchEnd, finallyEnd);
    GenStatement(*s.s1);
    m_out->Bind(tryEnd);
    // A jump out of the catch part must lead to the end of that part, and one out of the finally
    // part to the end of that one. Since partEnd moves along, a break in the try or catch part
    // still passes through finally.
    if (exits)
        m_breakables.back().partEnd = catchEnd;
    if (hasCatch)
        GenCatches(s.catches, catchEnd);
    m_out->Bind(catchEnd);
    if (exits)
        m_breakables.back().partEnd = finallyEnd;
    if (s.s3)
        GenStatement(*s.s3);
    m_out->Bind(finallyEnd);
    if (exits)
        LeaveBlock(s.pos);
}

// Typed clauses test the caught value with instanceof, in order; a value
// that none takes goes to the untyped clause, or is thrown on.
void CodeGenerator::GenCatches(const std::vector<CatchClause>& clauses, ActionWriter::Label end)
{
    const std::string& caught = clauses.front().name;
    // A single clause without a type takes any value, so it needs no test.
    if (clauses.size() == 1 && clauses.front().type.empty()) {
        GenStatement(*clauses.front().body);
        return;
    }
    std::vector<ActionWriter::Label> bodies;
    const CatchClause* untyped = nullptr;
    for (const CatchClause& clause : clauses) {
        bodies.push_back(m_out->NewLabel());
        if (clause.type.empty()) {
            untyped = &clause;
            continue;
        }
        m_out->SetPosition(clause.pos);
        // The tests read the first clause's variable, where the player has put the value, whatever
        // name the clause itself uses.
        GenIdentifier(caught);
        GenExpr(*NameExpr(clause.type, clause.pos));
        m_out->Emit(ActInstanceOf);
        m_out->Branch(ActIf, bodies.back());
    }
    if (untyped) {
        GenCatchBody(*untyped, caught);
        m_out->Branch(ActJump, end);
    } else {
        // No clause took the value, so it is thrown again for a handler further out.
        GenIdentifier(caught);
        m_out->Emit(ActThrow);
    }
    // The last typed clause ends at the end of the catch part.
    size_t last = clauses.size() - (untyped ? 2 : 1);
    for (size_t i = 0; i < clauses.size(); ++i) {
        if (&clauses[i] == untyped)
            continue;
        m_out->Bind(bodies[i]);
        GenCatchBody(clauses[i], caught);
        if (i != last)
            m_out->Branch(ActJump, end);
    }
}

// A clause whose variable is not the first clause's gets the value first,
// stored as the player stores a caught value.
void CodeGenerator::GenCatchBody(const CatchClause& clause, const std::string& caught)
{
    m_out->SetPosition(clause.pos);
    // With catch (e:A) followed by catch (f:B), the second body first copies e into f.
    if (clause.name != caught) {
        uint8_t reg;
        if (FindRegister(clause.name, reg)) {
            GenIdentifier(caught);
            m_out->Emit(ActStoreRegister, {reg});
            m_out->Emit(ActPop);
        } else {
            m_out->PushString(clause.name);
            GenIdentifier(caught);
            m_out->Emit(ActSetVariable);
        }
    }
    GenStatement(*clause.body);
}

void CodeGenerator::GenWith(const Stmt& s)
{
    GenExpr(*s.expr);
    ActionWriter::Label end = m_out->NewLabel();
    // The object is already on the stack. EnterBlock pops what it pushes, so the object is on top
    // again when With takes it.
    bool exits = EnterBlock(s.pos, end);
    m_out->BeginBlock(ActWith, {}, end, "with statement");
    GenStatement(*s.s1);
    m_out->Bind(end);
    if (exits)
        LeaveBlock(s.pos);
}

// Inside a loop or switch, break and continue may leave a try or with block;
// the block gets an exit code register (JumpTo), 0 for "no exit".
bool CodeGenerator::EnterBlock(SourcePos pos, ActionWriter::Label partEnd)
{
    // A tellTarget alone is no target for a jump, so it does not count. When nothing else encloses
    // the block, no register is spent, and the caller must then not call LeaveBlock.
    bool canExit = false;
    for (size_t i = m_scopes.back().breakBase; i < m_breakables.size(); ++i)
        canExit = canExit || !m_breakables[i].isTellTarget;
    if (!canExit)
        return false;
    Breakable entry{-1, -1};
    entry.isBlock = true;
    entry.exitRegister = AcquireTemp(pos);
    entry.partEnd = partEnd;
    // Cleared at run time on every entry. In a loop, the code left by a continue in one pass would
    // otherwise be acted on again after a later pass that ends normally.
    m_out->PushInt(0);
    m_out->Emit(ActStoreRegister, {static_cast<uint8_t>(entry.exitRegister)});
    m_out->Emit(ActPop);
    m_breakables.push_back(std::move(entry));
    return true;
}

// After the block: each exit code leads to its jump, now from outside.
void CodeGenerator::LeaveBlock(SourcePos pos)
{
    // Taken off the stack before the jumps are generated, so that JumpTo starts from what encloses
    // the block.
    Breakable entry = std::move(m_breakables.back());
    m_breakables.pop_back();
    if (!entry.exits.empty()) {
        m_out->SetPosition(pos);
        ActionWriter::Label done = m_out->NewLabel();
        std::vector<ActionWriter::Label> exits;
        for (size_t k = 0; k < entry.exits.size(); ++k) {
            exits.push_back(m_out->NewLabel());
            m_out->PushRegister(static_cast<uint8_t>(entry.exitRegister));
            m_out->PushInt(static_cast<int32_t>(k + 1));
            m_out->Emit(ActStrictEquals);
            m_out->Branch(ActIf, exits.back());
        }
        // Code 0 matches no test and goes on after the block.
        m_out->Branch(ActJump, done);
        for (size_t k = 0; k < entry.exits.size(); ++k) {
            m_out->Bind(exits[k]);
            JumpTo(entry.exits[k].first, entry.exits[k].second);
        }
        m_out->Bind(done);
    }
    // Released after the tests that read the register have been written, so that no temporary
    // taken in between can overwrite it.
    ReleaseTemp(entry.exitRegister);
}

void CodeGenerator::GenTellTarget(const Stmt& s)
{
    // A literal target is written into the action itself; any other expression is evaluated and
    // taken from the stack.
    if (s.expr->kind == ExprKind::String) {
        std::vector<uint8_t> payload;
        AppendString(payload, s.expr->text);
        m_out->Emit(ActSetTarget, std::move(payload));
    } else {
        GenExpr(*s.expr);
        m_out->Emit(ActSetTarget2);
    }
    // The entry has no labels: it is there so that jumps and returns out of the block know to
    // reset the target.
    Breakable block{-1, -1};
    block.isTellTarget = true;
    m_breakables.push_back(block);
    GenStatement(*s.s1);
    m_breakables.pop_back();
    m_out->SetPosition(s.pos);
    m_out->Emit(ActSetTarget, {0});
}

void CodeGenerator::GenIfFrameLoaded(const Stmt& s)
{
    const Expr* scene = s.expr2 ? s.expr.get() : nullptr;
    const Expr& frame = s.expr2 ? *s.expr2 : *s.expr;
    int base = 0;
    if (scene) {
        // A negative start means there is no usable scene, and no code is generated for the block.
        base = SceneStart(*scene);
        if (base < 0)
            return;
    }
    ActionWriter::Label end = m_out->NewLabel();
    if (frame.kind == ExprKind::Number) {
        // Frames count from 1 in scripts and from 0 in the action: frame 3 of a scene starting at
        // 10 gives 10 + 3 - 1 = 12. Frame 2.5 without a scene gives 1.5, which differs from its
        // whole part and is refused. The upper limit is what the two-byte field can hold.
        double index = base + frame.number - 1;
        if (frame.number < 1 || index > 0xFFFF || index != static_cast<int>(index)) {
            Error(frame.pos, "Frame numbers are whole numbers from 1 upward; this one is out of range.");
            return;
        }
        std::vector<uint8_t> payload;
        AppendU16(payload, static_cast<unsigned>(index));
        payload.push_back(0);
        // The 2 is the offset of the skip byte, which follows the two bytes of the frame number.
        // In the other branch that byte is the whole payload, at offset 0.
        m_out->BeginSkip(ActWaitForFrame, std::move(payload), 2, end);
    } else {
        // A frame known only at run time stays on the stack for the action, with the scene's start
        // added if there is one.
        GenExpr(frame);
        if (base > 0) {
            m_out->PushInt(base);
            m_out->Emit(ActAdd2);
        }
        m_out->BeginSkip(ActWaitForFrame2, {0}, 0, end);
    }
    GenStatement(*s.s1);
    m_out->Bind(end);
}

} // namespace quintrel
