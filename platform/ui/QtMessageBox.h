#pragma once

// Message boxes as Qt windows: the presenter that ShowMessageBox calls once
// the application has installed it.

#include "platform/Export.h"

class QWidget;

// Makes ShowMessageBox show real windows (call once a QApplication exists).
KESTRAVA_EXPORT void InstallQtMessageBoxes();

// The window that owns boxes shown with an owner (the main window).
KESTRAVA_EXPORT void SetMessageBoxOwner(QWidget* owner);
