#include "platform/MessageBox.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs with a QApplication on the offscreen platform, so
// that registered messages can be posted and widgets created. A message box
// that a test did not expect fails the test instead of waiting for a click
// that never comes; tests that expect one use CMessageBoxCapture.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    SetMessageBoxHandler([](const MessageBoxRequest& request) {
        ADD_FAILURE() << "unexpected message box: " << request.text.GetString();
        return IDCANCEL;
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
