#include "app/MainWindow.h"

#include "platform/MessageBox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestrava");
    QApplication::setOrganizationName("Pendrick");
    SetMessageBoxTitle("Kestrava");

    CMainWindow window;
    SetMessageBoxOwner(&window);
    window.show();
    return QApplication::exec();
}
