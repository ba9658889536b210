#pragma once

// What the corpus's movies are made of: the seeded draw, the scripts that
// trace a timeline's state, and placements as other tools write them.

#include "../../mordalen/decompiler/ActionAssembler.h"
#include "../../mordalen/reader/SwfTestFile.h"

#include "mordalen/MatrixDesc.h"
#include "mordalen/SwfTagCodes.h"
#include "mordalen/writer/SwfBuffer.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

// Draws from the raw engine only: its sequence is fixed by the standard,
// unlike that of the distributions.
class CDraw
{
public:
    explicit CDraw(uint32_t seed) : m_engine(seed) {}
    int Below(int n) { return static_cast<int>(m_engine() % static_cast<uint32_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    uint8_t Byte() { return static_cast<uint8_t>(Below(256)); }

private:
    std::mt19937 m_engine;
};

inline ActionBytes Get(const std::string& name)
{
    return Join({PushString(name), Op(ActGetVariable)});
}

inline ActionBytes Member(const ActionBytes& object, const std::string& name)
{
    return Join({object, PushString(name), Op(ActGetMember)});
}

inline ActionBytes Set(const std::string& name, const ActionBytes& value)
{
    return Join({PushString(name), value, Op(ActSetVariable)});
}

inline ActionBytes PushRegister(uint8_t number)
{
    return Record(ActPush, {4, number});
}

// trace(parts[0] + parts[1] + ...).
inline ActionBytes TraceJoined(const std::vector<ActionBytes>& parts)
{
    ActionBytes out = parts.front();
    for (size_t i = 1; i < parts.size(); ++i)
        out = Join({out, parts[i], Op(ActAdd2)});
    return Join({out, Op(ActTrace)});
}

inline ActionBytes WithEnd(const ActionBytes& code)
{
    return Join({code, Op(ActEnd)});
}

// s = ""; for (k in object) s += k + ","; trace(tag + s).
inline ActionBytes TraceKeys(const std::string& tag, const ActionBytes& object)
{
    return CActionAssembler()
        .Add(Join({Set("s", PushString("")), object, Op(ActEnumerate2)}))
        .Label("next")
        .Add(Join({Record(ActStoreRegister, {0}), Record(ActPush, {2}), Op(ActEquals2)}))
        .BranchTo(ActIf, "done")
        .Add(Set("s", Join({Get("s"), PushRegister(0), Op(ActAdd2), PushString(","), Op(ActAdd2)})))
        .BranchTo(ActJump, "next")
        .Label("done")
        .Add(TraceJoined({PushString(tag), Get("s")}))
        .Finish();
}

// What a timeline's frame script traces: where it stands, a counter kept
// across frames, its clips (name, depth, position, frame) and fields (text
// and width), and the names of its members.
struct CTimelineState
{
    std::string tag;
    std::vector<std::string> clips;
    std::vector<std::string> fields;
    bool keys = true;
};

inline ActionBytes TraceState(const CTimelineState& state, bool firstFrame)
{
    ActionBytes out = firstFrame ? Set("n", PushInt(0)) : Set("n", Join({Get("n"), Op(ActIncrement)}));
    out = Join({out, TraceJoined({PushString(state.tag + " f"), Get("_currentframe"), PushString("/"),
                                  Get("_totalframes"), PushString(" n"), Get("n")})});
    for (const std::string& clip : state.clips) {
        const ActionBytes depth = Join({PushInt(0), Get(clip), PushString("getDepth"), Op(ActCallMethod)});
        out = Join({out, TraceJoined({PushString(clip + ":"), Member(Get(clip), "_name"), PushString(","), depth,
                                      PushString(","), Member(Get(clip), "_x"), PushString(","),
                                      Member(Get(clip), "_currentframe"), PushString(","),
                                      Member(Get(clip), "_visible")})});
    }
    for (const std::string& field : state.fields)
        out = Join({out, TraceJoined({PushString(field + ":"), Member(Get(field), "text"), PushString(","),
                                      Member(Get(field), "textWidth"), PushString(","),
                                      Member(Get(field), "_height")})});
    if (state.keys)
        out = Join({out, TraceKeys(state.tag + " in ", Get("this"))});
    return out;
}


inline CMatrixDesc Identity()
{
    CMatrixDesc m;
    m.m_scaleX = m.m_scaleY = 1.0f;
    return m;
}


inline CSwfBuffer Bytes(const ActionBytes& code)
{
    CSwfBuffer out;
    out.WriteBytes(code.data(), code.size());
    return out;
}

// The clip actions of a PlaceObject2 (SWF 6 on): the events' union, then
// each (event flags, action records ending with ActionEnd), then the end.
inline void WriteClipActions(CSwfBuffer& place, const std::vector<std::pair<uint32_t, ActionBytes>>& events)
{
    uint32_t all = 0;
    for (const auto& event : events)
        all |= event.first;
    place.WriteU16(0);
    place.WriteU32(all);
    for (const auto& [flag, actions] : events) {
        place.WriteU32(flag);
        place.WriteU32(static_cast<uint32_t>(actions.size()));
        place.WriteBytes(actions.data(), actions.size());
    }
    place.WriteU32(0);
}

inline CSwfBuffer Place(uint16_t id, uint16_t depth, int32_t x, int32_t y, const std::string& name)
{
    CSwfBuffer place;
    place.WriteU8(name.empty() ? 0x06 : 0x26);
    place.WriteU16(depth);
    place.WriteU16(id);
    CMatrixDesc matrix = Identity();
    matrix.m_translateX = x;
    matrix.m_translateY = y;
    place.WriteMatrix(matrix);
    if (!name.empty())
        place.WriteString(name);
    return place;
}

// function () { body } without parameters, as SWF 5 and 6 compilers write it.
inline ActionBytes FunctionLiteral(const ActionBytes& body)
{
    return Join({Record(ActDefineFunction, Join({Str(""), {0, 0, static_cast<uint8_t>(body.size()),
                                                           static_cast<uint8_t>(body.size() >> 8)}})),
                 body});
}

// A DoInitAction body for the sprite: the code and ActionEnd.
inline CSwfBuffer InitActions(uint16_t id, const ActionBytes& code)
{
    CSwfBuffer body;
    body.WriteU16(id);
    const ActionBytes bytes = WithEnd(code);
    body.WriteBytes(bytes.data(), bytes.size());
    return body;
}

// An ExportAssets tag of the characters' names.
inline void ExportNames(CSwfTestFile& file, const std::vector<std::pair<uint16_t, std::string>>& names)
{
    CSwfBuffer body;
    body.WriteU16(static_cast<uint32_t>(names.size()));
    for (const auto& [id, name] : names) {
        body.WriteU16(id);
        body.WriteString(name);
    }
    file.AddTag(kTagExportAssets, body);
}

// A sprite of no frames, as class compilers define the sprite of a class.
inline CSwfBuffer EmptySprite(uint16_t id)
{
    CSwfBuffer end;
    end.WriteU16(0);
    return Sprite(id, 0, end);
}
