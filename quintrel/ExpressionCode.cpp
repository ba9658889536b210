// Code of expressions: values, operators, calls and the places that
// assignments, ++ and -- store into.

#include "quintrel/CodeGenerator.h"

namespace quintrel {

namespace {

// GenAssign calls this for operators other than plain assignment. The old value then lies below
// the right-hand value, which is the operand order that subtraction, division and the shifts need.
uint8_t CompoundAction(Tok op)
{
    switch (op) {
    case Tok::PlusAssign: return ActAdd2;
    case Tok::MinusAssign: return ActSubtract;
    case Tok::StarAssign: return ActMultiply;
    case Tok::SlashAssign: return ActDivide;
    case Tok::PercentAssign: return ActModulo;
    case Tok::ShlAssign: return ActBitLShift;
    case Tok::ShrAssign: return ActBitRShift;
    case Tok::UshrAssign: return ActBitURShift;
    case Tok::AndAssign: return ActBitAnd;
    case Tok::OrAssign: return ActBitOr;
    case Tok::XorAssign: return ActBitXor;
    default: return ActEnd;
    }
}


} // namespace

// PrepareLValue uses this to decide whether an indexed target needs registers. a.b[i] is pure
// because all its parts are, while a[i++] is not, since the update falls under the default case.
bool IsPure(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Number: case ExprKind::String: case ExprKind::Boolean: case ExprKind::Null:
    case ExprKind::Undefined: case ExprKind::Identifier: case ExprKind::This: case ExprKind::Super:
        return true;
    case ExprKind::Member:
        return IsPure(*e.a);
    case ExprKind::Index:
        return IsPure(*e.a) && IsPure(*e.b);
    default:
        return false;
    }
}

// Assignments, updates and calls are told that no value is wanted, so they can skip the work of
// keeping one. Other expressions are evaluated in full and their value is popped.
void CodeGenerator::GenEffect(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Assign:
        GenAssign(e, false);
        return;
    case ExprKind::Update:
        GenUpdate(e, false);
        return;
    case ExprKind::Call:
        GenCall(e, false);
        return;
    case ExprKind::Comma:
        GenEffect(*e.a);
        GenEffect(*e.b);
        return;
    default:
        GenExpr(e);
        m_out->Emit(ActPop);
        return;
    }
}

void CodeGenerator::GenIdentifier(const std::string& name)
{
    uint8_t reg;
    int property;
    // The order of these tests decides what a name means: a register local hides a target property
    // of the same name, and both hide the built-in newline constant.
    if (FindRegister(name, reg)) {
        m_out->PushRegister(reg);
    } else if ((property = TargetPropertyIndex(name)) >= 0) {
        GenTargetProperty(property);
        m_out->Emit(ActGetProperty);
    } else if (name == "newline") {
        m_out->PushString("\n");
    } else {
        m_out->PushString(name);
        m_out->Emit(ActGetVariable);
    }
}

void CodeGenerator::GenExpr(const Expr& e)
{
    switch (e.kind) {
    case ExprKind::Number: m_out->PushNumber(e.number); return;
    case ExprKind::String: m_out->PushString(e.text); return;
    case ExprKind::Boolean: m_out->PushBool(e.boolean); return;
    case ExprKind::Null: m_out->PushNull(); return;
    case ExprKind::Undefined: m_out->PushUndefined(); return;
    case ExprKind::Identifier: GenIdentifier(e.text); return;
    // this and super take the same path as ordinary names, so a register that the scope has bound
    // to them is used before a lookup by name.
    case ExprKind::This: GenIdentifier("this"); return;
    case ExprKind::Super: GenIdentifier("super"); return;
    case ExprKind::Member:
        if (e.viaAccessors) {
            GenAccessorCall(e, "__get__", 0);
            return;
        }
        GenExpr(*e.a);
        m_out->PushString(e.text);
        m_out->Emit(ActGetMember);
        return;
    case ExprKind::Index:
        GenExpr(*e.a);
        GenExpr(*e.b);
        m_out->Emit(ActGetMember);
        return;
    case ExprKind::Call: GenCall(e, true); return;
    case ExprKind::New: GenNew(e); return;
    case ExprKind::Unary: GenUnary(e); return;
    case ExprKind::Binary: GenBinary(e); return;
    case ExprKind::Logical: GenLogical(e); return;
    case ExprKind::Assign: GenAssign(e, true); return;
    case ExprKind::Update: GenUpdate(e, true); return;
    case ExprKind::Conditional: GenConditional(e); return;
    case ExprKind::Comma:
        GenEffect(*e.a);
        GenExpr(*e.b);
        return;
    case ExprKind::Array:
        // InitArray pops the count and then the elements from the first on, so they are pushed in
        // reverse: [1, 2, 3] pushes 3, 2, 1 and the count 3. Element expressions therefore run
        // from right to left.
        for (size_t i = e.list.size(); i > 0; --i)
            GenExpr(*e.list[i - 1]);
        m_out->PushInt(static_cast<int32_t>(e.list.size()));
        m_out->Emit(ActInitArray);
        return;
    case ExprKind::Object:
        // names and list run in parallel, with names[i] belonging to list[i]. InitObject pops each
        // value before its name, so the name is pushed first.
        for (size_t i = 0; i < e.list.size(); ++i) {
            m_out->PushString(e.names[i]);
            GenExpr(*e.list[i]);
        }
        m_out->PushInt(static_cast<int32_t>(e.list.size()));
        m_out->Emit(ActInitObject);
        return;
    case ExprKind::Function:
        GenFunction(*e.function, false);
        return;
    case ExprKind::Cast:
        GenCast(e);
        return;
    }
}

// Players before SWF 7 have no cast action and check no casts: the value
// passes as it is. CastOp takes the class, then the value, and leaves the
// value when it is an instance of the class or implements it, else null.
void CodeGenerator::GenCast(const Expr& e)
{
    // For older targets the class expression is left out entirely, so that the value is the only
    // thing on the stack.
    if (m_settings.swfVersion >= 7)
        GenExpr(*e.a);
    GenExpr(*e.b);
    if (m_settings.swfVersion >= 7)
        m_out->Emit(ActCastOp);
}

// super.__get__p() or super.__set__p(value), with the arguments already on
// the stack, leaving the call's result.
void CodeGenerator::GenAccessorCall(const Expr& member, const char* prefix, int argCount)
{
    // CallMethod pops the method name, the object, the argument count and then the arguments, so
    // the count has to go on top of arguments that are already there.
    m_out->PushInt(argCount);
    GenExpr(*member.a);
    m_out->PushString(prefix + member.text);
    m_out->Emit(ActCallMethod);
}

void CodeGenerator::GenUnary(const Expr& e)
{
    // Word operators are tried first; an expression without one falls through to the switch on the
    // symbol.
    switch (e.word) {
    case WordOp::Typeof:
        GenExpr(*e.a);
        m_out->Emit(ActTypeOf);
        return;
    case WordOp::Void:
        // The operand runs only for its effects, and the undefined pushed afterwards is the single
        // result.
        GenEffect(*e.a);
        m_out->PushUndefined();
        return;
    case WordOp::Delete:
        GenDelete(*e.a);
        return;
    default:
        break;
    }
    switch (e.op) {
    case Tok::Not:
        GenExpr(*e.a);
        m_out->Emit(ActNot);
        return;
    case Tok::Minus:
        // A literal is negated at compile time, so -5 becomes one push without a multiplication.
        if (e.a->kind == ExprKind::Number) {
            m_out->PushNumber(-e.a->number);
            return;
        }
        GenExpr(*e.a);
        m_out->PushInt(-1);
        m_out->Emit(ActMultiply);
        return;
    case Tok::Plus:
        GenExpr(*e.a);
        m_out->Emit(ActToNumber);
        return;
    case Tok::Tilde:
        GenExpr(*e.a);
        // Flipping all bits equals XOR with -1: ~5 is 5 ^ -1, which gives -6.
        m_out->PushInt(-1);
        m_out->Emit(ActBitXor);
        return;
    default:
        return;
    }
}

// Leaves one value, the result of the delete, because GenUnary must produce one. Delete2 takes a
// variable's name alone, while Delete takes an object and a member name.
void CodeGenerator::GenDelete(const Expr& target)
{
    uint8_t reg;
    if (target.kind == ExprKind::Identifier) {
        if (FindRegister(target.text, reg)) {
            // Locals cannot be deleted.
            m_out->PushBool(false);
            return;
        }
        m_out->PushString(target.text);
        m_out->Emit(ActDelete2);
        return;
    }
    if (target.kind == ExprKind::Call) {
        // delete eval(name): the variable of a computed name.
        GenExpr(*target.list[0]);
        m_out->Emit(ActDelete2);
        return;
    }
    GenExpr(*target.a);
    if (target.kind == ExprKind::Member)
        m_out->PushString(target.text);
    else
        GenExpr(*target.b);
    m_out->Emit(ActDelete);
}

void CodeGenerator::GenBinary(const Expr& e)
{
    // The left operand is evaluated first and ends up below the right one, as the non-commutative
    // actions require.
    GenExpr(*e.a);
    GenExpr(*e.b);
    switch (e.word) {
    case WordOp::Instanceof: m_out->Emit(ActInstanceOf); return;
    case WordOp::StringAdd: m_out->Emit(ActStringAdd); return;
    case WordOp::StringEq: m_out->Emit(ActStringEquals); return;
    case WordOp::StringNe: m_out->Emit(ActStringEquals); m_out->Emit(ActNot); return;
    case WordOp::StringLt: m_out->Emit(ActStringLess); return;
    case WordOp::StringGt: m_out->Emit(ActStringGreater); return;
    // "Not greater" stands in for less-or-equal, and "not less" for greater-or-equal.
    case WordOp::StringLe: m_out->Emit(ActStringGreater); m_out->Emit(ActNot); return;
    case WordOp::StringGe: m_out->Emit(ActStringLess); m_out->Emit(ActNot); return;
    default: break;
    }
    switch (e.op) {
    case Tok::Plus: m_out->Emit(ActAdd2); return;
    case Tok::Minus: m_out->Emit(ActSubtract); return;
    case Tok::Star: m_out->Emit(ActMultiply); return;
    case Tok::Slash: m_out->Emit(ActDivide); return;
    case Tok::Percent: m_out->Emit(ActModulo); return;
    case Tok::Amp: m_out->Emit(ActBitAnd); return;
    case Tok::Pipe: m_out->Emit(ActBitOr); return;
    case Tok::Caret: m_out->Emit(ActBitXor); return;
    case Tok::Shl: m_out->Emit(ActBitLShift); return;
    case Tok::Shr: m_out->Emit(ActBitRShift); return;
    case Tok::Ushr: m_out->Emit(ActBitURShift); return;
    case Tok::Eq: m_out->Emit(ActEquals2); return;
    case Tok::Ne: m_out->Emit(ActEquals2); m_out->Emit(ActNot); return;
    case Tok::StrictEq: m_out->Emit(ActStrictEquals); return;
    case Tok::StrictNe: m_out->Emit(ActStrictEquals); m_out->Emit(ActNot); return;
    case Tok::Lt: m_out->Emit(ActLess2); return;
    case Tok::Gt: m_out->Emit(ActGreater); return;
    // Built from the opposite comparison: for 3 <= 3, Greater gives false and Not turns that into
    // true.
    case Tok::Le: m_out->Emit(ActGreater); m_out->Emit(ActNot); return;
    case Tok::Ge: m_out->Emit(ActLess2); m_out->Emit(ActNot); return;
    default: return;
    }
}

// a && b keeps a when it is false; a || b keeps a when it is true.
void CodeGenerator::GenLogical(const Expr& e)
{
    ActionWriter::Label end = m_out->NewLabel();
    GenExpr(*e.a);
    // The copy is consumed by the branch, so the original can remain as the result. For 0 && b,
    // Not makes the copy true and the jump keeps 0; for 5 && b there is no jump, Pop drops the 5
    // and b takes its place. Both paths reach the end label with one value.
    m_out->Emit(ActPushDuplicate);
    if (e.op == Tok::AndAnd)
        m_out->Emit(ActNot);
    m_out->Branch(ActIf, end);
    m_out->Emit(ActPop);
    GenExpr(*e.b);
    m_out->Bind(end);
}

void CodeGenerator::GenConditional(const Expr& e)
{
    ActionWriter::Label thenLabel = m_out->NewLabel();
    ActionWriter::Label end = m_out->NewLabel();
    // If jumps when the condition is true, so the else part e.c comes first in the code and must
    // jump over the then part e.b. Just one of them runs, leaving one value.
    GenExpr(*e.a);
    m_out->Branch(ActIf, thenLabel);
    GenExpr(*e.c);
    m_out->Branch(ActJump, end);
    m_out->Bind(thenLabel);
    GenExpr(*e.b);
    m_out->Bind(end);
}

// The first argument has to be on top, right under the count, so f(a, b) pushes b, a and 2. As
// with array elements, evaluation runs from right to left.
void CodeGenerator::GenArguments(const std::vector<ExprPtr>& args)
{
    for (size_t i = args.size(); i > 0; --i)
        GenExpr(*args[i - 1]);
    m_out->PushInt(static_cast<int32_t>(args.size()));
}

void CodeGenerator::GenNew(const Expr& e)
{
    GenArguments(e.list);
    const Expr& callee = *e.a;
    uint8_t reg;
    // NewObject finds the class by its variable name, which cannot work for a local held in a
    // register. Such a local goes to the last branch, which pushes its value.
    if (callee.kind == ExprKind::Identifier && !FindRegister(callee.text, reg)) {
        m_out->PushString(callee.text);
        m_out->Emit(ActNewObject);
    } else if (callee.kind == ExprKind::Member) {
        GenExpr(*callee.a);
        m_out->PushString(callee.text);
        m_out->Emit(ActNewMethod);
    } else if (callee.kind == ExprKind::Index) {
        GenExpr(*callee.a);
        GenExpr(*callee.b);
        m_out->Emit(ActNewMethod);
    } else {
        GenExpr(callee);
        // With an undefined method name, NewMethod uses the object itself as the constructor.
        m_out->PushUndefined();
        m_out->Emit(ActNewMethod);
    }
}

void CodeGenerator::GenCall(const Expr& e, bool wantValue)
{
    const Expr& callee = *e.a;
    uint8_t reg;
    // A register local hides a built-in function of the same name, so the built-in lookup is made
    // only when no register matches.
    if (callee.kind == ExprKind::Identifier && !FindRegister(callee.text, reg)) {
        Builtin builtin;
        if (FindBuiltin(callee.text, builtin)) {
            // GenBuiltin receives wantValue and settles the stack itself, so the pop at the end of
            // this method is skipped.
            GenBuiltin(builtin, e, wantValue);
            return;
        }
        GenArguments(e.list);
        m_out->PushString(callee.text);
        m_out->Emit(ActCallFunction);
    } else {
        GenArguments(e.list);
        // A member reached through accessors is first read by its getter in the last branch, and
        // the function it returns is then called without a name.
        if (callee.kind == ExprKind::Member && !callee.viaAccessors) {
            GenExpr(*callee.a);
            m_out->PushString(callee.text);
        } else if (callee.kind == ExprKind::Index) {
            GenExpr(*callee.a);
            GenExpr(*callee.b);
        } else {
            // A function value called directly: CallMethod with no name.
            GenExpr(callee);
            m_out->PushUndefined();
        }
        m_out->Emit(ActCallMethod);
    }
    // Both call actions leave a result even when the function returns nothing, so a call used as a
    // statement has to drop it.
    if (!wantValue)
        m_out->Emit(ActPop);
}

// A place that is read before it is stored (compound assignment, ++, --)
// evaluates its object or name once: a named member or eval(name) keeps a
// copy on the stack, an indexed member keeps impure parts in registers.
CodeGenerator::LValue CodeGenerator::PrepareLValue(const Expr& target, bool willRead)
{
    LValue lv;
    lv.target = &target;
    switch (target.kind) {
    case ExprKind::Identifier:
        // A register place leaves nothing on the stack, as its number in lv is all that reading
        // and storing need.
        if (FindRegister(target.text, lv.reg)) {
            lv.kind = LValue::Register;
            return lv;
        }
        lv.property = TargetPropertyIndex(target.text);
        if (lv.property >= 0) {
            lv.kind = LValue::TargetProperty;
            GenTargetProperty(lv.property);
            return lv;
        }
        lv.kind = LValue::Variable;
        // The name waits below the value to come, because SetVariable pops the value first and
        // then the name.
        m_out->PushString(target.text);
        return lv;
    case ExprKind::Call:
        // eval(name) = value
        lv.kind = LValue::EvalVariable;
        GenExpr(*target.list[0]);
        // One copy of the name is used up by the read, the other stays for the store.
        if (willRead)
            m_out->Emit(ActPushDuplicate);
        return lv;
    case ExprKind::Member:
        if (target.viaAccessors) {
            lv.kind = LValue::Accessors;
            return lv;
        }
        lv.kind = LValue::Member;
        GenExpr(*target.a);
        lv.stacked = willRead;
        // For a.x += 2 with a.x at 10, the stack goes from a, a to a, 10 after the read and a, 12
        // after the addition. StoreLValue then puts the name between the two. A plain assignment
        // needs no read, so its name is pushed right away.
        if (willRead)
            m_out->Emit(ActPushDuplicate);
        else
            m_out->PushString(target.text);
        return lv;
    default:
        lv.kind = LValue::Index;
        GenExpr(*target.a);
        // StoreRegister copies the top value without popping it, so object and key also stay on
        // the stack for SetMember. In a[i++] += 1 the key goes to a register and i rises once; the
        // pure a is simply generated again for the read.
        if (willRead && !IsPure(*target.a)) {
            lv.objectTemp = AcquireTemp(target.pos);
            m_out->Emit(ActStoreRegister, {static_cast<uint8_t>(lv.objectTemp)});
        }
        GenExpr(*target.b);
        if (willRead && !IsPure(*target.b)) {
            lv.keyTemp = AcquireTemp(target.pos);
            m_out->Emit(ActStoreRegister, {static_cast<uint8_t>(lv.keyTemp)});
        }
        return lv;
    }
}

void CodeGenerator::PushAgain(const Expr& part, int temp)
{
    // A temp of -1 means that PrepareLValue found the part pure and took no register for it.
    if (temp >= 0)
        m_out->PushRegister(static_cast<uint8_t>(temp));
    else
        GenExpr(part);
}

// Puts the current value on top of whatever PrepareLValue left for the store. The place must have
// been prepared with willRead set; otherwise the eval and member cases would consume the operands
// the store still needs.
void CodeGenerator::ReadLValue(const LValue& lv)
{
    const Expr& t = *lv.target;
    switch (lv.kind) {
    case LValue::Register:
        m_out->PushRegister(lv.reg);
        return;
    case LValue::Variable:
        m_out->PushString(t.text);
        m_out->Emit(ActGetVariable);
        return;
    case LValue::EvalVariable:
        m_out->Emit(ActGetVariable);
        return;
    case LValue::Member:
        m_out->PushString(t.text);
        m_out->Emit(ActGetMember);
        return;
    case LValue::Index:
        PushAgain(*t.a, lv.objectTemp);
        PushAgain(*t.b, lv.keyTemp);
        m_out->Emit(ActGetMember);
        return;
    case LValue::Accessors:
        GenAccessorCall(t, "__get__", 0);
        return;
    case LValue::TargetProperty:
        GenTargetProperty(lv.property);
        m_out->Emit(ActGetProperty);
        return;
    }
}

void CodeGenerator::StoreLValue(const LValue& lv, bool wantValue)
{
    if (lv.kind == LValue::Register) {
        // StoreRegister leaves the value on the stack, so it already serves as the result when one
        // is wanted.
        m_out->Emit(ActStoreRegister, {lv.reg});
        if (!wantValue)
            m_out->Emit(ActPop);
        return;
    }
    if (lv.kind == LValue::Accessors) {
        // The copy stays below the setter's arguments: the setter may use
        // the registers that would hold it.
        if (wantValue)
            m_out->Emit(ActPushDuplicate);
        GenAccessorCall(*lv.target, "__set__", 1);
        // Drops what the setter call returned; the duplicate made above, if any, is then the
        // result.
        m_out->Emit(ActPop);
        return;
    }
    // The name could not be pushed earlier, because the old value was read on top of the object.
    if (lv.stacked) {
        // object, value -> object, name, value
        m_out->PushString(lv.target->text);
        m_out->Emit(ActStackSwap);
    }
    uint8_t scratch = 0;
    // The set actions pop the value and leave nothing, so a wanted result is kept in the scratch
    // register and pushed again after the store.
    if (wantValue) {
        scratch = Scratch();
        m_out->Emit(ActStoreRegister, {scratch});
    }
    if (lv.kind == LValue::TargetProperty)
        m_out->Emit(ActSetProperty);
    else
        m_out->Emit(lv.kind == LValue::Member || lv.kind == LValue::Index ? ActSetMember : ActSetVariable);
    if (wantValue)
        m_out->PushRegister(scratch);
}

void CodeGenerator::ReleaseLValue(const LValue& lv)
{
    ReleaseTemp(lv.keyTemp);
    ReleaseTemp(lv.objectTemp);
}

void CodeGenerator::GenAssign(const Expr& e, bool wantValue)
{
    bool compound = e.op != Tok::Assign;
    // The target is prepared before the right side is generated, so in a[f()] = g() the call to f
    // comes first. The steps depend on this order, since each one works on what the previous one
    // left on the stack.
    LValue lv = PrepareLValue(*e.a, compound);
    if (compound)
        ReadLValue(lv);
    GenExpr(*e.b);
    if (compound)
        m_out->Emit(CompoundAction(e.op));
    StoreLValue(lv, wantValue);
    ReleaseLValue(lv);
}

void CodeGenerator::GenUpdate(const Expr& e, bool wantValue)
{
    uint8_t action = e.op == Tok::PlusPlus ? ActIncrement : ActDecrement;
    LValue lv = PrepareLValue(*e.a, true);
    ReadLValue(lv);
    // Without a wanted value, a++ and ++a have the same effect, so both take this shorter path,
    // which needs no register for the old value.
    if (e.prefix || !wantValue) {
        m_out->Emit(action);
        StoreLValue(lv, wantValue);
    } else {
        // The old value, as a number, is the result of a++.
        int old = AcquireTemp(e.pos);
        // Converting first makes the result a number even for text: with "5" in a, a++ yields 5
        // and stores 6.
        m_out->Emit(ActToNumber);
        m_out->Emit(ActStoreRegister, {static_cast<uint8_t>(old)});
        m_out->Emit(action);
        // No value is requested from the store, as the old value pushed next has to be the only
        // result.
        StoreLValue(lv, false);
        m_out->PushRegister(static_cast<uint8_t>(old));
        ReleaseTemp(old);
    }
    ReleaseLValue(lv);
}

} // namespace quintrel
