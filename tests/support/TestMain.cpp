#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include "support/RequireInstalled.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    // A temporary folder of the program's own, inside the system's and gone
    // when it ends, for it and the programs it starts: the private folder
    // and its numbered names (test movies, previews) are shared with no
    // other program that runs at the same time.
    const QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/kestrava-test-XXXXXX"));
    if (temporary.isValid())
        setenv("TMPDIR", QFile::encodeName(temporary.path()).constData(), 1);
    QApplication app(argc, argv);
    // A test of this set-up asks which folder a program started now gets.
    if (qEnvironmentVariableIsSet("KESTRAVA_SHOW_TEMP_DIR")) {
        std::printf("%s\n", GetTempDir().GetString());
        return 0;
    }
    SetMessageBoxHandler([](const MessageBoxRequest& request) {
        ADD_FAILURE() << "unexpected message box: " << request.text.GetString();
        return IDCANCEL;
    });
    ::testing::InitGoogleTest(&argc, argv);
    return Outcome(RUN_ALL_TESTS());
}
