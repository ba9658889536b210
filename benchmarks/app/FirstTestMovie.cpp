// The first Test Movie of a process, for TestMovieBenchmark: a process that
// links the program's player road without the web engine, as the program
// does, plays the movie file given (the first argument) through Test Movie
// and prints the milliseconds from the command until the movie's first frame
// is drawn: the web engine's loading and start are part of them.

#include "benchmarks/app/TestMovieRun.h"

#include <QTemporaryDir>

int main(int argc, char** argv)
{
    UseWebEnginePlatform();
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    CShockwaveflash::SetPlayerFolder(KESTRAVA_PROGRAM_DIR "/Player");
    QTemporaryDir folder;
    const int code = PrintFirstFrame(argv[1], [&folder](const QByteArray& movie) {
        return TimeTestMovie(folder.filePath(QStringLiteral("~bench.swf")), movie);
    });
    DestroyPreview();
    return code;
}
