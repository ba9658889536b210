#include "platform/ui/WindowHelpers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStyle>
#include <QFontMetrics>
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

int GetTitleBarWidth(const QWidget& window)
{
    // The window manager draws the bar: the program cannot ask it. Room is
    // kept for a bold title, the window's icon and three buttons, each as
    // wide as the bar is high, and a margin of half a button on each side.
    QFont titleFont = window.font();
    titleFont.setBold(true);
    const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + 5 * button;
}
