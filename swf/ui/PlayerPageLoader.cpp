// Loads the player module on first use; the module stays loaded for the
// process's life, as the web engine cannot be unloaded.

#include "swf/ui/PlayerPage.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

using CreateFunction = CPlayerPage* (*)(QWidget*, const QString&, PlayerPageHooks*);

constexpr char kModuleName[] = "libswf_webplayer.so";

// The module sits beside the program's own shared libraries. It is opened by
// its full path: a bare name would be looked up through the run path of the
// caller of dlopen, which a sanitizer's interceptor replaces with its own.
QByteArray ModulePath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&GetAppDir), &info) && info.dli_fname)
        return QFile::encodeName(QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + '/' + kModuleName);
    return kModuleName;
}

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
    void* module = ::dlopen(ModulePath().constData(), RTLD_NOW | RTLD_LOCAL);
    if (module)
        create = reinterpret_cast<CreateFunction>(::dlsym(module, "KestravaCreatePlayerPage"));
    if (!create && error)
        *error = QStringLiteral("The player module could not be loaded: ") + QString::fromLocal8Bit(::dlerror());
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
