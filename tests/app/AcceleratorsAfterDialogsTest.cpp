// The main window's keys after each dialog the program opens, pressed as a
// user presses them: into the window that has the focus. Whatever the
// platform does when a dialog closes, the main window is active again and
// Ctrl+O, Ctrl+S and Ctrl+N reach their commands.

#include "AppFixture.h"

#include "platform/MessageBox.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ProgressDlg.h"
#include "platform/ui/QtMessageBox.h"
#include "resources/AppCommands.h"
#include "support/PngBytes.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWindow>

#include <deque>
#include <functional>

namespace {

// Counts the dialogs that show and cancels each, a work's progress aside:
// that one ends with its work.
class CDialogCanceller : public QObject
{
public:
    CDialogCanceller() { qApp->installEventFilter(this); }

    int Shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog || !dialog->isWindow())
            return false;
        ++m_shown;
        if (!qobject_cast<CProgressDlg*>(dialog))
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        return false;
    }

private:
    int m_shown = 0;
};

class AcceleratorsAfterDialogs : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        AnswerFileDialogs();
        m_frame->show();
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
        m_app->OnNewProject();
    }
    void TearDown() override
    {
        SetMessageBoxPresenter({});
        SetFileDialogHandler({});
        AppFixture::TearDown();
    }

    // The file dialogs record what they were asked and answer from the
    // queue, Cancel when it is empty.
    void AnswerFileDialogs()
    {
        SetFileDialogHandler([this](const CFileDialogRequest& request) {
            m_requests.push_back(request);
            if (m_answers.empty())
                return std::vector<CString>();
            const CString answer = m_answers.front();
            m_answers.pop_front();
            return std::vector<CString>{answer};
        });
    }

    std::deque<CString> m_answers;
    std::vector<CFileDialogRequest> m_requests;
};

TEST_F(AcceleratorsAfterDialogs, TheMainWindowsKeysWorkAfterEachDialog)
{
    const CString png = WriteFile("sky.png", PngBytes(qRgb(0, 128, 255), 120, 90));
    const CString unknown = WriteFile("notes.txt", "text");
    const struct
    {
        const char* dialog;
        std::function<void()> open;
    } dialogs[] = {
        {"Import to Stage's progress", [&] {
             m_answers = {png};
             EXPECT_TRUE(Run(ID_IMPORT_TO_STAGE));
         }},
        {"Export Movie's progress", [&] {
             m_answers = {PathOf("movie.swf")};
             EXPECT_TRUE(Run(ID_EXPORT_MOVIE));
         }},
        {"the open file dialog", [&] {
             SetFileDialogHandler({});
             EXPECT_TRUE(Run(ID_OPEN_FILES));
             AnswerFileDialogs();
         }},
        {"the save file dialog", [&] {
             SetFileDialogHandler({});
             EXPECT_TRUE(Run(ID_FILE_SAVE_AS));
             AnswerFileDialogs();
         }},
        {"Options", [&] { EXPECT_TRUE(Run(ID_OPTIONS)); }},
        {"a message box", [&] {
             // The library says which files it cannot import.
             const MessageBoxHandler tests = SetMessageBoxHandler({});
             InstallQtMessageBoxes();
             m_answers = {unknown};
             EXPECT_TRUE(Run(ID_IMPORT_TO_LIBRARY));
             SetMessageBoxPresenter({});
             SetMessageBoxHandler(tests);
         }},
    };
    for (const auto& row : dialogs) {
        SCOPED_TRACE(row.dialog);
        {
            CDialogCanceller canceller;
            row.open();
            EXPECT_TRUE(m_answers.empty()) << "the file dialog was asked";
            EXPECT_EQ(canceller.Shown(), 1);
        }
        // Where a user's keys go.
        ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; })) << "no window is active";
        QWindow* window = QGuiApplication::focusWindow();
        EXPECT_EQ(window, m_frame->windowHandle());

        m_requests.clear();
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(m_requests.size(), 1u) << "Ctrl+O";
        EXPECT_FALSE(m_requests[0].save);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(m_requests.size(), 2u) << "Ctrl+S";
        EXPECT_TRUE(m_requests[1].save);
        const int documents = m_app->GetOpenDocumentCount();
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(m_app->GetOpenDocumentCount(), documents + 1) << "Ctrl+N";
    }
}

} // namespace
