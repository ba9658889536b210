/*
 * Plays generated SWF movies through PlaySwf and compares the traces, FSCommands, screenshot and
 * error text it returns with what the movie was built to produce. The movies are made as bytes
 * with CSwfTestMovie, WriteMovie puts them on disk, and the tests pass the path with options for
 * frames, run time or stage size. The error is asserted empty before the rest of a result is read,
 * except where a broken movie is meant to fail.
 */
#include "support/SwfPlayer.h"
#include "support/TestData.h"
#include "tests/player/SwfTestMovie.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

// A failed or short write is recorded as a test failure but does not stop the test: the path is
// returned all the same. The file is closed, and so flushed, when the QFile goes out of scope,
// before the caller can play it.
QString WriteMovie(const QByteArray& bytes, const char* name)
{
    const QString path = QString::fromStdString(MakeTestFolder()) + QLatin1Char('/')
                         + QLatin1String(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Three frames at 30 frames per second (an interval that is no whole number
// of milliseconds), each tracing its number.
QByteArray MakeCountingMovie()
{
    CSwfTestMovie movie(QSize(40, 30), 30);
    for (int frame = 1; frame <= 3; ++frame) {
        movie.DoAction(CSwfTestMovie::TraceAction(QStringLiteral("frame %1").arg(frame)));
        movie.ShowFrame();
    }
    return movie.Finish(7, false);
}

QRgb PixelAt(const SwfPlayResult& result, int x, int y)
{
    // Alpha is forced to 0xFF so that the result compares equal to the kTestMovie colours, which
    // are opaque, whatever alpha the screenshot carries.
    return result.screenshot.pixel(x, y) | 0xFF000000;
}

} // namespace

TEST(SwfPlayer, PlaysTracesFsCommandsAndStage)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const struct { int version; bool compressed; } cases[] = {{6, false}, {7, true}};
    for (const auto& movieCase : cases) {
        SCOPED_TRACE(testing::Message() << "version " << movieCase.version
                                        << (movieCase.compressed ? " CWS" : " FWS"));
        const QString path = WriteMovie(MakeTestMovie(movieCase.version, movieCase.compressed),
                                        "movie.swf");
        const SwfPlayResult result = PlaySwf(path);
        ASSERT_EQ(result.error.toStdString(), "");
        EXPECT_EQ(result.traces, QStringList{QString::fromLatin1(kTestMovieTrace)});
        EXPECT_EQ(result.FsCommandArgs(QStringLiteral("trace")),
                  QStringList{QString::fromLatin1(kTestMovieFsArgs)});
        // An FSCommand is not a trace line, nor the reverse.
        EXPECT_EQ(result.fsCommands.size(), 1u);
        // Asserted, not expected: the pixel reads below need an image that covers their
        // coordinates.
        ASSERT_EQ(result.screenshot.size(), kTestMovieStage);
        // The rectangle starts at (50, 25) and is 100 x 50, and QRect::right() and bottom() name
        // the last pixel inside, 149 and 74. The inner samples are therefore (51, 26) and (148,
        // 73), and the outer ones lie at x = 48 and x = 151.
        const QRect red = kTestMovieRectangle;
        EXPECT_EQ(PixelAt(result, red.center().x(), red.center().y()), kTestMovieRed);
        // Just inside and just outside the rectangle's edges: the stage is at 1:1.
        EXPECT_EQ(PixelAt(result, red.left() + 1, red.top() + 1), kTestMovieRed);
        EXPECT_EQ(PixelAt(result, red.right() - 1, red.bottom() - 1), kTestMovieRed);
        EXPECT_EQ(PixelAt(result, red.left() - 2, red.center().y()), kTestMovieBackground);
        EXPECT_EQ(PixelAt(result, red.right() + 2, red.center().y()), kTestMovieBackground);
        EXPECT_EQ(PixelAt(result, 5, 5), kTestMovieBackground);
    }
}

TEST(SwfPlayer, LargerStageSizeKeepsOneToOneScale)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const QString path = WriteMovie(MakeTestMovie(7, false), "movie.swf");
    SwfPlayOptions options;
    options.stageSize = QSize(300, 150);
    const SwfPlayResult result = PlaySwf(path, options);
    ASSERT_EQ(result.error.toStdString(), "");
    ASSERT_EQ(result.screenshot.size(), QSize(300, 150));
    // Scaled to fit, the rectangle would cover (75, 37)-(225, 112) instead.
    EXPECT_EQ(PixelAt(result, 60, 30), kTestMovieRed);
    // Red here would mean a stage that was scaled or centred: at 1:1 from the top left corner the
    // rectangle ends at (150, 75), but centring would move it to (100, 50)-(200, 100).
    EXPECT_EQ(PixelAt(result, 170, 90), kTestMovieBackground);
    EXPECT_EQ(PixelAt(result, 290, 140), kTestMovieBackground);
}

TEST(SwfPlayer, PlaysExactlyTheFramesAsked)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const QString path = WriteMovie(MakeCountingMovie(), "counting.swf");
    // The third case runs past the movie's last frame: it has three, so frames four and five are
    // the first two again.
    const struct { int frames; QStringList traces; } cases[] = {
        {1, {"frame 1"}},
        {3, {"frame 1", "frame 2", "frame 3"}},
        {5, {"frame 1", "frame 2", "frame 3", "frame 1", "frame 2"}},
    };
    for (const auto& frameCase : cases) {
        SCOPED_TRACE(testing::Message() << frameCase.frames << " frames");
        SwfPlayOptions options;
        options.frames = frameCase.frames;
        options.screenshot = false;
        const SwfPlayResult result = PlaySwf(path, options);
        ASSERT_EQ(result.error.toStdString(), "");
        EXPECT_EQ(result.traces, frameCase.traces);
        EXPECT_TRUE(result.screenshot.isNull());
    }
}

TEST(SwfPlayer, PlaysForARunTime)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const QString path = WriteMovie(MakeCountingMovie(), "counting.swf");
    SwfPlayOptions options;
    // A frame count of 0 leaves the length of the run to runMs.
    options.frames = 0;
    options.runMs = 300;
    const SwfPlayResult result = PlaySwf(path, options);
    ASSERT_EQ(result.error.toStdString(), "");
    // About nine frames at 30 per second; timers on a busy machine vary.
    ASSERT_GE(result.traces.size(), 2);
    EXPECT_EQ(result.traces.mid(0, 2), (QStringList{"frame 1", "frame 2"}));
    EXPECT_EQ(result.screenshot.size(), QSize(40, 30));
}

TEST(SwfPlayer, BrokenMoviesReportErrorsWithoutHanging)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const QString folder = QString::fromStdString(MakeTestFolder());
    // A fixed pattern, so that a failure repeats: the bytes begin 0x0B, 0x30, 0x55, which is no
    // SWF signature.
    QByteArray garbage(300, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    // The trace comes before the jump in the same action block, so its line must still be reported
    // when the loop is stopped.
    CSwfTestMovie endless(QSize(40, 30), 12);
    endless.DoAction(CSwfTestMovie::TraceAction(QStringLiteral("before the loop"))
                     + CSwfTestMovie::EndlessLoopAction());
    endless.ShowFrame();
    const QByteArray valid = MakeTestMovie(7, false);
    // Start the browser first, so that the timings below are the movies' own.
    ASSERT_EQ(PlaySwf(WriteMovie(valid, "warm-up.swf")).error.toStdString(), "");

    // header-only.swf keeps just the signature, version and length, so the length promises a body
    // that is not there. A null tracesBefore means that the traces are not checked.
    const struct { const char* name; QByteArray bytes; const char* tracesBefore; } cases[] = {
        {"garbage.swf", garbage, nullptr},
        {"empty.swf", QByteArray(), nullptr},
        {"header-only.swf", valid.left(8), nullptr},
        {"endless.swf", endless.Finish(7, false), "before the loop"},
    };
    for (const auto& brokenCase : cases) {
        SCOPED_TRACE(brokenCase.name);
        const QString path = WriteMovie(brokenCase.bytes, brokenCase.name);
        QElapsedTimer timer;
        timer.start();
        const SwfPlayResult result = PlaySwf(path);
        EXPECT_NE(result.error.toStdString(), "");
        EXPECT_TRUE(result.screenshot.isNull());
        if (brokenCase.tracesBefore) {
            EXPECT_EQ(result.traces, QStringList{QString::fromLatin1(brokenCase.tracesBefore)});
        }
        // Below the player's 10 s load limit: the failure is noticed, not
        // waited out (an endless script is stopped after 3 s). The bounds are
        // loose because CI runs many tests at once on few cores.
        EXPECT_LT(timer.elapsed(), brokenCase.tracesBefore ? 9500 : 6000);
    }

    // No movie of this name is written, and the error must name the file so that a wrong path can
    // be recognised.
    const SwfPlayResult missing = PlaySwf(folder + QStringLiteral("/missing.swf"));
    EXPECT_NE(missing.error.toStdString().find("missing.swf"), std::string::npos)
        << missing.error.toStdString();

    // The player is still in step with its requests afterwards.
    const SwfPlayResult result = PlaySwf(WriteMovie(valid, "valid.swf"));
    ASSERT_EQ(result.error.toStdString(), "");
    EXPECT_EQ(result.traces, QStringList{QString::fromLatin1(kTestMovieTrace)});
}
