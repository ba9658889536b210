#include "platform/ui/WindowHelpers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

CString GetDefaultGuiFontName()
{
    return CString::FromQString(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

BOOL ForceForegroundWindow(QWidget* window)
{
    if (!window)
        return FALSE;
    QWidget* topLevel = window->window();
    if (QApplication::activeWindow() == topLevel)
        return FALSE;
    topLevel->raise();
    topLevel->activateWindow();
    return TRUE;
}
