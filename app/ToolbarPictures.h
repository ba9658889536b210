#pragma once

#include "platform/Types.h"

#include <QIcon>

// The picture of a toolbar button by command id; an empty icon for a command
// without one.
QIcon ToolbarIcon(UINT id);
