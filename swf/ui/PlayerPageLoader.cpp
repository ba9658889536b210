// Loads the player module on first use; the module stays loaded for the
// process's life, as the web engine cannot be unloaded.

#include "swf/ui/PlayerPage.h"

#include "platform/Modules.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt Gui's setter of the context that every later one shares with: the web
// engine's contexts share with it. Exported by Qt Gui (the web engine's own
// start-up calls it the same way) but declared only in a private header.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

using CreateFunction = CPlayerPage* (*)(QWidget*, const QString&, PlayerPageHooks*);

constexpr char kModuleName[] = "libswf_webplayer.so";

QOpenGLContext* g_sharedContext = nullptr;

void DeleteSharedContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete g_sharedContext;
    g_sharedContext = nullptr;
}

// The web engine needs the application's shared OpenGL context. The
// application would make it with Qt::AA_ShareOpenGLContexts set before it is
// constructed, but that loads the OpenGL driver (a large share of start-up's
// time and memory) before the first window is painted; it is made here, when
// the first movie plays, unless the application made it already. As the
// application would, the context is kept even where it cannot be created
// (the offscreen platform has no OpenGL): the web engine then draws in
// software.
void MakeSharedContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Deleted with the application, while its platform is still there.
    g_sharedContext = new QOpenGLContext;
    g_sharedContext->setFormat(QSurfaceFormat::defaultFormat());
    g_sharedContext->create();
    qt_gl_set_global_share_context(g_sharedContext);
    qAddPostRoutine(DeleteSharedContext);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

CreateFunction LoadModule(QString* error)
{
    static CreateFunction create = nullptr;
    if (create)
        return create;
    MakeSharedContext();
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
