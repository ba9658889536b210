#include "app/MainWindow.h"

#include "model/Workspace.h"
#include "platform/MessageBox.h"
#include "platform/SingletonRegistry.h"
#include "platform/ui/QtMessageBox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The process-wide objects come into being in a fixed order, so that at
    // exit the workspace goes before the singleton registry that owns the
    // font list and the FreeType library it may still use.
    CSingletonRegistry::Instance();
    GetWorkspace();

    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestrava");
    QApplication::setOrganizationName("Pendrick");
    SetMessageBoxTitle("Kestrava");
    InstallQtMessageBoxes();

    CMainWindow window;
    SetMessageBoxOwner(&window);
    window.show();
    return QApplication::exec();
}
