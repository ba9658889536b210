/*
 * Turns a seed into one SWF file and a record of its name, path, version and frame count. The
 * seed's parity picks a route: a description tree handed to the SWF writer, or tags put together
 * by hand. Both routes share the action forms at the top, which FrameScript strings together
 * behind a trace of the timeline's state. Random choices come from one CDraw passed through the
 * calls, so adding, dropping or reordering a draw changes what later draws give. Characters are
 * defined before anything refers to their ids, and a timeline's clips and fields are collected in
 * a CTimelineState before its scripts are made.
 */
#include "CorpusMovies.h"
#include "CorpusActions.h"

#include "../../mordalen/reader/SwfTestFile.h"
#include "../../mordalen/writer/WriterFixtures.h"

#include "mordalen/Mordalen.h"
#include "mordalen/SwfTagCodes.h"
#include "mordalen/sound/SoundObject.h"

#include <QImage>

#include <fstream>
#include <random>

namespace {

// Action forms of other compilers, each tracing what it computes. `clip` is
// a clip of the timeline for the forms that need one (may be empty).
ActionBytes ConstantPoolForm(CDraw& draw, int k)
{
    const std::string a = "cp" + std::to_string(k);
    const std::string b = "pool" + std::to_string(draw.Below(100));
    // Push type 8 takes an index into the constant pool, where 0 is a and 1 is b. The sum has b on
    // the left, and the variable named by a is then set to b. With k = 3 and a draw of 42, the
    // traces are "pool42cp3" and "pool42".
    return Join({Record(ActConstantPool, Join({{2, 0}, Str(a), Str(b)})), Record(ActPush, {8, 1, 8, 0}),
                 Op(ActAdd2), Op(ActTrace), Record(ActPush, {8, 0}), Record(ActPush, {8, 1}), Op(ActSetVariable),
                 Get(a), Op(ActTrace)});
}

// Storing to a register leaves the value on the stack, so a pop follows each store to keep the
// stack level. The traces are x * y and y - x: for x = -7 and y = 3 they are -21 and 10.
ActionBytes RegisterForm(CDraw& draw, int)
{
    const int x = draw.Between(-50, 50);
    const int y = draw.Between(1, 9);
    return Join({PushInt(x), Record(ActStoreRegister, {1}), Op(ActPop), PushInt(y), Record(ActStoreRegister, {2}),
                 Op(ActPop), PushRegister(1), PushRegister(2), Op(ActMultiply), Op(ActTrace), PushRegister(2),
                 PushRegister(1), Op(ActSubtract), Op(ActTrace)});
}

// Builds a function with a random set of preloaded registers, calls it at once and traces its
// result. The body is made first, because the header holds both its size and the registers it
// uses.
ActionBytes Function2Form(CDraw& draw, int k)
{
    // Preloads in register order: this, arguments, _root, _parent, _global.
    struct Preload
    {
        uint16_t flag;
        const char* what;
    };
    // The order of this table matters: the player fills registers in this order, so a reordered
    // entry would make the body read the wrong one.
    const Preload preloads[] = {{0x0001, "this"}, {0x0004, "arguments"}, {0x0040, "_root"}, {0x0080, "_parent"},
                                {0x0100, "_global"}};
    uint16_t flags = 0;
    ActionBytes body;
    uint8_t next = 1;
    for (const Preload& p : preloads) {
        if (!draw.Chance(50))
            continue;
        flags |= p.flag;
        // The register number goes up for chosen preloads alone. If arguments and _parent are
        // chosen and the others are not, they are in registers 1 and 2.
        const uint8_t reg = next++;
        // The body traces this as it is, arguments by its length, _root by its current frame, and
        // _parent and _global by their type.
        ActionBytes shown = PushRegister(reg);
        if (std::string(p.what) == "arguments")
            shown = Member(shown, "length");
        else if (std::string(p.what) == "_root")
            shown = Member(shown, "_currentframe");
        else if (std::string(p.what) != "this")
            shown = Join({shown, Op(ActTypeOf)});
        body = Join({body, TraceJoined({PushString(std::string(p.what) + "="), shown})});
    }
    if (draw.Chance(30)) {
        // Suppress this and arguments where they are not preloaded.
        flags |= (flags & 0x0001) ? 0 : 0x0002;
        // Preloading and suppressing the same value are kept apart. Flags of 0x0041 (this and
        // _root preloaded) become 0x0049: this is left alone and arguments is suppressed.
        flags |= (flags & 0x0004) ? 0 : 0x0008;
    }
    // Parameters in registers after the preloads, or by name (register 0).
    const bool byName = draw.Chance(30);
    // Register 0 in a parameter entry tells the player to store the argument in a variable of the
    // parameter's name. The counter then stays where it is, as no register is taken.
    const uint8_t regA = byName ? 0 : next++;
    const uint8_t regB = byName ? 0 : next++;
    const ActionBytes a = byName ? Get("a") : PushRegister(regA);
    const ActionBytes b = byName ? Get("b") : PushRegister(regB);
    body = Join({body, TraceJoined({PushString("ab "), a, PushString(" "), b}),
                 Join({a, b, Op(ActMultiply), Op(ActReturn)})});
    const std::string name = "f" + std::to_string(k);
    // The fields are name, parameter count, register count, flags, a register and name per
    // parameter, and body size, with the 16-bit numbers low byte first. Here next is the first
    // free register, so the count of next + 1 covers all those in use: two preloads and two
    // register parameters give next = 5 and a count of 6.
    const ActionBytes header = Join({Str(name), {2, 0}, {static_cast<uint8_t>(next + 1)},
                                     {static_cast<uint8_t>(flags), static_cast<uint8_t>(flags >> 8)}, {regA}, Str("a"),
                                     {regB}, Str("b"),
                                     {static_cast<uint8_t>(body.size()), static_cast<uint8_t>(body.size() >> 8)}});
    const int x = draw.Between(1, 20);
    const int y = draw.Between(1, 20);
    // The body follows the record and is not part of it; its size in the header tells the player
    // where it ends. Arguments are pushed last first, so a receives x and b receives y. For x = 4
    // and y = 5 the body traces "ab 4 5" and the caller traces 20.
    return Join({Record(ActDefineFunction2, header), body, PushInt(y), PushInt(x), PushInt(2), PushString(name),
                 Op(ActCallFunction), Op(ActTrace)});
}

ActionBytes FunctionForm(CDraw& draw, int k)
{
    // ActDefineLocal takes the value from the top of the stack and the name from below it, which
    // is why "l" is pushed before x * 2 is computed.
    const ActionBytes body =
        Join({PushString("l"), Get("x"), PushInt(2), Op(ActMultiply), Op(ActDefineLocal), Get("l"), Op(ActTrace),
              Get("l"), PushInt(1), Op(ActAdd2), Op(ActReturn)});
    const std::string name = "g" + std::to_string(k);
    const ActionBytes header =
        Join({Str(name), {1, 0}, Str("x"), {static_cast<uint8_t>(body.size()), static_cast<uint8_t>(body.size() >> 8)}});
    // An argument of 7 traces 14 inside the function and 15 as its result. The last trace reads l
    // in the caller's scope, where the function's local cannot be seen.
    return Join({Record(ActDefineFunction, header), body, PushInt(draw.Between(0, 99)), PushInt(1), PushString(name),
                 Op(ActCallFunction), Op(ActTrace), Get("l"), Op(ActTrace)});
}

ActionBytes WithForm(CDraw& draw, int)
{
    const int value = draw.Between(0, 99);
    // The object has a member w, so both the read and the assignment of w go to it, while u is not
    // among its members and is looked up further out.
    const ActionBytes with = Join({Get("w"), Op(ActTrace), Set("w", PushString("inside")), Get("u"), Op(ActTrace)});
    // The object is built with w as its one member, and the block's size is counted from the
    // finished bytes. The final trace reads o.w from outside the block and shows "inside", the
    // value assigned within it.
    return Join({Set("o", Join({PushString("w"), PushInt(value), PushInt(1), Op(ActInitObject)})), Get("o"),
                 Record(ActWith, {static_cast<uint8_t>(with.size()), static_cast<uint8_t>(with.size() >> 8)}), with,
                 Member(Get("o"), "w"), Op(ActTrace)});
}

ActionBytes TellTargetForm(CDraw&, const std::string& clip)
{
    // Without a clip to target the form is no bytes at all, which a caller can join without
    // effect.
    if (clip.empty())
        return {};
    return Join({Record(ActSetTarget, Str(clip)), Get("_target"), Op(ActTrace), Get("_currentframe"), Op(ActTrace),
                 Record(ActSetTarget, Str("")), Get("_target"), Op(ActTrace)});
}

ActionBytes ForInForm(CDraw& draw, int)
{
    ActionBytes object;
    const int count = draw.Between(1, 4);
    // Members are named from 'p' on and numbered from 0, so a count of 3 gives p: 0, q: 1, r: 2.
    // ActInitObject takes as many name and value pairs as the count pushed after them, so the two
    // must agree.
    for (int i = 0; i < count; ++i)
        object = Join({object, PushString(std::string(1, static_cast<char>('p' + i))), PushInt(i)});
    return Join({Set("q", Join({object, PushInt(count), Op(ActInitObject)})), TraceKeys("keys ", Get("q"))});
}

ActionBytes TryForm(CDraw& draw, int k)
{
    const bool throws = draw.Chance(70);
    const bool inRegister = draw.Chance(40);
    const bool hasFinally = draw.Chance(50);
    ActionBytes tryBlock = TraceJoined({PushString("try")});
    if (throws)
        tryBlock = Join({tryBlock, PushString("err" + std::to_string(k)), Op(ActThrow)});
    // This trace is in the block whether or not it throws. It shows in the output just when
    // nothing was thrown, which tells the two cases apart.
    tryBlock = Join({tryBlock, TraceJoined({PushString("after throw")})});
    // Register 3 stays clear of registers 1 and 2, which RegisterForm uses in the same scripts.
    const ActionBytes catchBlock = TraceJoined({PushString("caught "), inRegister ? PushRegister(3) : Get("e")});
    const ActionBytes finallyBlock = hasFinally ? TraceJoined({PushString("finally")}) : ActionBytes();
    // Bit 0x01 says there is a catch block, 0x02 a finally block, and 0x04 that the caught value
    // goes to a register instead of a named variable. With a finally block and a register the
    // flags are 0x07.
    const uint8_t flags = static_cast<uint8_t>(0x01 | (hasFinally ? 0x02 : 0) | (inRegister ? 0x04 : 0));
    const auto u16 = [](size_t v) { return ActionBytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; };
    // The three sizes come in the order of the blocks, and a missing finally block has size 0. The
    // last field is one register byte or a terminated name, as the 0x04 flag says, so the flag and
    // the field must change together.
    const ActionBytes header = Join({{flags}, u16(tryBlock.size()), u16(catchBlock.size()), u16(finallyBlock.size()),
                                     inRegister ? ActionBytes{3} : Str("e")});
    return Join({Record(ActTry, header), tryBlock, catchBlock, finallyBlock});
}

// A loop entered in its middle: the branches form no statement.
ActionBytes BranchForm(CDraw& draw, int)
{
    // The first branch has a constant true condition, so the first pass skips the "top" trace.
    // With a limit of 3 the output is "top 1", "top 2", "end 3"; with a limit of 1 it is "end 1"
    // alone.
    const int limit = draw.Between(1, 4);
    return CActionAssembler()
        .Add(Set("i", PushInt(0)))
        .Add(PushInt(1))
        .BranchTo(ActIf, "middle")
        .Label("top")
        .Add(TraceJoined({PushString("top "), Get("i")}))
        .Label("middle")
        .Add(Set("i", Join({Get("i"), Op(ActIncrement)})))
        .Add(Join({Get("i"), PushInt(limit), Op(ActLess2)}))
        .BranchTo(ActIf, "top")
        .Add(TraceJoined({PushString("end "), Get("i")}))
        .Finish();
}

// A switch as compilers lay it out: the value stays on the stack while each
// case compares against a copy, and a match goes through a stub that drops
// it; the second case falls through into the default.
ActionBytes SwitchForm(CDraw& draw, int)
{
    // Each path drops the switch value exactly once before its case body, so the stack is level at
    // "end". A value of 1 traces "case one", 2 traces "case two" and "fell through", and 0 or 3
    // trace "fell through" alone.
    return CActionAssembler()
        .Add(PushInt(draw.Between(0, 3)))
        .Add(Join({Op(ActPushDuplicate), PushInt(1), Op(ActStrictEquals)}))
        .BranchTo(ActIf, "stub one")
        .Add(Join({Op(ActPushDuplicate), PushInt(2), Op(ActStrictEquals)}))
        .BranchTo(ActIf, "stub two")
        .Add(Op(ActPop))
        .BranchTo(ActJump, "other")
        .Label("stub one")
        .Add(Op(ActPop))
        .BranchTo(ActJump, "one")
        .Label("stub two")
        .Add(Op(ActPop))
        .BranchTo(ActJump, "two")
        .Label("one")
        .Add(TraceJoined({PushString("case one")}))
        .BranchTo(ActJump, "end")
        .Label("two")
        .Add(TraceJoined({PushString("case two")}))
        .Label("other")
        .Add(TraceJoined({PushString("fell through")}))
        .Label("end")
        .Finish();
}

// a && b || c with the operands kept on the stack.
ActionBytes LogicForm(CDraw& draw, int)
{
    // A branch tests a copy, so the operand itself stays behind as the result when the rest is
    // skipped. If a is 0 it jumps to "and" with 0 on the stack, which is then replaced by "c".
    // With a = 1 and b = 1 the trace is 1; with a = 1 and b = 0 it is "c".
    return CActionAssembler()
        .Add(Join({PushInt(draw.Below(2)), Op(ActPushDuplicate), Op(ActNot)}))
        .BranchTo(ActIf, "and")
        .Add(Join({Op(ActPop), PushInt(draw.Below(2))}))
        .Label("and")
        .Add(Op(ActPushDuplicate))
        .BranchTo(ActIf, "or")
        .Add(Join({Op(ActPop), PushString("c")}))
        .Label("or")
        .Add(Op(ActTrace))
        .Finish();
}

// Define-function2 and try blocks are of SWF 7.
ActionBytes SomeForm(CDraw& draw, int version, int k, const std::string& clip)
{
    const int form = draw.Below(11);
    // Below version 7 these two forms are swapped for LogicForm and not drawn again, so three of
    // the eleven numbers lead to it there.
    if (version < 7 && (form == 2 || form == 7))
        return LogicForm(draw, k);
    switch (form) {
    case 0: return ConstantPoolForm(draw, k);
    case 1: return RegisterForm(draw, k);
    case 2: return Function2Form(draw, k);
    case 3: return FunctionForm(draw, k);
    case 4: return WithForm(draw, k);
    case 5: return TellTargetForm(draw, clip);
    case 6: return ForInForm(draw, k);
    case 7: return TryForm(draw, k);
    case 8: return BranchForm(draw, k);
    case 9: return SwitchForm(draw, k);
    default: return LogicForm(draw, k);
    }
}

// A frame script: the state, then a few forms; the last frame stops when
// asked.
ActionBytes FrameScript(CDraw& draw, int version, const CTimelineState& state, int frame, int& forms, bool stop)
{
    // The counter forms is shared by all the scripts of a movie, which keeps names built from it,
    // such as "cp4", "f4" and "g4", from meeting in two scripts.
    ActionBytes code = TraceState(state, frame == 1);
    const int count = draw.Below(3);
    for (int i = 0; i < count; ++i) {
        // The clip is drawn only when there is one, so the index is not drawn from an empty range.
        const std::string clip = state.clips.empty() ? std::string() : state.clips[draw.Below(static_cast<int>(state.clips.size()))];
        code = Join({code, SomeForm(draw, version, forms++, clip)});
    }
    if (stop)
        code = Join({code, Op(ActStop)});
    return WithEnd(code);
}

// Writer-made movies ----------------------------------------------------

CFillStyleDesc SomeFill(CDraw& draw, int bitmapId)
{
    CFillStyleDesc fill = SolidFill(draw.Byte(), draw.Byte(), draw.Byte(), draw.Chance(80) ? 255 : draw.Between(80, 255));
    // A bitmapId of 0 means the movie has no bitmap, and the two bitmap kinds are then left out of
    // the draw.
    const int kind = draw.Below(bitmapId ? 5 : 3);
    if (kind == 0)
        return fill;
    fill.m_red = fill.m_green = fill.m_blue = 0;
    fill.m_alpha = 255;
    if (kind <= 2) {
        fill.m_fillType = kind == 1 ? kFillLinearGradient : kFillRadialGradient;
        // A gradient is defined on a square 32768 units wide around the origin. The scale shrinks
        // that to 60 pixels of 20 twips, 1200 twips, and the shift of 600 twips moves it from
        // -600..600 to 0..1200, the extent of the shape that SomeShape makes.
        const float scale = 60.0f * 20.0f / 32768.0f;
        fill.m_matrix.m_scaleX = fill.m_matrix.m_scaleY = scale;
        fill.m_matrix.m_translateX = fill.m_matrix.m_translateY = 30 * 20;
        const int stops = draw.Between(2, 4);
        // There are at least two stops, so the division is by 1 or more, and the first and last
        // ratios are 0 and 255. Three stops are at 0, 127 and 255.
        for (int i = 0; i < stops; ++i)
            fill.m_gradient.push_back({static_cast<uint8_t>(i * 255 / (stops - 1)), draw.Byte(), draw.Byte(), draw.Byte(), 255});
        return fill;
    }
    fill.m_fillType = kind == 3 ? kFillClippedBitmap : kFillRepeatingBitmap;
    fill.m_bitmapId = static_cast<uint16_t>(bitmapId);
    // One bitmap pixel covers 80 twips, or 4 pixels. The 8-pixel bitmap of SomeBitmap thus spans
    // 32 of the shape's 60 pixels, which makes clipped and repeating fills look different.
    fill.m_matrix.m_scaleX = fill.m_matrix.m_scaleY = 20.0f * 4;
    return fill;
}

// A 60-pixel square at the origin, its sides straight or curved, with a
// line when drawn.
std::unique_ptr<CShapeDesc> SomeShape(CDraw& draw, int bitmapId)
{
    auto shape = MakeRectangle(0, 0, 60, 60, SomeFill(draw, bitmapId));
    if (draw.Chance(40)) {
        shape->m_lineStyles.push_back({static_cast<uint16_t>(draw.Between(1, 6) * 20), draw.Byte(), draw.Byte(), draw.Byte(), 255});
        // Line style numbers start from 1, and 0 stands for no line, so this picks the first entry
        // of m_lineStyles.
        shape->m_styleChanges[0].m_lineStyle = 1;
    }
    if (draw.Chance(40)) {
        // The top side bulges through a control point.
        CPathPointDesc control;
        control.m_x = 30 * 20;
        control.m_y = -20 * 20;
        control.m_kind = kPointControl;
        // Placed second in the list, the control point belongs to the edge that starts at the
        // first point. A control 20 pixels above a straight side pulls the curve up by half of
        // that, 10 pixels, so the shape then reaches outside its square.
        shape->m_points.insert(shape->m_points.begin() + 1, control);
    }
    return shape;
}

std::unique_ptr<CBitmapDesc> SomeBitmap(CDraw& draw)
{
    auto bitmap = std::make_unique<CBitmapDesc>();
    QImage image(8, 8, QImage::Format_RGB32);
    // A checkerboard of blue and of reds of varying strength; a value is drawn for the 32 red
    // pixels alone.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, ((x + y) % 2) ? qRgb(draw.Byte(), 0, 0) : qRgb(0, 0, 255));
    bitmap->m_image = std::make_unique<QImage>(image);
    bitmap->m_compression = kBitmapLossless;
    return bitmap;
}

std::unique_ptr<CTextDesc> SomeText(CDraw& draw, int kind, const std::string& text)
{
    auto desc = std::make_unique<CTextDesc>();
    desc->m_xMin = 0;
    desc->m_xMax = draw.Between(60, 140) * 20;
    desc->m_yMin = 0;
    desc->m_yMax = 30 * 20;
    desc->m_textKind = static_cast<uint8_t>(kind);
    desc->m_red = draw.Byte();
    // Static text carries its content in paragraphs and runs and returns here; the fields set
    // further down are for edit texts.
    if (kind == kStaticText) {
        CTextParagraphDesc paragraph;
        paragraph.m_alignment = static_cast<uint8_t>(draw.Below(3));
        CTextRunDesc run;
        run.m_fontName = "DejaVu Sans";
        run.m_fontSize = static_cast<int16_t>(draw.Between(10, 24) * 20);
        run.m_red = desc->m_red;
        run.m_text = text.c_str();
        run.m_charCount = static_cast<int32_t>(text.size());
        paragraph.m_runs.push_back(run);
        desc->m_paragraphs.push_back(paragraph);
        return desc;
    }
    desc->m_fontName = "DejaVu Sans";
    desc->m_fontHeight = static_cast<uint16_t>(draw.Between(10, 24) * 20);
    desc->m_showBorder = draw.Chance(50) ? 1 : 0;
    desc->m_editable = draw.Chance(50) ? 1 : 0;
    desc->m_lineType = static_cast<uint8_t>(draw.Below(3));
    desc->m_alignment = static_cast<uint8_t>(draw.Below(3));
    // The size in the markup is drawn separately from m_fontHeight, so an HTML field's own height
    // and the size of its text can differ. The markup's size is in whole units, while m_fontHeight
    // is multiplied by 20.
    desc->m_text = kind == kHtmlEditText
                       ? ("<p align=\"left\"><font face=\"DejaVu Sans\" size=\"" + std::to_string(draw.Between(10, 24)) +
                          "\" color=\"#000000\">" + (draw.Chance(50) ? "<b>" + text + "</b>" : text) + "</font></p>").c_str()
                       : text.c_str();
    if (kind == kHtmlEditText)
        desc->m_htmlFonts.push_back({"DejaVu Sans", 0});
    if (draw.Chance(40))
        desc->m_embedRanges.push_back("Uppercase");
    // The variable is named after the text, so two fields showing the same word can be bound to
    // the same variable.
    if (draw.Chance(40))
        desc->m_variableName = ("var" + text).c_str();
    return desc;
}

// A placement on a layer of the timeline from a frame on, moved on its
// second key frame and, sometimes, gone on a third.
void PlaceOnLayer(CDraw& draw, CSpriteDesc& timeline, int frames, int characterId, const std::string& name,
                  bool events)
{
    CLayerDesc& layer = AddLayer(timeline, kLayerNormal, frames);
    // A timeline of one frame always gives 1 here.
    const int first = draw.Chance(75) ? 1 : draw.Between(1, frames);
    const int x = draw.Between(0, 140);
    const int y = draw.Between(0, 90);
    CPlaceDesc& place = AddPlace(AddFrame(layer, first), characterId, x, y);
    place.m_instanceName = name.c_str();
    if (draw.Chance(25)) {
        place.m_colorXform.emplace();
        place.m_colorXform->m_redMult = 0.5;
        place.m_colorXform->m_blueAdd = draw.Between(0, 200);
    }
    if (events) {
        const std::vector<uint8_t> load = ClipEventRecord(0x01, TraceActions("load " + name));
        // The handlers' records lie one after another in a single block of bytes: load (0x01)
        // first, then enter-frame (0x02) when drawn.
        std::vector<uint8_t> records = load;
        if (draw.Chance(40)) {
            const std::vector<uint8_t> enter = ClipEventRecord(0x02, TraceActions("enter " + name));
            records.insert(records.end(), enter.begin(), enter.end());
        }
        place.m_actionBytes = MakeActionBytes(records, place.m_actionSize);
    }
    if (first < frames && draw.Chance(50)) {
        // The first placement goes with its frame when the layer grows.
        const CString instanceName = place.m_instanceName;
        // The name and actions are copied before the next AddFrame call, after which the reference
        // place must not be used. A size of 0 gives an empty vector, and the second placement then
        // gets no actions.
        const std::vector<uint8_t> actions(place.m_actionBytes.get(), place.m_actionBytes.get() + place.m_actionSize);
        const int second = draw.Between(first + 1, frames);
        CPlaceDesc& moved = AddPlace(AddFrame(layer, second), characterId, x + draw.Between(-30, 30), y);
        // The same character and name are placed again, shifted sideways by up to 30 and at the
        // same height. The colour transform of the first placement is not carried over.
        moved.m_instanceName = instanceName;
        if (!actions.empty())
            moved.m_actionBytes = MakeActionBytes(actions, moved.m_actionSize);
        // A key frame without a placement is what takes the object away. The comparisons keep the
        // ranges from being empty: with 4 frames the three key frames could be 1, 3 and 4.
        if (second < frames && draw.Chance(30))
            AddFrame(layer, draw.Between(second + 1, frames));
    }
}

// Frame scripts (and a label now and then) on a layer of their own above
// the others.
void AddScripts(CDraw& draw, int version, CSpriteDesc& timeline, int frames, const CTimelineState& state, int& forms, bool stop)
{
    CLayerDesc& layer = AddLayer(timeline, kLayerNormal, frames);
    for (int frame = 1; frame <= frames; ++frame) {
        // Each frame is a key frame here because each has a script of its own, even if that only
        // traces the state.
        CFrameDesc& record = AddFrame(layer, frame);
        record.m_actionBytes = MakeActionBytes(FrameScript(draw, version, state, frame, forms, stop && frame == frames),
                                               record.m_actionSize);
        if (draw.Chance(30))
            record.m_label = ("label" + std::to_string(frame)).c_str();
    }
}

bool WriteDescribedMovie(CDraw& draw, int version, const std::string& path, int& mainFrames)
{
    auto movie = MakeMovie(200, 150);
    CMovieHeaderDesc& header = *movie->m_header;
    header.m_swfVersion = static_cast<uint8_t>(version);
    header.m_compress = draw.Chance(50) ? 1 : 0;
    header.m_backgroundColor = draw.Chance(50) ? 0xFFFFFFu : 0xC0E0FFu;
    int forms = 0;
    // The bitmap is added before the shapes because their fills refer to its id.
    const int bitmapId = draw.Chance(40) ? AddCharacter(*movie, SomeBitmap(draw)) : 0;
    std::vector<int> shapes;
    for (int i = draw.Between(1, 3); i > 0; --i)
        shapes.push_back(AddCharacter(*movie, SomeShape(draw, bitmapId)));
    const auto someShape = [&] { return shapes[draw.Below(static_cast<int>(shapes.size()))]; };

    // An inner clip of a few frames inside an outer one.
    auto inner = std::make_unique<CSpriteDesc>();
    inner->m_symbolFlag = kSymbolSprite;
    const int innerFrames = draw.Between(1, 3);
    PlaceOnLayer(draw, *inner, innerFrames, someShape(), "", false);
    CTimelineState innerState{"inner", {}, {}, draw.Chance(50)};
    AddScripts(draw, version, *inner, innerFrames, innerState, forms, draw.Chance(30));
    if (draw.Chance(40))
        inner->m_initActionBytes = MakeActionBytes(TraceActions("init inner"), inner->m_initActionSize);
    const int innerId = AddCharacter(*movie, std::move(inner));
    // The name goes to the last dictionary entry, which is the inner clip as long as no other
    // character is added in between.
    if (draw.Chance(30))
        movie->m_header->m_dictionary.back()->m_exportName = "1innerClip";

    auto outer = std::make_unique<CSpriteDesc>();
    outer->m_symbolFlag = kSymbolSprite;
    const int outerFrames = draw.Between(1, 2);
    PlaceOnLayer(draw, *outer, outerFrames, innerId, "in1", draw.Chance(30));
    if (draw.Chance(50))
        PlaceOnLayer(draw, *outer, outerFrames, someShape(), "", false);
    // The name "in1" must match the placement above, since the outer clip's scripts look the inner
    // one up by it.
    CTimelineState outerState{"outer", {"in1"}, {}, draw.Chance(50)};
    AddScripts(draw, version, *outer, outerFrames, outerState, forms, false);
    if (draw.Chance(30))
        outer->m_initActionBytes = MakeActionBytes(TraceActions("init outer"), outer->m_initActionSize);
    const int outerId = AddCharacter(*movie, std::move(outer));

    CSpriteDesc& scene = *movie->m_scenes[0];
    mainFrames = draw.Between(1, 4);
    CTimelineState mainState{"main", {}, {}, true};
    int clips = 0;
    // Placing a clip and listing it in mainState happen together, so the main scripts trace the
    // names that were placed. The button further down goes through here too and can therefore be
    // picked as a tellTarget target.
    const auto addClip = [&](int id, bool events) {
        const std::string name = "c" + std::to_string(++clips);
        PlaceOnLayer(draw, scene, mainFrames, id, name, events);
        mainState.clips.push_back(name);
    };
    if (draw.Chance(40)) {
        // A mask over the layer that follows.
        CLayerDesc& mask = AddLayer(scene, kLayerMask, mainFrames);
        AddPlace(AddFrame(mask, 1), someShape(), draw.Between(0, 100), draw.Between(0, 60));
        CLayerDesc& masked = AddLayer(scene, kLayerMasked, mainFrames);
        AddPlace(AddFrame(masked, 1), someShape(), draw.Between(0, 100), draw.Between(0, 60));
    }
    for (int i = draw.Between(1, 3); i > 0; --i)
        addClip(draw.Chance(60) ? outerId : innerId, draw.Chance(40));
    for (int i = draw.Below(3); i > 0; --i)
        PlaceOnLayer(draw, scene, mainFrames, someShape(), "", false);
    if (draw.Chance(50)) {
        auto button = MakeButton(someShape());
        if (draw.Chance(50)) {
            // The copy keeps the first record's other settings, but shows a separately drawn shape
            // at depth 2 in the over and down states.
            CButtonRecordDesc over = button->m_records[0];
            over.m_stateFlags = kButtonStateOver | kButtonStateDown;
            over.m_characterId = static_cast<uint16_t>(someShape());
            over.m_depth = 2;
            button->m_records.push_back(over);
        }
        addClip(AddCharacter(*movie, std::move(button)), false);
    }
    static const char* const kWords[] = {"Hello", "ABC", "Kestrel", "Wide text", "x"};
    // The names count down, for example t3, t2, t1. Static texts use up a number but get no name
    // and no entry in fields, as scripts cannot address them.
    for (int i = draw.Below(4); i > 0; --i) {
        const int kind = draw.Below(3);
        const std::string word = kWords[draw.Below(5)];
        const int id = AddCharacter(*movie, SomeText(draw, kind, word));
        const std::string name = "t" + std::to_string(i);
        PlaceOnLayer(draw, scene, mainFrames, id, kind == kStaticText ? std::string() : name, false);
        if (kind != kStaticText)
            mainState.fields.push_back(name);
    }
    if (draw.Chance(15)) {
        auto sound = MakeToneSound();
        const int soundId = AddCharacter(*movie, std::move(sound));
        CLayerDesc& layer = AddLayer(scene, kLayerNormal, mainFrames);
        CFrameDesc& frame = AddFrame(layer, 1);
        frame.m_sound = std::make_unique<CSoundInfoDesc>();
        frame.m_sound->m_soundId = static_cast<uint16_t>(soundId);
    }
    // This comes last because the scripts are made from mainState, which has to hold all clips and
    // fields by now.
    AddScripts(draw, version, scene, mainFrames, mainState, forms, draw.Chance(60));
    return WriteMovieFile(movie.get(), path.c_str(), nullptr) == 1;
}

// Assembled movies -------------------------------------------------------

bool WriteAssembledMovie(CDraw& draw, int version, const std::string& path, int& mainFrames)
{
    CSwfTestFile file(version);
    // The bounds are in twips: 4000 by 3000 is 200 by 150 pixels, the size WriteDescribedMovie
    // uses.
    file.SetFrame(0, 4000, 0, 3000);
    int forms = 0;
    file.AddTag(kTagDefineShape3, SquareShape(1, draw.Between(20, 60) * 20, draw.Byte(), draw.Byte(), draw.Byte(), 255));
    // A clip of a few frames, each with its script.
    const int clipFrames = draw.Between(1, 3);
    CTimelineState clipState{"clip", {}, {}, draw.Chance(50)};
    CSwfBuffer clip;
    clip.WriteTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
    for (int frame = 1; frame <= clipFrames; ++frame) {
        clip.WriteTag(kTagDoAction, Bytes(FrameScript(draw, version, clipState, frame, forms, false)));
        clip.WriteTag(kTagShowFrame, CSwfBuffer());
    }
    // A tag header of 0 is the End tag that closes the sprite's own tag list. The loop above
    // writes one ShowFrame per frame, matching the clipFrames given to Sprite.
    clip.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(2, static_cast<uint16_t>(clipFrames), clip));
    if (draw.Chance(50)) {
        CSwfBuffer init;
        // An init action starts with the id of the sprite it belongs to, here the clip defined
        // just before; the actions follow directly.
        init.WriteU16(2);
        const ActionBytes code = WithEnd(Join({TraceJoined({PushString("init clip")}), SomeForm(draw, version, forms++, "")}));
        init.WriteBytes(code.data(), code.size());
        file.AddTag(kTagDoInitAction, init);
    }
    mainFrames = draw.Between(1, 3);
    file.SetFrameCount(static_cast<uint16_t>(mainFrames));
    CTimelineState mainState{"main", {}, {}, true};
    uint16_t depth = 1;
    // Names count down while depths go up from 1: with three clips, m3 is at depth 1 and m1 at
    // depth 3.
    for (int i = draw.Between(1, 3); i > 0; --i) {
        const std::string name = "m" + std::to_string(i);
        file.AddTag(kTagPlaceObject2, Place(2, depth++, draw.Between(0, 150) * 20, draw.Between(0, 100) * 20, name));
        mainState.clips.push_back(name);
    }
    if (draw.Chance(50))
        file.AddTag(kTagPlaceObject2, Place(1, depth++, draw.Between(0, 150) * 20, draw.Between(0, 100) * 20, ""));
    const bool stop = draw.Chance(60);
    for (int frame = 1; frame <= mainFrames; ++frame) {
        if (frame > 1 && draw.Chance(40)) {
            // Move the first clip.
            CSwfBuffer move;
            // Flag 0x01 moves what is already at the depth, and 0x04 says a matrix follows. No
            // character is given, so the clip at depth 1 stays the same instance. The matrix
            // replaces the old one as a whole, which puts the clip at y = 0.
            move.WriteU8(0x05);
            move.WriteU16(1);
            CMatrixDesc matrix = Identity();
            matrix.m_translateX = draw.Between(0, 150) * 20;
            move.WriteMatrix(matrix);
            file.AddTag(kTagPlaceObject2, move);
        }
        if (draw.Chance(25)) {
            CSwfBuffer label;
            label.WriteString("L" + std::to_string(frame));
            file.AddTag(kTagFrameLabel, label);
        }
        // The script is added before the ShowFrame that closes its frame; after it, the script
        // would belong to the next one.
        file.AddTag(kTagDoAction, Bytes(FrameScript(draw, version, mainState, frame, forms, stop && frame == mainFrames)));
        file.AddShowFrame();
    }
    const std::vector<uint8_t> bytes = file.Build(draw.Chance(50));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // If the file cannot be opened the stream is already in a failed state, the write does
    // nothing, and the result is false.
    return static_cast<bool>(out);
}

} // namespace

CCorpusMovie MakeCorpusMovie(uint32_t seed, const std::string& folder)
{
    // The product wraps around at 32 bits, and neighbouring seeds start far apart: seed 0 gives 1
    // and seed 1 gives 2654435762.
    CDraw draw(seed * 2654435761u + 1);
    CCorpusMovie movie;
    movie.version = draw.Chance(50) ? 6 : 7;
    const bool written = seed % 2 == 0;
    // The name tells the route, seed and version apart, so seed 4 gives "written-4-v6" or
    // "written-4-v7" and files of different seeds do not overwrite each other.
    movie.name = (written ? "written-" : "assembled-") + std::to_string(seed) + "-v" + std::to_string(movie.version);
    const std::string path = folder + "/" + movie.name + ".swf";
    int mainFrames = 1;
    const bool ok = written ? WriteDescribedMovie(draw, movie.version, path, mainFrames)
                            : WriteAssembledMovie(draw, movie.version, path, mainFrames);
    movie.frames = mainFrames + 1;
    // On failure the name, version and frame count are still filled in, so a caller has to look at
    // the path to know whether there is a movie.
    if (ok)
        movie.path = path;
    return movie;
}
