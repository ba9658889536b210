#pragma once

// The modal progress dialog of a background work: a caption, one progress bar
// and a Cancel button. It hands the work its window and message ids when it
// shows, then signals the work's start event; the worker reports only by
// posting messages to it. Cancel, Esc and the close box only ask the work to
// stop: the dialog ends when the work posts its end.

#include "platform/Export.h"
#include "platform/RegisteredMessages.h"
#include "platform/Types.h"

#include <QDialog>

class CProgressWork;
class QProgressBar;
class QPushButton;

class KESTRAVA_EXPORT CProgressDlg : public QDialog
{
    Q_OBJECT

public:
    CProgressDlg(UINT captionId, CProgressWork* work, QWidget* parent);

    // Shows the dialog modally: IDOK when the work succeeded, else IDCANCEL.
    int DoModal();

    QProgressBar* GetProgressBar() const { return m_progress; }
    QPushButton* GetCancelButton() const { return m_cancel; }

    // Enter does nothing.
    void accept() override {}
    // Cancel and Esc: a stop request.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    LRESULT OnWorkProgress(WPARAM, LPARAM lParam);

    QProgressBar* m_progress;
    QPushButton* m_cancel;
    UINT m_captionId;
    CProgressWork* m_work;
    CMessageMap m_messages;
    bool m_initialised = false;
};
