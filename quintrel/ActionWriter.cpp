#include "quintrel/ActionWriter.h"

#include <cmath>
#include <cstring>

namespace quintrel {

namespace {

enum PushType : uint8_t
{
    PushTypeString = 0, PushTypeNull = 2, PushTypeUndefined = 3, PushTypeRegister = 4,
    PushTypeBoolean = 5, PushTypeDouble = 6, PushTypeInteger = 7, PushTypeConstant8 = 8, PushTypeConstant16 = 9,
};

constexpr size_t kMaxRecordPayload = 0xFFFF;

} // namespace

void AppendU16(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void AppendString(std::vector<uint8_t>& out, const std::string& text)
{
    // AVM1 strings end at their first NUL.
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(strnlen(text.c_str(), text.size())));
    out.push_back(0);
}

ActionWriter::Label ActionWriter::NewLabel()
{
    m_labels.push_back(-1);
    return static_cast<Label>(m_labels.size() - 1);
}

void ActionWriter::Bind(Label label)
{
    m_labels[static_cast<size_t>(label)] = static_cast<int>(m_records.size());
    m_mergeFrom = m_records.size();
}

void ActionWriter::Emit(uint8_t code)
{
    Record r;
    r.code = code;
    r.pos = m_position;
    m_records.push_back(std::move(r));
}

void ActionWriter::Emit(uint8_t code, std::vector<uint8_t> payload)
{
    Record r;
    r.code = code;
    r.payload = std::move(payload);
    r.pos = m_position;
    m_records.push_back(std::move(r));
}

void ActionWriter::AddPush(PushValue value, size_t estimate)
{
    if (m_records.size() > m_mergeFrom && m_records.back().code == ActPush &&
        m_records.back().pushEstimate + estimate <= kMaxRecordPayload) {
        m_records.back().values.push_back(std::move(value));
        m_records.back().pushEstimate += estimate;
        return;
    }
    Record r;
    r.code = ActPush;
    r.values.push_back(std::move(value));
    r.pushEstimate = estimate;
    m_records.push_back(std::move(r));
}

void ActionWriter::PushString(const std::string& text)
{
    PushValue v{PushTypeString};
    v.text = text;
    AddPush(std::move(v), std::max<size_t>(text.size() + 2, 3));
}

void ActionWriter::PushNumber(double value)
{
    // Whole numbers that fit take the shorter integer form; -0 must stay a double.
    if (value >= -2147483648.0 && value <= 2147483647.0 && std::floor(value) == value && !(value == 0 && std::signbit(value))) {
        PushInt(static_cast<int32_t>(value));
        return;
    }
    PushValue v{PushTypeDouble};
    v.number = value;
    AddPush(std::move(v), 9);
}

void ActionWriter::PushInt(int32_t value)
{
    PushValue v{PushTypeInteger};
    v.integer = value;
    AddPush(std::move(v), 5);
}

void ActionWriter::PushBool(bool value)
{
    PushValue v{PushTypeBoolean};
    v.integer = value ? 1 : 0;
    AddPush(std::move(v), 2);
}

void ActionWriter::PushNull() { AddPush(PushValue{PushTypeNull}, 1); }

void ActionWriter::PushUndefined() { AddPush(PushValue{PushTypeUndefined}, 1); }

void ActionWriter::PushRegister(uint8_t reg)
{
    PushValue v{PushTypeRegister};
    v.integer = reg;
    AddPush(std::move(v), 2);
}

void ActionWriter::Branch(uint8_t code, Label target)
{
    Record r;
    r.code = code;
    r.fixup = Fixup::Branch;
    r.payload.assign(2, 0);
    r.labels[0] = target;
    r.pos = m_position;
    m_records.push_back(std::move(r));
}

size_t ActionWriter::BeginBlock(uint8_t code, std::vector<uint8_t> payload, Label end, std::string what)
{
    Record r;
    r.code = code;
    r.fixup = Fixup::BlockSize;
    r.payload = std::move(payload);
    r.payload.push_back(0);
    r.payload.push_back(0);
    r.labels[0] = end;
    r.what = std::move(what);
    r.pos = m_position;
    m_records.push_back(std::move(r));
    return m_records.size() - 1;
}

void ActionWriter::BeginTry(std::vector<uint8_t> payload, Label tryEnd, Label catchEnd, Label finallyEnd)
{
    Record r;
    r.code = ActTry;
    r.fixup = Fixup::Try;
    r.payload = std::move(payload);
    r.labels[0] = tryEnd;
    r.labels[1] = catchEnd;
    r.labels[2] = finallyEnd;
    r.pos = m_position;
    m_records.push_back(std::move(r));
}

void ActionWriter::BeginSkip(uint8_t code, std::vector<uint8_t> payload, size_t skipOffset, Label end)
{
    Record r;
    r.code = code;
    r.fixup = Fixup::SkipCount;
    r.payload = std::move(payload);
    r.skipOffset = skipOffset;
    r.labels[0] = end;
    r.pos = m_position;
    m_records.push_back(std::move(r));
}

void ActionWriter::SetPayloadByte(size_t record, size_t offset, uint8_t value)
{
    m_records[record].payload[offset] = value;
}

void ActionWriter::BuildPool()
{
    size_t poolBytes = 2;
    for (const Record& r : m_records) {
        for (const PushValue& v : r.values) {
            if (v.type != PushTypeString || m_poolIndex.count(v.text))
                continue;
            if (m_pool.size() >= 0xFFFF || poolBytes + v.text.size() + 1 > kMaxRecordPayload)
                continue;
            m_poolIndex.emplace(v.text, static_cast<uint16_t>(m_pool.size()));
            m_pool.push_back(v.text);
            poolBytes += v.text.size() + 1;
        }
    }
}

size_t ActionWriter::PushPayloadSize(const Record& record) const
{
    size_t size = 0;
    for (const PushValue& v : record.values) {
        switch (v.type) {
        case PushTypeString: {
            auto it = m_poolIndex.find(v.text);
            if (it != m_poolIndex.end())
                size += it->second < 256 ? 2 : 3;
            else
                size += 2 + strnlen(v.text.c_str(), v.text.size());
            break;
        }
        case PushTypeInteger: size += 5; break;
        case PushTypeDouble: size += 9; break;
        case PushTypeRegister: case PushTypeBoolean: size += 2; break;
        default: size += 1; break;
        }
    }
    return size;
}

void ActionWriter::WritePush(const Record& record, std::vector<uint8_t>& out) const
{
    for (const PushValue& v : record.values) {
        if (v.type == PushTypeString) {
            auto it = m_poolIndex.find(v.text);
            if (it == m_poolIndex.end()) {
                out.push_back(PushTypeString);
                AppendString(out, v.text);
            } else if (it->second < 256) {
                out.push_back(PushTypeConstant8);
                out.push_back(static_cast<uint8_t>(it->second));
            } else {
                out.push_back(PushTypeConstant16);
                AppendU16(out, it->second);
            }
            continue;
        }
        out.push_back(v.type);
        if (v.type == PushTypeInteger) {
            uint32_t u = static_cast<uint32_t>(v.integer);
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(u >> (8 * i)));
        } else if (v.type == PushTypeDouble) {
            // AVM1 doubles store the high word first, each word little-endian.
            uint64_t bits;
            std::memcpy(&bits, &v.number, sizeof bits);
            for (int i = 4; i < 8; ++i)
                out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
            for (int i = 0; i < 4; ++i)
                out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        } else if (v.type == PushTypeRegister || v.type == PushTypeBoolean) {
            out.push_back(static_cast<uint8_t>(v.integer));
        }
    }
}

std::vector<uint8_t> ActionWriter::Finish(Diagnostics& diagnostics)
{
    BuildPool();
    // Byte offset of every record and of the end.
    std::vector<size_t> address(m_records.size() + 1, 0);
    for (size_t i = 0; i < m_records.size(); ++i) {
        const Record& r = m_records[i];
        size_t size = r.code < 0x80 ? 1 : 3 + (r.code == ActPush ? PushPayloadSize(r) : r.payload.size());
        address[i + 1] = address[i] + size;
    }
    auto labelAddress = [&](Label label) { return static_cast<long>(address[static_cast<size_t>(m_labels[static_cast<size_t>(label)])]); };

    bool failed = false;
    for (size_t i = 0; i < m_records.size(); ++i) {
        Record& r = m_records[i];
        long end = static_cast<long>(address[i + 1]);
        switch (r.fixup) {
        case Fixup::None:
            break;
        case Fixup::Branch: {
            long offset = labelAddress(r.labels[0]) - end;
            if (offset < -32768 || offset > 32767) {
                if (!failed)
                    diagnostics.Error(r.pos, "The script is too long: a jump of " + std::to_string(offset) +
                                             " bytes does not fit in an action (at most 32767). Split the script into functions or frames.");
                failed = true;
                break;
            }
            r.payload[0] = static_cast<uint8_t>(offset & 0xFF);
            r.payload[1] = static_cast<uint8_t>((offset >> 8) & 0xFF);
            break;
        }
        case Fixup::BlockSize: {
            long size = labelAddress(r.labels[0]) - end;
            if (size > 0xFFFF) {
                diagnostics.Error(r.pos, "The " + r.what + " is too long: its code takes " + std::to_string(size) +
                                             " bytes, and a block can hold at most 65535. Split it into smaller functions.");
                failed = true;
                break;
            }
            r.payload[r.payload.size() - 2] = static_cast<uint8_t>(size & 0xFF);
            r.payload[r.payload.size() - 1] = static_cast<uint8_t>(size >> 8);
            break;
        }
        case Fixup::Try: {
            long sizes[3] = {labelAddress(r.labels[0]) - end, labelAddress(r.labels[1]) - labelAddress(r.labels[0]),
                             labelAddress(r.labels[2]) - labelAddress(r.labels[1])};
            for (int k = 0; k < 3; ++k) {
                if (sizes[k] > 0xFFFF) {
                    diagnostics.Error(r.pos, "The try statement is too long: one of its blocks takes " + std::to_string(sizes[k]) +
                                                 " bytes, and a block can hold at most 65535.");
                    failed = true;
                }
                r.payload[1 + 2 * k] = static_cast<uint8_t>(sizes[k] & 0xFF);
                r.payload[2 + 2 * k] = static_cast<uint8_t>((sizes[k] >> 8) & 0xFF);
            }
            break;
        }
        case Fixup::SkipCount: {
            long count = m_labels[static_cast<size_t>(r.labels[0])] - static_cast<long>(i) - 1;
            if (count > 255) {
                diagnostics.Error(r.pos, "The ifFrameLoaded block holds " + std::to_string(count) +
                                             " actions, and it can hold at most 255. Move its code into a function.");
                failed = true;
                break;
            }
            r.payload[r.skipOffset] = static_cast<uint8_t>(count);
            break;
        }
        }
        if (r.code >= 0x80 && r.code != ActPush && r.payload.size() > kMaxRecordPayload) {
            diagnostics.Error(r.pos, "An action of this script is too large to be stored.");
            failed = true;
        }
    }
    if (failed)
        return {};

    std::vector<uint8_t> out;
    out.reserve(address.back() + 16);
    if (!m_pool.empty()) {
        std::vector<uint8_t> pool;
        AppendU16(pool, static_cast<unsigned>(m_pool.size()));
        for (const std::string& s : m_pool)
            AppendString(pool, s);
        out.push_back(ActConstantPool);
        AppendU16(out, static_cast<unsigned>(pool.size()));
        out.insert(out.end(), pool.begin(), pool.end());
    }
    for (const Record& r : m_records) {
        out.push_back(r.code);
        if (r.code < 0x80)
            continue;
        if (r.code == ActPush) {
            AppendU16(out, static_cast<unsigned>(PushPayloadSize(r)));
            WritePush(r, out);
        } else {
            AppendU16(out, static_cast<unsigned>(r.payload.size()));
            out.insert(out.end(), r.payload.begin(), r.payload.end());
        }
    }
    out.push_back(ActEnd);
    return out;
}

} // namespace quintrel
