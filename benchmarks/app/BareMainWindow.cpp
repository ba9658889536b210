// The yardsticks for the start-up benchmark: a Qt main window that takes
// hand-overs the way the program does (four-byte big-endian length, the
// path's bytes; one byte back) and answers each once its window is up and
// the event loop runs. The name to listen on is the first argument. With a
// second argument "furnished" the window is dressed as a program's would be:
// a splash painted once before the window is built, a menu bar of eight
// menus, a toolbar, a status bar and six docks with text labels, in a
// window placed and sized as the program places its own.

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace {

constexpr int kHeaderBytes = 4;
constexpr int kMenus = 8;
constexpr int kItemsPerMenu = 12;
constexpr int kToolbarButtons = 16;
constexpr int kDocks = 6;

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

// A splash of the program's size with a title drawn on a plain picture.
class SplashWindow : public QWidget
{
public:
    SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool), m_image(510, 360, QImage::Format_RGB32)
    {
        m_image.fill(Qt::darkBlue);
        QPainter painter(&m_image);
        QFont title;
        title.setPixelSize(48);
        painter.setFont(title);
        painter.setPen(Qt::white);
        painter.drawText(m_image.rect(), Qt::AlignCenter, QStringLiteral("Starting"));
        setFixedSize(m_image.size());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

void Furnish(QMainWindow& window)
{
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Standard"));
    for (int m = 0; m < kMenus; ++m) {
        QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Menu %1").arg(m + 1));
        for (int i = 0; i < kItemsPerMenu; ++i) {
            QAction* action = menu->addAction(QStringLiteral("Command %1.%2").arg(m + 1).arg(i + 1));
            if (m * kItemsPerMenu + i < kToolbarButtons)
                toolbar->addAction(action);
        }
    }
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    for (int d = 0; d < kDocks; ++d) {
        auto* dock = new QDockWidget(QStringLiteral("Pane %1").arg(d + 1), &window);
        dock->setWidget(new QLabel(QStringLiteral("The text of pane %1").arg(d + 1), dock));
        window.addDockWidget(d % 2 ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea, dock);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const bool furnished = argc > 2 && std::strcmp(argv[2], "furnished") == 0;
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
    std::unique_ptr<SplashWindow> splash;
    if (furnished) {
        splash = std::make_unique<SplashWindow>();
        splash->show();
        splash->repaint();
    }
    QMainWindow window;
    if (furnished) {
        Furnish(window);
        // The program's own placement before it is maximised: without a
        // window manager (Xvfb) showMaximized keeps it, and the two windows
        // must be of one size for their backing stores and paints to compare.
        if (const QScreen* screen = QApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            window.setGeometry(available.left() + 100, available.top() + 100, available.width() - 300,
                               available.height() - 300);
        }
    }
    window.showMaximized();
    splash.reset();
    return QApplication::exec();
}
