// What a script's text cannot carry: code whose meaning the compiler would
// not give back from the statements, found in the actions themselves.

#include "mordalen/ActionCodes.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <cmath>
#include <optional>
#include <sstream>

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

    CLostMeaning Run()
    {
        const CActionList& list = m_state.list;
        for (size_t i = 0; i < m_state.scriptEnd && i < list.Count(); ++i) {
            const CActionRecord record = list[i];
            while (!m_open.empty() && record.offset >= m_open.back().end)
                m_open.pop_back();
            Step(record);
            // A class goes on to what its file would not carry either.
            if (m_lost.inClassToo)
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
                Lose("try in an SWF " + std::to_string(m_state.swfVersion) + " movie", true);
            break;
        case ActWaitForFrame2:
            if (m_lastNumber && !IsFrameNumber(*m_lastNumber))
                Lose("ifFrameLoaded of frame " + NumberText(*m_lastNumber) + ", which the compiler does not take",
                     true);
            break;
        default: break;
        }
        m_lastText.reset();
        m_lastNumber.reset();
    }

    // The frame numbers that ifFrameLoaded compiles to a WaitForFrame record
    // of the same frame; players read others their own way.
    static bool IsFrameNumber(double frame) { return frame >= 1 && frame <= 0xFFFF && frame == std::floor(frame); }

    static std::string NumberText(double value)
    {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    // The first reason is given, unless a later one holds for a class too.
    void Lose(std::string reason, bool inClassToo)
    {
        if (!m_lost.reason.empty() && (m_lost.inClassToo || !inClassToo))
            return;
        m_lost.reason = std::move(reason);
        m_lost.inClassToo = inClassToo;
    }

    void Push(CPayloadReader& payload)
    {
        m_lastText.reset();
        m_lastNumber.reset();
        while (!payload.AtEnd() && !payload.Failed()) {
            m_lastText.reset();
            m_lastNumber.reset();
            switch (payload.U8()) {
            case PushText: m_lastText = payload.String(); break;
            case PushFloat: m_lastNumber = payload.Float(); break;
            case PushRegisterValue: payload.U8(); break;
            case PushBool: payload.U8(); break;
            case PushDouble: m_lastNumber = payload.Double(); break;
            case PushInt: m_lastNumber = static_cast<int32_t>(payload.U32()); break;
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
            Lose("'this' in a function of an SWF " + std::to_string(m_state.swfVersion) + " movie", false);
        else if ((name == "arguments" || name == "super") && m_open.size() >= 2)
            Lose("'" + name + "' in a nested function", false);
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
            Lose("'this' in a function of an SWF " + std::to_string(m_state.swfVersion) + " movie", false);
        else if (m_open.size() >= 2 && (flags & (kPreloadArguments | kPreloadSuper)))
            Lose("'arguments' or 'super' in a nested function", false);
    }

    const CDecompileState& m_state;
    std::vector<std::string> m_pool;
    std::vector<OpenFunction> m_open;
    std::optional<std::string> m_lastText;
    std::optional<double> m_lastNumber;
    CLostMeaning m_lost;
};

} // namespace

CLostMeaning LostMeaning(const CDecompileState& state)
{
    return CMeaningCheck(state).Run();
}

} // namespace decompiler
