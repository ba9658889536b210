/*
 * Checks that a widget's top-level window is brought to the foreground only when it is not there
 * already, and that the default font has a name. The return value says whether a request was made;
 * the active window changes later, so each successful call is followed by a wait.
 */
#include "platform/ui/WindowHelpers.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(WindowHelpers, ForegroundIsAskedOnlyForAWindowNotAlreadyThere)
{
    QWidget first;
    QWidget second;
    auto* child = new QWidget(&first);
    for (QWidget* window : {&first, &second}) {
        window->resize(200, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    EXPECT_FALSE(ForceForegroundWindow(nullptr));

    // Fixes the starting point: the call on the child proves something only if the other window is
    // active first.
    second.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &second, 5000);
    EXPECT_TRUE(ForceForegroundWindow(child)) << "a child brings its top-level window";
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &first, 5000);
    // Already the foreground: nothing to do.
    EXPECT_FALSE(ForceForegroundWindow(&first));
    EXPECT_FALSE(ForceForegroundWindow(child));
    EXPECT_EQ(QApplication::activeWindow(), &first);

    EXPECT_TRUE(ForceForegroundWindow(&second));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &second, 5000);
}

TEST(WindowHelpers, DefaultGuiFontNameIsAFaceTheSystemHas)
{
    const CString name = GetDefaultGuiFontName();
    ASSERT_FALSE(name.IsEmpty());
    EXPECT_FALSE(QFontInfo(QFont(name.ToQString())).family().isEmpty());
}

} // namespace
