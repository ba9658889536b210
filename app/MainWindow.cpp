/*
 * Sets up a plain 1024 by 700 window, titled with the application's name, whose one menu entry
 * closes it.
 */
#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

CMainWindow::CMainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QApplication::applicationName());
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* exit = file->addAction(tr("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    resize(1024, 700);
}
