// The fallback form of code that does not structure: one line per action
// with its offset, name and operands.

#include "mordalen/ActionCodes.h"
#include "mordalen/decompiler/ScriptBuilder.h"

#include <cstdio>

namespace decompiler {

namespace {

struct ActionName
{
    uint8_t code;
    const char* name;
};

const ActionName kNames[] = {
    {0x00, "End"}, {0x04, "NextFrame"}, {0x05, "PreviousFrame"}, {0x06, "Play"}, {0x07, "Stop"},
    {0x08, "ToggleQuality"}, {0x09, "StopSounds"}, {0x0A, "Add"}, {0x0B, "Subtract"}, {0x0C, "Multiply"},
    {0x0D, "Divide"}, {0x0E, "Equals"}, {0x0F, "Less"}, {0x10, "And"}, {0x11, "Or"}, {0x12, "Not"},
    {0x13, "StringEquals"}, {0x14, "StringLength"}, {0x15, "StringExtract"}, {0x17, "Pop"},
    {0x18, "ToInteger"}, {0x1C, "GetVariable"}, {0x1D, "SetVariable"}, {0x20, "SetTarget2"},
    {0x21, "StringAdd"}, {0x22, "GetProperty"}, {0x23, "SetProperty"}, {0x24, "CloneSprite"},
    {0x25, "RemoveSprite"}, {0x26, "Trace"}, {0x27, "StartDrag"}, {0x28, "EndDrag"}, {0x29, "StringLess"},
    {0x2A, "Throw"}, {0x2B, "CastOp"}, {0x2C, "ImplementsOp"}, {0x30, "RandomNumber"},
    {0x31, "MBStringLength"}, {0x32, "CharToAscii"}, {0x33, "AsciiToChar"}, {0x34, "GetTime"},
    {0x35, "MBStringExtract"}, {0x36, "MBCharToAscii"}, {0x37, "MBAsciiToChar"}, {0x3A, "Delete"},
    {0x3B, "Delete2"}, {0x3C, "DefineLocal"}, {0x3D, "CallFunction"}, {0x3E, "Return"}, {0x3F, "Modulo"},
    {0x40, "NewObject"}, {0x41, "DefineLocal2"}, {0x42, "InitArray"}, {0x43, "InitObject"}, {0x44, "TypeOf"},
    {0x45, "TargetPath"}, {0x46, "Enumerate"}, {0x47, "Add2"}, {0x48, "Less2"}, {0x49, "Equals2"},
    {0x4A, "ToNumber"}, {0x4B, "ToString"}, {0x4C, "PushDuplicate"}, {0x4D, "StackSwap"},
    {0x4E, "GetMember"}, {0x4F, "SetMember"}, {0x50, "Increment"}, {0x51, "Decrement"},
    {0x52, "CallMethod"}, {0x53, "NewMethod"}, {0x54, "InstanceOf"}, {0x55, "Enumerate2"},
    {0x60, "BitAnd"}, {0x61, "BitOr"}, {0x62, "BitXor"}, {0x63, "BitLShift"}, {0x64, "BitRShift"},
    {0x65, "BitURShift"}, {0x66, "StrictEquals"}, {0x67, "Greater"}, {0x68, "StringGreater"},
    {0x69, "Extends"}, {0x81, "GotoFrame"}, {0x83, "GetURL"}, {0x87, "StoreRegister"},
    {0x88, "ConstantPool"}, {0x8A, "WaitForFrame"}, {0x8B, "SetTarget"}, {0x8C, "GoToLabel"},
    {0x8D, "WaitForFrame2"}, {0x8E, "DefineFunction2"}, {0x8F, "Try"}, {0x94, "With"}, {0x96, "Push"},
    {0x99, "Jump"}, {0x9A, "GetURL2"}, {0x9B, "DefineFunction"}, {0x9D, "If"}, {0x9E, "Call"},
    {0x9F, "GotoFrame2"},
};

std::string Operands(const CDecompileState& state, size_t index)
{
    const CActionRecord& a = state.list[index];
    CPayloadReader payload(a, state.swfVersion);
    std::string text;
    switch (a.code) {
    case ActIf: case ActJump: {
        long delta = payload.S16();
        text = " to offset " + std::to_string(static_cast<long>(a.End()) + delta);
        break;
    }
    case ActPush:
        while (!payload.AtEnd() && !payload.Failed()) {
            uint8_t type = payload.U8();
            std::string value;
            switch (type) {
            case 0: value = QuoteString(payload.String()); break;
            case 1: value = NumberText(payload.Float()); break;
            case 2: value = "null"; break;
            case 3: value = "undefined"; break;
            case 4: value = "register " + std::to_string(payload.U8()); break;
            case 5: value = payload.U8() ? "true" : "false"; break;
            case 6: value = NumberText(payload.Double()); break;
            case 7: value = std::to_string(static_cast<int32_t>(payload.U32())); break;
            case 8: value = "constant " + std::to_string(payload.U8()); break;
            case 9: value = "constant " + std::to_string(payload.U16()); break;
            default: value = "unknown type " + std::to_string(type); break;
            }
            text += (text.empty() ? " " : ", ") + value;
            if (type > 9)
                break;
        }
        break;
    case ActGoToLabel: case ActSetTarget: case ActDefineFunction: case ActDefineFunction2:
        text = " " + QuoteString(payload.String());
        break;
    case ActGetURL:
        text = " " + QuoteString(payload.String());
        text += ", " + QuoteString(payload.String());
        break;
    case ActGotoFrame: case ActWith: text = " " + std::to_string(payload.U16()); break;
    case ActStoreRegister: case ActGetURL2: case ActGotoFrame2: case ActWaitForFrame2:
        text = " " + std::to_string(payload.U8());
        break;
    default:
        if (a.length > 0)
            text = " (" + std::to_string(a.length) + " bytes)";
        break;
    }
    return payload.Failed() ? text + " (cut short)" : text;
}

} // namespace

std::string ListActions(const CDecompileState& state, size_t begin, size_t end)
{
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        const CActionRecord& a = state.list[i];
        const char* name = nullptr;
        for (const ActionName& n : kNames)
            if (n.code == a.code)
                name = n.name;
        char head[48];
        if (name)
            std::snprintf(head, sizeof head, "%6zu: %s", a.offset, name);
        else
            std::snprintf(head, sizeof head, "%6zu: unknown action 0x%02X", a.offset, a.code);
        out += head + Operands(state, i);
        if (i + 1 < end)
            out += '\n';
    }
    return out;
}

} // namespace decompiler
