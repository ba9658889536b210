#pragma once

// Message boxes as Qt windows: the presenter that ShowMessageBox calls once
// the application has installed it.

class QWidget;

// Makes ShowMessageBox show real windows (call once a QApplication exists).
void InstallQtMessageBoxes();

// The window that owns boxes shown with an owner (the main window).
void SetMessageBoxOwner(QWidget* owner);
