// The entry point of the loadable player module (see swf/ui/PlayerPage.h).

#include "swf/webplayer/WebPlayerPage.h"

extern "C" Q_DECL_EXPORT CPlayerPage* KestravaCreatePlayerPage(QWidget* parent, const QString& hostPage,
                                                               PlayerPageHooks* hooks)
{
    return CreateWebPlayerPage(parent, hostPage, std::move(*hooks)).release();
}
