#include "app/MainApp.h"
#include "app/AppStrings.h"
#include "app/SingleInstance.h"

#include "model/document/Workspace.h"
#include "platform/MemoryReuse.h"
#include "platform/MessageBox.h"
#include "platform/SingletonRegistry.h"
#include "platform/StringTable.h"
#include "platform/ui/QtMessageBox.h"
#include "resources/AppCommands.h"

#include <QApplication>

namespace {

// How long a second start waits for the first to open each of its files
// (the first may still be starting).
constexpr int kHandOverTimeoutMs = 120000;

} // namespace

int main(int argc, char** argv)
{
    KeepFreedMemoryForReuse();
    // The process-wide objects come into being in a fixed order, so that at
    // exit the workspace goes before the singleton registry that owns the
    // font list and the FreeType library it may still use.
    CSingletonRegistry::Instance();
    GetWorkspace();

    QApplication app(argc, argv);
    InitLocale();
    const CString title = LoadResString(IDS_APP_TITLE);
    QApplication::setApplicationName(title.ToQString());
    QApplication::setOrganizationName("Pendrick");
    SetMessageBoxTitle(title);
    InstallQtMessageBoxes();

    std::vector<CString> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(CString::FromQString(argument));

    CSingleInstance channel;
    // The running instance names each file it could not open; this start
    // ends with 1 when one of them failed.
    bool allOpened = false;
    switch (channel.ListenOrHandOver(arguments, kHandOverTimeoutMs, &allOpened)) {
    case CSingleInstance::StartRole::First: break;
    case CSingleInstance::StartRole::HandedOver: return allOpened ? 0 : 1;
    case CSingleInstance::StartRole::NotAnswered: return 1;
    }

    CMainApp mainApp;
    if (!mainApp.InitInstance(arguments, &channel))
        return 1;
    const int result = QApplication::exec();
    mainApp.ExitInstance();
    return result;
}
