#pragma once

// The player page on Qt WebEngine.

#include "swf/ui/PlayerPage.h"

std::unique_ptr<CPlayerPage> CreateWebPlayerPage(QWidget* parent, const QString& hostPage, PlayerPageHooks hooks);
