// Which window is active once a dialog closes, on a platform that leaves
// that to the program (the offscreen one, like an X server without a window
// manager).

#include "platform/ui/Frames.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool BecomesActive(QWidget* window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

TEST(DialogActivation, AClosedDialogGivesTheActivationBackToItsOpenerOnly)
{
    CMDIFrameWnd frame;
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(BecomesActive(&frame));

    // A box over a dialog: each gives it back to the window it was opened
    // over.
    QDialog dialog(&frame);
    dialog.show();
    ASSERT_TRUE(BecomesActive(&dialog));
    QDialog box(&dialog);
    box.show();
    ASSERT_TRUE(BecomesActive(&box));
    box.hide();
    EXPECT_TRUE(BecomesActive(&dialog));
    dialog.hide();
    EXPECT_TRUE(BecomesActive(&frame));

    // A dialog that closes behind another window of the program leaves that
    // one active.
    dialog.show();
    ASSERT_TRUE(BecomesActive(&dialog));
    QWidget other;
    other.show();
    ASSERT_TRUE(BecomesActive(&other));
    dialog.hide();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

} // namespace
