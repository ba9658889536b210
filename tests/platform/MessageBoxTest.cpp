#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Removes the test program's handler (and any presenter) for one test.
class MessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { m_previous = SetMessageBoxHandler({}); }
    void TearDown() override
    {
        SetMessageBoxPresenter({});
        SetMessageBoxHandler(std::move(m_previous));
    }

private:
    MessageBoxHandler m_previous;
};

TEST_F(MessageBoxTest, WithoutPresenterAnswersTheFirstButton)
{
    const struct { UINT type; int answer; } cases[] = {
        {MB_OK, IDOK}, {MB_OKCANCEL, IDOK}, {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES}, {MB_YESNO, IDYES}, {MB_RETRYCANCEL, IDRETRY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShowMessageBox({"text", "caption", c.type, false}), c.answer) << c.type;
}

TEST_F(MessageBoxTest, WorkerCallIsPresentedOnTheApplicationThread)
{
    std::atomic<bool> onAppThread{false};
    SetMessageBoxPresenter([&](const MessageBoxRequest& request) {
        onAppThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        return request.text == "Continue?" ? IDNO : IDCANCEL;
    });
    std::atomic<int> answer{0};
    std::thread worker([&] { answer = ShowMessageBox({"Continue?", "Kestrava", MB_YESNO, false}); });
    while (answer == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(onAppThread);
}

TEST_F(MessageBoxTest, HandlerWinsOverPresenter)
{
    SetMessageBoxPresenter([](const MessageBoxRequest&) { return IDNO; });
    CMessageBoxCapture capture(IDRETRY);
    EXPECT_EQ(ShowMessageBox({"Disk full", "Kestrava", MB_RETRYCANCEL, true}), IDRETRY);
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_EQ(capture.Texts()[0], "Disk full");
}

TEST_F(MessageBoxTest, AnInnerCaptureAnswersByTheBoxAndHandsBackToTheOuterOne)
{
    CMessageBoxCapture outer(IDCANCEL);
    {
        CMessageBoxCapture inner([](const MessageBoxRequest& request) { return request.text == "Save?" ? IDNO : IDYES; });
        EXPECT_EQ(ShowMessageBox({"Save?", "Kestrava", MB_YESNOCANCEL, true}), IDNO);
        EXPECT_EQ(ShowMessageBox({"Replace?", "Kestrava", MB_YESNO, true}), IDYES);
        EXPECT_EQ(inner.Texts(), (std::vector<CString>{"Save?", "Replace?"}));
    }
    EXPECT_EQ(ShowMessageBox({"Save?", "Kestrava", MB_YESNOCANCEL, true}), IDCANCEL);
    EXPECT_EQ(outer.Texts(), std::vector<CString>{"Save?"});
}

} // namespace
