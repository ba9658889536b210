#pragma once

// Context menus of command ids: built from a table, each item enabled and
// checked by the update handlers of a command route before the menu shows,
// and run through the same route when chosen.

#include "platform/Export.h"
#include "platform/ui/CmdTarget.h"

#include <cstddef>
#include <functional>

class QMenu;
class QWidget;

struct CCommandMenuEntry
{
    enum Kind
    {
        Item,
        // An item that leaves the menu when its update handler disables it.
        ItemOrNone,
        Separator,
        // A sub-menu up to the matching End; it is enabled when its first
        // item's command is handled.
        Popup,
        End,
    };
    Kind kind;
    UINT id;
    const char* text;
};

// Runs the command (ui null) or fills its state; true when some target
// handles the id. A command that no target handles shows disabled.
using CCommandRoute = std::function<bool(UINT id, CCmdUI* ui)>;

// The caller owns the menu.
KESTRAVA_EXPORT QMenu* CreateCommandMenu(QWidget* parent, const CCommandMenuEntry* entries, std::size_t count,
                                         const CCommandRoute& route);
