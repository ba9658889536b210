// Timeline control across frames, labels and scenes, the three trace modes and
// fscommand, played in the independent player.

#include "QuintrelTestSupport.h"
#include "QuintrelTestSwf.h"


#include <gtest/gtest.h>

namespace {

struct Frame
{
    Frame(std::string frameScript, std::string frameLabel = {}, int scene = 1)
        : script(std::move(frameScript)), label(std::move(frameLabel)), sceneNumber(scene)
    {
    }
    std::string script;
    std::string label;
    int sceneNumber;
};

SwfPlayResult PlayMovie(const std::vector<Frame>& frames, int playFrames, CompileOptions options)
{
    CQuintrelTestSwf swf(options.swfVersion);
    for (const Frame& frame : frames) {
        options.sceneNumber = frame.sceneNumber;
        CompileOutput out = CompileScript(frame.script, options);
        EXPECT_EQ(out.result, 0) << frame.script << "\n" << out.MessageText();
        swf.AddFrame(out.bytes, frame.label);
    }
    SwfPlayResult result = PlayTestSwf(swf, playFrames);
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    return result;
}


TEST(QuintrelTimelinePlayback, JumpsToLabelsAndFrameNumbers)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const std::vector<Frame> frames = {
        {"if (seen == undefined) { seen = 1; trace('f1'); gotoAndStop(3); } else { trace('again'); gotoAndPlay('end'); }"},
        {"trace('f2 ' + _currentframe); prevFrame();"},
        {"trace('f3'); if (seen++ == 1) prevFrame(); else stop();"},
        {"trace('never'); stop();", "end"},
    };
    for (int version : {6, 7}) {
        CompileOptions options;
        options.swfVersion = version;
        SwfPlayResult result = PlayMovie(frames, 6, options);
        EXPECT_EQ(Joined(result.traces), "f1|f3|f2 2|again|never") << "SWF " << version;
    }
}

// Scene names and labels are resolved by the compiler through the movie's
// callbacks: the SWF carries no labels, so only resolved jumps can work.
TEST(QuintrelTimelinePlayback, JumpsAcrossScenes)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    TestMovie movie;
    movie.scenes = {{"Intro", 2, {}}, {"Main", 2, {{"late", 2}}}};
    const std::vector<Frame> frames = {
        {"trace('a1'); gotoAndPlay('Main', 'late');", "", 1},
        {"trace('a2'); nextScene();", "", 1},
        {"trace('b1'); stop();", "", 2},
        {"trace('b2'); gotoAndStop('intro', 2);", "", 2},
    };
    CompileOptions options;
    options.movie = &movie;
    SwfPlayResult result = PlayMovie(frames, 6, options);
    EXPECT_EQ(Joined(result.traces), "a1|b2|a2|b1");
}

TEST(QuintrelTimelinePlayback, TraceModes)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const std::vector<Frame> frames = {{"trace('one'); var n = 1; trace(n + 1); trace(undefined);"}};
    CompileOptions options;
    SwfPlayResult normal = PlayMovie(frames, 1, options);
    EXPECT_EQ(Joined(normal.traces), "one|2|undefined");

    // Test-movie mode wins over the omit flag, which only concerns release
    // builds; the Output pane gets the text trace would print, in both versions.
    options.testMovie = true;
    options.omitTrace = true;
    for (int version : {6, 7}) {
        options.swfVersion = version;
        SwfPlayResult test = PlayMovie(frames, 1, options);
        EXPECT_TRUE(test.traces.isEmpty());
        EXPECT_EQ(Joined(test.FsCommandArgs("trace")), "one|2|undefined") << "SWF " << version;
    }

    options.testMovie = false;
    SwfPlayResult omitted = PlayMovie(frames, 1, options);
    EXPECT_TRUE(omitted.traces.isEmpty());
    EXPECT_TRUE(omitted.fsCommands.empty());
}

TEST(QuintrelTimelinePlayback, FsCommandWithLiteralAndComputedParts)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    SwfPlayResult result = PlayMovie({{"fscommand('hello', 'world'); var c = 'dyn'; fscommand(c, 'x' + 1); fscommand('bare');"}}, 1, {});
    ASSERT_EQ(result.fsCommands.size(), 3u);
    EXPECT_EQ(result.fsCommands[0].command, "hello");
    EXPECT_EQ(result.fsCommands[0].args, "world");
    EXPECT_EQ(result.fsCommands[1].command, "dyn");
    EXPECT_EQ(result.fsCommands[1].args, "x1");
    EXPECT_EQ(result.fsCommands[2].command, "bare");
    EXPECT_EQ(result.fsCommands[2].args, "");
}

} // namespace
