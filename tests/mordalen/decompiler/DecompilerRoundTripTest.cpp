// The property that holds the decompiler to the language: a program compiled
// by our compiler, written, read back and decompiled, compiles again into a
// movie that traces exactly what the first one does in the independent
// player.

#include "ActionAssembler.h"

#include "mordalen/Mordalen.h"
#include "mordalen/decompiler/Decompiler.h"
#include "quintrel/QuintrelTestSupport.h"
#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct RoundTripCase
{
    const char* name;
    // Frame scripts, frame 1 first; the movie plays one frame more.
    std::vector<const char*> frames;
    bool swf7Only = false;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

const RoundTripCase kCases[] = {
    {"Operators",
     {"var a = 7; var b = 2; trace(a + b * 3); trace((a + b) * 3); trace(a - b - 1); trace(a - (b - 1)); trace(a / b % 2);\n"
      "trace(a & b | 8 ^ 1); trace(a << 2 >> 1); trace(-a >>> 28); trace(~a); trace(-(a + 1)); trace(2 - -a);\n"
      "trace(!a || b && 'x'); trace(a > b == true); trace(a <= b); trace(a >= b); trace(a != b); trace(a !== '7');\n"
      "trace(typeof a + 'z'); trace(a eq '7'); trace('a' add 'b'); trace('b' gt 'a'); trace('b' le 'a'); trace(a % -3);"}},
    {"Conversions",
     {"trace(1 + undefined); trace('a' + undefined); trace(null + 1); trace('5' * '2'); trace('5' - 2); trace(Number('0x1F'));\n"
      "trace(String(null)); trace(true + 1); trace(int(-3.7)); trace(1 / 0); trace(-1 / 0); trace(0 / 0); trace(0.1 + 0.2);\n"
      "trace(1e21); trace(123456789012); trace(-0.000015); trace(parseInt('12px')); trace(3.0);"}},
    {"Strings",
     {"trace('tab\\tq\\\"s\\'b\\\\'); trace('line\\nbreak'); trace('\\u00e9t\\u00e9'); trace('x' + newline.length);\n"
      "trace(length('hello')); trace(substring('hello', 2, 3)); trace(chr(66)); trace(ord('c')); trace(mbsubstring('abcd', 2, 2));"}},
    {"IfAndConditional",
     {"function f(x) { if (x > 3) { return 'big'; } else if (x == 3) { return 'three'; } else { if (x < 0) return 'neg'; } return 'small'; }\n"
      "trace(f(5)); trace(f(3)); trace(f(-1)); trace(f(1)); var c = 2; trace(c > 1 ? c > 2 ? 'a' : 'b' : 'c');\n"
      "var n = 0; function inc() { n++; return n; } trace(false && inc()); trace(true || inc()); trace(inc() && inc()); trace(n);\n"
      "trace(0 || null || 'last'); var k = c ? 'yes' : 'no'; trace(k); if (!(c == 2)) trace('never'); else trace('else');"}},
    {"Loops",
     {"var s = ''; var i = 0; while (i < 4) { i++; if (i == 2) continue; if (i == 4) break; s += i; } trace(s);\n"
      "s = ''; for (var j = 0; j < 6; j++) { if (j % 2) continue; s += j; } trace(s); do { s += 'd'; j--; } while (j > 3); trace(s);\n"
      "s = ''; for (var x = 0; x < 3; x++) { for (var y = 0; y < 3; y++) { if (y == x) break; s += x + '' + y + ','; } } trace(s);\n"
      "var m = 0; while (true) { if (++m > 4) break; } trace(m); for (var p = 0, q = 9; p < q; p += 3, q -= 3) trace(p + ':' + q);\n"
      "var k = 5; do { if (k == 3) { k--; continue; } trace(k); k--; } while (k > 0);"}},
    {"Switch",
     {"function f(x) { var r = ''; switch (x) { case 1: r += 'a'; case 2: r += 'b'; break; case '3': r += 's'; break; default: r += 'd'; } return r; }\n"
      "trace(f(1)); trace(f(2)); trace(f(3)); trace(f('3')); trace(f(9)); switch (2) { default: trace('def'); case 1: trace('one'); }\n"
      "var s = ''; for (var i = 0; i < 4; i++) { switch (i) { case 1: continue; case 2: s += 'two'; break; default: s += i; } s += ','; } trace(s);\n"
      "function g(v) { switch (v) { case 'a': return 1; case 'b': return 2; } return 0; } trace(g('b') + g('c'));"}},
    {"ForIn",
     {"var o = {}; o.a = 1; o.b = 2; o.c = 3; var s = ''; for (var k in o) s += k; trace(s);\n"
      "var t = ''; for (k in o) { if (k == 'b') break; t += k; } trace(t); var h = {}; for (h.key in o) { } trace(h.key);\n"
      "function firstKey(obj) { for (var a in obj) { for (var b in obj) { return a + b; } } return 'none'; }\n"
      "trace(firstKey({p: 1})); trace(firstKey({})); var arr = [4, 5]; var sum = 0; for (var i in arr) sum += arr[i]; trace(sum);"}},
    {"FunctionsAndClosures",
     {"function counter() { var n = 0; return function () { n++; return n; }; } var c1 = counter(); var c2 = counter();\n"
      "c1(); c1(); trace(c1()); trace(c2()); function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); } trace(fact(6));\n"
      "trace(later()); function later() { return 'hoisted'; } function args() { return arguments.length + ':' + arguments[1]; } trace(args(1, 'b', 3));\n"
      "var o = {m: function () { return this.k; }, k: 'key'}; trace(o.m()); trace(o['m']()); trace((function (x) { return x * 2; })(21));\n"
      "function outer(a) { function inner() { return a * 2; } return inner(); } trace(outer(4)); var x = 'tl'; function sc() { var x = 'loc'; y = 'g'; return x; } trace(sc() + x + y);"}},
    {"ObjectsAndPrototypes",
     {"var a = [1, 2, 3]; trace(a.length); trace(a[1]); var o = {x: 1, 'y z': 's'}; trace(o['y z']); trace(delete o.x); trace(o.x);\n"
      "function Point(v) { this.v = v; } Point.prototype.get = function () { return this.v; }; var pt = new Point(4); trace(pt.get());\n"
      "trace(pt instanceof Point); trace(typeof pt); trace(new Array(2).length); var n = {o: {q: [5, 6]}}; trace(n.o.q[1]); trace(new n.o.q.constructor().length);"}},
    {"CompoundAndIncrements",
     {"var i = 5; i += 2; i -= 1; i *= 3; i /= 2; i %= 5; trace(i); var o = {n: 1}; o.n += 10; o['n'] *= 2; trace(o.n);\n"
      "var j = 1; trace(j++); trace(j); trace(++j); trace(j--); trace(--j); trace(j + j++); trace(j);\n"
      "var q = 6; q <<= 2; q >>= 1; q >>>= 1; q &= 7; q |= 8; q ^= 1; trace(q); var r = o.n = 3; trace(r + o.n);\n"
      "var arr = [10]; var idx = 0; arr[idx++] += 5; trace(arr[0] + ',' + idx); function obj() { trace('once'); return o; } obj().n++; trace(o.n);"}},
    {"TryCatchFinally",
     {"function t(x) { try { if (x) throw 'boom'; trace('no throw'); } catch (e) { trace('caught ' + e); } finally { trace('finally'); } }\n"
      "t(false); t(true); function r() { try { return 'ret'; } finally { trace('fin'); } } trace(r());\n"
      "try { try { throw new Error('inner'); } finally { trace('inner finally'); } } catch (err) { trace(err.message); }\n"
      "for (var i = 0; i < 3; i++) { try { if (i == 0) continue; if (i == 2) break; trace('body'); } finally { trace('fin ' + i); } }"},
     true},
    {"With",
     {"var o = {v: 'inside'}; with (o) { trace(v); v = 'changed'; } trace(o.v);\n"
      "for (var i = 0; i < 3; i++) { with (o) { if (i == 1) break; } trace(i); } function f() { with (o) { return v; } } trace(f());"}},
    {"EvalSetAndProperties",
     {"var n = 'dyn'; set(n, 42); trace(dyn); trace(eval('d' + 'yn')); eval('z') = 7; trace(z); trace(set('w', 1));\n"
      "setProperty('', _x, 10); trace(getProperty('', _x)); trace(_x); trace(targetPath(this)); trace(getProperty('', _name) == '');\n"
      "_root.createEmptyMovieClip('m', 1); duplicateMovieClip('m', 'm2', 5); trace(typeof m2); trace(m2.getDepth()); removeMovieClip('m2'); trace(typeof m2);\n"
      "trace(typeof getTimer()); var rnd = random(5); trace(rnd >= 0 && rnd < 5 && rnd == int(rnd));"}},
    {"ConditionsWithShortCircuits",
     {"var a = 1; var b = 0; var c = 'c'; var n = 0; while (n < 5 && (a || b)) { n++; if (n > 2 && !b || c == 'x') { b = n; } }\n"
      "trace(n + ',' + b); do { n--; } while (n > 0 && b != 1 || n == 4); trace(n); for (var i = 0; i < 3 && a; i++) { trace(i || 'zero'); }\n"
      "var r = a && b ? 'both' : a || b ? 'one' : 'none'; trace(r); trace(a ? b ? 1 : 2 : c ? 3 : 4); trace(!(a && b) == !a || !b);"}},
    {"ExitsFromBlocks",
     {"_root.createEmptyMovieClip('m', 1); for (var i = 0; i < 3; i++) { tellTarget('m') { if (i == 0) continue; if (i == 2) break; trace(_target); } }\n"
      "function inner() { tellTarget('m') { return _target; } } trace(inner()); trace(_target); var o = {v: 1};\n"
      "for (var j = 0; j < 3; j++) { with (o) { if (j == 1) continue; } trace(j); } function f() { with (o) { return v; } } trace(f());\n"
      "function g() { for (var k in {a: 1, b: 2}) { for (var m in {c: 3}) { if (k == 'a') return k + m; } } return 'none'; } trace(g());"}},
    {"ExitsFromTry",
     {"var j = 0; while (true) { try { try { j++; if (j > 1) break; } finally { trace('inner ' + j); } } catch (e) { } finally { trace('f' + j); } }\n"
      "for (var k = 0; k < 2; k++) { switch (k) { case 0: try { throw 'e'; } catch (x) { continue; } default: trace('k ' + k); } }\n"
      "function g() { for (var n in {a: 1}) { try { return n; } finally { trace('fin g'); } } } trace(g()); trace('end');"},
     true},
    {"ValuesWithEffects",
     {"var a = [1, 2, 3, 4]; var i = 0; var j = 3; a[i++] = a[j--] + 10; trace(a + ' ' + i + ' ' + j); var k = 1; trace(k + k++ + k);\n"
      "var x = 2; var y = (x += 3) * (x -= 1); trace(x + ':' + y); var o = {n: 1}; function get() { trace('get'); return o; }\n"
      "get().n += 5; trace(o.n); var s = ''; s += (x > 3 ? 'big' : 'small') + (x++ > 4); trace(s + x); trace(i++ + ++i); trace(i);\n"
      "var b = (i = 7); trace(b + i); trace(set('z', 3) + z); var arr = []; arr[arr.length] = arr.length; trace(arr);"}},
    {"ManyLocals",
     {"function big(p, q) { var a1 = p + 1, a2 = a1 * 2, a3 = a2 - q, a4 = a3 / 2, a5 = a4 % 3; var s = '';\n"
      "for (var i = 0; i < 3; i++) { var t = i * a2; if (t > a3) { s += t; } else { s += '-'; } } var f = function (z) { return z + a5; };\n"
      "return s + ':' + f(a1) + ':' + arguments.length + ':' + this; } trace(big(3, 4)); trace(big.call('self', 1, 1, 1));"}},
    {"TellTargetAndFrames",
     {"_root.createEmptyMovieClip('m', 1); tellTarget('m') { trace(_target); } var t = m; tellTarget(t) { trace(_name); } trace(_target);\n"
      "ifFrameLoaded(1) { trace('loaded'); } function inner() { tellTarget('m') { return _target; } } trace(inner()); trace(_currentframe);",
      "trace('frame 2'); gotoAndPlay(4);", "trace('skipped');", "trace('frame 4'); gotoAndStop('end');", "trace('skipped too');",
      "trace('labelled end'); stop();"}},
};

CActionBytes Malloced(const std::vector<uint8_t>& code, int32_t& size)
{
    CActionBytes bytes(static_cast<unsigned char*>(std::malloc(code.size())));
    std::memcpy(bytes.get(), code.data(), code.size());
    size = static_cast<int32_t>(code.size());
    return bytes;
}

std::unique_ptr<CMovieDesc> NewMovie(int version)
{
    auto movie = std::make_unique<CMovieDesc>();
    movie->m_header = std::make_unique<CMovieHeaderDesc>();
    movie->m_header->m_swfVersion = static_cast<uint8_t>(version);
    movie->m_header->m_compress = 0;
    movie->m_header->m_frameRate = 30.0f;
    return movie;
}

// Adds the scene of one layer holding the frames.
void AddScene(CMovieDesc& movie, std::vector<CFrameDesc> frames, int frameCount)
{
    auto layer = std::make_unique<CLayerDesc>();
    layer->m_name = "Layer 1";
    layer->m_frameCount = frameCount;
    layer->m_frames = std::move(frames);
    auto scene = std::make_unique<CSpriteDesc>();
    scene->m_name = "Scene 1";
    scene->m_layers.push_back(std::move(layer));
    movie.m_scenes.push_back(std::move(scene));
}

std::string WriteTo(CMovieDesc& movie, const std::string& name)
{
    std::string path = MakeTestFolder() + "/" + name + ".swf";
    EXPECT_EQ(WriteMovieFile(&movie, path.c_str(), nullptr), 1);
    return path;
}

// A one-layer movie whose frames run the given code; the last frame is labelled "end".
std::string WriteMovie(const std::vector<std::vector<uint8_t>>& frames, int version, const std::string& name)
{
    std::unique_ptr<CMovieDesc> movie = NewMovie(version);
    std::vector<CFrameDesc> frameDescs;
    for (size_t n = 0; n < frames.size(); ++n) {
        CFrameDesc& frame = frameDescs.emplace_back();
        frame.m_frameNumber = static_cast<int32_t>(n + 1);
        if (n + 1 == frames.size())
            frame.m_label = "end";
        if (!frames[n].empty())
            frame.m_actionBytes = Malloced(frames[n], frame.m_actionSize);
    }
    AddScene(*movie, std::move(frameDescs), static_cast<int>(frames.size()) + 1);
    return WriteTo(*movie, name);
}

// The frame scripts of the main timeline that the reader decompiled, by frame.
std::map<int, std::string> ReadFrameTexts(const std::string& path)
{
    CMovieDesc* read = nullptr;
    EXPECT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1);
    std::unique_ptr<CMovieDesc> owned(read);
    std::map<int, std::string> texts;
    if (!read)
        return texts;
    FillActionTexts(*read);
    for (const auto& layer : read->m_scenes.at(0)->m_layers)
        for (const auto& frame : layer->m_frames)
            if (frame.m_actionSize > 0)
                texts[frame.m_frameNumber] = frame.m_actionText.Str();
    return texts;
}

std::vector<uint8_t> Compile(const std::string& script, int version, ScriptCodeKind kind = FrameScript)
{
    CompileOptions options;
    options.swfVersion = version;
    options.kind = kind;
    CompileOutput out = CompileScript(script, options);
    EXPECT_GE(out.result, 0) << out.MessageText() << "\n" << script;
    return out.bytes;
}

QStringList Play(const std::string& path, int frames)
{
    SwfPlayOptions options;
    options.frames = frames;
    options.screenshot = false;
    SwfPlayResult result = PlaySwf(QString::fromStdString(path), options);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    return result.traces;
}

class DecompilerRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(DecompilerRoundTrip, RecompiledMovieTracesTheSame)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const RoundTripCase& c = GetParam();
    for (int version : {6, 7}) {
        if (c.swf7Only && version < 7)
            continue;
        SCOPED_TRACE("SWF " + std::to_string(version));
        std::vector<std::vector<uint8_t>> first;
        for (const char* script : c.frames)
            first.push_back(Compile(script, version));
        std::string firstPath = WriteMovie(first, version, "first");
        std::map<int, std::string> texts = ReadFrameTexts(firstPath);
        std::vector<std::vector<uint8_t>> second;
        std::string shown;
        for (size_t n = 0; n < c.frames.size(); ++n) {
            const std::string& text = texts[static_cast<int>(n + 1)];
            EXPECT_EQ(text.find("could not be decompiled"), std::string::npos) << text;
            shown += "frame " + std::to_string(n + 1) + ":\n" + text;
            second.push_back(Compile(text, version));
        }
        std::string secondPath = WriteMovie(second, version, "second");
        int frames = static_cast<int>(c.frames.size()) + 1;
        QStringList expected = Play(firstPath, frames);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(Play(secondPath, frames).join('|').toStdString(), expected.join('|').toStdString()) << shown;
    }
}

struct HandlerScripts
{
    std::string initActions;
    std::string clipHandlers;
    std::string buttonHandlers;
};

// A clip symbol with init actions placed with clip handlers and a button
// placed with its handlers, on a scene of four frames.
std::string WriteHandlerMovie(const HandlerScripts& scripts, int version, const std::string& name)
{
    std::unique_ptr<CMovieDesc> movie = NewMovie(version);
    auto clip = std::make_unique<CSpriteDesc>();
    clip->m_symbolFlag = 1;
    clip->m_name = "Symbol 1";
    clip->m_initActionBytes = Malloced(Compile(scripts.initActions, version), clip->m_initActionSize);
    auto clipLayer = std::make_unique<CLayerDesc>();
    clipLayer->m_frameCount = 1;
    clipLayer->m_frames.emplace_back();
    clip->m_layers.push_back(std::move(clipLayer));
    movie->m_header->m_dictionary.push_back(std::move(clip));

    auto button = std::make_unique<CButtonDesc>();
    CButtonRecordDesc record;
    record.m_stateFlags = kButtonStateUp | kButtonStateHitTest;
    record.m_characterId = 1;
    record.m_depth = 1;
    button->m_records.push_back(record);
    button->m_actionBytes = Malloced(Compile(scripts.buttonHandlers, version, ButtonHandler), button->m_actionSize);
    movie->m_header->m_dictionary.push_back(std::move(button));

    std::vector<CFrameDesc> frames(1);
    CPlaceDesc& clipPlace = frames[0].m_places.emplace_back();
    clipPlace.m_characterId = 1;
    clipPlace.m_instanceName = "clip";
    clipPlace.m_actionBytes = Malloced(Compile(scripts.clipHandlers, version, MovieClipHandler), clipPlace.m_actionSize);
    CPlaceDesc& buttonPlace = frames[0].m_places.emplace_back();
    buttonPlace.m_characterId = 2;
    buttonPlace.m_instanceName = "btn";
    AddScene(*movie, std::move(frames), 4);
    return WriteTo(*movie, name);
}

HandlerScripts ReadHandlerTexts(const std::string& path)
{
    CMovieDesc* read = nullptr;
    EXPECT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1);
    std::unique_ptr<CMovieDesc> owned(read);
    HandlerScripts texts;
    if (!read)
        return texts;
    FillActionTexts(*read);
    for (const auto& character : read->m_header->m_dictionary) {
        if (character->m_kind == kSpriteCharacter)
            texts.initActions = static_cast<const CSpriteDesc&>(*character).m_initActionText.Str();
        if (character->m_kind == kButtonCharacter)
            texts.buttonHandlers = static_cast<const CButtonDesc&>(*character).m_actionText.Str();
    }
    for (const auto& layer : read->m_scenes.at(0)->m_layers)
        for (const auto& frame : layer->m_frames)
            for (const auto& place : frame.m_places)
                if (place.m_instanceName == "clip")
                    texts.clipHandlers = place.m_actionText.Str();
    return texts;
}

TEST(DecompilerRoundTripHandlers, ClipAndButtonHandlersAndInitActionsTraceTheSame)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const HandlerScripts scripts{
        "#initclip\n_global.log = function (s) { trace('[' + s + ']'); }; log('init');\n#endinitclip",
        "onClipEvent (load) { _root.n = 0; log('load ' + this._name); }\n"
        "onClipEvent (enterFrame) { if (++_root.n > 2) { this.onEnterFrame = null; } log('enter ' + _root.n); }\n"
        "on (press) { log('press'); }\non (keyPress \"<Space>\") { log('space'); }\n",
        "on (release, rollOver) { log('r'); }\non (keyPress \"a\") { log('a'); }\non (dragOut) { if (_root.n) log('out'); }\n"};
    for (int version : {6, 7}) {
        SCOPED_TRACE("SWF " + std::to_string(version));
        std::string firstPath = WriteHandlerMovie(scripts, version, "first");
        HandlerScripts texts = ReadHandlerTexts(firstPath);
        EXPECT_NE(texts.clipHandlers.find("onClipEvent (enterFrame)"), std::string::npos) << texts.clipHandlers;
        EXPECT_NE(texts.buttonHandlers.find("on (keyPress \"a\")"), std::string::npos) << texts.buttonHandlers;
        std::string secondPath = WriteHandlerMovie(texts, version, "second");
        QStringList expected = Play(firstPath, 4);
        EXPECT_EQ(expected.join('|').toStdString(), "[init]|[load clip]|[enter 1]|[enter 2]|[enter 3]");
        EXPECT_EQ(Play(secondPath, 4).join('|').toStdString(), expected.join('|').toStdString())
            << texts.initActions << texts.clipHandlers;
        // The button's handlers cannot be pressed here: their code must
        // come back as it was.
        HandlerScripts again = ReadHandlerTexts(secondPath);
        EXPECT_EQ(again.buttonHandlers, texts.buttonHandlers);
    }
}

// Class sprites (the compiled classes, dependencies first) and one frame.
std::string WriteClassMovie(const std::vector<CompiledClass>& classes, const std::vector<uint8_t>& frameCode, int version,
                            const std::string& name)
{
    std::unique_ptr<CMovieDesc> movie = NewMovie(version);
    for (const CompiledClass& c : classes) {
        auto sprite = std::make_unique<CSpriteDesc>();
        sprite->m_symbolFlag = 1;
        sprite->m_classFlag = 1;
        sprite->m_exportName = ("1__Packages." + c.name).c_str();
        sprite->m_initActionBytes = Malloced(c.code, sprite->m_initActionSize);
        movie->m_header->m_dictionary.push_back(std::move(sprite));
    }
    std::vector<CFrameDesc> frames(1);
    frames[0].m_actionBytes = Malloced(frameCode, frames[0].m_actionSize);
    AddScene(*movie, std::move(frames), 2);
    return WriteTo(*movie, name);
}

TEST(DecompilerRoundTripClasses, ClassFilesWrittenBackBehaveTheSame)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const std::vector<ClassFile> files = {
        {"a/b/Base.as", "class a.b.Base { var name:String = 'base'; function Base(n:String) { if (n) name = n; }\n"
                        "function hello():String { return 'hi ' + name; } }"},
        {"a/b/IThing.as", "interface a.b.IThing { function hello():String; }"},
        {"a/b/Item.as", "import a.b.*; class a.b.Item extends Base implements IThing { static var count:Number = 0; private var _w:Number;\n"
                        "function Item(w:Number) { super('item'); _w = w; count++; }\n"
                        "function get width():Number { return _w; } function set width(v:Number):Void { _w = v * 2; }\n"
                        "static function make():Item { return new Item(3); } function hello():String { return super.hello() + '!'; }\n"
                        "static function get total():Number { return count * 10; } }"},
        {"Plain.as", "class Plain { function Plain() { trace('plain'); } }"},
    };
    const char* script =
        "var it = new a.b.Item(5); trace(it.hello()); trace(it.width); it.width = 7; trace(it.width); trace(a.b.Item.count);\n"
        "trace(a.b.Item.make().width); trace(a.b.Item.count); trace(a.b.Item.total); trace(it instanceof a.b.Base); trace(new a.b.Base('b').hello());\n"
        "var o = new Plain(); for (var k in it) trace('key ' + k);";
    for (int version : {6, 7}) {
        SCOPED_TRACE("SWF " + std::to_string(version));
        CompileOptions options;
        options.swfVersion = version;
        options.classFolders = {WriteClassFolder(files)};
        options.loadClasses = {{"a.b.Item", ""}, {"Plain", ""}};
        CompileOutput first = CompileScript(script, options);
        ASSERT_EQ(first.result, 0) << first.MessageText();
        std::string firstPath = WriteClassMovie(first.classes, first.bytes, version, "first");

        CMovieDesc* read = nullptr;
        ASSERT_EQ(ReadMovieFile(&read, firstPath.c_str(), nullptr), 1);
        std::unique_ptr<CMovieDesc> owned(read);
        FillActionTexts(*read);
        std::vector<std::pair<std::string, std::string>> texts;
        for (const auto& character : read->m_header->m_dictionary) {
            const auto& sprite = static_cast<const CSpriteDesc&>(*character);
            std::string className = sprite.m_exportName.Str().substr(12);
            std::string path = className;
            std::replace(path.begin(), path.end(), '.', '/');
            texts.emplace_back(path + ".as", sprite.m_initActionText.Str());
            EXPECT_EQ(texts.back().second.rfind(className == "a.b.IThing" ? "interface " : "class ", 0), 0u)
                << texts.back().second;
        }
        std::vector<ClassFile> written;
        for (const auto& [path, text] : texts)
            written.push_back({path.c_str(), text.c_str()});
        options.classFolders = {WriteClassFolder(written)};
        CompileOutput second = CompileScript(script, options);
        std::string shown;
        for (const auto& [path, text] : texts)
            shown += path + ":\n" + text;
        ASSERT_EQ(second.result, 0) << second.MessageText() << shown;
        std::string secondPath = WriteClassMovie(second.classes, second.bytes, version, "second");
        QStringList expected = Play(firstPath, 2);
        EXPECT_GE(expected.size(), 10);
        EXPECT_EQ(Play(secondPath, 2).join('|').toStdString(), expected.join('|').toStdString()) << shown;
    }
}

// Frame 1 runs the setup script, frame 2 the code; the code decompiled and
// compiled again must print the same, in SWF 6 and 7.
void ExpectSecondFrameRunsTheSame(const std::string& setup, const ActionBytes& code, const char* traces)
{
    for (int version : {6, 7}) {
        SCOPED_TRACE("SWF " + std::to_string(version));
        std::string firstPath = WriteMovie({Compile(setup, version), code}, version, "first");
        std::string text = ReadFrameTexts(firstPath)[2];
        EXPECT_EQ(text.find("could not be decompiled"), std::string::npos) << text;
        std::string secondPath = WriteMovie({Compile(setup, version), Compile(text, version)}, version, "second");
        EXPECT_EQ(Play(firstPath, 3).join('|').toStdString(), traces);
        EXPECT_EQ(Play(secondPath, 3).join('|').toStdString(), traces) << text;
    }
}

// Values that hand-written code leaves on the stack: each call must run as
// often, and before what the bytes run after it, after the round trip.
TEST(DecompilerRoundTripUnstructured, CallsWhoseResultStaysOnTheStackRunOnce)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const std::string setup = "var n = 0; function f() { n++; trace('f' + n); return n; }";
    const auto callF = Join({PushInt(0), PushString("f"), Op(ActCallFunction)});
    const auto traceText = [](const std::string& text) { return Join({PushString(text), Op(ActTrace)}); };
    const struct { const char* name; ActionBytes code; const char* traces; } cases[] = {
        // The result is traced after a statement.
        {"used later", Join({callF, traceText("after"), Op(ActTrace), Op(ActEnd)}), "f1|after|1"},
        // The result is never used.
        {"left over", Join({callF, traceText("after"), Op(ActEnd)}), "f1|after"},
        // Two results, used in the opposite order.
        {"two left", Join({callF, callF, traceText("x"), Op(ActTrace), Op(ActTrace), Op(ActEnd)}), "f1|f2|x|2|1"},
        // The result crosses a branch that skips a statement.
        {"across a branch", CActionAssembler().Add(callF).Add(PushInt(1)).BranchTo(ActIf, "l").Add(traceText("skipped"))
                                .Label("l").Add(Join({Op(ActTrace), Op(ActEnd)})).Finish(), "f1|1"},
        // The result is replaced on one branch only.
        {"replaced on a branch", CActionAssembler().Add(callF).Add(Join({PushString("n"), Op(ActGetVariable)})).BranchTo(ActIf, "k")
                                     .Add(Join({Op(ActPop), PushInt(6)}))
                                     .Label("k").Add(Join({Op(ActTrace), Op(ActEnd)})).Finish(), "f1|1"},
        // The result feeds a call after a statement.
        // The result doubled, or kept in a register and read twice.
        {"duplicated", Join({callF, Op(ActPushDuplicate), traceText("d"), Op(ActTrace), Op(ActTrace), Op(ActEnd)}), "f1|d|1|1"},
        {"in a register", Join({callF, Record(ActStoreRegister, {0}), traceText("r"), Op(ActTrace),
                                 Record(ActPush, {4, 0}), Op(ActTrace), Op(ActEnd)}), "f1|r|1|1"},
        {"argument later", Join({callF, traceText("mid"), PushInt(1), PushString("f"), Op(ActCallFunction), Op(ActTrace), Op(ActEnd)}), "f1|mid|f2|2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSecondFrameRunsTheSame(setup, c.code, c.traces);
    }
}

TEST(DecompilerRoundTripUnstructured, HandMadeBranchesRunTheSame)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    // Two loops that overlap, a value that stays on the stack across their
    // parts, and a for-in over the timeline among them: the names that
    // hold the parts' state stay out of it.
    auto append = [](const std::string& name, const std::string& text) {
        return Join({PushString(name), PushString(name), Op(ActGetVariable), PushString(text), Op(ActAdd2),
                     Op(ActSetVariable)});
    };
    const ActionBytes members = CActionAssembler().Add(Join({PushString("this"), Op(ActGetVariable), Op(ActEnumerate2)}))
        .Label("head").Add(Join({Record(ActStoreRegister, {0}), Record(ActPush, {2}), Op(ActEquals2)})).BranchTo(ActIf, "exit")
        .Add(Join({Record(ActPush, {4, 0}), Op(ActTrace)})).BranchTo(ActJump, "head")
        .Label("exit").Finish();
    CActionAssembler code;
    code.Add(Join({PushString("n"), PushInt(0), Op(ActSetVariable), PushString("s"), PushString(""), Op(ActSetVariable)}))
        .Add(PushInt(1)).BranchTo(ActIf, "middle")
        .Label("top").Add(append("s", "a"))
        .Label("middle").Add(append("s", "b"))
        .Add(Join({PushString("n"), PushString("n"), Op(ActGetVariable), Op(ActIncrement), Op(ActSetVariable)}))
        .Add(Join({PushString("n"), Op(ActGetVariable), PushInt(3), Op(ActLess2)})).BranchTo(ActIf, "top")
        .Add(Join({PushString("n"), Op(ActGetVariable), PushInt(4), Op(ActLess2)})).BranchTo(ActIf, "middle")
        .Add(Join({PushString("s"), Op(ActGetVariable), Op(ActTrace)}))
        .Add(Join({PushString("x"), PushInt(5), PushString("n"), Op(ActGetVariable)})).BranchTo(ActIf, "keep")
        .Add(Join({Op(ActPop), PushInt(6)}))
        .Label("keep").Add(Join({members, Op(ActSetVariable), PushString("x"), Op(ActGetVariable), Op(ActTrace), Op(ActEnd)}));
    for (int version : {6, 7}) {
        SCOPED_TRACE("SWF " + std::to_string(version));
        std::string firstPath = WriteMovie({code.Finish()}, version, "first");
        std::string text = ReadFrameTexts(firstPath)[1];
        EXPECT_NE(text.find("runs as a loop over its parts"), std::string::npos) << text;
        std::string secondPath = WriteMovie({Compile(text, version)}, version, "second");
        const char* traces = "bababb|s|n|$version|5";
        EXPECT_EQ(Play(firstPath, 2).join('|').toStdString(), traces);
        EXPECT_EQ(Play(secondPath, 2).join('|').toStdString(), traces) << text;
    }
}

// The layouts other compilers give &&, ||, switch and loops, and loops
// entered in their middle: statements that run each expression as often.
TEST(DecompilerRoundTripUnstructured, OtherCompilersLayoutsRunTheSame)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const std::string setup = "var n = 0; function f(v) { trace('f' + v); return v; }";
    const auto call = [](const ActionBytes& argument) {
        return Join({argument, PushInt(1), PushString("f"), Op(ActCallFunction)});
    };
    const auto trace = [](const std::string& text) { return Join({PushString(text), Op(ActTrace)}); };
    const auto countN = Join({PushString("n"), PushString("n"), Op(ActGetVariable), Op(ActIncrement), Op(ActSetVariable)});
    const auto nBelow = [](int limit) { return Join({PushString("n"), Op(ActGetVariable), PushInt(limit), Op(ActLess2)}); };
    const struct { const char* name; ActionBytes code; const char* traces; } cases[] = {
        {"f(1) && f(0) || f('c') on the stack",
         Join({AndThenOr(call(PushInt(1)), call(PushInt(0)), call(PushString("c"))), Op(ActTrace), Op(ActEnd)}),
         "f1|f0|fc|c"},
        {"a switch on a call, through stubs",
         Join({SwitchThroughStubs(call(PushInt(2)), trace("one"), trace("two"), trace("other")), Op(ActEnd)}),
         "f2|two|other"},
        {"a loop entered in its middle on a call's value",
         CActionAssembler().Add(call(PushInt(1))).BranchTo(ActIf, "middle")
             .Label("top").Add(trace("top"))
             .Label("middle").Add(countN).Add(nBelow(3)).BranchTo(ActIf, "top").Add(trace("end")).Add(Op(ActEnd)).Finish(),
         "f1|top|top|end"},
        {"a loop entered through its head",
         CActionAssembler().Add(call(PushInt(0))).BranchTo(ActIf, "middle")
             .Label("top").Add(trace("top"))
             .Label("middle").Add(countN).Add(nBelow(2)).BranchTo(ActIf, "top").Add(trace("end")).Add(Op(ActEnd)).Finish(),
         "f0|top|top|end"},
        {"a loop with its test after the body, continue and break",
         CActionAssembler().BranchTo(ActJump, "test")
             .Label("top").Add(countN).Add(Join({PushString("n"), Op(ActGetVariable), PushInt(2), Op(ActEquals2)}))
             .BranchTo(ActIf, "test").Add(Join({PushString("n"), Op(ActGetVariable), PushInt(4), Op(ActEquals2)}))
             .BranchTo(ActIf, "exit").Add(Join({PushString("n"), Op(ActGetVariable), Op(ActTrace)}))
             .Label("test").Add(call(nBelow(9))).BranchTo(ActIf, "top")
             .Label("exit").Add(trace("end")).Add(Op(ActEnd)).Finish(),
         "ftrue|1|ftrue|ftrue|3|ftrue|end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSecondFrameRunsTheSame(setup, c.code, c.traces);
    }
}

// Hand-made code that no statement structures (loops that overlap) around
// block actions, targets that hold past their block, and
// actions whose operands only a name or count computed at run time gives.
TEST(DecompilerRoundTripUnstructured, BlocksTargetsAndComputedOperandsAmongBranchesRunTheSame)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const std::string setup = "_root.createEmptyMovieClip('m', 1); var o = {v: 'w'}; _root.n = 0; var ab = 1;\n"
                              "function count() { trace(arguments.length + ':' + arguments[0]); }";
    const auto trace = [](const std::string& text) { return Join({PushString(text), Op(ActTrace)}); };
    const auto traceVariable = [](const std::string& name) { return Join({PushString(name), Op(ActGetVariable), Op(ActTrace)}); };
    const auto setTarget = [](const std::string& path) { return Record(ActSetTarget, Str(path)); };
    // B runs twice, the first time straight from the jump into the loop;
    // C runs after the loop. The branch back into the loop's middle is never
    // taken.
    const auto loop = [&](const ActionBytes& b, const ActionBytes& c) {
        const auto rootN = Join({PushString("_root"), Op(ActGetVariable), PushString("n")});
        return CActionAssembler().Add(PushInt(1)).BranchTo(ActIf, "middle")
            .Label("top").Add(trace("a"))
            .Label("middle").Add(b)
            .Add(Join({rootN, rootN, Op(ActGetMember), Op(ActIncrement), Op(ActSetMember)}))
            .Add(Join({rootN, Op(ActGetMember), PushInt(2), Op(ActLess2)})).BranchTo(ActIf, "top")
            .Add(PushInt(0)).BranchTo(ActIf, "middle")
            .Add(c).Add(Op(ActEnd)).Finish();
    };
    const auto with = [](const ActionBytes& object, const ActionBytes& body) {
        return Join({object, Record(ActWith, {static_cast<uint8_t>(body.size()), static_cast<uint8_t>(body.size() >> 8)}), body});
    };
    const ActionBytes forIn = CActionAssembler().Add(Join({PushString("o"), Op(ActGetVariable), Op(ActEnumerate2)}))
        .Label("head").Add(Join({Record(ActStoreRegister, {0}), Record(ActPush, {2}), Op(ActEquals2)})).BranchTo(ActIf, "exit")
        .Add(Join({PushString("k"), Record(ActPush, {4, 0}), Op(ActSetVariable), traceVariable("k")})).BranchTo(ActJump, "head")
        .Label("exit").Finish();
    // A for-in loop whose body reads the key from the register it is in.
    const ActionBytes forInRegister = CActionAssembler().Add(Join({PushString("o"), Op(ActGetVariable), Op(ActEnumerate2)}))
        .Label("head").Add(Join({Record(ActStoreRegister, {0}), Record(ActPush, {2}), Op(ActEquals2)})).BranchTo(ActIf, "exit")
        .Add(Join({Record(ActPush, {4, 0}), Op(ActTrace)})).BranchTo(ActJump, "head")
        .Label("exit").Add(Op(ActEnd)).Finish();
    // function f(flag) { if (flag) <SetTarget "m"> trace(_target); <SetTarget ""> trace(_target); }
    const ActionBytes targetInIf = CActionAssembler().Add(Join({PushString("flag"), Op(ActGetVariable), Op(ActNot)}))
        .BranchTo(ActIf, "skip").Add(setTarget("m"))
        .Label("skip").Add(Join({traceVariable("_target"), setTarget(""), traceVariable("_target")})).Finish();
    const auto callF = [](bool flag) {
        return Join({Record(ActPush, {5, static_cast<uint8_t>(flag)}), PushInt(1), PushString("f"), Op(ActCallFunction), Op(ActPop)});
    };
    const struct { const char* name; ActionBytes code; const char* traces; } cases[] = {
        {"with", loop(with(Join({PushString("o"), Op(ActGetVariable)}), traceVariable("v")), {}), "w|a|w"},
        {"for-in", loop(forIn, {}), "v|a|v"},
        {"for-in with its key in a register", forInRegister, "v"},
        {"tellTarget", loop(Join({setTarget("m"), traceVariable("_target"), setTarget("")}), {}), "/m|a|/m"},
        {"ifFrameLoaded", loop(Join({Record(ActWaitForFrame, {0, 0, 2}), trace("loaded")}), {}), "loaded|a|loaded"},
        // The target holds from pass to pass and after the loop; a value read
        // before a SetTarget is read in the old target.
        {"a target without its end",
         loop(Join({PushString("_target"), Op(ActGetVariable), setTarget("m"), Op(ActTrace)}),
              Join({traceVariable("_target"), setTarget(""), traceVariable("_target")})),
         "/|a|/m|/m|/"},
        {"a target without its end in a function",
         Join({Record(ActDefineFunction, Join({Str("f"), {1, 0}, Str("flag"),
                                               {static_cast<uint8_t>(targetInIf.size()), static_cast<uint8_t>(targetInIf.size() >> 8)}})),
               targetInIf, callF(true), callF(false), Op(ActEnd)}),
         "/m|/|/|/"},
        // Properties read and set by name where the target is missing: the
        // timeline that runs the code has them.
        {"properties by name in a missing target",
         loop(Join({setTarget("missing"), traceVariable("_target"), PushString("_alpha"), PushInt(50), Op(ActSetVariable),
                    traceVariable("_alpha"), setTarget("")}),
              traceVariable("_alpha")),
         "/|50|a|/|50|50"},
        {"delete of a computed name",
         Join({PushString("a"), PushString("b"), Op(ActAdd2), Op(ActDelete2), Op(ActTrace), PushString("ab"), Op(ActGetVariable),
               Op(ActTypeOf), Op(ActTrace), Op(ActEnd)}),
         "true|undefined"},
        {"an argument count past the stack",
         Join({PushInt(5), PushInt(3), PushString("count"), Op(ActCallFunction), Op(ActPop), Op(ActEnd)}), "1:5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSecondFrameRunsTheSame(setup, c.code, c.traces);
    }
}

// What hand-made code relies on in players: the registers a function's
// preloads fill, and a constant pool that one frame leaves the next.
TEST(DecompilerRoundTripUnstructured, PreloadsAndPoolsAsPlayersLoadThem)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    // function f() { trace(register 1); trace(register 2); } f();
    const auto preloading = [](uint8_t registers, uint16_t flags) {
        const ActionBytes body = Join({Record(ActPush, {4, 1}), Op(ActTrace), Record(ActPush, {4, 2}), Op(ActTrace)});
        return Join({Record(ActDefineFunction2, Join({Str("f"), {0, 0}, {registers},
                                                      {static_cast<uint8_t>(flags), static_cast<uint8_t>(flags >> 8)},
                                                      {static_cast<uint8_t>(body.size()), 0}})),
                     body, PushInt(0), PushString("f"), Op(ActCallFunction), Op(ActPop), Op(ActEnd)});
    };
    constexpr uint16_t kThis = 0x01, kParent = 0x80, kGlobal = 0x100;
    const ActionBytes none = {ActEnd};
    const struct { const char* name; ActionBytes first; ActionBytes second; const char* traces; } cases[] = {
        // The main timeline has no _parent to load: _global takes its register.
        {"_parent and _global", preloading(3, kParent | kGlobal), none, "[type Object]|undefined"},
        {"this, _parent and _global", preloading(4, kThis | kParent | kGlobal), none, "_level0|[type Object]"},
        // Registers past the function's count get no preload.
        {"two registers", preloading(2, kParent | kGlobal), none, "[type Object]|undefined"},
        {"one register", preloading(1, kThis | kGlobal), none, "undefined|undefined"},
        {"a pool of the frame before",
         Join({Record(ActConstantPool, Join({{1, 0}, Str("pooled")})), Op(ActEnd)}),
         Join({Record(ActPush, {8, 0}), Op(ActTrace), Op(ActEnd)}), "pooled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int version : {6, 7}) {
            SCOPED_TRACE("SWF " + std::to_string(version));
            std::string firstPath = WriteMovie({c.first, c.second}, version, "first");
            std::map<int, std::string> texts = ReadFrameTexts(firstPath);
            std::string secondPath = WriteMovie({Compile(texts[1], version), Compile(texts[2], version)}, version, "second");
            EXPECT_EQ(Play(firstPath, 3).join('|').toStdString(), c.traces);
            EXPECT_EQ(Play(secondPath, 3).join('|').toStdString(), c.traces) << texts[1] << "--\n" << texts[2];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, DecompilerRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

} // namespace
