// A projector made of a small movie runs on an X server of its own and
// prints the movie's trace lines.

#include "mordalen/projector/ProjectorFile.h"
#include "player/SwfTestMovie.h"
#include "support/ProjectorRun.h"
#include "support/RequireInstalled.h"
#include "support/TestData.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(Projector, RunsTheAttachedMovieAndPrintsItsTrace)
{
    const QString program = KESTRAVA_PROGRAM_DIR "/kestrava-player";
    KESTRAVA_REQUIRE_INSTALLED(QFileInfo::exists(KESTRAVA_PROGRAM_DIR "/Player/ruffle/ruffle.js"),
                               "Ruffle is not in the program folder: run scripts/setup.sh");
    const QString folder = QString::fromStdString(MakeTestFolder());
    CSwfTestMovie movie(QSize(160, 120), 12);
    movie.DoAction(CSwfTestMovie::TraceAction(QStringLiteral("projector says hi")));
    movie.ShowFrame();
    QFile swf(folder + "/small.swf");
    ASSERT_TRUE(swf.open(QIODevice::WriteOnly));
    swf.write(movie.Finish(7, true));
    swf.close();

    std::string error;
    const QString projector = folder + "/small-projector";
    ASSERT_EQ(WriteProjectorFile(swf.fileName().toStdString(), projector.toStdString(), program.toStdString(),
                                 KESTRAVA_PROGRAM_DIR "/Player", error),
              1)
        << error;
    // The movie is inside: the projector runs without the SWF file.
    QFile::remove(swf.fileName());

    const CProjectorRun run = RunProjectorToFirstLine(projector, folder);
    EXPECT_TRUE(run.ranOn) << run.errors.toStdString();
    EXPECT_EQ(run.output, "projector says hi\n");
}

} // namespace
