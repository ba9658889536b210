// Instance handlers and #initclip code placed by the SWF writer: the clip
// events fire in the player, and the writer and reader carry the compiled
// handler records unchanged.

#include "QuintrelTestSupport.h"

#include "mordalen/Mordalen.h"
#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Load sets the root counter to 0, so with three frames played the two enterFrame events trace
// 'enter 1' and 'enter 2'. The press and Space handlers add records to the compiled code but no
// line to the expected trace.
const char kClipScript[] =
    // A clip placed on the first frame first enters a frame on the second.
    "onClipEvent (load) { _root.n = 0; trace('load ' + this._name); }\n"
    "onClipEvent (enterFrame) { _root.n++; trace('enter ' + _root.n); }\n"
    "on (press) { trace('press'); }\n"
    "on (keyPress \"<Space>\") { trace('space'); }\n";
const char kButtonScript[] = "on (release, rollOver) { trace('r'); }\non (keyPress \"a\") { trace('a'); }\n";

// bytes takes over the buffer, which comes from malloc and so has to be released with free. The
// pointer carries no length, so size must be set together with it.
void SetBytes(CActionBytes& bytes, int32_t& size, const std::vector<uint8_t>& code)
{
    bytes.reset(static_cast<unsigned char*>(std::malloc(code.size())));
    std::memcpy(bytes.get(), code.data(), code.size());
    size = static_cast<int32_t>(code.size());
}

// Only one frame entry is stored whatever frameCount is: with 3, that entry stands for the content
// of all three frames.
std::unique_ptr<CLayerDesc> LayerWithFrames(int frameCount, CFrameDesc first)
{
    auto layer = std::make_unique<CLayerDesc>();
    layer->m_name = "Layer 1";
    layer->m_frameCount = frameCount;
    layer->m_frames.push_back(std::move(first));
    return layer;
}

// Expecting 0 rejects warnings as well as errors. EXPECT does not stop the test, so after a
// failure the caller still gets whatever bytes came out.
std::vector<uint8_t> Compiled(const char* script, ScriptCodeKind kind, int version)
{
    CompileOptions options;
    options.swfVersion = version;
    options.kind = kind;
    CompileOutput out = CompileScript(script, options);
    EXPECT_EQ(out.result, 0) << out.MessageText();
    return out.bytes;
}

// Keeps the compiled handler bytes beside the file they were written to, so that the round trip
// can be compared with its input.
struct HandlerMovie
{
    std::vector<uint8_t> clipActions;
    std::vector<uint8_t> buttonActions;
    std::string path;
};

// A clip symbol with #initclip code, placed with clip handlers, and a button
// placed with its handlers, on a scene of three frames.
HandlerMovie WriteHandlerMovie(int version)
{
    HandlerMovie movie;
    movie.clipActions = Compiled(kClipScript, MovieClipHandler, version);
    movie.buttonActions = Compiled(kButtonScript, ButtonHandler, version);

    CMovieDesc description;
    description.m_header = std::make_unique<CMovieHeaderDesc>();
    description.m_header->m_swfVersion = static_cast<uint8_t>(version);
    description.m_header->m_compress = 0;
    description.m_header->m_frameRate = 30.0f;

    // Characters get no explicit id here; the placements below name the first dictionary entry 1
    // and the second 2. The clip must therefore be pushed before the button.
    auto clip = std::make_unique<CSpriteDesc>();
    clip->m_symbolFlag = 1;
    clip->m_name = "Symbol 1";
    SetBytes(clip->m_initActionBytes, clip->m_initActionSize, Compiled("trace('initclip');", FrameScript, version));
    clip->m_layers.push_back(LayerWithFrames(1, CFrameDesc()));
    description.m_header->m_dictionary.push_back(std::move(clip));

    auto button = std::make_unique<CButtonDesc>();
    CButtonRecordDesc record;
    // The clip, character 1, serves as the button's picture in all four states, so no separate
    // shape is needed.
    record.m_stateFlags = kButtonStateUp | kButtonStateOver | kButtonStateDown | kButtonStateHitTest;
    record.m_characterId = 1;
    record.m_depth = 1;
    button->m_records.push_back(record);
    // Button handlers are stored on the dictionary's button, clip handlers on the placement
    // further down, and the round-trip test looks for each in its own place.
    SetBytes(button->m_actionBytes, button->m_actionSize, movie.buttonActions);
    description.m_header->m_dictionary.push_back(std::move(button));

    CFrameDesc frame;
    // Finish this placement before adding the second: growing a vector can move its elements and
    // leave clipPlace dangling.
    CPlaceDesc& clipPlace = frame.m_places.emplace_back();
    clipPlace.m_characterId = 1;
    clipPlace.m_instanceName = "clip";
    SetBytes(clipPlace.m_actionBytes, clipPlace.m_actionSize, movie.clipActions);
    CPlaceDesc& buttonPlace = frame.m_places.emplace_back();
    buttonPlace.m_characterId = 2;
    buttonPlace.m_instanceName = "btn";
    auto scene = std::make_unique<CSpriteDesc>();
    scene->m_name = "Scene 1";
    scene->m_layers.push_back(LayerWithFrames(3, std::move(frame)));
    description.m_scenes.push_back(std::move(scene));

    movie.path = MakeTestFolder() + "/handlers.swf";
    EXPECT_EQ(WriteMovieFile(&description, movie.path.c_str(), nullptr), 1);
    return movie;
}

TEST(QuintrelHandlerPlayback, ClipEventsFireInThePlayer)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    for (int version : {6, 7}) {
        HandlerMovie movie = WriteHandlerMovie(version);
        SwfPlayOptions options;
        // The clip loads on frame 1 and enters frames 2 and 3, so three frames are the least that
        // show the counter advancing.
        options.frames = 3;
        options.screenshot = false;
        SwfPlayResult result = PlaySwf(QString::fromStdString(movie.path), options);
        EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        EXPECT_EQ(result.traces.join('|').toStdString(), "initclip|load clip|enter 1|enter 2") << "SWF " << version;
    }
}

std::vector<uint8_t> Bytes(const CActionBytes& bytes, int32_t size)
{
    return std::vector<uint8_t>(bytes.get(), bytes.get() + size);
}

TEST(QuintrelHandlerPlayback, WriterAndReaderKeepTheHandlerRecords)
{
    HandlerMovie movie = WriteHandlerMovie(7);
    CMovieDesc* read = nullptr;
    ASSERT_EQ(ReadMovieFile(&read, movie.path.c_str(), nullptr), 1);
    // Takes the raw pointer the reader returned, so the description is freed even when a later
    // ASSERT leaves the test early.
    std::unique_ptr<CMovieDesc> owned(read);
    const CPlaceDesc* clipPlace = nullptr;
    for (const auto& layer : read->m_scenes.at(0)->m_layers)
        for (const auto& frame : layer->m_frames)
            for (const auto& place : frame.m_places)
                if (place.m_instanceName == "clip")
                    clipPlace = &place;
    ASSERT_NE(clipPlace, nullptr);
    EXPECT_EQ(ToHex(Bytes(clipPlace->m_actionBytes, clipPlace->m_actionSize)), ToHex(movie.clipActions));
    const CButtonDesc* button = nullptr;
    // The kind is tested first because the static_cast does no check of its own.
    for (const auto& character : read->m_header->m_dictionary)
        if (character->m_kind == kButtonCharacter)
            button = static_cast<const CButtonDesc*>(character.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(ToHex(Bytes(button->m_actionBytes, button->m_actionSize)), ToHex(movie.buttonActions));
}

} // namespace
