#pragma once

#include <QMainWindow>

// The program's main window until the full main frame exists: the title and
// a File menu with Exit.
class CMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit CMainWindow(QWidget* parent = nullptr);
};
