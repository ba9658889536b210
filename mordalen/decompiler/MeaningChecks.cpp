// What a script's text cannot carry: code whose meaning the compiler would
// not give back from the statements, found in the actions themselves.

#include "mordalen/ActionCodes.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <optional>

namespace decompiler {

namespace {

// A function body the actions are in: where it ends.
struct OpenFunction
{
    size_t end;
};

// DefineFunction2 flags.
constexpr uint16_t kPreloadThis = 0x01;
constexpr uint16_t kSuppressThis = 0x02;
constexpr uint16_t kPreloadArguments = 0x04;
constexpr uint16_t kPreloadSuper = 0x10;

// Push value types.
enum PushType : uint8_t
{
    PushText = 0, PushFloat = 1, PushNull = 2, PushUndefined = 3, PushRegisterValue = 4, PushBool = 5,
    PushDouble = 6, PushInt = 7, PushConstant8 = 8, PushConstant16 = 9,
};

class CMeaningCheck
{
public:
    CMeaningCheck(const CDecompileState& state) : m_state(state), m_pool(state.pool) {}

    std::string Run()
    {
        const CActionList& list = m_state.list;
        for (size_t i = 0; i < m_state.scriptEnd && i < list.Count(); ++i) {
            const CActionRecord record = list[i];
            while (!m_open.empty() && record.offset >= m_open.back().end)
                m_open.pop_back();
            Step(record);
            if (!m_reason.empty())
                return m_reason;
        }
        return m_reason;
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
        case ActTry:
            if (m_state.swfVersion < 7)
                m_reason = "try in an SWF " + std::to_string(m_state.swfVersion) + " movie";
            break;
        default: break;
        }
        m_lastText.reset();
    }

    void Push(CPayloadReader& payload)
    {
        m_lastText.reset();
        while (!payload.AtEnd() && !payload.Failed()) {
            m_lastText.reset();
            switch (payload.U8()) {
            case PushText: m_lastText = payload.String(); break;
            case PushFloat: payload.U32(); break;
            case PushRegisterValue: payload.U8(); break;
            case PushBool: payload.U8(); break;
            case PushDouble: payload.Double(); break;
            case PushInt: payload.U32(); break;
            case PushConstant8: Constant(payload.U8()); break;
            case PushConstant16: Constant(payload.U16()); break;
            default: break;
            }
        }
    }

    void Constant(size_t index)
    {
        if (index < m_pool.size())
            m_lastText = m_pool[index];
    }

    void ReadName(const std::string& name)
    {
        if (name == "this" && InFunction() && m_state.swfVersion < 7)
            m_reason = "'this' in a function of an SWF " + std::to_string(m_state.swfVersion) + " movie";
        else if ((name == "arguments" || name == "super") && m_open.size() >= 2)
            m_reason = "'" + name + "' in a nested function";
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
        m_open.push_back({record.End() + size});
        if (!two)
            return;
        if (m_state.swfVersion < 7 && ((flags & kPreloadThis) || !(flags & kSuppressThis)))
            m_reason = "'this' in a function of an SWF " + std::to_string(m_state.swfVersion) + " movie";
        else if (m_open.size() >= 2 && (flags & (kPreloadArguments | kPreloadSuper)))
            m_reason = "'arguments' or 'super' in a nested function";
    }

    const CDecompileState& m_state;
    std::vector<std::string> m_pool;
    std::vector<OpenFunction> m_open;
    std::optional<std::string> m_lastText;
    std::string m_reason;
};

} // namespace

std::string LostMeaning(const CDecompileState& state)
{
    return CMeaningCheck(state).Run();
}

} // namespace decompiler
