#include "CorpusMovies.h"
#include "CorpusActions.h"

#include "../../mordalen/reader/SwfTestFile.h"

#include "mordalen/SwfTagCodes.h"

#include <fstream>

namespace {

// trace(text).
ActionBytes Say(const std::string& text)
{
    return TraceJoined({PushString(text)});
}

CSwfBuffer Script(const ActionBytes& code)
{
    return Bytes(::WithEnd(code));
}

// A sprite of one frame whose script traces that it ran.
CSwfBuffer TracingSprite(uint16_t id, const std::string& name)
{
    CSwfBuffer tags;
    tags.WriteTag(kTagDoAction, Script(Say(name + " runs")));
    tags.WriteTag(kTagShowFrame, CSwfBuffer());
    tags.WriteU16(0);
    return Sprite(id, 1, tags);
}

// Frame actions before, between and after the placements of their frame:
// the placed clips' first frames run in between.
void ActionOrder(CDraw& draw, CSwfTestFile& file, int& frames)
{
    const int clips = draw.Between(2, 3);
    for (int k = 0; k < clips; ++k)
        file.AddTag(kTagDefineSprite, TracingSprite(static_cast<uint16_t>(k + 1), "c" + std::to_string(k)));
    frames = 2;
    for (int frame = 1; frame <= frames; ++frame) {
        int script = 0;
        for (int k = 0; k < clips; ++k) {
            if (draw.Chance(60))
                file.AddTag(kTagDoAction, Script(Say("main " + std::to_string(frame) + "." + std::to_string(script++))));
            const auto depth = static_cast<uint16_t>(k + 1);
            if (frame == 1)
                file.AddTag(kTagPlaceObject2, Place(static_cast<uint16_t>(k + 1), depth, k * 400, 0, "c" + std::to_string(k)));
            else if (draw.Chance(50))
                file.AddTag(kTagRemoveObject2, RemoveDepth(depth));
        }
        file.AddTag(kTagDoAction, Script(Say("main " + std::to_string(frame) + " end")));
        file.AddShowFrame();
    }
}

// Clips placed out of depth order, at depths with gaps that scripts read.
void Depths(CDraw& draw, CSwfTestFile& file, int& frames)
{
    const int clips = draw.Between(2, 4);
    CTimelineState state{"main", {}, {}, true};
    std::vector<uint16_t> depths;
    for (int k = 0; k < clips; ++k) {
        const std::string name = "d" + std::to_string(k);
        file.AddTag(kTagDefineSprite, TracingSprite(static_cast<uint16_t>(k + 1), name));
        depths.push_back(static_cast<uint16_t>(draw.Between(1, 60) * (k + 1)));
        state.clips.push_back(name);
    }
    // Depths taken twice place nothing the second time.
    for (int k = clips - 1; k >= 0; --k)
        file.AddTag(kTagPlaceObject2, Place(static_cast<uint16_t>(k + 1), depths[k], k * 300, 100, state.clips[k]));
    const ActionBytes atDepth = Join({PushInt(depths[0]), PushInt(1), Get("this"), PushString("getInstanceAtDepth"),
                                      Op(ActCallMethod)});
    file.AddTag(kTagDoAction, Script(Join({TraceState(state, true), TraceJoined({PushString("at "), Member(atDepth, "_name")})})));
    file.AddShowFrame();
    // A script swaps two clips by depth.
    file.AddTag(kTagDoAction, Script(Join({PushInt(depths[clips - 1]), PushInt(1), Get(state.clips[0]),
                                           PushString("swapDepths"), Op(ActCallMethod), Op(ActPop),
                                           TraceState(state, false)})));
    file.AddShowFrame();
    frames = 2;
}

// Replace tags: a shape and a clip given another character in place.
void Replace(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineShape3, SquareShape(1, 40 * 20, 200, 0, 0, 255));
    file.AddTag(kTagDefineShape3, SquareShape(2, 70 * 20, 0, 0, 200, 255));
    CSwfBuffer two;
    two.WriteTag(kTagDoAction, Script(Say("r frame")));
    two.WriteTag(kTagShowFrame, CSwfBuffer());
    two.WriteTag(kTagShowFrame, CSwfBuffer());
    two.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(3, 2, two));
    file.AddTag(kTagDefineSprite, TracingSprite(4, "other"));
    file.AddTag(kTagPlaceObject2, Place(1, 1, 0, 0, ""));
    file.AddTag(kTagPlaceObject2, Place(3, 2, 1600, 0, "r"));
    file.AddTag(kTagDoAction, Script(Join({Set("r.v", PushInt(draw.Between(1, 9))), Say("set")})));
    file.AddShowFrame();
    for (const auto& [depth, id] : {std::pair<uint16_t, uint16_t>{1, 2}, {2, 4}}) {
        CSwfBuffer replace;
        replace.WriteU8(0x03);   // character, move
        replace.WriteU16(depth);
        replace.WriteU16(id);
        file.AddTag(kTagPlaceObject2, replace);
    }
    file.AddTag(kTagDoAction, Script(TraceJoined({PushString("r "), Member(Get("r"), "v"), PushString(","),
                                                  Member(Get("r"), "_currentframe")})));
    file.AddShowFrame();
    frames = 2;
}

// DefineFont2 of font 1 under the name, with its layout: the glyphs of the
// codes (A and B unless given) are rectangles of drawn widths, their
// advances wider by a drawn gap; a space has no outline. Answers the
// advances (1024 per em).
std::vector<int> AddRectangleFont(CDraw& draw, CSwfTestFile& file, const std::string& name,
                                  std::pair<int, int> widths, std::pair<int, int> gaps,
                                  const std::string& codes = "AB")
{
    std::vector<CSwfBuffer> glyphs(codes.size());
    std::vector<int> advances;
    for (size_t i = 0; i < codes.size(); ++i) {
        const int width = draw.Between(widths.first, widths.second);
        if (codes[i] == ' ') {
            glyphs[i].WriteU8(0x10);   // one fill bit, no line bits, end
            glyphs[i].WriteU8(0);
        } else {
            RectangleGlyph(glyphs[i], width, 800, 13);
        }
        advances.push_back(width + draw.Between(gaps.first, gaps.second));
    }
    CSwfBuffer font;
    font.WriteU16(1);
    font.WriteU8(0x80);   // layout
    font.WriteU8(1);
    font.WriteU8(static_cast<uint8_t>(name.size()));
    font.WriteBytes(name.data(), name.size());
    font.WriteU16(static_cast<uint32_t>(codes.size()));
    size_t offset = (codes.size() + 1) * 2;
    for (const CSwfBuffer& glyph : glyphs) {
        font.WriteU16(static_cast<uint32_t>(offset));
        offset += glyph.Size();
    }
    font.WriteU16(static_cast<uint32_t>(offset));
    for (const CSwfBuffer& glyph : glyphs)
        font.Append(glyph);
    for (char code : codes)
        font.WriteU8(static_cast<uint8_t>(code));
    font.WriteU16(900);   // ascent, descent, leading
    font.WriteU16(200);
    font.WriteU16(0);
    for (int advance : advances)
        font.WriteU16(static_cast<uint32_t>(advance));
    for (size_t i = 0; i < codes.size(); ++i)
        font.WriteRect(0, 0, 0, 0);
    font.WriteU16(0);   // kerning
    file.AddTag(kTagDefineFont2, font);
    return advances;
}

// A font embedded under a system font's name whose glyphs and advances are
// unlike that font's, used by an edit text and a static text.
void EmbeddedFont(CDraw& draw, CSwfTestFile& file, int& frames)
{
    const std::vector<int> advances = AddRectangleFont(draw, file, "Arial", {200, 1500}, {100, 600});

    CSwfBuffer field;
    field.WriteU16(2);
    field.WriteRect(0, 300 * 20, 0, 60 * 20);
    field.WriteU8(0x80 | 0x08 | 0x04 | 0x01);   // text, read-only, colour, font
    field.WriteU8(0x01);                        // outlines
    field.WriteU16(1);
    field.WriteU16(static_cast<uint32_t>(draw.Between(20, 40) * 20));
    for (uint8_t channel : {0, 0, 0, 255})
        field.WriteU8(channel);
    field.WriteString("");
    field.WriteString(draw.Chance(50) ? "ABBA" : "BAAB");
    file.AddTag(kTagDefineEditText, field);

    CSwfBuffer text;
    text.WriteU16(3);
    text.WriteRect(0, 300 * 20, 0, 40 * 20);
    text.WriteIdentityMatrix();
    text.WriteU8(1);   // glyph bits
    text.WriteU8(12);   // advance bits
    text.WriteU8(0x80 | 0x08 | 0x04 | 0x02 | 0x01);   // font, colour, offsets
    text.WriteU16(1);
    for (uint8_t channel : {0, 0, 128})
        text.WriteU8(channel);
    text.WriteU16(30 * 20);
    text.WriteU16(20 * 20);
    text.WriteU16(20 * 20);   // height
    text.WriteU8(3);
    for (int glyph : {0, 1, 0}) {
        text.WriteBits(static_cast<uint32_t>(glyph), 1);
        text.WriteSignedBits(advances[glyph] * 20 * 20 / 1024, 12);
    }
    text.FlushBits();
    text.WriteU8(0);
    file.AddTag(kTagDefineText, text);
    file.AddTag(kTagPlaceObject2, Place(2, 1, 0, 0, "f"));
    file.AddTag(kTagPlaceObject2, Place(3, 2, 0, 80 * 20, ""));
    file.AddTag(kTagDoAction, Script(TraceJoined({PushString("f "), Member(Get("f"), "textWidth"), PushString(","),
                                                  Member(Get("f"), "textHeight")})));
    file.AddShowFrame();
    frames = 1;
}

// Init actions in a later frame, after and before that frame's own script.
void LaterInitActions(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineSprite, TracingSprite(1, "early"));
    file.AddTag(kTagDoAction, Script(Say("frame 1")));
    file.AddShowFrame();
    file.AddTag(kTagDefineSprite, TracingSprite(2, "late"));
    const bool first = draw.Chance(50);
    if (first)
        file.AddTag(kTagDoAction, Script(Say("frame 2 before")));
    file.AddTag(kTagDoInitAction, InitActions(2, Say("init late")));
    file.AddTag(kTagDoInitAction, InitActions(1, Say("init early")));
    file.AddTag(kTagDoAction, Script(Join({Say("frame 2"), TraceJoined({PushString("seen "), Get("_global.seen")})})));
    file.AddShowFrame();
    file.AddTag(kTagDoInitAction, InitActions(1, Set("_global.seen", PushString("third"))));
    file.AddShowFrame();
    frames = 3;
}

// _global.<name> = function () {}, extending base when given, with a
// member "who" that returns this.tag on the class (static) or its
// prototype; then the class traces that it was made.
ActionBytes ClassCode(const std::string& name, const std::string& base, const ActionBytes& who, bool isStatic)
{
    ActionBytes code = Join({Get("_global"), PushString(name), FunctionLiteral({}), Op(ActSetMember)});
    if (!base.empty())
        code = Join({code, Get("_global." + name), Get("_global." + base), Op(ActExtends)});
    const std::string owner = isStatic ? "_global." + name : "_global." + name + ".prototype";
    return Join({code, Get(owner), PushString("who"), FunctionLiteral(who), Op(ActSetMember),
                 Get(owner), PushString("tag"), PushString(name), Op(ActSetMember)});
}

ActionBytes ReturnThisTag()
{
    return Join({Member(Get("this"), "tag"), Op(ActReturn)});
}

// SWF 8 classes whose init actions run in the file's order, a subclass's
// after its base though the subclass is defined first.
void ClassOrder(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineSprite, EmptySprite(1));
    file.AddTag(kTagDefineSprite, EmptySprite(2));
    file.AddTag(kTagDefineSprite, TracingSprite(3, "symbol"));
    ExportNames(file, {{1, "__Packages.Sub"}, {2, "__Packages.Base"}, {3, "sym"}});
    file.AddTag(kTagDoInitAction, InitActions(2, Join({ClassCode("Base", "", ReturnThisTag(), false), Say("class Base")})));
    file.AddTag(kTagDoInitAction, InitActions(1, Join({ClassCode("Sub", "Base", ReturnThisTag(), false), Say("class Sub")})));
    if (draw.Chance(50))
        file.AddTag(kTagDoInitAction, InitActions(3, Say("symbol init")));
    const ActionBytes made = Join({PushInt(0), PushString("Sub"), Op(ActNewObject)});
    file.AddTag(kTagDoAction, Script(TraceJoined({PushString("who "), Join({PushInt(0), made, PushString("who"),
                                                                               Op(ActCallMethod)})})));
    file.AddShowFrame();
    frames = 1;
}

// A class whose static function makes an object with a function that
// reads this: a function literal is no static function.
void StaticThis(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineSprite, EmptySprite(1));
    ExportNames(file, {{1, "__Packages.Maker"}});
    const std::string inner = "inner" + std::to_string(draw.Below(100));
    const ActionBytes who = Join({PushInt(0), PushString("tag"), PushString(inner), PushString("get"),
                                  FunctionLiteral(ReturnThisTag()), PushInt(2), Op(ActInitObject), PushString("get"),
                                  Op(ActCallMethod), Op(ActReturn)});
    file.AddTag(kTagDoInitAction, InitActions(1, ClassCode("Maker", "", who, true)));
    file.AddTag(kTagDoAction, Script(TraceJoined({PushString("static "), Join({PushInt(0), Get("Maker"),
                                                                                  PushString("who"), Op(ActCallMethod)})})));
    file.AddShowFrame();
    frames = 1;
}

// A class method of two parameters called with fewer and with more
// arguments, as players allow: missing ones are undefined, extra ones are
// read through arguments.
void ArgumentCounts(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineSprite, EmptySprite(1));
    ExportNames(file, {{1, "__Packages.Pair"}});
    const ActionBytes add = Join({Get("a"), PushString(","), Op(ActAdd2), Get("b"), Op(ActAdd2), PushString(","),
                                  Op(ActAdd2), Member(Get("arguments"), "length"), Op(ActAdd2), Op(ActReturn)});
    const ActionBytes method = Join({Record(ActDefineFunction, Join({Str(""), {2, 0}, Str("a"), Str("b"),
                                                                    {static_cast<uint8_t>(add.size()),
                                                                     static_cast<uint8_t>(add.size() >> 8)}})),
                                     add});
    const ActionBytes pair = Join({Get("_global"), PushString("Pair"), FunctionLiteral({}), Op(ActSetMember),
                                   Get("_global.Pair.prototype"), PushString("add"), method, Op(ActSetMember)});
    file.AddTag(kTagDoInitAction, InitActions(1, pair));
    const ActionBytes made = Join({PushInt(0), PushString("Pair"), Op(ActNewObject)});
    ActionBytes code;
    for (const int count : {draw.Between(0, 1), 2, draw.Between(3, 4)}) {
        ActionBytes call;
        for (int k = count; k >= 1; --k)
            call = Join({call, PushInt(k * 10)});
        call = Join({call, PushInt(count), made, PushString("add"), Op(ActCallMethod)});
        code = Join({code, TraceJoined({PushString(std::to_string(count) + " arguments: "), call})});
    }
    file.AddTag(kTagDoAction, Script(code));
    file.AddShowFrame();
    frames = 1;
}

// Frame actions that jump over an early ActionEnd to code after it, as some
// compilers lay out their branches.
void EarlyEnd(CDraw& draw, CSwfTestFile& file, int& frames)
{
    CActionAssembler code;
    code.Add(Say("start")).BranchTo(ActJump, "late").Label("back").Add(Say("back")).Add(Op(ActEnd)).Label("late");
    code.Add(Say("after the end " + std::to_string(draw.Below(100)))).BranchTo(ActJump, "back");
    file.AddTag(kTagDoAction, Script(code.Finish()));
    file.AddShowFrame();
    frames = 1;
}

// Script forms that decompile to no statements: a tellTarget left open at
// the end of a script, and a dispatch loop over a state variable.
void Listings(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineSprite, TracingSprite(1, "t"));
    file.AddTag(kTagPlaceObject2, Place(1, 1, 0, 0, "t"));
    const ActionBytes open = Join({Say("before"), Record(ActSetTarget, Str("t")), Get("_name"), Op(ActTrace)});
    const int states = draw.Between(2, 4);
    CActionAssembler dispatch;
    dispatch.Add(Set("st", PushInt(0))).Label("loop");
    for (int k = 0; k < states; ++k)
        dispatch.Add(Join({Get("st"), PushInt(k), Op(ActEquals2), Op(ActNot)})).BranchTo(ActIf, "not" + std::to_string(k))
            .Add(Join({Say("state " + std::to_string(k)), Set("st", PushInt(k + 1))})).BranchTo(ActJump, "loop")
            .Label("not" + std::to_string(k));
    dispatch.Add(Say("dispatched"));
    file.AddTag(kTagDoAction, Script(dispatch.Finish()));
    file.AddTag(kTagDoAction, Script(open));
    file.AddShowFrame();
    frames = 1;
}

// Edit texts with auto-size, scrolling and aligned HTML.
void EditTexts(CDraw& draw, CSwfTestFile& file, int& frames)
{
    static const char* const kAlign[] = {"LEFT", "CENTER", "RIGHT"};
    for (uint16_t id = 1; id <= 2; ++id) {
        const bool html = id == 2;
        CSwfBuffer field;
        field.WriteU16(id);
        field.WriteRect(0, draw.Between(60, 200) * 20, 0, draw.Between(20, 40) * 20);
        field.WriteU8(0x80 | (draw.Chance(50) ? 0x40 : 0) | 0x20 | 0x08 | 0x04);
        field.WriteU8((draw.Chance(60) ? 0x40 : 0) | 0x20 | (html ? 0x02 : 0));
        for (uint8_t channel : {0, 0, 0, 255})
            field.WriteU8(channel);
        field.WriteU8(static_cast<uint8_t>(draw.Below(3)));   // layout: align, margins, indent, leading
        field.WriteU16(static_cast<uint32_t>(draw.Between(0, 10) * 20));
        field.WriteU16(0);
        field.WriteU16(0);
        field.WriteU16(static_cast<uint32_t>(draw.Between(0, 4) * 20));
        field.WriteString("");
        const std::string lines = "one two three\rfour five six\rseven eight";
        field.WriteString(html ? std::string("<P ALIGN=\"") + kAlign[draw.Below(3)] + "\">" + "one two three</P><P>four</P><P>five six seven</P>"
                               : lines);
        file.AddTag(kTagDefineEditText, field);
        file.AddTag(kTagPlaceObject2, Place(id, id, 0, (id - 1) * 60 * 20, "e" + std::to_string(id)));
    }
    ActionBytes code;
    for (const char* name : {"e1", "e2"}) {
        code = Join({code, Set(std::string(name) + ".scroll", PushInt(2)),
                     TraceJoined({PushString(std::string(name) + " "), Member(Get(name), "_width"), PushString(","),
                                  Member(Get(name), "_height"), PushString(","), Member(Get(name), "scroll"),
                                  PushString(","), Member(Get(name), "maxscroll"), PushString(","),
                                  Member(Get(name), "autoSize")})});
    }
    file.AddTag(kTagDoAction, Script(code));
    file.AddShowFrame();
    frames = 1;
}

// PlaceObject2 of a sprite with clip events, each tracing its text:
// (event flag, text) pairs.
CSwfBuffer PlaceClipWithEvents(uint16_t id, uint16_t depth, int32_t x, const std::string& name,
                           const std::vector<std::pair<uint32_t, std::string>>& events)
{
    CSwfBuffer place;
    place.WriteU8(static_cast<uint8_t>(0x80 | (name.empty() ? 0 : 0x20) | 0x04 | 0x02));   // events, name, matrix, character
    place.WriteU16(depth);
    place.WriteU16(id);
    CMatrixDesc matrix = Identity();
    matrix.m_translateX = x;
    place.WriteMatrix(matrix);
    if (!name.empty())
        place.WriteString(name);
    std::vector<std::pair<uint32_t, ActionBytes>> handlers;
    for (const auto& [flag, text] : events)
        handlers.emplace_back(flag, ::WithEnd(Say(text)));
    WriteClipActions(place, handlers);
    return place;
}

constexpr uint32_t kEventLoad = 0x01;
constexpr uint32_t kEventUnload = 0x04;

// PlaceObject2 that gives the object at a depth another character.
CSwfBuffer ReplaceAt(uint16_t depth, uint16_t id)
{
    CSwfBuffer replace;
    replace.WriteU8(0x03);   // character, move
    replace.WriteU16(depth);
    replace.WriteU16(id);
    return replace;
}

// A DefineButton2 whose four states show one character.
CSwfBuffer ShapeButton(uint16_t id, uint16_t shown)
{
    CSwfBuffer button;
    button.WriteU16(id);
    button.WriteU8(0);    // no menu tracking
    button.WriteU16(0);   // no actions
    button.WriteU8(0x0F);
    button.WriteU16(shown);
    button.WriteU16(1);
    button.WriteMatrix(Identity());
    button.WriteColorXform(CColorXformDesc(), true);
    button.WriteU8(0);
    return button;
}

// trace(name + ":" + clip._name + "," + clip.getDepth()).
ActionBytes TraceNameAndDepth(const std::string& clip)
{
    const ActionBytes depth = Join({PushInt(0), Get(clip), PushString("getDepth"), Op(ActCallMethod)});
    return TraceJoined({PushString(clip + ":"), Member(Get(clip), "_name"), PushString(","), depth});
}

// Clips at the lowest depth a timeline places at, and above it with a gap.
void LowestDepth(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineSprite, TracingSprite(1, "low"));
    file.AddTag(kTagDefineSprite, TracingSprite(2, "high"));
    file.AddTag(kTagDefineShape3, SquareShape(3, 30 * 20, 0, 160, 0, 255));
    const auto gap = static_cast<uint16_t>(draw.Between(2, 9));
    file.AddTag(kTagPlaceObject2, Place(1, 1, 0, 0, "low"));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(3, gap, 40 * 20, 0));
    file.AddTag(kTagPlaceObject2, Place(2, static_cast<uint16_t>(gap + 1), 80 * 20, 0, "high"));
    const ActionBytes atLowest = Join({PushInt(-16383), PushInt(1), Get("this"), PushString("getInstanceAtDepth"),
                                       Op(ActCallMethod)});
    file.AddTag(kTagDoAction, Script(Join({TraceNameAndDepth("low"), TraceNameAndDepth("high"),
                                           TraceJoined({PushString("lowest "), Member(atLowest, "_name")})})));
    file.AddShowFrame();
    frames = 1;
}

// Replace tags on a shape, a clip and a button: each object stays where it
// was and takes the other character.
void ReplaceKinds(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineShape3, SquareShape(1, 40 * 20, 200, 0, 0, 255));
    file.AddTag(kTagDefineShape3, SquareShape(2, 60 * 20, 0, 0, 200, 255));
    file.AddTag(kTagDefineSprite, TracingSprite(3, "first"));
    file.AddTag(kTagDefineSprite, TracingSprite(4, "second"));
    file.AddTag(kTagDefineButton2, ShapeButton(5, 1));
    file.AddTag(kTagDefineButton2, ShapeButton(6, 2));
    file.AddTag(kTagPlaceObject2, Place(1, 1, 0, 0, ""));
    file.AddTag(kTagPlaceObject2, PlaceClipWithEvents(3, 2, 100 * 20, "c", {{kEventLoad, "load c"}, {kEventUnload, "unload c"}}));
    file.AddTag(kTagPlaceObject2, Place(5, 3, 200 * 20, 0, "b"));
    const int value = draw.Between(1, 99);
    file.AddTag(kTagDoAction, Script(Join({Set("c.v", PushInt(value)), Set("b.v", PushInt(value + 1))})));
    file.AddShowFrame();
    file.AddTag(kTagPlaceObject2, ReplaceAt(1, 2));
    file.AddTag(kTagPlaceObject2, ReplaceAt(2, 4));
    file.AddTag(kTagPlaceObject2, ReplaceAt(3, 6));
    file.AddTag(kTagDoAction, Script(Join({TraceJoined({PushString("c "), Member(Get("c"), "v"), PushString(","),
                                                        Member(Get("c"), "_x")}),
                                           TraceJoined({PushString("b "), Member(Get("b"), "v"), PushString(","),
                                                        Member(Get("b"), "_x")}),
                                           TraceKeys("in ", Get("this"))})));
    file.AddShowFrame();
    frames = 2;
}

// Unnamed clips, shapes and a button among named ones: each takes the next
// automatic name as it is placed, and a clip placed in a later frame too.
void AutomaticNames(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineShape3, SquareShape(1, 20 * 20, 0, 0, 200, 255));
    file.AddTag(kTagDefineSprite, TracingSprite(2, "clip"));
    file.AddTag(kTagDefineButton2, ShapeButton(3, 1));
    const int count = draw.Between(3, 5);
    std::vector<std::string> seen;
    for (int k = 0; k < count; ++k) {
        const auto depth = static_cast<uint16_t>(k + 1);
        const int kind = draw.Below(4);
        if (kind == 0)
            file.AddTag(kTagPlaceObject2, PlaceCharacter(1, depth, k * 30 * 20, 0));
        else if (kind == 1)
            file.AddTag(kTagPlaceObject2, PlaceCharacter(3, depth, k * 30 * 20, 0));
        else
            file.AddTag(kTagPlaceObject2, Place(2, depth, k * 30 * 20, 0, kind == 2 ? "" : "n" + std::to_string(k)));
    }
    ActionBytes code = TraceKeys("f1 ", Get("this"));
    for (int k = 1; k <= count + 1; ++k)
        code = Join({code, TraceJoined({PushString("instance" + std::to_string(k) + " "),
                                        Member(Get("instance" + std::to_string(k)), "_x")})});
    file.AddTag(kTagDoAction, Script(code));
    file.AddShowFrame();
    file.AddTag(kTagRemoveObject2, RemoveDepth(1));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(2, static_cast<uint16_t>(count + 1), 0, 40 * 20));
    file.AddTag(kTagDoAction, Script(TraceKeys("f2 ", Get("this"))));
    file.AddShowFrame();
    frames = 2;
}

// A shape placed under a name: it takes no automatic name, so the clips
// after it take the numbers it would have taken, and its name gives its
// parent.
void NamedShape(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineShape3, SquareShape(1, 30 * 20, 0, 120, 0, 255));
    file.AddTag(kTagDefineSprite, TracingSprite(2, "clip"));
    const std::string name = "s" + std::to_string(draw.Below(10));
    file.AddTag(kTagPlaceObject2, Place(1, 1, 0, 0, name));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 2, 40 * 20, 0));
    file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 3, 80 * 20, 0));
    file.AddTag(kTagDoAction, Script(Join({TraceKeys("in ", Get("this")),
                                           TraceJoined({PushString(name + " is this "),
                                                        Join({Get(name), Get("this"), Op(ActEquals2)})}),
                                           TraceJoined({PushString("1 "), Member(Get("instance1"), "_x")}),
                                           TraceJoined({PushString("2 "), Member(Get("instance2"), "_x")}),
                                           TraceJoined({PushString("3 "), Member(Get("instance3"), "_x")})})));
    file.AddShowFrame();
    frames = 1;
}

// Clips placed out of depth order and removed in another order, each
// tracing its load and unload: they are made and unloaded in the order of
// the file's tags.
void LifeOrder(CDraw& draw, CSwfTestFile& file, int& frames)
{
    const int clips = 3;
    for (int k = 0; k < clips; ++k)
        file.AddTag(kTagDefineSprite, TracingSprite(static_cast<uint16_t>(k + 1), "c" + std::to_string(k)));
    std::vector<int> order = {0, 1, 2};
    for (int k = clips - 1; k > 0; --k)
        std::swap(order[static_cast<size_t>(k)], order[static_cast<size_t>(draw.Below(k + 1))]);
    if (order == std::vector<int>{0, 1, 2})
        std::swap(order[0], order[2]);
    for (int k : order) {
        const std::string name = "c" + std::to_string(k);
        file.AddTag(kTagPlaceObject2, PlaceClipWithEvents(static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + 1),
                                                      k * 40 * 20, name,
                                                      {{kEventLoad, "load " + name}, {kEventUnload, "unload " + name}}));
    }
    file.AddTag(kTagDoAction, Script(Say("frame 1")));
    file.AddShowFrame();
    std::swap(order[0], order[1]);
    for (int k : order)
        file.AddTag(kTagRemoveObject2, RemoveDepth(static_cast<uint16_t>(k + 1)));
    file.AddTag(kTagDoAction, Script(Say("frame 2")));
    file.AddShowFrame();
    file.AddTag(kTagDoAction, Script(Say("frame 3")));
    file.AddShowFrame();
    frames = 3;
}

// Tags after the last ShowFrame of the main timeline and of a sprite.
void TrailingTags(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineShape3, SquareShape(1, 30 * 20, 160, 0, 160, 255));
    CSwfBuffer tags;
    tags.WriteTag(kTagDoAction, Script(Say("sprite frame")));
    tags.WriteTag(kTagShowFrame, CSwfBuffer());
    tags.WriteTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    tags.WriteTag(kTagDoAction, Script(Say("sprite after its last frame")));
    tags.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(2, 1, tags));
    file.AddTag(kTagPlaceObject2, Place(2, 1, draw.Between(0, 50) * 20, 0, "t"));
    file.AddTag(kTagDoAction, Script(Join({Say("main frame"), TraceJoined({PushString("t "), Member(Get("t"), "_totalframes")})})));
    file.AddShowFrame();
    file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 2, 100 * 20, 0));
    file.AddTag(kTagDoAction, Script(Say("main after its last frame")));
    frames = 1;
}

// Sprites of no frames: one without tags, one with a script but no
// ShowFrame.
void EmptySprites(CDraw& draw, CSwfTestFile& file, int& frames)
{
    file.AddTag(kTagDefineSprite, EmptySprite(1));
    CSwfBuffer unshown;
    unshown.WriteTag(kTagDoAction, Script(Say("never shown")));
    unshown.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(2, 0, unshown));
    file.AddTag(kTagPlaceObject2, PlaceClipWithEvents(1, 1, draw.Between(0, 50) * 20, "e",
                                                  {{kEventLoad, "load e"}, {0x02, "enter e"}}));
    file.AddTag(kTagPlaceObject2, Place(2, 2, 0, 0, "u"));
    ActionBytes code;
    for (const char* clip : {"e", "u"})
        code = Join({code, TraceJoined({PushString(std::string(clip) + " "), Member(Get(clip), "_totalframes"),
                                        PushString(","), Member(Get(clip), "_currentframe"), PushString(","),
                                        Member(Get(clip), "_framesloaded")})});
    file.AddTag(kTagDoAction, Script(code));
    file.AddShowFrame();
    file.AddTag(kTagDoAction, Script(Join({Say("frame 2"), Set("e.v", PushInt(1)),
                                           TraceJoined({PushString("v "), Member(Get("e"), "v")})})));
    file.AddShowFrame();
    frames = 2;
}

// The SWF's advances of a static text in a font it embeds, and an edit text
// in that font at a place and of a width between whole pixels.
void TextMetrics(CDraw& draw, CSwfTestFile& file, int& frames)
{
    const std::vector<int> advances = AddRectangleFont(draw, file, "Kest", {300, 900}, {100, 300});

    // A static text whose bounds end between pixels, right-aligned glyphs
    // placed by their own advances.
    const int size = draw.Between(20, 40);
    CSwfBuffer text;
    text.WriteU16(2);
    const int32_t width = 150 * 20 + draw.Between(1, 19);
    text.WriteRect(-draw.Between(1, 19), width, 0, 40 * 20);
    text.WriteIdentityMatrix();
    text.WriteU8(1);
    text.WriteU8(14);
    text.WriteU8(0x80 | 0x08 | 0x04 | 0x02 | 0x01);   // font, colour, offsets
    text.WriteU16(1);
    for (uint8_t channel : {0, 0, 128})
        text.WriteU8(channel);
    text.WriteU16(static_cast<uint32_t>(draw.Between(1, 19)));
    text.WriteU16(static_cast<uint32_t>(size * 20));   // the baseline
    text.WriteU16(static_cast<uint32_t>(size * 20));
    text.WriteU8(4);
    for (int glyph : {0, 1, 1, 0}) {
        text.WriteBits(static_cast<uint32_t>(glyph), 1);
        text.WriteSignedBits(advances[static_cast<size_t>(glyph)] * size * 20 / 1024 + draw.Between(0, 7), 14);
    }
    text.FlushBits();
    text.WriteU8(0);
    file.AddTag(kTagDefineText, text);

    CSwfBuffer field;
    field.WriteU16(3);
    field.WriteRect(-draw.Between(1, 39), 200 * 20 + draw.Between(1, 19), 0, 50 * 20);
    field.WriteU8(0x80 | 0x08 | 0x04 | 0x01);   // text, read-only, colour, font
    field.WriteU8(0x01);                        // outlines
    field.WriteU16(1);
    field.WriteU16(static_cast<uint32_t>(size * 20));
    for (uint8_t channel : {0, 0, 0, 255})
        field.WriteU8(channel);
    field.WriteString("");
    field.WriteString("ABAB");
    file.AddTag(kTagDefineEditText, field);
    file.AddTag(kTagPlaceObject2, Place(2, 1, 10 * 20 + draw.Between(1, 19), 10 * 20, ""));
    file.AddTag(kTagPlaceObject2, Place(3, 2, 10 * 20 + draw.Between(1, 19), 70 * 20 + draw.Between(1, 19), "f"));
    file.AddTag(kTagDoAction, Script(TraceJoined({PushString("f "), Member(Get("f"), "_x"), PushString(","),
                                                  Member(Get("f"), "_width"), PushString(","),
                                                  Member(Get("f"), "textWidth")})));
    file.AddShowFrame();
    frames = 1;
}

// DefineFont2 of a device font: its name and no glyphs.
void AddDeviceFont(CSwfTestFile& file, uint16_t id, const std::string& name)
{
    CSwfBuffer font;
    font.WriteU16(id);
    font.WriteU8(0);
    font.WriteU8(0);
    font.WriteU8(static_cast<uint8_t>(name.size()));
    font.WriteBytes(name.data(), name.size());
    font.WriteU16(0);
    file.AddTag(kTagDefineFont2, font);
}

// A DefineEditText in font 1 at the size in pixels, with a
// layout of the alignment (0 left, 1 right, 2 centre) and no margins: the
// first flags byte beside text, colour and font, the second beside layout.
CSwfBuffer EditText(uint16_t id, int32_t width, int32_t height, uint8_t flags, uint8_t moreFlags, int size,
                    uint8_t alignment, const std::string& text)
{
    CSwfBuffer field;
    field.WriteU16(id);
    field.WriteRect(0, width * 20, 0, height * 20);
    field.WriteU8(0x80 | 0x04 | 0x01 | flags);
    field.WriteU8(0x20 | moreFlags);
    field.WriteU16(1);
    field.WriteU16(static_cast<uint32_t>(size * 20));
    for (uint8_t channel : {0, 0, 0, 255})
        field.WriteU8(channel);
    field.WriteU8(alignment);
    for (int k = 0; k < 4; ++k)
        field.WriteU16(0);   // margins, indent, leading
    field.WriteString("");
    field.WriteString(text);
    return field;
}

constexpr uint8_t kMultiline = 0x20;
constexpr uint8_t kReadOnly = 0x08;
constexpr uint8_t kWordWrap = 0x40;
constexpr uint8_t kAutoSize = 0x40;
constexpr uint8_t kBorder = 0x08;
constexpr uint8_t kHtml = 0x02;
constexpr uint8_t kOutlines = 0x01;

// Places the fields one under the other, 70 pixels apart, and traces each
// one's width and height.
void PlaceFieldsAndTrace(CSwfTestFile& file, uint16_t count)
{
    ActionBytes code;
    for (uint16_t id = 1; id <= count; ++id) {
        const std::string name = "t" + std::to_string(id);
        file.AddTag(kTagPlaceObject2, Place(static_cast<uint16_t>(id + 1), id, 10 * 20, (10 + (id - 1) * 70) * 20, name));
        code = Join({code, TraceJoined({PushString(name + " "), Member(Get(name), "_width"), PushString(","),
                                        Member(Get(name), "_height")})});
    }
    file.AddTag(kTagDoAction, Script(code));
    file.AddShowFrame();
}

// One multiline HTML field of the height in the device font "_sans",
// placed and traced.
void DeviceHtmlField(CDraw& draw, CSwfTestFile& file, int32_t height, const std::string& html)
{
    AddDeviceFont(file, 1, "_sans");
    const int size = draw.Between(22, 30);
    file.AddTag(kTagDefineEditText, EditText(2, 360, height, kMultiline | kWordWrap | kReadOnly, kHtml, size, 0, html));
    PlaceFieldsAndTrace(file, 1);
}

// HTML list items: players draw a bullet before each and indent its text.
void Bullets(CDraw& draw, CSwfTestFile& file, int& frames)
{
    DeviceHtmlField(draw, file, 150, "<p>Intro</p><li>one item</li><li><b>two</b> items</li><p>End</p>");
    frames = 1;
}

// White space in HTML as other tools write it: line breaks and indents
// between the tags (text of white space alone, which players of SWF 6 and 7
// drop), runs of spaces and a line break inside a paragraph's text.
void HtmlWhiteSpace(CDraw& draw, CSwfTestFile& file, int& frames)
{
    DeviceHtmlField(draw, file, 200, "<p align=\"center\">one</p>\n  <p>two    three</p>\r\n\t<p>four\nfive</p>\n");
    frames = 1;
}

// Spaces at the end of centred and right-aligned lines, in plain and HTML
// fields of a font the movie embeds.
void TrailingSpacesAligned(CDraw& draw, CSwfTestFile& file, int& frames)
{
    AddRectangleFont(draw, file, "Kest", {300, 700}, {100, 300}, " AB");
    const int size = draw.Between(22, 30);
    file.AddTag(kTagDefineEditText, EditText(2, 300, 60, kMultiline | kReadOnly, kOutlines, size, 2, "AB    \rBA"));
    file.AddTag(kTagDefineEditText, EditText(3, 300, 60, kMultiline | kReadOnly, kOutlines, size, 1, "AB    \rBA"));
    file.AddTag(kTagDefineEditText, EditText(4, 300, 60, kMultiline | kReadOnly, kOutlines | kHtml, size, 0,
                                             "<p align=\"center\">AB    </p><p align=\"right\">BA     </p>"));
    PlaceFieldsAndTrace(file, 3);
    frames = 1;
}

// Auto-size fields with a border whose text, in a font the movie embeds,
// ends in spaces: the width the player gives them counts the spaces.
void AutoSizeTrailingSpaces(CDraw& draw, CSwfTestFile& file, int& frames)
{
    AddRectangleFont(draw, file, "Kest", {300, 700}, {100, 300}, " AB");
    const int size = draw.Between(22, 30);
    file.AddTag(kTagDefineEditText, EditText(2, 40, 40, kReadOnly, kAutoSize | kBorder | kOutlines, size, 0, "ABBA     "));
    file.AddTag(kTagDefineEditText,
                EditText(3, 40, 40, kReadOnly, kAutoSize | kBorder | kOutlines | kHtml, size, 0, "<p>ABBA     </p>"));
    PlaceFieldsAndTrace(file, 2);
    frames = 1;
}

struct CGroup
{
    const char* name;
    int version;
    void (*make)(CDraw&, CSwfTestFile&, int&);
};

constexpr CGroup kGroups[] = {
    {"actionorder", 6, ActionOrder}, {"depths", 6, Depths},       {"replace", 6, Replace},
    {"fonts", 7, EmbeddedFont},      {"initlater", 6, LaterInitActions}, {"classorder", 8, ClassOrder},
    {"staticthis", 7, StaticThis},   {"listings", 6, Listings},   {"edittexts", 7, EditTexts},
    {"argcounts", 7, ArgumentCounts}, {"earlyend", 6, EarlyEnd},
    {"lowdepth", 6, LowestDepth},    {"replacekinds", 6, ReplaceKinds}, {"autonames", 6, AutomaticNames},
    {"namedshape", 6, NamedShape},   {"lifeorder", 6, LifeOrder},  {"trailing", 6, TrailingTags},
    {"emptysprites", 6, EmptySprites}, {"textmetrics", 7, TextMetrics}, {"bullets", 7, Bullets},
    {"htmlspace", 7, HtmlWhiteSpace}, {"trailalign", 7, TrailingSpacesAligned}, {"autotrail", 7, AutoSizeTrailingSpaces},
};

} // namespace

int CountStructureGroups()
{
    return static_cast<int>(std::size(kGroups));
}

CCorpusMovie MakeStructureMovie(uint32_t seed, const std::string& folder)
{
    const CGroup& group = kGroups[seed % std::size(kGroups)];
    CDraw draw(seed * 2246822519u + 7);
    CCorpusMovie movie;
    movie.version = group.version;
    movie.name = std::string(group.name) + "-" + std::to_string(seed) + "-v" + std::to_string(movie.version);
    CSwfTestFile file(group.version);
    file.SetFrame(0, 8000, 0, 6000);
    int frames = 1;
    group.make(draw, file, frames);
    file.SetFrameCount(static_cast<uint16_t>(frames));
    movie.frames = frames + 1;
    const std::vector<uint8_t> bytes = file.Build(draw.Chance(50));
    const std::string path = folder + "/" + movie.name + ".swf";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out)
        movie.path = path;
    return movie;
}
