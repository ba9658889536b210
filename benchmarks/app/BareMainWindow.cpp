// The yardstick for the start-up benchmark: a bare Qt main window that takes
// hand-overs the way the program does (four-byte big-endian length, the
// path's bytes; one byte back) and answers each once its window is up and
// the event loop runs. The name to listen on is the first argument.

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QtEndian>

namespace {

constexpr int kHeaderBytes = 4;

void AnswerRecords(QLocalSocket* socket)
{
    while (socket->bytesAvailable() >= kHeaderBytes) {
        char header[kHeaderBytes];
        socket->peek(header, kHeaderBytes);
        const qint64 length = qFromBigEndian<quint32>(header);
        if (socket->bytesAvailable() < kHeaderBytes + length)
            return;
        socket->skip(kHeaderBytes + length);
        const char opened = 1;
        socket->write(&opened, 1);
        socket->flush();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QLocalServer::removeServer(QString::fromLocal8Bit(argv[1]));
    QLocalServer server;
    if (!server.listen(QString::fromLocal8Bit(argv[1])))
        return 1;
    // Connections are taken in the event loop, that is after the window is shown.
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { AnswerRecords(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            AnswerRecords(socket);
        }
    });
    QMainWindow window;
    window.showMaximized();
    return QApplication::exec();
}
