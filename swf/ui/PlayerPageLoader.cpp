// Loads the player module on first use; the module stays loaded for the
// process's life, as the web engine cannot be unloaded.

#include "swf/ui/PlayerPage.h"

#include "platform/Modules.h"

#include <QCoreApplication>

namespace {

using CreateFunction = CPlayerPage* (*)(QWidget*, const QString&, PlayerPageHooks*);

constexpr char kModuleName[] = "libswf_webplayer.so";

CreateFunction LoadModule(QString* error)
{
    static CreateFunction create = nullptr;
    if (create)
        return create;
    // Loaded after the application was made, the web engine cannot make the
    // shared OpenGL contexts it needs and would end the process.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        if (error)
            *error = QStringLiteral("The player needs the application's shared OpenGL contexts");
        return nullptr;
    }
    create = reinterpret_cast<CreateFunction>(
        LoadModuleEntry(GetModulePath(kModuleName), "KestravaCreatePlayerPage", error));
    return create;
}

} // namespace

std::unique_ptr<CPlayerPage> CreatePlayerPage(QWidget* parent, const QString& hostPage, PlayerPageHooks hooks,
                                              QString* error)
{
    const CreateFunction create = LoadModule(error);
    if (!create)
        return nullptr;
    return std::unique_ptr<CPlayerPage>(create(parent, hostPage, &hooks));
}
