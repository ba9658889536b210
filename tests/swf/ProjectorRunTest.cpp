// A projector made of a small movie runs on an X server of its own and
// prints the movie's trace lines.

#include "mordalen/projector/ProjectorFile.h"
#include "player/SwfTestMovie.h"
#include "support/RequireInstalled.h"
#include "support/TestData.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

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

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (getuid() == 0)
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The projector unpacks into a temporary folder that the kill below
    // leaves behind: keep it inside the test's own folder.
    environment.insert("TMPDIR", folder);
    run.setProcessEnvironment(environment);
    run.start(projector, {});
    ASSERT_TRUE(run.waitForStarted(10000));
    QString output;
    while (!output.contains('\n') && run.state() == QProcess::Running && run.waitForReadyRead(60000))
        output += QString::fromUtf8(run.readAllStandardOutput());
    const bool ranOn = run.state() == QProcess::Running;
    run.kill();
    run.waitForFinished(10000);
    EXPECT_TRUE(ranOn) << run.readAllStandardError().toStdString();
    EXPECT_EQ(output, "projector says hi\n");
}

} // namespace
