// The floor of a first Test Movie, for TestMovieBenchmark: a process that
// links only Qt and its web engine, starts a bare web view on the player
// page given (the first argument), hands it the movie file given (the
// second) and prints the milliseconds from the view's making until the
// movie's first frame is drawn, the engine's start included.

#include "benchmarks/app/BarePlayer.h"

int main(int argc, char** argv)
{
    UseWebEnginePlatform();
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString hostPage = QFile::decodeName(argv[1]);
    std::unique_ptr<CBarePlayer> player;
    return PrintFirstFrame(argv[2], [&](const QByteArray& movie) { return TimeFloor(player, hostPage, movie); });
}
