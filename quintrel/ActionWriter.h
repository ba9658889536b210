#pragma once

#include "mordalen/ActionCodes.h"
#include "quintrel/Diagnostics.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace quintrel {

// Builds one AVM1 action stream: records, labels for jumps and block ends,
// and the constant pool, which is chosen when the stream is finished so that
// the most useful strings get the short indexes.
class ActionWriter
{
public:
    using Label = int;

    // The place that records made from now on report errors against.
    void SetPosition(SourcePos pos) { m_position = pos; }

    Label NewLabel();
    void Bind(Label label);

    void Emit(uint8_t code);
    void Emit(uint8_t code, std::vector<uint8_t> payload);

    void PushString(const std::string& text);
    void PushNumber(double value);
    void PushInt(int32_t value);
    void PushBool(bool value);
    void PushNull();
    void PushUndefined();
    void PushRegister(uint8_t reg);

    // Jump or If to the label.
    void Branch(uint8_t code, Label target);
    // A record whose payload ends with the 16-bit byte size of the block
    // that follows it, up to the label (DefineFunction, DefineFunction2, With).
    size_t BeginBlock(uint8_t code, std::vector<uint8_t> payload, Label end, std::string what);
    // A Try record: the payload's bytes 1..6 receive the sizes of the try,
    // catch and finally blocks, which end at the three labels.
    void BeginTry(std::vector<uint8_t> payload, Label tryEnd, Label catchEnd, Label finallyEnd);
    // WaitForFrame and WaitForFrame2: the byte at skipOffset receives the
    // number of actions up to the label.
    void BeginSkip(uint8_t code, std::vector<uint8_t> payload, size_t skipOffset, Label end);
    void SetPayloadByte(size_t record, size_t offset, uint8_t value);

    bool IsEmpty() const { return m_records.empty(); }

    // The bytes of the stream with its constant pool and End action; errors
    // (a jump or block too large for its field) go to the diagnostics.
    std::vector<uint8_t> Finish(Diagnostics& diagnostics);

private:
    struct PushValue
    {
        explicit PushValue(uint8_t t) : type(t) {}
        uint8_t type;
        int32_t integer = 0;
        double number = 0;
        std::string text;
    };
    enum class Fixup : uint8_t { None, Branch, BlockSize, Try, SkipCount };
    struct Record
    {
        uint8_t code;
        Fixup fixup = Fixup::None;
        std::vector<uint8_t> payload;
        std::vector<PushValue> values;
        size_t pushEstimate = 0;
        Label labels[3] = {-1, -1, -1};
        size_t skipOffset = 0;
        SourcePos pos;
        std::string what;
    };

    void AddPush(PushValue value, size_t estimate);
    void BuildPool();
    size_t PushPayloadSize(const Record& record) const;
    void WritePush(const Record& record, std::vector<uint8_t>& out) const;

    SourcePos m_position;
    std::vector<Record> m_records;
    std::vector<int> m_labels;   // record index each label is bound to
    size_t m_mergeFrom = 0;      // pushes before this record index may not be merged into
    std::vector<std::string> m_pool;
    std::unordered_map<std::string, uint16_t> m_poolIndex;
};

void AppendU16(std::vector<uint8_t>& out, unsigned value);
void AppendString(std::vector<uint8_t>& out, const std::string& text);

} // namespace quintrel
