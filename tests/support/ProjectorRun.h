#pragma once

// Runs a projector until it prints its first line (its movie's first trace),
// then ends it. The projector unpacks its movie under the temporary folder
// given, so a test's own folder takes what a killed projector leaves.

#include <QProcess>
#include <QString>

#include <unistd.h>

struct CProjectorRun
{
    QString output;
    // Whether it was still running when the line came, and what it said on
    // its error stream.
    bool ranOn = false;
    QString errors;
};

inline CProjectorRun RunProjectorToFirstLine(const QString& projector, const QString& temporaryFolder)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", temporaryFolder);
    // The web engine's sandbox cannot run as root (CI does).
    if (getuid() == 0)
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    run.setProcessEnvironment(environment);
    run.start(projector, {});
    CProjectorRun result;
    if (!run.waitForStarted(10000)) {
        result.errors = run.errorString();
        return result;
    }
    // The web engine can take minutes to start on a loaded machine; the wait
    // ends as soon as the line comes.
    while (!result.output.contains('\n') && run.state() == QProcess::Running && run.waitForReadyRead(240000))
        result.output += QString::fromUtf8(run.readAllStandardOutput());
    result.ranOn = run.state() == QProcess::Running;
    run.kill();
    run.waitForFinished(10000);
    result.errors = QString::fromUtf8(run.readAllStandardError());
    return result;
}
