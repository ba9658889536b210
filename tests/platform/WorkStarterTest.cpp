/*
 * Checks a starter that runs a job on a worker thread while the user-interface thread shows a
 * progress dialog. Run returns only when the job is over, so a test arms WhenDialogShows first,
 * and the dialog's own event loop then fires that step. The step and the job steer each other
 * through events and atomics. Waits have a limit, so that a hang turns into a failure.
 */
#include "platform/ProgressWork.h"
#include "platform/StringList.h"
#include "platform/ui/ProgressDlg.h"
#include "platform/ui/WorkStarter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

namespace {

#define WORK_STARTER_TEST_STRINGS(X) X(kImportImageCaption, 90201, "Import Image")
KESTRAVA_STRING_TABLE(WorkStarterTest, WORK_STARTER_TEST_STRINGS)
constexpr UINT kNoSuchCaption = 0xFFF0;

// Every wait of these tests ends by then, however loaded the machine.
constexpr auto kPatience = std::chrono::seconds(30);
// The same 30 seconds as kPatience, in milliseconds for CEvent::Wait; change both together.
constexpr unsigned kPatienceMs = 30000;

std::chrono::steady_clock::time_point Deadline()
{
    return std::chrono::steady_clock::now() + kPatience;
}

// Finds the dialog among the application's top-level widgets, since Run does not hand it out.
// Hidden ones are passed over, so a null result after Run means that no progress dialog is left on
// screen.
CProgressDlg* OpenDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<CProgressDlg*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Runs a step on the user-interface thread once the dialog is up; a dialog
// that never comes fails the test.
void WhenDialogShows(std::function<void(CProgressDlg&)> step)
{
    // On the heap because this function returns before Run starts the loop that fires the timer.
    // The deadline counts from here, not from the start of Run.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, step, deadline = Deadline()] {
        CProgressDlg* dialog = OpenDialog();
        if (dialog || std::chrono::steady_clock::now() >= deadline) {
            timer->deleteLater();
            // Stopped before the step runs: a step may process events itself, and a running timer
            // would then start it a second time. Deletion is deferred because this lambda belongs
            // to the timer's connection.
            timer->stop();
            if (dialog)
                step(*dialog);
            else
                ADD_FAILURE() << "the progress dialog never showed";
        }
    });
    timer->start();
}

// Polls like a real job: reports a step, checks the stop request, repeats
// until released (or out of patience: it then returns without ending).
struct PollingJob
{
    std::atomic<bool> release{false};
    // Raised on the worker thread and read on the user-interface thread, which waits for the first
    // poll before it acts.
    std::atomic<int> polls{0};

    void Poll(CProgressWork& work)
    {
        const auto deadline = Deadline();
        for (int step = 1; !release.load() && std::chrono::steady_clock::now() < deadline; ++step) {
            work.StepTo(step);
            ++polls;
            if (work.IsStopped())
                work.Cancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

// Waits, while the dialog's loop keeps running, until the condition holds
// (at most a generous time, for loaded machines).
bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    const auto deadline = Deadline();
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        // The caller occupies the user-interface thread, so without this the dialog could not
        // update and the condition might never come true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so that a condition met in the last round before the deadline still counts.
    return condition();
}

TEST(WorkStarter, DialogShowsCaptionRangeAndTheLatestPosition)
{
    CWorkStarter starter;
    CProgressWork work(nullptr, starter.GetStartEvent(), 0, 10000, TRUE);
    // A handshake: the step waits for stepped before it reads the bar, and the job waits for
    // checked before it ends. Without the second, Done() could move the position on before 2500
    // was seen.
    CEvent stepped(true), checked(true);
    QString caption;
    int maximum = 0, shown = 0;
    WhenDialogShows([&](CProgressDlg& dialog) {
        caption = dialog.windowTitle();
        maximum = dialog.GetProgressBar()->maximum();
        EXPECT_TRUE(stepped.Wait(kPatienceMs));
        // The result is not needed here: the value is stored next and compared after Run.
        ProcessEventsUntil([&] { return dialog.GetProgressBar()->value() == 2500; });
        shown = dialog.GetProgressBar()->value();
        checked.SetEvent();
    });
    const bool ok = starter.Run(kImportImageCaption, work, [&](CProgressWork& w) {
        w.StepTo(1000);
        w.StepTo(2500);
        stepped.SetEvent();
        EXPECT_TRUE(checked.Wait(kPatienceMs));
        w.Done();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(caption, "Import Image");
    EXPECT_EQ(maximum, 10000);
    EXPECT_EQ(shown, 2500);
    // Done() moves the position to the end of the range, here from 2500 to 10000.
    EXPECT_EQ(work.GetPos(), 10000);
}

TEST(WorkStarter, CaptionWithoutTableEntryIsEmpty)
{
    ASSERT_FALSE(HasResString(kNoSuchCaption));
    CWorkStarter starter;
    CProgressWork work(nullptr, starter.GetStartEvent(), 0, 200, TRUE);
    // Starts non-empty, so an empty caption at the end can only have come from the dialog.
    QString caption = "unset";
    CEvent seen(true);
    WhenDialogShows([&](CProgressDlg& dialog) {
        caption = dialog.windowTitle();
        seen.SetEvent();
    });
    // The job ends only once the dialog has been seen.
    EXPECT_TRUE(starter.Run(kNoSuchCaption, work, [&](CProgressWork& w) {
        EXPECT_TRUE(seen.Wait(kPatienceMs));
        w.Done();
    }));
    EXPECT_TRUE(caption.isEmpty());
}

TEST(WorkStarter, EndsOfTheJob)
{
    // Only Done() makes Run succeed, even after a stop request, which merely asks. Exceptions do
    // not leave Run: they become a failure with a status text. A job that returns without ending
    // also fails, but with no text.
    const struct
    {
        const char* what;
        std::function<void(CProgressWork&)> job;
        bool succeeded;
        const char* status;
    } cases[] = {
        {"done", [](CProgressWork& w) { w.Done(); }, true, ""},
        {"fail", [](CProgressWork& w) { w.Fail(); }, false, ""},
        {"cancel", [](CProgressWork& w) { w.Cancel(); }, false, ""},
        {"stop request after the last poll", [](CProgressWork& w) { w.RequestStop(); w.Done(); }, true, ""},
        {"throws an error", [](CProgressWork&) { throw std::runtime_error("disk full"); }, false,
         "The work stopped: disk full"},
        {"throws something else", [](CProgressWork&) { throw 42; }, false, "The work stopped on an unknown error."},
        {"returns without ending", [](CProgressWork& w) { w.StepTo(5); }, false, ""},
    };
    for (const auto& c : cases) {
        CWorkStarter starter;
        CProgressWork work(nullptr, starter.GetStartEvent(), 0, 200, TRUE);
        EXPECT_EQ(starter.Run(kImportImageCaption, work, c.job), c.succeeded) << c.what;
        EXPECT_EQ(work.GetStatusText(), c.status) << c.what;
        EXPECT_EQ(OpenDialog(), nullptr) << c.what;
    }
}

// Cancel, Esc and the close box only ask to stop: the dialog stays until the
// job polls and cancels. Enter does nothing.
TEST(WorkStarter, StopRequestsWaitForTheJobToCancel)
{
    const struct
    {
        const char* what;
        std::function<void(CProgressDlg&)> ask;
    } cases[] = {
        {"Cancel button", [](CProgressDlg& d) { QTest::mouseClick(d.GetCancelButton(), Qt::LeftButton); }},
        {"Esc", [](CProgressDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](CProgressDlg& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        CWorkStarter starter;
        CProgressWork work(nullptr, starter.GetStartEvent(), 0, 10000, TRUE);
        PollingJob job;
        CEvent asked(true);
        // The starting values are the failing ones, so a step that never runs cannot pass the
        // checks below.
        bool stillOpenAfterEnter = false, stillOpenAfterAsk = false, stoppedByEnter = true;
        WhenDialogShows([&](CProgressDlg& dialog) {
            // The job is between two polls when the user asks.
            const auto deadline = Deadline();
            while (job.polls.load() == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_GT(job.polls.load(), 0) << c.what;
            QTest::keyClick(&dialog, Qt::Key_Return);
            // Read before the real request is made, since afterwards the work is stopped in any
            // case.
            stoppedByEnter = work.IsStopped();
            stillOpenAfterEnter = dialog.isVisible();
            c.ask(dialog);
            // Read in the same step, before control goes back to the dialog's loop: a dialog that
            // closed itself on the request, without waiting for the job, would already be hidden.
            stillOpenAfterAsk = dialog.isVisible();
        });
        const bool ok = starter.Run(kImportImageCaption, work, [&](CProgressWork& w) { job.Poll(w); });
        EXPECT_FALSE(ok) << c.what;
        EXPECT_FALSE(stoppedByEnter) << c.what;
        EXPECT_TRUE(stillOpenAfterEnter) << c.what;
        EXPECT_TRUE(stillOpenAfterAsk) << c.what;
        EXPECT_TRUE(work.IsStopped()) << c.what;
    }
}

TEST(WorkStarter, DialogThatCannotShowReleasesTheWorkerAndFails)
{
    CWorkStarter starter;
    CProgressWork work(nullptr, starter.GetStartEvent(), 0, 200, TRUE);
    std::atomic<bool> jobRan{false};
    // Widgets can only be made on the user-interface thread.
    std::packaged_task<bool()> run([&] {
        return starter.Run(kImportImageCaption, work, [&](CProgressWork& w) {
            jobRan = true;
            w.Done();
        });
    });
    // The future has to be taken before the task is moved into the thread, which leaves run
    // without a state.
    std::future<bool> ran = run.get_future();
    std::thread other(std::move(run));
    // A timed wait comes before join(), which would block for good if Run hung.
    if (ran.wait_for(kPatience) != std::future_status::ready) {
        // The thread still uses this frame: no way out but ending the program.
        std::fprintf(stderr, "Run on another thread never returned\n");
        std::abort();
    }
    other.join();
    EXPECT_FALSE(ran.get());
    // The job is skipped, yet the work must count as both ended and stopped, so that nothing goes
    // on waiting for it.
    EXPECT_FALSE(jobRan.load());
    EXPECT_TRUE(work.HasEnded());
    EXPECT_TRUE(work.IsStopped());
}

} // namespace
