#pragma once

// Helpers about windows and the interface font that the whole program uses.

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

class QWidget;

// The family of the system's default interface font.
KESTRAVA_EXPORT CString GetDefaultGuiFontName();

// Raises the window's top-level window and asks for it to become the active
// window. FALSE, changing nothing, when there is no window or when its
// top-level window is already the active one; TRUE once asked. On Linux the
// window manager decides whether the request is granted.
KESTRAVA_EXPORT BOOL ForceForegroundWindow(QWidget* window);

// The width at which the window's title bar shows its whole title beside the
// bar's icon and buttons.
KESTRAVA_EXPORT int GetTitleBarWidth(const QWidget& window);
