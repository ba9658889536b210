#include "platform/ui/ProgressDlg.h"

#include "platform/MessageBox.h"
#include "platform/ProgressWork.h"
#include "platform/StringTable.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CProgressDlg::CProgressDlg(UINT captionId, CProgressWork* work, QWidget* parent)
    : QDialog(parent), m_captionId(captionId), m_work(work)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_cancel = new QPushButton(tr("Cancel"), this);
    // Enter must not press Cancel.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CProgressDlg::reject);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_cancel);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    layout->addLayout(buttonRow);
    setMinimumWidth(400);

    m_messages.On(UWM_PROGRESS_STATE_CHANGED, [this](WPARAM w, LPARAM l) { return OnWorkProgress(w, l); });
    m_messages.On(UWM_PROGRESS_SUCCEEDED, [this](WPARAM, LPARAM) {
        QDialog::done(QDialog::Accepted);
        return LRESULT(0);
    });
    m_messages.On(UWM_PROGRESS_CANCELLED, [this](WPARAM, LPARAM) {
        QDialog::done(QDialog::Rejected);
        return LRESULT(0);
    });
}

int CProgressDlg::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CProgressDlg::reject()
{
    m_work->RequestStop();
}

bool CProgressDlg::event(QEvent* event)
{
    if (m_messages.Dispatch(event))
        return true;
    return QDialog::event(event);
}

void CProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
}

void CProgressDlg::closeEvent(QCloseEvent* event)
{
    m_work->RequestStop();
    event->ignore();
}

void CProgressDlg::OnInitDialog()
{
    setWindowTitle(LoadResString(m_captionId).ToQString());
    m_progress->setRange(m_work->GetMin(), m_work->GetMax());
    m_progress->setValue(m_work->GetMin());
    // The window and the ids are in place before the worker is released.
    m_work->SetDialogWindow(this);
    m_work->SetMessageIds(UWM_PROGRESS_STATE_CHANGED, UWM_PROGRESS_CANCELLED, UWM_PROGRESS_SUCCEEDED);
    m_work->GetStartEvent()->SetEvent();
}

LRESULT CProgressDlg::OnWorkProgress(WPARAM, LPARAM)
{
    // The position current now, so that queued reports show the latest one.
    m_progress->setValue(m_work->GetPos());
    return 0;
}
