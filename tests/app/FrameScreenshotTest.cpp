// Starts the real program on an X server, hands it a project the way a
// second start would, and checks a screenshot of the frame with its panes.

#include "app/SingleInstance.h"
#include "model/document/UntitledDoc.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

bool IsWhite(QRgb pixel)
{
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

// The share of white pixels in a rectangle.
double WhiteShare(const QImage& image, const QRect& area)
{
    int white = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2, ++all)
            white += IsWhite(image.pixel(x, y)) ? 1 : 0;
    return all ? static_cast<double>(white) / all : 0;
}

// The smallest rectangle holding every pixel that is not black.
QRect FrameBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) & 0xFFFFFF)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A private temporary folder and profile: the program's lock, socket and
// settings never meet those of a user's own instance. The folder holds a
// saved blank project of the given name.
struct PrivateRun
{
    explicit PrivateRun(const char* projectName)
        : folder(QString::fromStdString(MakeTestFolder())), project(CString::FromQString(folder + "/" + projectName))
    {
        qputenv("TMPDIR", folder.toUtf8());
        QDir(folder).mkpath("config");
        CUntitledDoc document;
        saved = document.OnNewDocument() && document.OnSaveDocument(project);
    }
    // The killed program's lock and socket, which lie outside the folder.
    ~PrivateRun()
    {
        QFile::remove(CSingleInstance::SocketPath(CSingleInstance::DefaultName()));
        QFile::remove(CSingleInstance::LockFilePath(CSingleInstance::DefaultName()));
    }
    PrivateRun(const PrivateRun&) = delete;
    PrivateRun& operator=(const PrivateRun&) = delete;
    // The program's process on the private folder and profile.
    void SetUp(QProcess& program) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", folder);
        environment.insert("XDG_CONFIG_HOME", folder + "/config");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
    }

    QString folder;
    CString project;
    bool saved = false;
};

TEST(FrameScreenshot, StartsWithFrameAndPanes)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "runs under an X server";
    const PrivateRun run("shot.kvp");
    ASSERT_TRUE(run.saved);
    const CString& project = run.project;
    QProcess program;
    run.SetUp(program);
    QElapsedTimer started;
    started.start();
    program.start(KESTRAVA_EXECUTABLE, {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The program takes hand-overs once its main window is up and idle.
    ASSERT_TRUE(CSingleInstance::HandOver(CSingleInstance::DefaultName(), {project}, 60000));
    std::printf("main window ready and project opened after %lld ms\n", static_cast<long long>(started.elapsed()));

    // The frame is painted some time after the hand-over is taken: grab
    // until the movie's white view is there, then check the whole picture.
    QImage shot;
    QTest::qWaitFor([&] {
        shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRect frame = FrameBounds(shot);
        return frame.width() > 600 && frame.height() > 500 &&
               WhiteShare(shot, QRect(frame.left() + frame.width() * 2 / 5, frame.top() + frame.height() * 2 / 5,
                                      frame.width() / 10, frame.height() / 10)) > 0.95;
    }, 60000);
    shot.save(QStringLiteral(KESTRAVA_TEST_OUTPUT_DIR "/kestrava-frame.png"));
    program.kill();
    program.waitForFinished(5000);

    // The frame is what is not the server's black background (without a
    // window manager it keeps its normal place): the movie's white view in
    // the middle, panes of another colour on the left, the right and below.
    const QRect frame = FrameBounds(shot);
    ASSERT_GT(frame.width(), 600);
    ASSERT_GT(frame.height(), 500);
    const int x = frame.left();
    const int y = frame.top();
    const int w = frame.width();
    const int h = frame.height();
    EXPECT_GT(WhiteShare(shot, QRect(x + w * 2 / 5, y + h * 2 / 5, w / 10, h / 10)), 0.95) << "the movie view";
    EXPECT_LT(WhiteShare(shot, QRect(x + w - 150, y + h / 4, 100, h / 10)), 0.5) << "the right panes";
    EXPECT_LT(WhiteShare(shot, QRect(x + 5, y + h * 2 / 5, 40, h / 10)), 0.5) << "the tools pane";
    EXPECT_LT(WhiteShare(shot, QRect(x + w / 3, y + h - 120, w / 5, 60)), 0.5) << "the bottom panes";
}

// A start right after the running instance was killed: the lock and socket
// it leaves, and its last moments, do not stop the new start, which comes up
// and opens what a later start hands it.
TEST(FrameScreenshot, AStartRightAfterAKillComesUpAndAnswers)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "runs under an X server";
    const PrivateRun run("after.kvp");
    ASSERT_TRUE(run.saved);
    QProcess killed;
    QProcess next;
    run.SetUp(killed);
    run.SetUp(next);
    killed.start(KESTRAVA_EXECUTABLE, {});
    ASSERT_TRUE(killed.waitForStarted(10000));
    // Up: it answers a start without arguments.
    ASSERT_TRUE(CSingleInstance::HandOver(CSingleInstance::DefaultName(), {}, 60000));
    killed.kill();
    next.start(KESTRAVA_EXECUTABLE, {});
    ASSERT_TRUE(next.waitForStarted(10000));
    killed.waitForFinished(10000);

    bool opened = false;
    EXPECT_TRUE(CSingleInstance::HandOver(CSingleInstance::DefaultName(), {run.project}, 60000, &opened));
    EXPECT_TRUE(opened);
    EXPECT_EQ(next.state(), QProcess::Running) << "the new start ended";
    next.kill();
    next.waitForFinished(10000);
}

} // namespace
