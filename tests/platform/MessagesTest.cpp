#include "platform/Messages.h"
#include "platform/RegisteredMessages.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <thread>

namespace {

// The texts these tests show, in a table of their own.
#define MESSAGES_TEST_STRINGS(X) \
    X(IDS_TEST_DELETE_SYMBOL, 90001, "Delete Symbol") \
    X(IDS_TEST_SYMBOL_IN_USE, 90002, "Can not delete this symbol '%s', because it is used in the movie or other symbols in the library.") \
    X(IDS_TEST_IMAGE_IN_USE, 90003, "Can not delete image '%s', because it is used by other symbol(s) as fill style.")
KESTRAVA_STRING_TABLE(MessagesTest, MESSAGES_TEST_STRINGS)

// A receiver that handles what its map lists and remembers the thread.
class Receiver : public QObject
{
public:
    CMessageMap map;
    QThread* handledOn = nullptr;
    int calls = 0;

    bool event(QEvent* e) override { return map.Dispatch(e) || QObject::event(e); }
};

TEST(RegisteredMessages, OneIdPerNameInTheRegisteredRange)
{
    const UINT ids[] = {UWM_NUMBER_EDIT_VALUE_CHANGED, UWM_COLOR_PALETTE_VALUE_CHANGED, UWM_ACTION_CONTEXT_CHANGED,
                        UWM_COMPILER_INFO_REPORT, UWM_PROGRESS_STATE_CHANGED, UWM_PROGRESS_SUCCEEDED,
                        UWM_PROGRESS_CANCELLED};
    for (size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_GE(ids[i], 0xC000u);
        EXPECT_LE(ids[i], 0xFFFFu);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
    EXPECT_EQ(RegisterWindowMessage("Action Context Changed Notify Message"), UWM_ACTION_CONTEXT_CHANGED);
    EXPECT_EQ(RegisterWindowMessage("Number Edit Window Value Changed  Notefied Message!"),
              UWM_NUMBER_EDIT_VALUE_CHANGED);
    EXPECT_NE(RegisterWindowMessage("Number Edit Window Value Changed Notefied Message!"),
              UWM_NUMBER_EDIT_VALUE_CHANGED)
        << "the name has two spaces; one space is another message";
}

TEST(RegisteredMessages, PostedFromAWorkerArrivesOnTheUserInterfaceThread)
{
    Receiver receiver;
    QEventLoop loop;
    WPARAM gotW = 0;
    LPARAM gotL = 0;
    receiver.map.On(UWM_PROGRESS_STATE_CHANGED, [&](WPARAM w, LPARAM l) {
        receiver.handledOn = QThread::currentThread();
        gotW = w;
        gotL = l;
        loop.quit();
        return LRESULT(0);
    });
    std::thread worker([&] { PostMessage(&receiver, UWM_PROGRESS_STATE_CHANGED, 3, 42); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    worker.join();
    EXPECT_EQ(receiver.handledOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(gotW, 3u);
    EXPECT_EQ(gotL, 42);
    EXPECT_FALSE(PostMessage(nullptr, UWM_PROGRESS_STATE_CHANGED, 0, 0));
}

TEST(RegisteredMessages, NotificationsFromUnlistedControlsAreIgnored)
{
    Receiver parent;
    QObject edit;
    std::vector<UINT> seen;
    for (UINT id : {1102u, 1103u})
        parent.map.OnNotify(UWM_NUMBER_EDIT_VALUE_CHANGED, id, [&](const NMHDR& header) {
            EXPECT_EQ(header.hwndFrom, &edit);
            EXPECT_EQ(header.code, UWM_NUMBER_EDIT_VALUE_CHANGED);
            seen.push_back(header.idFrom);
            return LRESULT(1);
        });
    EXPECT_EQ(SendNotify(&parent, &edit, 1103, UWM_NUMBER_EDIT_VALUE_CHANGED), 1);
    EXPECT_EQ(SendNotify(&parent, &edit, 1999, UWM_NUMBER_EDIT_VALUE_CHANGED), 0);
    EXPECT_EQ(SendNotify(&parent, &edit, 1102, UWM_COLOR_PALETTE_VALUE_CHANGED), 0);
    EXPECT_EQ(seen, std::vector<UINT>{1103});
    EXPECT_EQ(SendNotify(nullptr, &edit, 1102, UWM_NUMBER_EDIT_VALUE_CHANGED), 0);
}

TEST(MessageBoxes, StringMessagesAreFormattedAndCaptioned)
{
    CMessageBoxCapture capture(IDNO);
    SetMessageBoxTitle("Kestrava");
    EXPECT_EQ(ShowStringMessageBox(MB_YESNO | MB_ICONQUESTION, IDS_TEST_DELETE_SYMBOL, IDS_TEST_IMAGE_IN_USE, "abc"), IDNO);
    EXPECT_EQ(ShowStringMessage(MB_OK, IDS_TEST_SYMBOL_IN_USE, "Symbol 1"), IDNO);
    EXPECT_EQ(ShowStringMessage(MB_OK, 999999), IDNO) << "a missing text still shows a box";
    auto requests = capture.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].caption, "Delete Symbol");
    EXPECT_EQ(requests[0].text, "Can not delete image 'abc', because it is used by other symbol(s) as fill style.");
    EXPECT_FALSE(requests[0].hasOwner);
    EXPECT_EQ(requests[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(requests[1].caption, "Kestrava");
    EXPECT_TRUE(requests[1].hasOwner);
    EXPECT_EQ(requests[1].text,
              "Can not delete this symbol 'Symbol 1', because it is used in the movie or other symbols in the library.");
    EXPECT_EQ(requests[2].text, "");
    EXPECT_EQ(FormatResString(IDS_TEST_IMAGE_IN_USE, "x"), "Can not delete image 'x', because it is used by other symbol(s) as fill style.");
    EXPECT_EQ(LoadResString(999999), "");
}

TEST(MessageBoxes, AWorkerThreadIsAnsweredToo)
{
    CMessageBoxCapture capture(IDCANCEL);
    int answer = 0;
    std::thread worker([&] { answer = AfxMessageBox("From the work", MB_OKCANCEL); });
    worker.join();
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(capture.Texts(), std::vector<CString>{"From the work"});
}

} // namespace
