// What a script's text cannot carry: code whose meaning the compiler would
// not give back from the statements, found in the actions themselves, and
// what the compiler makes of a function's text.

#include "mordalen/ActionCodes.h"
#include "mordalen/decompiler/Decompiler.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace decompiler {

namespace {

// DefineFunction2 flags.
constexpr uint16_t kPreloadThis = 0x01;
constexpr uint16_t kSuppressThis = 0x02;
constexpr uint16_t kPreloadArguments = 0x04;
constexpr uint16_t kSuppressArguments = 0x08;
constexpr uint16_t kPreloadSuper = 0x10;
constexpr uint16_t kSuppressSuper = 0x20;

// A function body the actions are in: where it ends, and the names its own
// flags leave undefined in it, which it then reads from the scope around it.
struct OpenFunction
{
    size_t end;
    uint16_t suppressed;
};

// The DefineFunction2 flag that leaves the name undefined in the function;
// 0 for other names.
uint16_t SuppressFlagOf(const std::string& name)
{
    if (name == "this")
        return kSuppressThis;
    if (name == "arguments")
        return kSuppressArguments;
    return name == "super" ? kSuppressSuper : 0;
}

// Push value types.
enum PushType : uint8_t
{
    PushText = 0, PushFloat = 1, PushNull = 2, PushUndefined = 3, PushRegisterValue = 4, PushBool = 5,
    PushDouble = 6, PushInt = 7, PushConstant8 = 8, PushConstant16 = 9,
};

// The next value of a push record: a text (a constant's from the pool) or a
// number, or neither (registers, booleans, null, undefined).
struct PushedValue
{
    std::optional<std::string> text;
    std::optional<double> number;
};

PushedValue NextPushedValue(CPayloadReader& payload, const std::vector<std::string>& pool)
{
    PushedValue value;
    const auto constant = [&pool, &value](size_t index) {
        if (index < pool.size())
            value.text = pool[index];
    };
    switch (payload.U8()) {
    case PushText: value.text = payload.String(); break;
    case PushFloat: value.number = payload.Float(); break;
    case PushRegisterValue: payload.U8(); break;
    case PushBool: payload.U8(); break;
    case PushDouble: value.number = payload.Double(); break;
    case PushInt: value.number = static_cast<int32_t>(payload.U32()); break;
    case PushConstant8: constant(payload.U8()); break;
    case PushConstant16: constant(payload.U16()); break;
    default: break;
    }
    return value;
}

class CMeaningCheck
{
public:
    CMeaningCheck(const CDecompileState& state) : m_state(state), m_pool(state.pool) {}

    CLostMeaning Run()
    {
        const CActionList& list = m_state.list;
        for (size_t i = 0; i < m_state.scriptEnd && i < list.Count(); ++i) {
            const CActionRecord record = list[i];
            while (!m_open.empty() && record.offset >= m_open.back().end)
                m_open.pop_back();
            Step(record);
            // A class goes on to what no class file would carry.
            if (m_lost.inClass == ClassFileMeaning::NotCompiled)
                return m_lost;
        }
        return m_lost;
    }

private:
    bool InFunction() const { return !m_open.empty(); }

    void Step(const CActionRecord& record)
    {
        CPayloadReader payload(record, m_state.swfVersion);
        switch (record.code) {
        case ActConstantPool: m_pool = ConstantPoolOf(record, m_state.swfVersion); break;
        case ActPush: Push(payload); return;
        case ActGetVariable:
            if (m_lastText)
                ReadName(*m_lastText);
            break;
        case ActDefineFunction: case ActDefineFunction2: Function(record, payload); break;
        // The compiler writes try only for SWF 7 and later, in a class as
        // anywhere.
        case ActTry:
            if (m_state.swfVersion < 7)
                Lose("try in an SWF " + std::to_string(m_state.swfVersion) + " movie", ClassFileMeaning::NotCompiled);
            break;
        case ActWaitForFrame2:
            if (m_lastNumber && !IsFrameNumber(*m_lastNumber))
                Lose("ifFrameLoaded of frame " + NumberText(*m_lastNumber) + ", which the compiler does not take",
                     ClassFileMeaning::NotCompiled);
            break;
        default: break;
        }
        m_lastText.reset();
        m_lastNumber.reset();
    }

    static std::string NumberText(double value)
    {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    void Lose(std::string reason, ClassFileMeaning inClass) { m_lost.Add(std::move(reason), inClass); }

    void Push(CPayloadReader& payload)
    {
        m_lastText.reset();
        m_lastNumber.reset();
        while (!payload.AtEnd() && !payload.Failed()) {
            PushedValue value = NextPushedValue(payload, m_pool);
            m_lastText = std::move(value.text);
            m_lastNumber = value.number;
        }
    }

    void ReadName(const std::string& name)
    {
        // The compiler defines every one of these names that a function
        // reads, so a function that leaves one undefined reads another value.
        if (InFunction() && (m_open.back().suppressed & SuppressFlagOf(name)))
            Lose("'" + name + "' in a function that leaves it undefined", ClassFileMeaning::Kept);
        if (name == "this" && InFunction() && m_state.swfVersion < 7)
            Lose("'this' in a function of an SWF " + std::to_string(m_state.swfVersion) + " movie",
                 ClassFileMeaning::Carried);
        else if ((name == "arguments" || name == "super") && m_open.size() >= 2)
            Lose("'" + name + "' in a nested function", ClassFileMeaning::Carried);
    }

    void Function(const CActionRecord& record, CPayloadReader& payload)
    {
        const bool two = record.code == ActDefineFunction2;
        payload.String();
        const uint16_t params = payload.U16();
        uint16_t flags = 0;
        if (two) {
            payload.U8();
            flags = payload.U16();
        }
        for (uint16_t k = 0; k < params && !payload.Failed(); ++k) {
            if (two)
                payload.U8();
            payload.String();
        }
        const uint16_t size = payload.U16();
        if (payload.Failed())
            return;
        constexpr uint16_t kSuppressed = kSuppressThis | kSuppressArguments | kSuppressSuper;
        m_open.push_back({record.End() + size, static_cast<uint16_t>(flags & kSuppressed)});
        if (!two)
            return;
        if (m_state.swfVersion < 7 && ((flags & kPreloadThis) || !(flags & kSuppressThis)))
            Lose("'this' in a function of an SWF " + std::to_string(m_state.swfVersion) + " movie",
                 ClassFileMeaning::Carried);
        else if (m_open.size() >= 2 && (flags & (kPreloadArguments | kPreloadSuper)))
            Lose("'arguments' or 'super' in a nested function", ClassFileMeaning::Carried);
    }

    const CDecompileState& m_state;
    std::vector<std::string> m_pool;
    std::vector<OpenFunction> m_open;
    std::optional<std::string> m_lastText;
    std::optional<double> m_lastNumber;
    CLostMeaning m_lost;
};

// What the compiler's parser marks in a function's text: a call of eval or
// set, a function literal.
bool NeedsVariables(ExprPtr e)
{
    if (!e)
        return false;
    if (e->kind == ExprKind::Function ||
        (e->kind == ExprKind::Call && (IsName(e->args[0], "eval") || IsName(e->args[0], "set"))))
        return true;
    return std::any_of(e->args.begin(), e->args.end(), [](ExprPtr arg) { return NeedsVariables(arg); });
}

bool NeedsVariables(const Stmt& s)
{
    if (s.kind == StmtKind::Function || s.kind == StmtKind::With)
        return true;
    if (NeedsVariables(s.expr) || NeedsVariables(s.update) || NeedsVariables(s.target) ||
        (s.init && NeedsVariables(*s.init)))
        return true;
    for (const SwitchCase& c : s.cases)
        if (NeedsVariables(c.test) || GetsNoRegisters(c.body))
            return true;
    return GetsNoRegisters(s.body) || GetsNoRegisters(s.elseBody) || GetsNoRegisters(s.catchBody);
}

// A var statement of the body, outside its nested functions, declares the
// name: the compiler makes such names locals of the whole function.
bool DeclaresLocal(const StmtList& body, std::string_view name)
{
    return std::any_of(body.begin(), body.end(), [name](const Stmt* s) {
        if (!s)
            return false;
        if ((s->kind == StmtKind::Var && s->name == name) ||
            (s->kind == StmtKind::ForIn && s->isVar && s->target->kind == ExprKind::Name && s->target->text == name))
            return true;
        if (s->kind == StmtKind::For && s->init && s->init->kind == StmtKind::Var && s->init->name == name)
            return true;
        return DeclaresLocal(s->body, name) || DeclaresLocal(s->elseBody, name) || DeclaresLocal(s->catchBody, name) ||
               std::any_of(s->cases.begin(), s->cases.end(),
                           [name](const SwitchCase& c) { return DeclaresLocal(c.body, name); });
    });
}

} // namespace

bool IsFrameNumber(double frame)
{
    return frame >= 1 && frame <= 0xFFFF && frame == std::floor(frame);
}

CLostMeaning LostMeaning(const CDecompileState& state)
{
    return CMeaningCheck(state).Run();
}

bool GetsNoRegisters(const StmtList& body)
{
    return std::any_of(body.begin(), body.end(), [](const Stmt* s) { return s && NeedsVariables(*s); });
}

bool KeepsInRegisters(const FunctionDef& function, const std::set<std::string, std::less<>>& names)
{
    if (GetsNoRegisters(function.body))
        return false;
    return std::all_of(names.begin(), names.end(), [&function](const std::string& name) {
        return std::find(function.params.begin(), function.params.end(), name) != function.params.end() ||
               DeclaresLocal(function.body, name);
    });
}

} // namespace decompiler

std::vector<std::string> PushedTexts(const uint8_t* bytes, size_t size, int swfVersion)
{
    using namespace decompiler;
    const CActionList list(bytes, size);
    std::vector<std::string> pool;
    std::vector<std::string> texts;
    for (size_t i = 0; i < list.Count(); ++i) {
        const CActionRecord record = list[i];
        if (record.code == ActConstantPool) {
            pool = ConstantPoolOf(record, swfVersion);
            continue;
        }
        if (record.code != ActPush)
            continue;
        CPayloadReader payload(record, swfVersion);
        while (!payload.AtEnd() && !payload.Failed())
            if (std::optional<std::string> text = NextPushedValue(payload, pool).text)
                texts.push_back(std::move(*text));
    }
    return texts;
}
