#include "support/SwfPlayer.h"

#include "support/SwfPlayerProcess.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace std::chrono_literals;

namespace
{

const QString kChromium = QStringLiteral("/usr/bin/chromium");

// Starting the browser takes about a second; a loaded machine may take far
// longer.
constexpr auto kReadyTimeout = 120s;
// Beyond the play time itself: loading (the script gives up after 10 s), an
// endless script (stopped after 3 s) and the screenshot.
constexpr auto kAnswerMargin = 60s;
// Frames are stepped as fast as they run; this is a generous bound per frame.
constexpr auto kFrameAllowance = 100ms;

QString PlayerDir()
{
    return QStringLiteral(KESTRAVA_PLAYER_DIR);
}

QString NodeProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("node"));
}

std::unique_ptr<CSwfPlayerProcess>& PlayerProcess()
{
    static std::unique_ptr<CSwfPlayerProcess> process;
    return process;
}

// The player ends with the application object, while Qt can still wait for
// child processes; without one it ends with the static objects.
void EndPlayerProcess()
{
    PlayerProcess().reset();
}

CSwfPlayerProcess& RunningPlayerProcess()
{
    std::unique_ptr<CSwfPlayerProcess>& process = PlayerProcess();
    if (process && process->IsRunning())
        return *process;
    static bool endRegistered = false;
    if (!endRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(EndPlayerProcess);
        endRegistered = true;
    }
    process.reset();
    process = std::make_unique<CSwfPlayerProcess>(
        NodeProgram(), QStringList{PlayerDir() + QStringLiteral("/player.mjs"), kChromium},
        kReadyTimeout);
    return *process;
}

std::chrono::milliseconds AnswerTimeout(const SwfPlayOptions& options)
{
    if (options.frames > 0)
        return kAnswerMargin + options.frames * kFrameAllowance;
    return kAnswerMargin + std::chrono::milliseconds(std::max(options.runMs, 0));
}

void ReadAnswer(const QJsonObject& answer, SwfPlayResult& result)
{
    result.error = answer.value(QStringLiteral("error")).toString();
    for (const QJsonValue& trace : answer.value(QStringLiteral("traces")).toArray())
        result.traces.append(trace.toString());
    for (const QJsonValue& call : answer.value(QStringLiteral("fsCommands")).toArray()) {
        const QJsonObject object = call.toObject();
        result.fsCommands.push_back({object.value(QStringLiteral("command")).toString(),
                                     object.value(QStringLiteral("args")).toString()});
    }
    result.audibleSamples = answer.value(QStringLiteral("audibleSamples")).toInteger();
}

} // namespace

QStringList SwfPlayResult::FsCommandArgs(const QString& command) const
{
    QStringList args;
    for (const SwfFsCommand& call : fsCommands) {
        if (call.command == command)
            args.append(call.args);
    }
    return args;
}

QString SwfPlayerUnavailableReason()
{
    if (NodeProgram().isEmpty())
        return QStringLiteral("The SWF player is not available: node is not installed");
    const QString modules = PlayerDir() + QStringLiteral("/node_modules/");
    if (!QFileInfo::exists(modules + QStringLiteral("playwright-core/package.json"))
        || !QFileInfo::exists(modules + QStringLiteral("@ruffle-rs/ruffle/ruffle.js"))) {
        return QStringLiteral("The SWF player is not available: its npm packages are missing "
                              "(run npm ci --prefix %1)")
            .arg(PlayerDir());
    }
    if (!QFileInfo(kChromium).isExecutable())
        return QStringLiteral("The SWF player is not available: %1 is not installed").arg(kChromium);
    return {};
}

SwfPlayResult PlaySwf(const QString& path, const SwfPlayOptions& options)
{
    SwfPlayResult result;
    result.error = SwfPlayerUnavailableReason();
    if (!result.error.isEmpty())
        return result;
    CSwfPlayerProcess& process = RunningPlayerProcess();
    if (!process.StartError().isEmpty()) {
        result.error = process.StartError();
        return result;
    }

    // The player writes the screenshot here; the file goes with this call.
    QTemporaryFile screenshotFile(QDir::tempPath() + QStringLiteral("/kestrava-stage-XXXXXX.png"));
    if (options.screenshot && !screenshotFile.open()) {
        result.error = QStringLiteral("No file for the screenshot: %1").arg(screenshotFile.errorString());
        return result;
    }
    const QString screenshotPath = options.screenshot ? screenshotFile.fileName() : QString();
    screenshotFile.close();

    QJsonObject request;
    request.insert(QStringLiteral("swf"), QFileInfo(path).absoluteFilePath());
    request.insert(QStringLiteral("frames"), std::max(options.frames, 0));
    request.insert(QStringLiteral("runMs"), std::max(options.runMs, 0));
    request.insert(QStringLiteral("untilTrace"), options.untilTrace);
    request.insert(QStringLiteral("untilAudible"), options.untilAudible);
    request.insert(QStringLiteral("width"), std::max(options.stageSize.width(), 0));
    request.insert(QStringLiteral("height"), std::max(options.stageSize.height(), 0));
    request.insert(QStringLiteral("screenshot"), screenshotPath);
    QJsonObject answer;
    result.error = process.Exchange(request, AnswerTimeout(options), answer);
    if (!result.error.isEmpty())
        return result;
    ReadAnswer(answer, result);
    if (!result.error.isEmpty() || screenshotPath.isEmpty())
        return result;

    const QImage screenshot(screenshotPath);
    const QSize stageSize(answer.value(QStringLiteral("width")).toInt(),
                          answer.value(QStringLiteral("height")).toInt());
    if (screenshot.isNull() || screenshot.size() != stageSize) {
        result.error = QStringLiteral("The screenshot of the stage could not be read");
        return result;
    }
    result.screenshot = screenshot.convertToFormat(QImage::Format_RGB32);
    return result;
}

::testing::AssertionResult ColorNear(const QImage& image, int x, int y, QRgb expected, int tolerance)
{
    if (image.isNull())
        return ::testing::AssertionFailure() << "no screenshot";
    const QRgb actual = image.pixel(x, y);
    if (std::abs(qRed(actual) - qRed(expected)) <= tolerance && std::abs(qGreen(actual) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << QColor(actual).name().toStdString()
                                         << ", expected " << QColor(expected).name().toStdString();
}

void ExpectPainted(const QImage& shot, QRgb background, const std::vector<PaintSample>& samples)
{
    for (const PaintSample& s : samples)
        EXPECT_EQ(!ColorNear(shot, s.x, s.y, background, 40), s.painted) << s.what;
}
