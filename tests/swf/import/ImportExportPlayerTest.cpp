// Small movies as other tools write them, played before and after an import
// and an export without edits: the exported movie must print the same trace
// lines, and its scripts must compile for it.

#include "CorpusActions.h"
#include "CorpusMovies.h"
#include "ImportExportRoundTrip.h"
#include "UnclippedMovies.h"

#include "../../mordalen/decompiler/ActionAssembler.h"
#include "../../mordalen/reader/SwfTestFile.h"
#include "../../mordalen/writer/WriterFixtures.h"

#include "mordalen/ActionCodes.h"
#include "mordalen/Mordalen.h"

#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "mordalen/SwfTagCodes.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// ActionPush of strings, in order.
void PushStrings(CSwfBuffer& a, const std::vector<std::string>& texts)
{
    size_t length = 0;
    for (const std::string& text : texts)
        length += text.size() + 2;
    a.WriteU8(0x96);
    a.WriteU16(static_cast<uint32_t>(length));
    for (const std::string& text : texts) {
        a.WriteU8(0);
        a.WriteString(text);
    }
}

void PushNumber(CSwfBuffer& a, int32_t value)
{
    a.WriteU8(0x96);
    a.WriteU16(5);
    a.WriteU8(7);
    a.WriteU32(static_cast<uint32_t>(value));
}

CSwfBuffer Trace(const std::string& text)
{
    CSwfBuffer a;
    PushStrings(a, {text});
    a.WriteU8(0x26);
    a.WriteU8(0);
    return a;
}

CSwfBuffer WithEnd(CSwfBuffer a)
{
    a.WriteU8(0);
    return a;
}

// PlaceObject2 of a named instance of the sprite at depth 1, with clip
// events that each trace their text.
CSwfBuffer PlaceWithEvents(uint16_t id, const char* name, const std::vector<std::pair<uint32_t, const char*>>& events)
{
    CSwfBuffer place;
    place.WriteU8(0x80 | 0x20 | 0x02);   // clip actions, name, character
    place.WriteU16(1);
    place.WriteU16(id);
    place.WriteString(name);
    std::vector<std::pair<uint32_t, ActionBytes>> handlers;
    for (const auto& [flag, text] : events)
        handlers.emplace_back(flag, Trace(text).Bytes());
    WriteClipActions(place, handlers);
    return place;
}

// The four straight edges of a square size twips wide, clockwise from its
// top left corner, each delta in bits bits.
void SquareEdges(CSwfBuffer& s, int32_t size, int bits)
{
    const int32_t deltas[4][2] = {{size, 0}, {0, size}, {-size, 0}, {0, -size}};
    for (const auto& d : deltas) {
        s.WriteBits(1, 1);   // edge
        s.WriteBits(1, 1);   // straight
        s.WriteBits(static_cast<uint32_t>(bits - 2), 4);
        s.WriteBits(0, 1);   // not general
        s.WriteBits(d[0] == 0 ? 1 : 0, 1);
        s.WriteSignedBits(d[0] == 0 ? d[1] : d[0], bits);
    }
}

// A DefineShape3 of two red squares size twips wide, the second at x =
// 2 * size, each with a fill style of its own.
CSwfBuffer TwoSquaresShape(uint16_t id, int32_t size)
{
    CSwfBuffer s;
    s.WriteU16(id);
    s.WriteRect(0, 3 * size, 0, size);
    s.WriteU8(2);   // two fill styles
    for (int i = 0; i < 2; ++i)
        s.WriteBytes("\x00\xFF\x00\x00\xFF", 5);
    s.WriteU8(0);   // no line style
    s.WriteBits(2, 4);   // fill bits
    s.WriteBits(0, 4);   // line bits
    const int bits = SignedBitsNeeded(3 * size);
    for (int fill = 1; fill <= 2; ++fill) {
        // Style change: move to the square's corner, fill 0 = fill.
        s.WriteBits(0, 1);
        s.WriteBits(0x03, 5);
        s.WriteBits(static_cast<uint32_t>(bits), 5);
        s.WriteSignedBits((fill - 1) * 2 * size, bits);
        s.WriteSignedBits(0, bits);
        s.WriteBits(static_cast<uint32_t>(fill), 2);
        SquareEdges(s, size, bits);
    }
    s.WriteBits(0, 6);   // end
    s.FlushBits();
    return s;
}

// A DefineShape3 of a red square size twips wide at the origin, outlined
// in blue lineWidth twips wide: one fill style and one line style.
CSwfBuffer OutlinedSquareShape(uint16_t id, int32_t size, uint16_t lineWidth)
{
    CSwfBuffer s;
    s.WriteU16(id);
    const int32_t half = lineWidth / 2;
    s.WriteRect(-half, size + half, -half, size + half);
    s.WriteU8(1);
    s.WriteBytes("\x00\xFF\x00\x00\xFF", 5);
    s.WriteU8(1);
    s.WriteU16(lineWidth);
    s.WriteBytes("\x00\x00\xFF\xFF", 4);
    s.WriteBits(1, 4);   // fill bits
    s.WriteBits(1, 4);   // line bits
    const int bits = SignedBitsNeeded(size);
    // Style change: line, fill 0 and a move to the origin.
    s.WriteBits(0, 1);
    s.WriteBits(0x0B, 5);
    s.WriteBits(static_cast<uint32_t>(bits), 5);
    s.WriteSignedBits(0, bits);
    s.WriteSignedBits(0, bits);
    s.WriteBits(1, 1);
    s.WriteBits(1, 1);
    SquareEdges(s, size, bits);
    s.WriteBits(0, 6);   // end
    s.FlushBits();
    return s;
}

// Traces the expression name.property.
ActionBytes TraceMember(const std::string& name, const std::string& property)
{
    return Join({PushString(name), Op(ActGetVariable), PushString(property), Op(ActGetMember), Op(ActTrace)});
}

// Traces the name of each member of the variable's value: for (k in v) trace(k).
// trace(name.getDepth()).
ActionBytes TraceDepth(const std::string& name)
{
    return Join({PushInt(0), PushString(name), Op(ActGetVariable), PushString("getDepth"), Op(ActCallMethod),
                 Op(ActTrace)});
}

ActionBytes TraceMembers(const std::string& variable)
{
    return CActionAssembler()
        .Add(Join({PushString(variable), Op(ActGetVariable), Op(ActEnumerate2)}))
        .Label("next").Add(Join({Record(ActStoreRegister, {0}), Record(ActPush, {2}), Op(ActEquals2)}))
        .BranchTo(ActIf, "done")
        .Add(Join({PushString("k"), Record(ActPush, {4, 0}), Op(ActSetVariable), PushString("k"), Op(ActGetVariable),
                   Op(ActTrace)}))
        .BranchTo(ActJump, "next")
        .Label("done").Finish();
}

CMatrixDesc Translation(int32_t x, int32_t y)
{
    CMatrixDesc matrix;
    matrix.m_scaleX = matrix.m_scaleY = 1.0f;
    matrix.m_translateX = x;
    matrix.m_translateY = y;
    return matrix;
}

// PlaceObject2 of a named instance of the character at the origin.
CSwfBuffer PlaceNamed(uint16_t id, uint16_t depth, const char* name)
{
    CSwfBuffer place;
    place.WriteU8(0x26);   // name, matrix, character
    place.WriteU16(depth);
    place.WriteU16(id);
    place.WriteIdentityMatrix();
    place.WriteString(name);
    return place;
}

// A DoAction body of the code and ActionEnd.
CSwfBuffer Actions(const ActionBytes& code)
{
    CSwfBuffer a;
    a.WriteBytes(code.data(), code.size());
    return WithEnd(a);
}

struct CRoundTripCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    QStringList traces;   // what the original prints
    int frames = 3;
    // Stage pixels that must show the same colour after the round trip.
    std::vector<QPoint> probes = {};
    // Every pixel of the stage must show the same colour.
    bool samePicture = false;
};

// Pixels whose colour differs by more than the players' anti-aliasing can.
int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += ColorNear(b, x, y, a.pixel(x, y), 24) ? 0 : 1;
    return differing;
}

// The file that the library's writer makes of the description: the form
// of movies written by this tool and by tools that lay texts out alike.
std::vector<uint8_t> Written(CMovieDesc& movie)
{
    const std::string path = TestSwfPath("written.swf");
    EXPECT_EQ(WriteMovieFile(&movie, path.c_str(), nullptr), 1);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<CRoundTripCase> Cases();

} // namespace

class ImportExportPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KESTRAVA_REQUIRE_SWF_PLAYER();
        m_folder = MakeTestFolder();
        ASSERT_TRUE(PrepareImportExport(m_folder));
    }
    void TearDown() override { SetProfileFile(CString()); }

    // Imports the file into a new movie and exports it, with `reopen` from
    // the movie stored and read back as a project; empty on failure.
    std::string ImportAndExport(const std::string& path, const char* name, bool reopen = false,
                                const std::function<void(CMovieModel&)>& edit = {})
    {
        std::vector<std::string> messages;
        const std::string again = ::ImportAndExport(path, m_folder, messages, reopen, edit);
        for (const std::string& message : messages)
            ADD_FAILURE() << name << ": compiler: " << message;
        return again;
    }

    std::string m_folder;
};

TEST_F(ImportExportPlayerTest, MoviesPrintTheSameAfterImportAndExport)
{
    for (const CRoundTripCase& c : Cases()) {
        const std::string path = m_folder + "/" + c.name + ".swf";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        SwfPlayOptions options;
        options.frames = c.frames;
        const SwfPlayResult original = PlaySwf(QString::fromStdString(path), options);
        EXPECT_TRUE(original.error.isEmpty()) << c.name << ": " << original.error.toStdString();
        EXPECT_EQ(original.traces, c.traces) << c.name << ": " << original.traces.join(" | ").toStdString();

        CMessageBoxCapture boxes;
        const std::string again = ImportAndExport(path, c.name);
        ASSERT_FALSE(again.empty()) << c.name;
        const SwfPlayResult played = PlaySwf(QString::fromStdString(again), options);
        EXPECT_TRUE(played.error.isEmpty()) << c.name << ": " << played.error.toStdString();
        EXPECT_EQ(played.traces, original.traces) << c.name << ": " << played.traces.join(" | ").toStdString();
        for (const QPoint& probe : c.probes)
            EXPECT_TRUE(ColorNear(played.screenshot, probe.x(), probe.y(), original.screenshot.pixel(probe)))
                << c.name << " at " << probe.x() << ", " << probe.y();
        if (c.samePicture)
            EXPECT_EQ(DifferingPixels(original.screenshot, played.screenshot), 0) << c.name;
    }
}

// One movie of each structure that other tools write and our writer does
// not (CorpusStructures.cpp), played before and after the SWF library's
// read-write round trip and, where the model holds the structure, after an
// import, a save and reopen of the project, and an export.
TEST_F(ImportExportPlayerTest, EachStructurePlaysTheSameAfterBothRoads)
{
    // The groups whose structures the model holds as well.
    const std::set<std::string> imported = {"actionorder", "depths",     "replace",   "initlater", "classorder",
                                            "listings",    "staticthis", "argcounts", "earlyend",  "edittexts",
                                            "fonts",       "lowdepth",   "replacekinds", "autonames", "namedshape",
                                            "lifeorder",   "trailing",   "emptysprites", "bullets", "htmlspace",
                                            "trailalign",  "autotrail",    "textmetrics"};
    CMessageBoxCapture boxes;
    for (int group = 0; group < CountStructureGroups(); ++group) {
        const CCorpusMovie movie = MakeStructureMovie(static_cast<uint32_t>(group), m_folder);
        ASSERT_FALSE(movie.path.empty()) << movie.name;
        SwfPlayOptions options;
        options.frames = movie.frames;
        const SwfPlayResult original = PlaySwf(QString::fromStdString(movie.path), options);
        ASSERT_TRUE(original.error.isEmpty()) << movie.name << ": " << original.error.toStdString();
        EXPECT_FALSE(original.traces.isEmpty()) << movie.name;

        QString whyNot;
        const std::string written = ReadAndWrite(movie.path, whyNot);
        ASSERT_FALSE(written.empty()) << movie.name << ": " << whyNot.toStdString();
        const SwfPlayResult again = PlaySwf(QString::fromStdString(written), options);
        EXPECT_EQ(PlayDifference(original, again).toStdString(), "") << movie.name << " after reading and writing";

        if (!imported.contains(movie.name.substr(0, movie.name.find('-'))))
            continue;
        const std::string exported = ImportAndExport(movie.path, movie.name.c_str(), true);
        ASSERT_FALSE(exported.empty()) << movie.name;
        const SwfPlayResult played = PlaySwf(QString::fromStdString(exported), options);
        EXPECT_EQ(PlayDifference(original, played).toStdString(), "") << movie.name << " after import and export";
    }
}

// Frame actions that a file put between and after the placements of their
// frame run there after an import and export, through a saved project; once
// the frame's script is edited it is one script, run after the placements
// as a script made in the program is.
TEST_F(ImportExportPlayerTest, ActionsAmongPlacementsKeepTheirPlaceUntilTheScriptIsEdited)
{
    CSwfTestFile file(6);
    CSwfBuffer clip;
    clip.WriteTag(kTagDoAction, WithEnd(Trace("clip runs")));
    clip.WriteTag(kTagShowFrame, CSwfBuffer());
    clip.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(1, 1, clip));
    file.AddTag(kTagDoAction, WithEnd(Trace("before")));
    file.AddTag(kTagPlaceObject2, Place(1, 1, 0, 0, "c"));
    file.AddTag(kTagDoAction, WithEnd(Trace("after")));
    file.AddShowFrame();
    file.SetFrameCount(1);
    const std::string path = m_folder + "/among.swf";
    const std::vector<uint8_t> bytes = file.Build();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    SwfPlayOptions options;
    options.frames = 2;
    const QStringList expected = {"before", "clip runs", "after"};
    EXPECT_EQ(PlaySwf(QString::fromStdString(path), options).traces, expected);

    CMessageBoxCapture boxes;
    const std::string kept = ImportAndExport(path, "among", true);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(PlaySwf(QString::fromStdString(kept), options).traces, expected);

    const auto edit = [](CMovieModel& movie) {
        for (CLayerModel* layer = movie.GetCurrentTimeline()->GetLayers().GetHead(); layer; layer = layer->GetNext())
            if (CFrameModel* frame = layer->GetFrame(1); frame && !frame->m_actions.IsEmpty())
                frame->m_actions += "trace(\"edited\");\n";
    };
    const std::string edited = ImportAndExport(path, "among edited", false, edit);
    ASSERT_FALSE(edited.empty());
    EXPECT_EQ(PlaySwf(QString::fromStdString(edited), options).traces,
              QStringList({"clip runs", "before", "after", "edited"}));
}

// A file whose clipping object is gone at some frames while the object it
// clipped goes on shows that object whole there; so does the export of its
// import, at every frame.
TEST_F(ImportExportPlayerTest, ObjectsThatNothingClipsShowWholeAfterImportAndExport)
{
    CMessageBoxCapture boxes;
    const std::vector<CUnclippedMovie> movies = UnclippedMovies();
    for (size_t i = 0; i < movies.size(); ++i) {
        const CUnclippedMovie& movie = movies[i];
        const std::string path = m_folder + "/unclipped" + std::to_string(i) + ".swf";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(movie.bytes.data()),
                                                    static_cast<std::streamsize>(movie.bytes.size()));
        const std::string exported = ImportAndExport(path, movie.name);
        ASSERT_FALSE(exported.empty()) << movie.name;
        for (size_t frame = 1; frame <= movie.whole.size(); ++frame) {
            const std::string what = std::string(movie.name) + ", frame " + std::to_string(frame);
            SwfPlayOptions options;
            options.frames = static_cast<int>(frame);
            const SwfPlayResult original = PlaySwf(QString::fromStdString(path), options);
            ASSERT_TRUE(original.error.isEmpty()) << what << ": " << original.error.toStdString();
            EXPECT_TRUE(ColorNear(original.screenshot, kInsideMask.x(), kInsideMask.y(), kSquareBlue)) << what;
            EXPECT_EQ(bool(ColorNear(original.screenshot, kOutsideMask.x(), kOutsideMask.y(), kSquareBlue)),
                      movie.whole[frame - 1])
                << what;
            const SwfPlayResult played = PlaySwf(QString::fromStdString(exported), options);
            EXPECT_EQ(PlayDifference(original, played).toStdString(), "") << what;
        }
    }
}

namespace {

// A DefineFunction record with its body after it, as SWF 5 and 6
// compilers write functions.
ActionBytes DefineFunction(const std::string& name, const std::vector<std::string>& params, const ActionBytes& body)
{
    ActionBytes payload = Str(name);
    payload.push_back(static_cast<uint8_t>(params.size()));
    payload.push_back(0);
    for (const std::string& param : params) {
        const ActionBytes text = Str(param);
        payload.insert(payload.end(), text.begin(), text.end());
    }
    payload.push_back(static_cast<uint8_t>(body.size() & 0xFF));
    payload.push_back(static_cast<uint8_t>(body.size() >> 8));
    return Join({Record(ActDefineFunction, payload), body});
}

// function () { body } as a DefineFunction2 record with the flags, without
// parameters, as compilers for SWF 7 and later write function literals.
ActionBytes FunctionLiteral2(uint16_t flags, const ActionBytes& body)
{
    const auto size = static_cast<uint16_t>(body.size());
    const ActionBytes payload = Join({Str(""), {0, 0, 1, static_cast<uint8_t>(flags), static_cast<uint8_t>(flags >> 8),
                                                static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)}});
    return Join({Record(ActDefineFunction2, payload), body});
}

// DefineFunction2 flags that leave a name undefined in the function.
constexpr uint16_t kSuppressThis = 0x02;
constexpr uint16_t kSuppressArguments = 0x08;
constexpr uint16_t kSuppressSuper = 0x20;

// function name(param) { body } as a DefineFunction2 record of two
// registers, or more, the parameter in register 1, that leaves this,
// arguments and super undefined.
ActionBytes FunctionOfRegister(const std::string& name, const std::string& param, const ActionBytes& body,
                               uint8_t registers = 2)
{
    constexpr uint8_t flags = kSuppressThis | kSuppressArguments | kSuppressSuper;
    const auto size = static_cast<uint16_t>(body.size());
    const ActionBytes payload = Join({Str(name), {1, 0, registers, flags, 0, 1}, Str(param),
                                      {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8)}});
    return Join({Record(ActDefineFunction2, payload), body});
}

// o = new Object(); o.f = function; o.f(arguments...); with the result
// dropped: the function runs as a method of o.
ActionBytes CallAsMethod(const ActionBytes& function, const std::vector<int32_t>& arguments)
{
    ActionBytes call;
    for (auto at = arguments.rbegin(); at != arguments.rend(); ++at)
        call = Join({call, PushInt(*at)});
    return Join({Set("o", Join({PushInt(0), PushString("Object"), Op(ActNewObject)})),
                 Get("o"), PushString("f"), function, Op(ActSetMember),
                 call, PushInt(static_cast<int32_t>(arguments.size())), Get("o"), PushString("f"), Op(ActCallMethod),
                 Op(ActPop)});
}

// name(); with no arguments, its result dropped.
ActionBytes CallDropped(const std::string& name)
{
    return Join({PushInt(0), PushString(name), Op(ActCallFunction), Op(ActPop)});
}

// A movie whose frames each run one script, the last one stopping.
struct COwnActionsCase
{
    const char* name;
    int version;
    std::vector<ActionBytes> frames;
    QStringList traces;   // what the original prints
    std::map<size_t, std::string> labels = {};   // by frame index from 0
};

std::vector<uint8_t> OwnActionsMovie(const COwnActionsCase& c)
{
    CSwfTestFile file(c.version);
    for (size_t k = 0; k < c.frames.size(); ++k) {
        if (const auto label = c.labels.find(k); label != c.labels.end()) {
            CSwfBuffer name;
            name.WriteString(label->second);
            file.AddTag(kTagFrameLabel, name);
        }
        const ActionBytes code = k + 1 == c.frames.size() ? Join({c.frames[k], Op(ActStop)}) : c.frames[k];
        file.AddTag(kTagDoAction, Actions(code));
        file.AddShowFrame();
    }
    file.SetFrameCount(static_cast<uint16_t>(c.frames.size()));
    return file.Build();
}

std::vector<COwnActionsCase> OwnActionsCases()
{
    const ActionBytes traceThis = Join({PushString("this"), Op(ActGetVariable), Op(ActTrace)});
    const ActionBytes argumentCount =
        Join({PushString("arguments"), Op(ActGetVariable), PushString("length"), Op(ActGetMember), Op(ActTrace)});
    // var g = function () { trace(arguments.length); }; g(1, 2, 3);
    const ActionBytes nested =
        Join({PushString("g"), DefineFunction("", {}, argumentCount), Op(ActDefineLocal), PushInt(3), PushInt(2),
              PushInt(1), PushInt(3), PushString("g"), Op(ActCallFunction), Op(ActPop)});
    // Jumps that a scene starting at frame 14 moves 13 frames on, each
    // followed by a trace of the frame reached: to a label held in a
    // variable, to a label and to a frame number.
    const ActionBytes stopAtBias13 = Record(ActGotoFrame2, {0x02, 13, 0});
    const ActionBytes traceFrame = Join({Get("_currentframe"), Op(ActTrace)});
    std::vector<ActionBytes> sceneJumps(24);
    sceneJumps[0] = Join({Set("n", PushString("eleven")), Get("n"), stopAtBias13, traceFrame, PushString("five"),
                          stopAtBias13, traceFrame, PushInt(3), stopAtBias13, traceFrame});
    return {
        // A jump back to code that pushes again: each round leaves a value
        // for the traces after the loop, which no statements express.
        {"stackloop", 6,
         {CActionAssembler()
              .Add(Set("i", PushInt(0)))
              .Label("again")
              .Add(Join({PushString("round"), Set("i", Join({Get("i"), Op(ActIncrement)})), Get("i"), PushInt(3),
                         Op(ActLess2)}))
              .BranchTo(ActIf, "again")
              .Add(Join({Op(ActTrace), Op(ActTrace), Op(ActTrace)}))
              .Finish()},
         {"round", "round", "round"}},
        {"thisplain", 6, {Join({DefineFunction("f", {}, traceThis), CallDropped("f")})}, {"_level0"}},
        {"nestedarguments", 6, {Join({DefineFunction("outer", {}, nested), CallDropped("outer")})}, {"3"}},
        // A method whose flags leave this or arguments undefined reads them
        // from the timeline, which the compiler would define for it.
        {"suppressedthis", 7, {CallAsMethod(FunctionLiteral2(kSuppressThis, traceThis), {})}, {"_level0"}},
        {"suppressedarguments", 7, {CallAsMethod(FunctionLiteral2(kSuppressArguments, argumentCount), {5})},
         {"undefined"}},
        // A function called as a value, without a method name, runs with
        // this undefined; as a variable's call it would run on the timeline.
        {"valuecall", 7,
         {Join({Set("whats_this", FunctionLiteral2(0, traceThis)), PushInt(0), Get("whats_this"), Record(ActPush, {3}),
                Op(ActCallMethod), Op(ActPop)})},
         {"undefined"}},
        // The same call through a register parameter of a function that
        // holds another, which the compiler gives no registers: its text
        // would call a variable of the function's scope.
        {"registervaluecall", 7,
         {Join({Set("whats_this", FunctionLiteral2(0, traceThis)),
                FunctionOfRegister("run", "p", Join({PushInt(0), Record(ActPush, {4, 1, 3}), Op(ActCallMethod),
                                                     Op(ActPop), DefineFunction("h", {}, {})})),
                Get("whats_this"), PushInt(1), PushString("run"), Op(ActCallFunction), Op(ActPop)})},
         {"undefined"}},
        // A register local first stored inside an expression: its text
        // declares no local, so the compiler would make it a variable.
        {"registerexpressionvaluecall", 7,
         {Join({Set("whats_this", FunctionLiteral2(0, traceThis)),
                FunctionOfRegister("run", "p", Join({Get("whats_this"), Record(ActStoreRegister, {2}), Op(ActTypeOf),
                                                     Op(ActPop), PushInt(0), Record(ActPush, {4, 2, 3}),
                                                     Op(ActCallMethod), Op(ActPop)}), 3),
                PushInt(0), PushString("run"), Op(ActCallFunction), Op(ActPop)})},
         {"undefined"}},
        {"scenejumps", 6, sceneJumps, {"24", "18", "16"}, {{4, "five"}, {10, "eleven"}}},
    };
}

} // namespace

// Scripts whose statements would not run as their actions do: the import
// says which, the export writes their own actions, also through a saved
// project, and the movie prints what the original printed. An edited
// script compiles as any other.
TEST_F(ImportExportPlayerTest, ScriptsTheirTextCannotCarryRunTheirOwnActions)
{
    for (const COwnActionsCase& c : OwnActionsCases()) {
        const std::string path = m_folder + "/" + c.name + ".swf";
        const std::vector<uint8_t> bytes = OwnActionsMovie(c);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        SwfPlayOptions options;
        options.frames = static_cast<int>(c.frames.size()) + 1;
        EXPECT_EQ(PlaySwf(QString::fromStdString(path), options).traces.join(" | ").toStdString(),
                  c.traces.join(" | ").toStdString())
            << c.name;

        CMessageBoxCapture boxes;
        const std::string again = ImportAndExport(path, c.name, true);
        ASSERT_FALSE(again.empty()) << c.name;
        EXPECT_EQ(PlaySwf(QString::fromStdString(again), options).traces.join(" | ").toStdString(),
                  c.traces.join(" | ").toStdString())
            << c.name;
    }

    // An edited script compiles from its text: here a listing, which
    // compiles to no code.
    const std::string path = m_folder + "/" + OwnActionsCases().front().name + ".swf";
    const auto edit = [](CMovieModel& movie) {
        CFrameModel* frame = movie.GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
        ASSERT_NE(frame, nullptr);
        frame->m_actions += "trace(\"edited\");\n";
    };
    CMessageBoxCapture boxes;
    const std::string edited = ImportAndExport(path, "edited", false, edit);
    ASSERT_FALSE(edited.empty());
    SwfPlayOptions options;
    options.frames = 2;
    EXPECT_EQ(PlaySwf(QString::fromStdString(edited), options).traces, QStringList({"edited"}));
}

namespace {

// object.method() with no arguments.
ActionBytes CallOf(const ActionBytes& object, const std::string& method)
{
    return Join({PushInt(0), object, PushString(method), Op(ActCallMethod)});
}

// _global.<name> = function () {}; then each member set on the class or,
// with a name after "prototype.", on its prototype.
ActionBytes ClassDefinition(const std::string& name, const std::vector<std::pair<std::string, ActionBytes>>& members)
{
    ActionBytes code = Join({Get("_global"), PushString(name), FunctionLiteral({}), Op(ActSetMember)});
    for (const auto& [member, value] : members) {
        const bool onPrototype = member.starts_with("prototype.");
        const ActionBytes theClass = Member(Get("_global"), name);
        const ActionBytes owner = onPrototype ? Member(theClass, "prototype") : theClass;
        code = Join({code, owner, PushString(onPrototype ? member.substr(10) : member), value, Op(ActSetMember)});
    }
    return code;
}

// Object.registerClass("sym", _global.<name>, 1), as a compiler that
// passes a third argument writes it.
ActionBytes RegisterWithThirdArgument(const std::string& name)
{
    return Join({PushInt(1), Member(Get("_global"), name), PushString("sym"), PushInt(3), Get("Object"),
                 PushString("registerClass"), Op(ActCallMethod), Op(ActPop)});
}

// A movie of one frame that defines the classes (sprite ids from 2, each
// exported as its class) and a clip "sym" of one frame (id 1), runs the
// init actions given for the clip, then the frame's code and stops.
std::vector<uint8_t> ClassesMovie(int version, const std::vector<std::pair<std::string, ActionBytes>>& classes,
                                  const ActionBytes& symInit, const ActionBytes& frame)
{
    CSwfTestFile file(version);
    CSwfBuffer tags;
    tags.WriteTag(kTagShowFrame, CSwfBuffer());
    tags.WriteU16(0);
    file.AddTag(kTagDefineSprite, Sprite(1, 1, tags));
    std::vector<std::pair<uint16_t, std::string>> names{{1, "sym"}};
    for (size_t k = 0; k < classes.size(); ++k) {
        file.AddTag(kTagDefineSprite, EmptySprite(static_cast<uint16_t>(k + 2)));
        names.emplace_back(static_cast<uint16_t>(k + 2), "__Packages." + classes[k].first);
    }
    ExportNames(file, names);
    for (size_t k = 0; k < classes.size(); ++k)
        file.AddTag(kTagDoInitAction, InitActions(static_cast<uint16_t>(k + 2), classes[k].second));
    if (!symInit.empty())
        file.AddTag(kTagDoInitAction, InitActions(1, symInit));
    file.AddTag(kTagDoAction, Actions(Join({frame, Op(ActStop)})));
    file.AddShowFrame();
    return file.Build();
}

// try { throw this.word; } catch (e) { trace("caught " + e); } with the
// caught value in a variable, as SWF 6 compilers write it.
ActionBytes TryThrowCatch()
{
    const ActionBytes body = Join({Member(Get("this"), "word"), Op(ActThrow)});
    const ActionBytes handler = TraceJoined({PushString("caught "), Get("e")});
    ActionBytes payload{0x01};   // a catch block, its value in a variable
    for (const size_t size : {body.size(), handler.size(), size_t(0)}) {
        payload.push_back(static_cast<uint8_t>(size));
        payload.push_back(static_cast<uint8_t>(size >> 8));
    }
    const ActionBytes name = Str("e");
    payload.insert(payload.end(), name.begin(), name.end());
    return Join({Record(ActTry, payload), body, handler});
}

// Scripts as other compilers write them, which compile for their movie on
// export.
std::vector<CRoundTripCase> ReadScriptCases()
{
    const ActionBytes returnThisTag = Join({Member(Get("this"), "tag"), Op(ActReturn)});
    const ActionBytes helloName =
        Join({PushString("hello "), Member(Get("this"), "_name"), Op(ActAdd2), Op(ActReturn)});
    const ActionBytes attachAndGreet =
        Join({PushInt(1), PushString("m"), PushString("sym"), PushInt(3), Get("_root"), PushString("attachMovie"),
              Op(ActCallMethod), Op(ActPop), CallOf(Get("m"), "hello"), Op(ActTrace)});
    const ActionBytes registerSetUp = RegisterWithThirdArgument("SetUp");
    const ActionBytes runThenTry =
        Join({TraceJoined({PushString("running "), Member(Get("this"), "word")}), TryThrowCatch()});
    const auto frameMovie = [](const ActionBytes& code) {
        CSwfTestFile file(6);
        file.AddTag(kTagDoAction, Actions(Join({code, Op(ActStop)})));
        file.AddShowFrame();
        return file.Build();
    };
    return {
        // A static method that reads this: the class when called through
        // the class, another object when called through it.
        {"static method reading this",
         ClassesMovie(7,
                      {{"Counter", ClassDefinition("Counter", {{"tag", PushString("class tag")},
                                                               {"who", FunctionLiteral(returnThisTag)}})}},
                      {},
                      Join({CallOf(Get("Counter"), "who"), Op(ActTrace),
                            Set("o", Join({PushString("tag"), PushString("object tag"), PushString("who"),
                                           Member(Get("Counter"), "who"), PushInt(2), Op(ActInitObject)})),
                            CallOf(Get("o"), "who"), Op(ActTrace)})),
         {"class tag", "object tag"},
         2},
        // registerClass with a third argument in the init actions of the
        // clip it registers.
        {"registerClass of three arguments in init actions",
         ClassesMovie(7, {{"Greeter", ClassDefinition("Greeter", {{"prototype.hello", FunctionLiteral(helloName)}})}},
                      RegisterWithThirdArgument("Greeter"), attachAndGreet),
         {"hello m"},
         2},
        // The same registration after the class in the class's own init
        // actions.
        {"registerClass of three arguments after a class",
         ClassesMovie(7,
                      {{"Registered",
                        Join({ClassDefinition("Registered", {{"prototype.hello", FunctionLiteral(helloName)}}),
                              RegisterWithThirdArgument("Registered")})}},
                      {}, attachAndGreet),
         {"hello m"},
         2},
        // And in a static method of the class.
        {"registerClass of three arguments in a method",
         ClassesMovie(7,
                      {{"SetUp", ClassDefinition("SetUp", {{"prototype.hello", FunctionLiteral(helloName)},
                                                           {"run", FunctionLiteral(registerSetUp)}})}},
                      {}, Join({CallOf(Get("SetUp"), "run"), Op(ActPop), attachAndGreet})),
         {"hello m"},
         2},
        // Frames waited for past the last one: ActionWaitForFrame with its
        // frame in the record, WaitForFrame2 with it on the stack, also
        // frames that no WaitForFrame record can name.
        {"waitForFrame past the last frame",
         frameMovie(Join({Record(ActWaitForFrame, {9, 0, 2}), PushString("frame 10 loaded"), Op(ActTrace),
                          Record(ActWaitForFrame, {0xFF, 0xFF, 2}), PushString("frame 65536 loaded"), Op(ActTrace),
                          PushInt(20), Record(ActWaitForFrame2, {2}), PushString("frame 20 loaded"), Op(ActTrace),
                          PushInt(70000), Record(ActWaitForFrame2, {2}), PushString("frame 70000 loaded"), Op(ActTrace),
                          PushInt(0), Record(ActWaitForFrame2, {2}), PushString("frame 0 loaded"), Op(ActTrace),
                          PushInt(-3), Record(ActWaitForFrame2, {2}), PushString("frame -3 loaded"), Op(ActTrace),
                          PushString("after"), Op(ActTrace)})),
         {"frame 10 loaded", "frame 20 loaded", "frame 0 loaded", "frame -3 loaded", "after"},
         2},
        // try and catch in a method of a class of an SWF 6 movie, after
        // a this that a class file would carry.
        {"try in a class of an SWF 6 movie",
         ClassesMovie(6,
                      {{"Safe", ClassDefinition("Safe", {{"word", PushString("oops")},
                                                         {"run", FunctionLiteral(runThenTry)}})}},
                      {},
                      Join({CallOf(Get("Safe"), "run"), Op(ActPop), PushString("done"), Op(ActTrace)})),
         {"running oops", "caught oops", "done"},
         2},
    };
}

} // namespace

namespace {

// new name() without arguments.
ActionBytes NewOf(const std::string& name)
{
    return Join({PushInt(0), PushString(name), Op(ActNewObject)});
}

// The code, then a jump past the end of the code, which ends it there: the
// decompiler can only list it.
ActionBytes ThenJumpOut(const ActionBytes& code)
{
    return Join({code, Branch(ActJump, 100)});
}

// A class whose method hello traces "<name> hello".
std::pair<std::string, ActionBytes> Greeting(const std::string& name)
{
    const ActionBytes hello = Join({PushString(name + " hello"), Op(ActTrace)});
    return {name, ClassDefinition(name, {{"prototype.hello", FunctionLiteral(hello)}})};
}

struct CKeptClassCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    QStringList traces;   // what the original prints
};

std::vector<CKeptClassCase> KeptClassCases()
{
    const ActionBytes traceThis = Join({Get("this"), Op(ActTrace)});
    const auto callDropped = [](const std::string& name, const std::string& method) {
        return Join({CallOf(NewOf(name), method), Op(ActPop)});
    };
    const auto withMethod = [](const std::string& name, const ActionBytes& method) {
        return std::pair{name, ClassDefinition(name, {{"prototype.run", method}})};
    };
    const ActionBytes listedRun = FunctionLiteral(ThenJumpOut(Join({PushString("listed run"), Op(ActTrace)})));
    return {
        // A method that the class file holds only as a listing.
        {"listed method", ClassesMovie(7, {withMethod("Lister", listedRun)}, {},
                                       Join({callDropped("Lister", "run"), PushString("done"), Op(ActTrace)})),
         {"listed run", "done"}},
        // Such a method using a class that no script names.
        {"listed method using a class",
         ClassesMovie(7,
                      {Greeting("Aide"), withMethod("User", FunctionLiteral(ThenJumpOut(callDropped("Aide", "hello"))))},
                      {}, callDropped("User", "run")),
         {"Aide hello"}},
        // Frame actions that the movie keeps, using such a class.
        {"listed frame using a class",
         ClassesMovie(7, {Greeting("Porter")}, {}, ThenJumpOut(callDropped("Porter", "hello"))),
         {"Porter hello"}},
        // Methods whose flags leave this undefined: they read the timeline's.
        {"method without this in SWF 7",
         ClassesMovie(7, {withMethod("Teller", FunctionLiteral2(kSuppressThis, traceThis))}, {},
                      callDropped("Teller", "run")),
         {"_level0"}},
        {"method without this in SWF 6",
         ClassesMovie(6, {withMethod("OldTeller", FunctionLiteral2(kSuppressThis, traceThis))}, {},
                      callDropped("OldTeller", "run")),
         {"_level0"}},
    };
}

} // namespace

// Classes whose files do not carry what their init actions do go out with
// those actions, also through a saved project, and with the classes that
// kept actions use; once a class file is edited, it compiles as any other.
TEST_F(ImportExportPlayerTest, KeptClassesGoOutWithTheClassesTheyUseUntilTheirFileIsEdited)
{
    SwfPlayOptions options;
    options.frames = 2;
    CMessageBoxCapture boxes;
    for (const CKeptClassCase& c : KeptClassCases()) {
        const std::string path = m_folder + "/" + c.name + ".swf";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                    static_cast<std::streamsize>(c.bytes.size()));
        const std::string traces = c.traces.join(" | ").toStdString();
        EXPECT_EQ(PlaySwf(QString::fromStdString(path), options).traces.join(" | ").toStdString(), traces) << c.name;
        const std::string again = ImportAndExport(path, c.name, true);
        ASSERT_FALSE(again.empty()) << c.name;
        EXPECT_EQ(PlaySwf(QString::fromStdString(again), options).traces.join(" | ").toStdString(), traces) << c.name;
    }

    const std::string path = m_folder + "/" + KeptClassCases().front().name + ".swf";
    const auto edit = [this](CMovieModel&) {
        std::ofstream(m_folder + "/classes/Lister.as") << "class Lister {\n    function run() {\n"
                                                          "        trace(\"edited run\");\n    }\n}\n";
    };
    const std::string edited = ImportAndExport(path, "edited class", false, edit);
    ASSERT_FALSE(edited.empty());
    EXPECT_EQ(PlaySwf(QString::fromStdString(edited), options).traces, QStringList({"edited run", "done"}));
}

namespace {

// Places the field of that character as "tf" and traces properties of its
// first character's text format, then its maxscroll when asked; one frame.
void PlaceFieldAndTraceFormat(CSwfTestFile& file, uint16_t character, std::initializer_list<const char*> properties,
                              bool maxscroll)
{
    CSwfBuffer place;
    place.WriteU8(0x26);
    place.WriteU16(1);
    place.WriteU16(character);
    place.WriteIdentityMatrix();
    place.WriteString("tf");
    file.AddTag(kTagPlaceObject2, place);
    CSwfBuffer a;
    PushStrings(a, {"fmt"});
    PushNumber(a, 0);
    PushStrings(a, {"tf"});
    a.WriteU8(0x1C);
    PushStrings(a, {"getTextFormat"});
    a.WriteU8(0x52);
    a.WriteU8(0x1D);   // SetVariable
    auto trace = [&a](const char* object, const char* property) {
        PushStrings(a, {object});
        a.WriteU8(0x1C);
        PushStrings(a, {property});
        a.WriteU8(0x4E);
        a.WriteU8(0x26);
    };
    for (const char* property : properties)
        trace("fmt", property);
    if (maxscroll)
        trace("tf", "maxscroll");
    file.AddTag(kTagDoAction, WithEnd(a));
    file.AddShowFrame();
}

std::vector<CRoundTripCase> Cases()
{
    std::vector<CRoundTripCase> cases;
    {
        // Untyped frame code of an SWF 6 movie without classes: a member
        // no built-in class declares and a call with more arguments than
        // declared.
        CSwfTestFile file(6);
        CSwfBuffer a;
        // Math.max(1, 5, 3) with three arguments; Math.listeners = "L".
        PushNumber(a, 3);
        PushNumber(a, 5);
        PushNumber(a, 1);
        PushNumber(a, 3);
        PushStrings(a, {"Math"});
        a.WriteU8(0x1C);   // GetVariable
        PushStrings(a, {"max"});
        a.WriteU8(0x52);   // CallMethod
        a.WriteU8(0x26);   // Trace
        PushStrings(a, {"Math"});
        a.WriteU8(0x1C);
        PushStrings(a, {"listeners", "L"});
        a.WriteU8(0x4F);   // SetMember
        PushStrings(a, {"Math"});
        a.WriteU8(0x1C);
        PushStrings(a, {"listeners"});
        a.WriteU8(0x4E);   // GetMember
        a.WriteU8(0x26);
        PushStrings(a, {"_root"});
        a.WriteU8(0x1C);
        PushStrings(a, {"stop"});
        PushNumber(a, 0);
        a.WriteU8(0x3D);   // CallFunction: stop() through a variable
        a.WriteU8(0x17);   // Pop
        file.AddTag(kTagDoAction, WithEnd(a));
        file.AddShowFrame();
        cases.push_back({"untyped frame code", file.Build(), {"5", "L"}});
    }
    {
        // Clip events of an SWF 6 placement that the file format dates from
        // SWF 7: players run them.
        CSwfTestFile file(6);
        CSwfBuffer end;
        end.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(1, 1, end));
        file.AddTag(kTagPlaceObject2, PlaceWithEvents(1, "mc", {{0x40000, "construct"}, {0x200, "initialize"}, {0x1, "load"}}));
        file.AddShowFrame();
        cases.push_back({"clip events of SWF 7 in SWF 6", file.Build(), {"initialize", "construct", "load"}});
    }
    {
        // An HTML field whose text names no format: the field's face and
        // size apply.
        CSwfTestFile file(7);
        CSwfBuffer font;
        font.WriteU16(1);
        font.WriteU8(0);
        font.WriteU8(0);
        font.WriteU8(5);
        font.WriteBytes("_sans", 5);
        font.WriteU16(0);
        file.AddTag(kTagDefineFont2, font);
        CSwfBuffer edit;
        edit.WriteU16(2);
        edit.WriteRect(0, 4000, 0, 1000);
        edit.WriteU8(0x8D);   // text, read-only, colour, font
        edit.WriteU8(0x22);   // layout, HTML
        edit.WriteU16(1);
        edit.WriteU16(30 * 20);
        edit.WriteBytes("\x00\x00\xFF\xFF", 4);
        edit.WriteU8(1);      // right
        edit.WriteU16(0);
        edit.WriteU16(0);
        edit.WriteU16(0);
        edit.WriteU16(0);
        edit.WriteString("");
        edit.WriteString("<p>hi</p>");
        file.AddTag(kTagDefineEditText, edit);
        PlaceFieldAndTraceFormat(file, 2, {"font", "size", "align"}, false);
        cases.push_back({"HTML field format", file.Build(), {"_sans", "30", "left"}});
    }
    {
        // An HTML field that names no font at all shows its text in the
        // player's default format: its lines and so its maxscroll stay.
        CSwfTestFile file(7);
        CSwfBuffer edit;
        edit.WriteU16(1);
        edit.WriteRect(0, 4000, 0, 600);
        edit.WriteU8(0xE8);   // text, word wrap, multiline, read-only
        edit.WriteU8(0x22);   // layout, HTML
        for (int k = 0; k < 9; ++k)
            edit.WriteU8(0);  // left, margins, indent, leading
        edit.WriteString("");
        edit.WriteString("<p>1</p><p>2</p><p>3</p><p>4</p><p>5</p><p>6</p>");
        file.AddTag(kTagDefineEditText, edit);
        PlaceFieldAndTraceFormat(file, 1, {"font", "size"}, true);
        cases.push_back({"HTML field without a font", file.Build(), {"Times New Roman", "12", "6"}});
    }
    for (CRoundTripCase& c : ReadScriptCases())
        cases.push_back(std::move(c));
    {
        // Init actions of a sprite that is neither placed nor exported, one
        // of them given before the sprite.
        CSwfTestFile file(6);
        CSwfBuffer early;
        early.WriteU16(1);
        early.Append(Trace("early"));
        file.AddTag(kTagDoInitAction, early);
        CSwfBuffer end;
        end.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(1, 1, end));
        CSwfBuffer init;
        init.WriteU16(1);
        init.Append(Trace("init"));
        file.AddTag(kTagDoInitAction, init);
        file.AddTag(kTagDoAction, Trace("frame"));
        file.AddShowFrame();
        cases.push_back({"init actions of an unused sprite", file.Build(), {"early", "init", "frame"}});
    }
    {
        // Code whose branches form no statements (a jump into a loop) around
        // a with block, and a target that holds past its block and after
        // the loop; the timeline's members after it.
        CSwfTestFile file(6);
        const auto trace = [](const std::string& name) { return Join({PushString(name), Op(ActGetVariable), Op(ActTrace)}); };
        const auto rootN = Join({PushString("_root"), Op(ActGetVariable), PushString("n")});
        const ActionBytes with = Join({PushString("v"), Op(ActGetVariable), Op(ActTrace)});
        const ActionBytes code =
            CActionAssembler()
                .Add(Join({PushInt(1), PushString("m"), PushInt(2), PushString("_root"), Op(ActGetVariable),
                           PushString("createEmptyMovieClip"), Op(ActCallMethod), Op(ActPop)}))
                .Add(Join({PushString("o"), PushString("v"), PushString("w"), PushInt(1), Op(ActInitObject), Op(ActSetVariable)}))
                .Add(Join({rootN, PushInt(0), Op(ActSetMember)}))
                .Add(PushInt(1)).BranchTo(ActIf, "middle")
                .Label("top").Add(Join({PushString("_root"), Op(ActGetVariable), PushString("o"), Op(ActGetMember), Record(ActWith, {static_cast<uint8_t>(with.size()), 0}), with}))
                .Label("middle").Add(Join({Record(ActSetTarget, Str("m")), trace("_target")}))
                .Add(Join({rootN, rootN, Op(ActGetMember), Op(ActIncrement), Op(ActSetMember)}))
                .Add(Join({rootN, Op(ActGetMember), PushInt(2), Op(ActLess2)})).BranchTo(ActIf, "top")
                .Add(Join({trace("_target"), Record(ActSetTarget, Str("")), trace("_target"), TraceMembers("this"), Op(ActEnd)}))
                .Finish();
        CSwfBuffer a;
        a.WriteBytes(code.data(), code.size());
        file.AddTag(kTagDoAction, a);
        file.AddShowFrame();
        cases.push_back({"unstructured branches around blocks and targets", file.Build(),
                         {"/m", "w", "/m", "/m", "/", "n", "o", "$version", "m"}});
    }
    // Forms of other compilers before a for-in over the timeline in the
    // same script: the names the decompiled script needs stay out of it.
    const auto get = [](const std::string& name) { return Join({PushString(name), Op(ActGetVariable)}); };
    const auto set = [](const std::string& name, const ActionBytes& value) {
        return Join({PushString(name), value, Op(ActSetVariable)});
    };
    const auto trace = [](const std::string& text) { return Join({PushString(text), Op(ActTrace)}); };
    const auto count = [&](const std::string& name) { return set(name, Join({get(name), Op(ActIncrement)})); };
    const auto below = [&](const std::string& name, int limit) { return Join({get(name), PushInt(limit), Op(ActLess2)}); };
    const auto script = [](const ActionBytes& code) {
        CSwfTestFile file(6);
        file.AddTag(kTagDoAction, Actions(code));
        file.AddShowFrame();
        return file.Build();
    };
    {
        // x = 1 && 0 || "c" with the operands on the stack, and a switch
        // whose cases go through stubs that drop the value.
        const ActionBytes code = Join({set("x", AndThenOr(PushInt(1), PushInt(0), PushString("c"))), get("x"), Op(ActTrace),
                                       SwitchThroughStubs(PushInt(2), trace("one"), trace("two"), trace("other")),
                                       TraceMembers("this")});
        cases.push_back({"logic and switch on the stack before a for-in", script(code), {"c", "two", "other", "x", "$version"}});
    }
    {
        // A loop entered in its middle.
        const ActionBytes code =
            CActionAssembler()
                .Add(set("i", PushInt(0))).Add(PushInt(1)).BranchTo(ActIf, "middle")
                .Label("top").Add(trace("top"))
                .Label("middle").Add(count("i")).Add(below("i", 3)).BranchTo(ActIf, "top")
                .Add(TraceMembers("this"))
                .Finish();
        cases.push_back({"a loop entered in its middle before a for-in", script(code), {"top", "top", "i", "$version"}});
    }
    {
        // Two loops that overlap, with a value kept on the stack across
        // them: no statement makes these branches.
        const ActionBytes code =
            CActionAssembler()
                .Add(Join({PushInt(7), set("n", PushInt(0))}))
                .Label("top").Add(Join({count("n"), trace("a")}))
                .Label("middle").Add(trace("b")).Add(below("n", 2)).BranchTo(ActIf, "top")
                .Add(count("n")).Add(below("n", 4)).BranchTo(ActIf, "middle")
                .Add(Join({TraceMembers("this"), Op(ActTrace)}))
                .Finish();
        cases.push_back({"overlapping loops before a for-in", script(code), {"a", "b", "a", "b", "b", "n", "$version", "7"}});
    }
    {
        // Unnamed clips take the names instance1, instance2... in the order
        // players make them; shapes, named clips and the tags that move a
        // clip take none. The shapes are seen where they were.
        CSwfTestFile file(6);
        file.AddTag(kTagDefineShape3, SquareShape(1, 200, 255, 0, 0, 255));
        CSwfBuffer end;
        end.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(2, 1, end));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 2000, 1000));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 2, 100, 0));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 3, 3000, 1000));
        file.AddTag(kTagPlaceObject2, PlaceNamed(2, 4, "named"));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 5, 200, 0));
        file.AddTag(kTagDoAction, Actions(Join({TraceMember("instance1", "_x"), TraceMember("instance2", "_x"),
                                                TraceMember("instance3", "_x"), TraceMembers("_root")})));
        file.AddShowFrame();
        CSwfBuffer move;
        move.WriteU8(0x05);   // move, matrix
        move.WriteU16(2);
        move.WriteMatrix(Translation(300, 0));
        file.AddTag(kTagPlaceObject2, move);
        file.AddTag(kTagDoAction, Actions(Join({TraceMember("instance1", "_x"), TraceMember("instance3", "_x")})));
        file.AddShowFrame();
        cases.push_back({"automatic instance names", file.Build(),
                         {"5", "10", "undefined", "$version", "instance2", "named", "instance1", "15", "undefined"},
                         2, {{105, 55}, {155, 55}, {95, 55}, {145, 45}}});
    }
    {
        // A button takes an automatic name; the shapes of its states take
        // none.
        CSwfTestFile file(6);
        file.AddTag(kTagDefineShape3, SquareShape(1, 200, 0, 0, 255, 255));
        CSwfBuffer end;
        end.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(2, 1, end));
        CSwfBuffer button;
        button.WriteU16(3);
        button.WriteU8(0);    // no menu tracking
        button.WriteU16(0);   // no actions
        button.WriteU8(0x0F);   // all states
        button.WriteU16(1);
        button.WriteU16(1);
        button.WriteMatrix(Translation(0, 0));
        button.WriteColorXform(CColorXformDesc(), true);
        button.WriteU8(0);
        file.AddTag(kTagDefineButton2, button);
        file.AddTag(kTagPlaceObject2, PlaceCharacter(3, 1, 2000, 1000));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 2, 100, 0));
        file.AddTag(kTagDoAction, Actions(Join({TraceMember("instance1", "_x"), TraceMember("instance2", "_x"),
                                                TraceMember("instance3", "_x")})));
        file.AddShowFrame();
        cases.push_back({"a button of shapes", file.Build(), {"100", "5", "undefined"}, 1, {{105, 55}, {95, 55}}});
    }
    {
        // A mask of two shapes shows what it masks through both.
        CSwfTestFile file(6);
        file.AddTag(kTagDefineShape3, TwoSquaresShape(1, 200));
        file.AddTag(kTagDefineShape3, SquareShape(2, 2000, 0, 0, 255, 255));
        file.AddTag(kTagPlaceObject2, PlaceMask(1, 1, 0, 0, 2));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 2, 0, 0));
        file.AddShowFrame();
        cases.push_back({"a mask of two shapes", file.Build(), {}, 1, {{5, 5}, {25, 5}, {15, 5}}});
    }
    {
        // Shapes of a fill and a line, as a mask and as a shape, take one
        // depth each, and no name: the clip above keeps its depth and is
        // the only instance.
        CSwfTestFile file(6);
        file.AddTag(kTagDefineShape3, OutlinedSquareShape(1, 400, 60));
        file.AddTag(kTagDefineShape3, SquareShape(2, 2000, 0, 255, 0, 255));
        CSwfBuffer end;
        end.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(3, 1, end));
        file.AddTag(kTagPlaceObject2, PlaceMask(1, 1, 400, 400, 2));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(2, 2, 0, 0));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 3, 1600, 400));
        file.AddTag(kTagPlaceObject2, PlaceNamed(3, 4, "c"));
        file.AddTag(kTagDoAction, Actions(Join({TraceDepth("c"), TraceMembers("_root")})));
        file.AddShowFrame();
        cases.push_back({"shapes of fills and lines keep their depths", file.Build(), {"-16380", "$version", "c"}, 1,
                         {{30, 30}, {50, 30}, {90, 30}, {80, 30}, {110, 30}}});
    }
    {
        // A square outlined with a line of width 0, which players draw one
        // pixel wide at every scale.
        CSwfTestFile file(6);
        file.AddTag(kTagDefineShape3, OutlinedSquareShape(1, 400, 0));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 400, 400));
        file.AddShowFrame();
        cases.push_back({"an outline of width 0", file.Build(), {}, 1, {}, true});
    }
    {
        // A tellTarget whose target is missing reads properties by name in
        // the timeline that runs the code.
        CSwfTestFile file(6);
        const auto traceVariable = [](const std::string& name) {
            return Join({PushString(name), Op(ActGetVariable), Op(ActTrace)});
        };
        file.AddTag(kTagDoAction, Actions(Join({Record(ActSetTarget, Str("missing")), traceVariable("_target"),
                                                traceVariable("_currentframe"), Record(ActSetTarget, Str("")),
                                                traceVariable("_target")})));
        file.AddShowFrame();
        cases.push_back({"properties by name in a missing target", file.Build(), {"/", "1", "/"}, 1});
    }
    {
        // A tag that moves a clip and names another sprite keeps the clip:
        // its variables stay and its load event does not come again.
        CSwfTestFile file(6);
        CSwfBuffer end;
        end.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(1, 1, end));
        CSwfBuffer frames;
        frames.WriteU16(1 << 6);
        frames.WriteU16(1 << 6);
        frames.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(2, 2, frames));
        file.AddTag(kTagPlaceObject2, PlaceWithEvents(1, "mc", {{0x1, "load"}}));
        file.AddTag(kTagDoAction, Actions(Join({PushString("mc"), Op(ActGetVariable), PushString("v"),
                                                PushString("kept"), Op(ActSetMember)})));
        file.AddShowFrame();
        CSwfBuffer replace;
        replace.WriteU8(0x07);   // move, character, matrix
        replace.WriteU16(1);
        replace.WriteU16(2);
        replace.WriteMatrix(Translation(200, 0));
        file.AddTag(kTagPlaceObject2, replace);
        file.AddTag(kTagDoAction, Actions(Join({TraceMember("mc", "v"), TraceMember("mc", "_totalframes"),
                                                TraceMember("mc", "_x")})));
        file.AddShowFrame();
        cases.push_back({"a clip moved with another character", file.Build(), {"load", "kept", "1", "10"}, 2});
    }
    {
        // A value that one DoAction leaves on the stack is there for the
        // next one of the frame, not for the next frame.
        CSwfTestFile file(6);
        file.AddTag(kTagDoAction, Actions(PushString("left")));
        file.AddTag(kTagDoAction, Actions(Op(ActTrace)));
        file.AddShowFrame();
        file.AddTag(kTagDoAction, Actions(Op(ActTrace)));
        file.AddShowFrame();
        cases.push_back({"a value left on the stack", file.Build(), {"left", "undefined"}, 2});
    }
    {
        // Names in SWF 6 are case-insensitive, built-in ones included.
        CSwfTestFile file(6);
        file.AddTag(kTagDoAction,
                    Actions(Join({PushString("tHiS"), Op(ActGetVariable), Op(ActTrace), PushString("_ROOT"),
                                  Op(ActGetVariable), Op(ActTrace), PushString("v"), PushString("x"), Op(ActSetVariable),
                                  PushString("V"), Op(ActGetVariable), Op(ActTrace), PushString("THIS"),
                                  Op(ActGetVariable), PushString("W"), PushString("y"), Op(ActSetMember),
                                  TraceMember("_Root", "w")})));
        file.AddShowFrame();
        cases.push_back({"names of SWF 6 in any case", file.Build(), {"_level0", "_level0", "x", "y"}, 1});
    }
    {
        // Code that keeps values in registers and branches into a loop sets
        // no variable of the timeline: a later for-in over it lists the
        // same names.
        CSwfTestFile file(6);
        const auto keys = [] {
            return CActionAssembler()
                .Add(Join({PushString("s"), PushString(""), Op(ActSetVariable), PushString("_root"),
                           Op(ActGetVariable), Op(ActEnumerate2)}))
                .Label("next").Add(Join({Record(ActStoreRegister, {0}), Record(ActPush, {2}), Op(ActEquals2)}))
                .BranchTo(ActIf, "done")
                .Add(Join({PushString("s"), PushString("s"), Op(ActGetVariable), Record(ActPush, {4, 0}), Op(ActAdd2),
                           PushString(","), Op(ActAdd2), Op(ActSetVariable)}))
                .BranchTo(ActJump, "next")
                .Label("done").Add(Join({PushString("s"), Op(ActGetVariable), Op(ActTrace)}))
                .Finish();
        };
        const ActionBytes loop = CActionAssembler()
                                     .Add(Join({PushString("i"), PushInt(0), Op(ActSetVariable), PushInt(1)}))
                                     .BranchTo(ActIf, "middle")
                                     .Label("top").Add(Join({PushString("i"), Op(ActGetVariable), Op(ActTrace)}))
                                     .Label("middle").Add(Join({PushString("i"), PushString("i"), Op(ActGetVariable),
                                                                Op(ActIncrement), Op(ActSetVariable)}))
                                     .Add(Join({PushString("i"), Op(ActGetVariable), PushInt(3), Op(ActLess2)}))
                                     .BranchTo(ActIf, "top")
                                     .Finish();
        file.SetFrameCount(3);
        file.AddTag(kTagDoAction, Actions(loop));
        file.AddShowFrame();
        file.AddTag(kTagDoAction, Actions(keys()));
        file.AddShowFrame();
        file.AddTag(kTagDoAction, Actions(Join({keys(), Op(ActStop)})));
        file.AddShowFrame();
        cases.push_back({"registers and branches set no variables", file.Build(), {"1", "2", "s,i,$version,", "s,i,$version,"}, 3});
    }
    {
        // A function that the actions define after other code is not there
        // before.
        CSwfTestFile file(6);
        const ActionBytes typeOfG = Join({PushString("g"), Op(ActGetVariable), Op(ActTypeOf), Op(ActTrace)});
        file.AddTag(kTagDoAction, Actions(Join({typeOfG, Record(ActDefineFunction, Join({Str("g"), {0, 0}, {0, 0}})),
                                                typeOfG})));
        file.AddShowFrame();
        cases.push_back({"a function defined after other code", file.Build(), {"undefined", "function"}, 1});
    }
    {
        // A function that preloads _parent and _global, defined on a
        // sprite's timeline and in a clip's load event: there _parent takes
        // its register before _global (the main timeline has none to load).
        CSwfTestFile file(7);
        const ActionBytes body = Join({Record(ActPush, {4, 1}), Op(ActTypeOf), Op(ActTrace), Record(ActPush, {4, 2}),
                                       Op(ActTypeOf), Op(ActTrace)});
        const ActionBytes defineAndCall =
            Join({Record(ActDefineFunction2, Join({Str("f"), {0, 0}, {3}, {0x80, 0x01}, {static_cast<uint8_t>(body.size()), 0}})),
                  body, PushInt(0), PushString("f"), Op(ActCallFunction), Op(ActPop)});
        const CSwfBuffer frameCode = Actions(Join({defineAndCall, Op(ActStop)}));
        CSwfBuffer frame;
        frame.WriteU16(static_cast<uint16_t>(kTagDoAction << 6 | 0x3F));
        frame.WriteU32(static_cast<uint32_t>(frameCode.Bytes().size()));
        frame.Append(frameCode);
        frame.WriteU16(1 << 6);   // ShowFrame
        frame.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(1, 1, frame));
        file.AddTag(kTagPlaceObject2, PlaceCharacter(1, 1, 0, 0));
        CSwfBuffer end;
        end.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(2, 1, end));
        const CSwfBuffer load = Actions(defineAndCall);
        CSwfBuffer place;
        place.WriteU8(0x80 | 0x02);   // clip actions, character
        place.WriteU16(2);
        place.WriteU16(2);
        place.WriteU16(0);
        place.WriteU32(0x1);   // load
        place.WriteU32(0x1);
        place.WriteU32(static_cast<uint32_t>(load.Bytes().size()));
        place.Append(load);
        place.WriteU32(0);
        file.AddTag(kTagPlaceObject2, place);
        file.AddShowFrame();
        cases.push_back({"_parent preloaded in a child clip", file.Build(), {"movieclip", "object", "movieclip", "object"}, 1});
    }
    {
        // Lines of a static text that the writer centred or put against the
        // right side of the box come back centred and against the right
        // side. The export writes the characters where the stage lays the
        // imported text out, with its whole-pixel advances, so the lines
        // print as the stage shows them, a few pixels from the original.
        auto movie = MakeMovie(200, 100);
        auto text = std::make_unique<CTextDesc>();
        text->m_xMax = 107 * 20;
        text->m_yMax = 60 * 20;
        for (uint8_t alignment : {kAlignCenter, kAlignRight}) {
            CTextParagraphDesc& paragraph = text->m_paragraphs.emplace_back();
            paragraph.m_alignment = alignment;
            CTextRunDesc run;
            run.m_fontName = "DejaVu Sans";
            run.m_fontSize = 19 * 20;
            run.m_text = "Kestrel";
            run.m_charCount = 7;
            paragraph.m_runs.push_back(run);
        }
        AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), AddCharacter(*movie, std::move(text)), 5, 5);
        cases.push_back({"static text lines centred and right-aligned", Written(*movie), {}, 1});
    }
    {
        // An HTML field drawn with the embedded glyphs of a regular font,
        // its text bold: text that a script sets is drawn with the field's
        // regular glyphs.
        auto movie = MakeMovie(200, 100);
        auto text = std::make_unique<CTextDesc>();
        text->m_textKind = kHtmlEditText;
        text->m_xMax = 120 * 20;
        text->m_yMax = 30 * 20;
        text->m_fontName = "DejaVu Sans";
        text->m_fontHeight = 20 * 20;
        text->m_embedRanges.push_back("Uppercase");
        text->m_htmlFonts.push_back({"DejaVu Sans", 0});
        text->m_text = "<p align=\"left\"><font face=\"DejaVu Sans\" size=\"20\" color=\"#000000\"><b>ABC</b></font></p>";
        const int id = AddCharacter(*movie, std::move(text));
        CFrameDesc& frame = AddFrame(AddLayer(*movie->m_scenes[0]), 1);
        AddPlace(frame, id).m_instanceName = "tf";
        const ActionBytes code = Join({PushString("tf"), Op(ActGetVariable), PushString("text"), PushString("SET"),
                                       Op(ActSetMember), TraceMember("tf", "textWidth"), Op(ActEnd)});
        frame.m_actionBytes = MakeActionBytes(code, frame.m_actionSize);
        cases.push_back({"HTML field of embedded glyphs", Written(*movie), {"37"}, 1});
    }
    {
        // HTML as people write it: the text after a closed font tag is in
        // the field's colour again, and a paragraph without an alignment of
        // its own is not aligned as the one before.
        auto movie = MakeMovie(200, 100);
        auto text = std::make_unique<CTextDesc>();
        text->m_textKind = kHtmlEditText;
        text->m_lineType = kMultiline;
        text->m_xMax = 150 * 20;
        text->m_yMax = 60 * 20;
        text->m_fontName = "DejaVu Sans";
        text->m_fontHeight = 14 * 20;
        text->m_text = "<p align=\"right\"><font color=\"#FF0000\">red</font> black</p><p>left</p>";
        const int id = AddCharacter(*movie, std::move(text));
        CFrameDesc& frame = AddFrame(AddLayer(*movie->m_scenes[0]), 1);
        AddPlace(frame, id).m_instanceName = "tf";
        // The colour and alignment of the characters r, b and l.
        ActionBytes code;
        for (int at : {0, 4, 10})
            for (const char* property : {"color", "align"})
                code = Join({code, PushInt(at), PushInt(1), PushString("tf"), Op(ActGetVariable), PushString("getTextFormat"),
                             Op(ActCallMethod), PushString(property), Op(ActGetMember), Op(ActTrace)});
        code = Join({code, Op(ActEnd)});
        frame.m_actionBytes = MakeActionBytes(code, frame.m_actionSize);
        cases.push_back({"HTML of closed font tags and bare paragraphs", Written(*movie),
                         {"16711680", "right", "0", "right", "0", "left"}, 1, {}, true});
    }
    {
        // Frame actions that the file runs before the frame's placements
        // run before the first frame of the clip placed.
        CSwfTestFile file(6);
        CSwfBuffer tags;
        tags.WriteTag(kTagDoAction, Trace("clip"));
        tags.WriteTag(kTagShowFrame, CSwfBuffer());
        tags.WriteU16(0);
        file.AddTag(kTagDefineSprite, Sprite(1, 1, tags));
        file.AddTag(kTagDoAction, Trace("main"));
        file.AddTag(kTagPlaceObject2, PlaceNamed(1, 1, "c"));
        file.AddShowFrame();
        cases.push_back({"frame actions before the placements", file.Build(), {"main", "clip"}, 1});
    }
    return cases;
}

} // namespace
