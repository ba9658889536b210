#include "platform/ProgressWork.h"
#include "platform/RegisteredMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <vector>

namespace {

// Stands in for the progress dialog: records the messages posted to it.
class DialogStub : public QObject
{
public:
    std::vector<UINT> messages;
    bool event(QEvent* e) override
    {
        if (e->type() != CRegisteredMessageEvent::EventType())
            return QObject::event(e);
        messages.push_back(static_cast<CRegisteredMessageEvent*>(e)->message);
        return true;
    }
    std::vector<UINT> Take()
    {
        QCoreApplication::sendPostedEvents(this);
        return std::exchange(messages, {});
    }
};

class ProgressWorkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        work.SetDialogWindow(&dialog);
        work.SetMessageIds(UWM_PROGRESS_STATE_CHANGED, UWM_PROGRESS_CANCELLED, UWM_PROGRESS_SUCCEEDED);
    }

    CEvent start{true};
    DialogStub dialog;
    CProgressWork work{nullptr, &start, 0, 200, TRUE};
    const std::vector<UINT> progress{UWM_PROGRESS_STATE_CHANGED};
};

TEST_F(ProgressWorkTest, PositionOnlyGrowsAndIsClamped)
{
    work.StepTo(50);
    EXPECT_EQ(dialog.Take(), progress);
    work.StepTo(20);
    work.StepTo(50);
    EXPECT_EQ(work.GetPos(), 50);
    EXPECT_TRUE(dialog.Take().empty());
    work.SetPos(60, FALSE);
    EXPECT_EQ(work.GetPos(), 60);
    EXPECT_TRUE(dialog.Take().empty());
    work.StepTo(5000);
    EXPECT_EQ(work.GetPos(), 200);
    EXPECT_EQ(dialog.Take(), progress);
}

TEST_F(ProgressWorkTest, TextsAreLoggedAndPostedAsTheRulesSay)
{
    work.SetPosText(10, "Building scene 1...");
    work.SetPosText(10, "again");
    EXPECT_EQ(dialog.Take(), progress) << "SetPosText posts only when the position grows";
    work.SetText("Writing...");
    EXPECT_EQ(dialog.Take(), progress) << "SetText always posts";
    EXPECT_EQ(work.GetStatusText(), "Writing...");
    EXPECT_EQ(work.GetStatusLog(), "Building scene 1...againWriting...");
}

TEST_F(ProgressWorkTest, DoneFillsTheRangeAndSucceeds)
{
    work.StepTo(100);
    dialog.Take();
    work.Done();
    EXPECT_EQ(work.GetPos(), 200);
    EXPECT_EQ(dialog.Take(), (std::vector<UINT>{UWM_PROGRESS_STATE_CHANGED, UWM_PROGRESS_SUCCEEDED}));
    work.Done();
    EXPECT_EQ(dialog.Take(), std::vector<UINT>{UWM_PROGRESS_SUCCEEDED}) << "at the end only success is posted";
}

TEST_F(ProgressWorkTest, StopFailAndCancel)
{
    EXPECT_FALSE(work.IsStopped());
    work.RequestStop();
    EXPECT_TRUE(work.IsStopped());
    EXPECT_TRUE(dialog.Take().empty()) << "a stop request only clears the flag";

    CProgressWork failing(nullptr, &start, 0, 10, TRUE);
    failing.SetDialogWindow(&dialog);
    failing.SetMessageIds(UWM_PROGRESS_STATE_CHANGED, UWM_PROGRESS_CANCELLED, UWM_PROGRESS_SUCCEEDED);
    failing.Fail();
    EXPECT_TRUE(failing.IsStopped());
    EXPECT_EQ(dialog.Take(), std::vector<UINT>{UWM_PROGRESS_CANCELLED});

    CProgressWork cancelled(nullptr, &start, 0, 10, TRUE);
    cancelled.SetDialogWindow(&dialog);
    cancelled.SetMessageIds(UWM_PROGRESS_STATE_CHANGED, UWM_PROGRESS_CANCELLED, UWM_PROGRESS_SUCCEEDED);
    EXPECT_THROW(cancelled.Cancel(), CWorkCancel);
    EXPECT_EQ(dialog.Take(), std::vector<UINT>{UWM_PROGRESS_CANCELLED});
}

TEST(Event, ManualAndAutoReset)
{
    CEvent manual(true);
    EXPECT_FALSE(manual.Wait(10));
    manual.SetEvent();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0)) << "a manual-reset event stays signalled";
    manual.ResetEvent();
    EXPECT_FALSE(manual.IsSignalled());

    CEvent automatic(false, true);
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.Wait(10)) << "the wait that saw it reset it";
}

} // namespace
