// The player page for a program that links the web engine itself (the
// projector's player program, which has no modules beside it).

#include "swf/webplayer/WebPlayerPage.h"

std::unique_ptr<CPlayerPage> CreatePlayerPage(QWidget* parent, const QString& hostPage, PlayerPageHooks hooks, QString*)
{
    return CreateWebPlayerPage(parent, hostPage, std::move(hooks));
}
