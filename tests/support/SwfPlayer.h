#pragma once

// Plays SWF files in an independent player (Ruffle in headless Chromium,
// driven by tests/player/player.mjs) and reports what they did: trace lines,
// FSCommand calls and a screenshot of the stage. One player process serves
// the whole test program; it starts on first use and ends with the program.
// Call from the main thread.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "support/RequireInstalled.h"

#include <gtest/gtest.h>

#include <vector>

struct SwfPlayOptions
{
    // Above 0: play exactly this many frames (frame 1 included) on the
    // movie's own frame rate, independent of the machine's speed.
    int frames = 1;
    // With frames at 0: play this many milliseconds of real time, or, with
    // untilTrace set, until the movie traces that text (runMs at the most).
    int runMs = 0;
    // Unless both sides are above 0, the movie's own stage size. Otherwise
    // the stage is shown at 1:1 in a view of this size, anchored top left.
    QSize stageSize;
    bool screenshot = true;
    QString untilTrace;
    // With untilTrace: play on until the movie was also first heard, which
    // a loaded machine can delay past the trace.
    bool untilAudible = false;
};

// An FSCommand call of the movie (the compiler's test-movie mode sends trace
// text as the command "trace" with the text as its argument).
struct SwfFsCommand
{
    QString command;
    QString args;
};

struct SwfPlayResult
{
    // Empty when the movie loaded and played without errors.
    QString error;
    // The text of each trace action, in order.
    QStringList traces;
    std::vector<SwfFsCommand> fsCommands;
    // The stage at 1:1, Format_RGB32: pixel (x, y) is stage pixel (x, y).
    // Null when no screenshot was asked for or the movie failed.
    QImage screenshot;
    // Non-zero samples of the audio the player started: 0 when the movie
    // made no sound.
    qint64 audibleSamples = 0;

    // The arguments of the FSCommand calls named `command`, in order.
    QStringList FsCommandArgs(const QString& command) const;
};

// Whether the stage pixel (x, y) of a screenshot is the expected colour
// within the tolerance on each channel; says what it is when not.
::testing::AssertionResult ColorNear(const QImage& image, int x, int y, QRgb expected, int tolerance = 12);

// A stage pixel of a played movie and whether something is painted there,
// that is, whether it differs from the background.
struct PaintSample
{
    const char* what;
    int x, y;
    bool painted;
};
// Checks each sample against the background colour (within 40 on each
// channel), naming the sample that fails.
void ExpectPainted(const QImage& shot, QRgb background, const std::vector<PaintSample>& samples);

// Empty when the player can run here; otherwise why not (node, the npm
// packages of tests/player or Chromium missing).
QString SwfPlayerUnavailableReason();

SwfPlayResult PlaySwf(const QString& path, const SwfPlayOptions& options = {});

// At the top of a test that needs the player: skips the test when the player
// is not installed, except under CI (RequireInstalled.h).
#define KESTRAVA_REQUIRE_SWF_PLAYER()                                        \
    do {                                                                     \
        const QString unavailable = SwfPlayerUnavailableReason();            \
        KESTRAVA_REQUIRE_INSTALLED(unavailable.isEmpty(), unavailable.toStdString()); \
    } while (false)
