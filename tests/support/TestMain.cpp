#include "platform/MessageBox.h"

#include "support/RequireInstalled.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// What CTest takes for "skipped" (the tests' SKIP_RETURN_CODE).
constexpr int kAllSkipped = 77;

// A run in which no case passed checked nothing. Under CI, which installs
// everything the tests need, that is a failure; elsewhere CTest shows the
// program as skipped rather than passed.
int Outcome(int result)
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (result != 0 || unit.successful_test_count() > 0 || GTEST_FLAG_GET(list_tests))
        return result;
    if (RunningUnderCi()) {
        std::fprintf(stderr, "No case of this program ran to a pass (%d skipped); under CI that is a failure.\n",
                     unit.skipped_test_count());
        return 1;
    }
    return kAllSkipped;
}

} // namespace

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
    return Outcome(RUN_ALL_TESTS());
}
