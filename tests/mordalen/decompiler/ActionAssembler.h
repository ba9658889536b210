#pragma once

// Hand-made action bytes for the decompiler's tests: records, pushes and
// branches to named labels.

#include "mordalen/ActionCodes.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using ActionBytes = std::vector<uint8_t>;

inline ActionBytes Op(uint8_t code)
{
    return {code};
}

inline ActionBytes Record(uint8_t code, const ActionBytes& payload)
{
    ActionBytes out{code, static_cast<uint8_t>(payload.size() & 0xFF), static_cast<uint8_t>(payload.size() >> 8)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

inline ActionBytes Str(const std::string& text)
{
    ActionBytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

inline ActionBytes PushString(const std::string& text)
{
    ActionBytes payload{0};
    ActionBytes s = Str(text);
    payload.insert(payload.end(), s.begin(), s.end());
    return Record(ActPush, payload);
}

inline ActionBytes PushInt(int32_t value)
{
    auto v = static_cast<uint32_t>(value);
    return Record(ActPush, {7, static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)});
}

inline ActionBytes Branch(uint8_t code, int16_t delta)
{
    auto d = static_cast<uint16_t>(delta);
    return Record(code, {static_cast<uint8_t>(d), static_cast<uint8_t>(d >> 8)});
}

inline ActionBytes Join(std::initializer_list<ActionBytes> parts)
{
    ActionBytes out;
    for (const ActionBytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Bytes with branches to labels that may come later.
class CActionAssembler
{
public:
    CActionAssembler& Add(const ActionBytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    CActionAssembler& Label(const std::string& name)
    {
        m_labels[name] = m_bytes.size();
        return *this;
    }
    CActionAssembler& BranchTo(uint8_t code, const std::string& label)
    {
        Add(Branch(code, 0));
        m_fixups.emplace_back(m_bytes.size(), label);
        return *this;
    }
    ActionBytes Finish() const
    {
        ActionBytes out = m_bytes;
        for (const auto& [end, label] : m_fixups) {
            auto delta = static_cast<uint16_t>(static_cast<long>(m_labels.at(label)) - static_cast<long>(end));
            out[end - 2] = static_cast<uint8_t>(delta);
            out[end - 1] = static_cast<uint8_t>(delta >> 8);
        }
        return out;
    }

private:
    ActionBytes m_bytes;
    std::map<std::string, size_t> m_labels;
    std::vector<std::pair<size_t, std::string>> m_fixups;
};

// a && b || c as compilers lay it out: each operand stays on the stack as
// the result when it decides.
inline ActionBytes AndThenOr(const ActionBytes& a, const ActionBytes& b, const ActionBytes& c)
{
    return CActionAssembler()
        .Add(Join({a, Op(ActPushDuplicate), Op(ActNot)})).BranchTo(ActIf, "and")
        .Add(Join({Op(ActPop), b})).Label("and").Add(Op(ActPushDuplicate)).BranchTo(ActIf, "or")
        .Add(Join({Op(ActPop), c})).Label("or")
        .Finish();
}

// switch (value) { case 1: one; break; case 2: two; default: other; } as
// compilers lay it out: the value stays on the stack while each case
// compares against a copy, and a match goes through a stub that drops it.
inline ActionBytes SwitchThroughStubs(const ActionBytes& value, const ActionBytes& one, const ActionBytes& two,
                                      const ActionBytes& other)
{
    return CActionAssembler()
        .Add(value)
        .Add(Join({Op(ActPushDuplicate), PushInt(1), Op(ActStrictEquals)})).BranchTo(ActIf, "stub one")
        .Add(Join({Op(ActPushDuplicate), PushInt(2), Op(ActStrictEquals)})).BranchTo(ActIf, "stub two")
        .Add(Op(ActPop)).BranchTo(ActJump, "other")
        .Label("stub one").Add(Op(ActPop)).BranchTo(ActJump, "one")
        .Label("stub two").Add(Op(ActPop)).BranchTo(ActJump, "two")
        .Label("one").Add(one).BranchTo(ActJump, "end")
        .Label("two").Add(two)
        .Label("other").Add(other)
        .Label("end")
        .Finish();
}
