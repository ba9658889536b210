// kestrava-player: plays the movie attached to its own file (a projector made
// by MakeProjectorFile), or the SWF file named on its command line, in the
// same player control as the program's preview, at the movie's size or
// scaled down to fit the screen. Trace output goes to the standard output;
// FSCommand "fullscreen" switches the window.

#include "mordalen/projector/ProjectorFile.h"
#include "swf/ui/RufflePlayerView.h"
#include "swf/ui/ScreenFit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Writes the payload's files under folder; false when one cannot be written.
bool ExtractPayload(const std::vector<CProjectorEntry>& entries, const QString& folder)
{
    for (const CProjectorEntry& entry : entries) {
        const QString path = folder + QLatin1Char('/') + QString::fromStdString(entry.name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(entry.data.data()), qint64(entry.data.size())) !=
                qint64(entry.data.size()))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kestrava-player"));

    // The attached movie and player files, else a movie file named on the
    // command line with the player files beside this program.
    QTemporaryDir unpacked;
    QString playerFolder;
    QString moviePath;
    std::vector<CProjectorEntry> entries;
    std::string error;
    if (ReadProjectorPayload(QCoreApplication::applicationFilePath().toStdString(), entries, error)) {
        if (!unpacked.isValid() || !ExtractPayload(entries, unpacked.path())) {
            std::fprintf(stderr, "kestrava-player: cannot unpack the movie into %s\n", qPrintable(unpacked.path()));
            return 1;
        }
        playerFolder = unpacked.path() + QStringLiteral("/Player");
        moviePath = unpacked.path() + QLatin1Char('/') + QString::fromLatin1(PROJECTOR_MOVIE_ENTRY);
    } else if (argc > 1) {
        playerFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/Player");
        moviePath = QString::fromLocal8Bit(argv[1]);
    } else {
        std::fprintf(stderr, "kestrava-player: %s\n", error.c_str());
        return 1;
    }
    QFile movieFile(moviePath);
    if (!movieFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kestrava-player: cannot read %s\n", qPrintable(moviePath));
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kestrava Player"));
    auto* player = new CRufflePlayerView(playerFolder, &window);
    window.setCentralWidget(player);
    window.resize(550, 400);
    player->onLoaded = [&window](int width, int height) {
        if (width <= 0 || height <= 0 || window.isFullScreen())
            return;
        const QScreen* screen = window.screen();
        window.setGeometry(FitToScreen(QSize(width, height), WindowFrameMargins(window),
                                       screen ? screen->availableGeometry() : QRect(), window.geometry().center()));
    };
    player->onError = [](const QString& text) {
        std::fprintf(stderr, "kestrava-player: %s\n", qPrintable(text));
        std::fflush(stderr);
    };
    player->onFSCommand = [&window](const QString& command, const QString& args) {
        if (command == QLatin1String("trace")) {
            std::printf("%s\n", args.toUtf8().constData());
            std::fflush(stdout);
        } else if (command == QLatin1String("fullscreen")) {
            if (ParseFSCommandBool(args))
                window.showFullScreen();
            else
                window.showNormal();
        }
    };
    player->Load(movieFile.readAll(), QStringLiteral("showAll"), true);
    window.show();
    return QApplication::exec();
}
