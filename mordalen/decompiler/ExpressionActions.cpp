// The actions that work on values: pushes, operators, variables, members,
// calls and object literals.

#include "mordalen/ActionCodes.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <array>

namespace decompiler {

namespace {

// The most characters a duplicated value may take and still be printed at
// each of its uses.
constexpr uint16_t kMaxSharedWeight = 128;

struct BinaryAction
{
    uint8_t code;
    const char* op;
};

constexpr BinaryAction kBinaryActions[] = {
    {ActAdd2, "+"}, {ActSubtract, "-"}, {ActMultiply, "*"}, {ActDivide, "/"}, {ActModulo, "%"},
    {ActBitAnd, "&"}, {ActBitOr, "|"}, {ActBitXor, "^"}, {ActBitLShift, "<<"}, {ActBitRShift, ">>"},
    {ActBitURShift, ">>>"}, {ActEquals2, "=="}, {ActStrictEquals, "==="}, {ActLess2, "<"}, {ActGreater, ">"},
    {ActInstanceOf, "instanceof"}, {ActStringAdd, "add"}, {ActStringEquals, "eq"}, {ActStringLess, "lt"},
    {ActStringGreater, "gt"},
};

struct BuiltinAction
{
    uint8_t code;
    const char* name;
    int arguments;   // popped last-pushed-last: the first argument is deepest
    bool pure;
};

constexpr BuiltinAction kBuiltinActions[] = {
    {ActToNumber, "Number", 1, true}, {ActToString, "String", 1, true}, {ActToInteger, "int", 1, true},
    {ActStringLength, "length", 1, true}, {ActMBStringLength, "mblength", 1, true},
    {ActCharToAscii, "ord", 1, true}, {ActAsciiToChar, "chr", 1, true}, {ActMBCharToAscii, "mbord", 1, true},
    {ActMBAsciiToChar, "mbchr", 1, true}, {ActStringExtract, "substring", 3, true},
    {ActMBStringExtract, "mbsubstring", 3, true}, {ActRandomNumber, "random", 1, false},
    {ActGetTime, "getTimer", 0, false}, {ActTargetPath, "targetPath", 1, true},
};

// The entry of each action code in the table, or null: one look-up per
// action instead of a search of the table. Made by the compiler, so that
// loading the library runs no code for it.
template <class T, size_t N>
constexpr std::array<const T*, 256> ByCode(const T (&table)[N])
{
    std::array<const T*, 256> entries{};
    for (const T& entry : table)
        entries[entry.code] = &entry;
    return entries;
}

constexpr std::array<const BinaryAction*, 256> kBinaryByCode = ByCode(kBinaryActions);
constexpr std::array<const BuiltinAction*, 256> kBuiltinByCode = ByCode(kBuiltinActions);

ExprPtr Numeric(ExprPtr value)
{
    return MakeBuiltinCall("Number", {std::move(value)}, true);
}

} // namespace

void CScriptBuilder::PushValues(size_t i, Stack& stack, StmtList& out)
{
    const CActionRecord& a = m_state.list[i];
    CPayloadReader payload(a, m_state.swfVersion);
    while (!payload.AtEnd()) {
        uint8_t type = payload.U8();
        ExprPtr value = nullptr;
        switch (type) {
        case 0: value = MakeString(payload.String()); break;
        case 1: value = MakeNumber(payload.Float()); break;
        case 2: value = MakeNull(); break;
        case 3: value = MakeUndefined(); break;
        case 4: value = MakeName(RegisterName(payload.U8())); break;
        case 5: value = MakeBoolean(payload.U8() != 0); break;
        case 6: value = MakeNumber(payload.Double()); break;
        case 7: value = MakeNumber(static_cast<int32_t>(payload.U32())); break;
        case 8:
        case 9: {
            size_t index = type == 8 ? payload.U8() : payload.U16();
            value = index < m_state.pool.size() ? MakeString(m_state.pool[index]) : MakeUndefined();
            break;
        }
        default: {
            auto comment = NewStmt();
            comment->kind = StmtKind::Comment;
            comment->text = KeepText("A push at offset " + std::to_string(a.offset) + " has a value of unknown type " +
                                     std::to_string(type) + "; the rest of it is skipped.");
            out.push_back(std::move(comment));
            return;
        }
        }
        if (payload.Failed()) {
            auto comment = NewStmt();
            comment->kind = StmtKind::Comment;
            comment->text = KeepText("A push at offset " + std::to_string(a.offset) + " is cut short.");
            out.push_back(std::move(comment));
            return;
        }
        Push(stack, out, std::move(value));
    }
}

CScriptBuilder::TextCall CScriptBuilder::TextCallOf(const Expr& callee) const
{
    // The compiler calls a member as its object's method, and a variable
    // with CallFunction, `this` the timeline: other values it calls as
    // values.
    if (callee.kind == ExprKind::Member || callee.kind == ExprKind::Index)
        return TextCall::Otherwise;
    // this and super are no variables.
    if (callee.kind != ExprKind::Name || callee.text == "this" || callee.text == "super")
        return TextCall::AsValue;
    // A function of SWF 7 and later reads its registers and locals from
    // registers, when it has them, which it calls as values.
    if (m_nesting == 0 || m_state.swfVersion < 7)
        return TextCall::Otherwise;
    const std::string_view name = callee.text;
    if (name.starts_with(kRegisterPrefix) || name.starts_with(kTempPrefix) || name.starts_with(kStackPrefix))
        return TextCall::AsValueInRegisters;
    for (const auto& [reg, registerName] : m_registers.names)
        if (registerName == name)
            return TextCall::AsValueInRegisters;
    return TextCall::Otherwise;
}

void CScriptBuilder::LoseThisOfValueCall()
{
    m_state.lost.Add("a call of a function value, which its text calls with another 'this'", ClassFileMeaning::Kept);
}

bool CScriptBuilder::ExpressionAction(size_t i, Stack& stack, StmtList& out)
{
    const CActionRecord& a = m_state.list[i];
    if (const BinaryAction* b = kBinaryByCode[a.code]) {
        ExprPtr right = Pop(stack);
        ExprPtr left = Pop(stack);
        Push(stack, out, MakeBinary(b->op, left, right));
        return true;
    }
    if (const BuiltinAction* b = kBuiltinByCode[a.code]) {
        std::array<ExprPtr, 3> args{};
        for (int k = b->arguments - 1; k >= 0; --k)
            args[static_cast<size_t>(k)] = Pop(stack);
        Push(stack, out,
             MakeBuiltinCall(b->name, std::span<const ExprPtr>(args.data(), static_cast<size_t>(b->arguments)), b->pure));
        return true;
    }
    switch (a.code) {
    case ActPush: PushValues(i, stack, out); return true;
    case ActPop: {
        ExprPtr value = Pop(stack);
        if (!IsConstant(value))
            EmitExpression(stack, out, value);
        return true;
    }
    case ActConstantPool:
        m_state.pool = ConstantPoolOf(a, m_state.swfVersion);
        Spend(m_state.pool.size());
        return true;
    // The SWF 4 operators work on numbers.
    case ActAdd: case ActEquals: case ActLess: {
        ExprPtr right = Numeric(Pop(stack));
        ExprPtr left = Numeric(Pop(stack));
        const char* op = a.code == ActAdd ? "+" : a.code == ActEquals ? "==" : "<";
        Push(stack, out, MakeBinary(op, left, right));
        return true;
    }
    case ActAnd: case ActOr: {
        ExprPtr right = MakeBuiltinCall("Boolean", {Pop(stack)}, true);
        ExprPtr left = MakeBuiltinCall("Boolean", {Pop(stack)}, true);
        Push(stack, out, MakeBinary(a.code == ActAnd ? "&&" : "||", left, right));
        return true;
    }
    case ActNot: Push(stack, out, Negate(Pop(stack))); return true;
    case ActIncrement: case ActDecrement:
        Push(stack, out, MakeBinary(a.code == ActIncrement ? "+" : "-", Numeric(Pop(stack)), MakeNumber(1)));
        return true;
    case ActTypeOf: Push(stack, out, MakeUnary("typeof", Pop(stack))); return true;
    case ActStackSwap: {
        ExprPtr top = Pop(stack);
        ExprPtr below = Pop(stack);
        stack.push_back(top);
        stack.push_back(below);
        return true;
    }
    case ActPushDuplicate: {
        ExprPtr top = Pop(stack);
        if (!top->pure) {
            // Evaluated once, read twice.
            std::string name = NewTemp();
            Push(stack, out, MakeAssign("=", MakeName(name), top));
            Push(stack, out, MakeName(name));
            return true;
        }
        // A value read twice is printed twice: past a few words it is
        // stored once instead, so that a chain of duplicates cannot double
        // the text at each step.
        if (top->weight > kMaxSharedWeight)
            top = Hoist(stack, out, top);
        stack.push_back(top);
        stack.push_back(top);
        return true;
    }
    case ActGetVariable: {
        ExprPtr name = Pop(stack);
        if (IsString(name) && (IsIdentifier(name->text) || name->text == "this" || name->text == "super")
            && !(m_targets > 0 && IsTargetPropertyName(name->text))) {
            Push(stack, out, MakeName(name->text));
        } else {
            // Paths, computed names and properties' names in a tellTarget:
            // eval reads them the same way.
            Push(stack, out, MakeBuiltinCall("eval", {name}, true));
        }
        return true;
    }
    case ActSetVariable: {
        ExprPtr value = Pop(stack);
        ExprPtr name = Pop(stack);
        StoreVariable(name, value, stack, out);
        return true;
    }
    case ActDefineLocal: case ActDefineLocal2: {
        ExprPtr value = a.code == ActDefineLocal ? Pop(stack) : nullptr;
        ExprPtr name = Pop(stack);
        if (!IsString(name) || !IsIdentifier(name->text))
            throw CStructureError("a local variable without a plain name");
        auto var = NewStmt();
        var->kind = StmtKind::Var;
        var->name = name->text;
        var->expr = value;
        Emit(stack, out, std::move(var));
        return true;
    }
    case ActGetMember: {
        ExprPtr key = Pop(stack);
        ExprPtr object = Pop(stack);
        Push(stack, out, MakeMemberAccess(object, key));
        return true;
    }
    case ActSetMember: {
        ExprPtr value = Pop(stack);
        ExprPtr key = Pop(stack);
        ExprPtr object = Pop(stack);
        StoreMember(object, key, value, stack, out);
        return true;
    }
    case ActDelete: {
        ExprPtr key = Pop(stack);
        ExprPtr object = Pop(stack);
        Push(stack, out, MakeUnary("delete", MakeMemberAccess(object, key)));
        return true;
    }
    case ActDelete2: {
        ExprPtr name = Pop(stack);
        ExprPtr variable = IsString(name) && IsIdentifier(name->text) ? MakeName(name->text)
                                                                      : MakeBuiltinCall("eval", {name}, true);
        Push(stack, out, MakeUnary("delete", variable));
        return true;
    }
    case ActCallFunction: case ActNewObject: {
        ExprPtr name = Pop(stack);
        std::vector<ExprPtr> args = PopArguments(stack);
        ExprPtr callee = IsString(name) && IsIdentifier(name->text) ? MakeName(name->text)
                                                                      : MakeBuiltinCall("eval", {name}, true);
        Push(stack, out, a.code == ActCallFunction ? MakeCall(callee, std::move(args)) : MakeNew(callee, std::move(args)));
        return true;
    }
    case ActCallMethod: case ActNewMethod: {
        ExprPtr name = Pop(stack);
        ExprPtr object = Pop(stack);
        std::vector<ExprPtr> args = PopArguments(stack);
        // No name: the object itself is the function, and a call leaves
        // `this` undefined in it.
        const bool nameless = name->kind == ExprKind::Undefined || IsString(name, "");
        ExprPtr callee = nameless ? object : MakeMemberAccess(object, name);
        if (a.code == ActCallMethod && nameless) {
            const TextCall call = TextCallOf(*object);
            if (call == TextCall::Otherwise)
                LoseThisOfValueCall();
            else if (call == TextCall::AsValueInRegisters)
                m_registers.valueCalls.emplace(object->text);
        }
        // Object.registerClass takes the symbol and the class: players
        // drop arguments after them, which the compiler refuses. Literals
        // there do nothing, so they are left out.
        if (a.code == ActCallMethod && IsName(object, "Object") && IsString(name, "registerClass"))
            while (args.size() > 2 && IsConstant(args.back()))
                args.pop_back();
        Push(stack, out, a.code == ActCallMethod ? MakeCall(callee, std::move(args)) : MakeNew(callee, std::move(args)));
        return true;
    }
    case ActInitArray: Push(stack, out, MakeArray(PopArguments(stack))); return true;
    case ActInitObject: {
        ExprPtr count = Pop(stack);
        double n = IsNumber(count) ? count->number : -1;
        if (!(n >= 0) || n * 2 > static_cast<double>(stack.size()) || n != static_cast<long>(n))
            throw CStructureError("an object literal whose members are not on the stack");
        std::vector<std::string> keys;
        std::vector<ExprPtr> values;
        for (long k = 0; k < static_cast<long>(n); ++k) {
            ExprPtr value = Pop(stack);
            ExprPtr key = Pop(stack);
            if (!IsString(key))
                throw CStructureError("an object literal with a computed member name");
            keys.insert(keys.begin(), std::string(key->text));
            values.insert(values.begin(), value);
        }
        Push(stack, out, MakeObject(std::move(keys), std::move(values)));
        return true;
    }
    case ActReturn: {
        auto s = NewStmt();
        s->kind = StmtKind::Return;
        ExprPtr value = Pop(stack);
        if (value->kind != ExprKind::Undefined)
            s->expr = value;
        Emit(stack, out, std::move(s));
        return true;
    }
    case ActThrow: {
        auto s = NewStmt();
        s->kind = StmtKind::Throw;
        s->expr = Pop(stack);
        Emit(stack, out, std::move(s));
        return true;
    }
    case ActCastOp: {
        ExprPtr object = Pop(stack);
        ExprPtr type = Pop(stack);
        Push(stack, out, MakeCall(type, {object}));
        return true;
    }
    case ActImplementsOp: {
        ExprPtr type = Pop(stack);
        std::vector<ExprPtr> faces = PopArguments(stack);
        // Only a class declaration says this in the language: the comment
        // keeps the call for the class recogniser.
        std::string names;
        for (const ExprPtr& face : faces)
            names += (names.empty() ? "" : ", ") + PrintExpr(face);
        auto s = NewStmt();
        s->kind = StmtKind::Comment;
        s->text = KeepText(PrintExpr(type) + " implements " + names);
        faces.insert(faces.begin(), type);
        s->expr = MakeBuiltinCall("implements", std::move(faces));
        Emit(stack, out, std::move(s));
        return true;
    }
    case ActExtends: {
        // What the action does, in the statements that do the same.
        ExprPtr parent = Pop(stack);
        ExprPtr type = Pop(stack);
        ExprPtr prototype = MakeMember(type, "prototype");
        EmitExpression(stack, out, MakeAssign("=", prototype, MakeNew(MakeName("Object"), {})));
        EmitExpression(stack, out, MakeAssign("=", MakeMember(prototype, "__proto__"), MakeMember(parent, "prototype")));
        EmitExpression(stack, out, MakeAssign("=", MakeMember(prototype, "__constructor__"), parent));
        return true;
    }
    default:
        return false;
    }
}

} // namespace decompiler
