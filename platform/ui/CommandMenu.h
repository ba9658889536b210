#pragma once

// Pop-up menu items that run commands by id: each is enabled as the target's
// update handler says when the item is added, and its choice runs the
// command through the target.

#include "platform/Types.h"

class CCmdTarget;
class QAction;
class QMenu;
class QObject;
class QString;

// `context` ends the connection when it goes (the target's widget).
QAction* AddCommandItem(QMenu& menu, CCmdTarget& target, QObject* context, UINT id, const QString& text);
