#include "platform/ui/WorkStarter.h"

#include "platform/MessageBox.h"
#include "platform/ProgressWork.h"
#include "platform/ui/ProgressDlg.h"
#include "platform/ui/WorkScope.h"

#include <QApplication>
#include <QThread>

#include <memory>
#include <thread>

namespace {

bool CanShowDialog()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

// The worker thread. Leaving the scope stops the work, releases a worker
// that still waits for its start and joins it, so that no thread outlives
// the work or the dialog it posts to.
class CWorkerThread
{
public:
    CWorkerThread(CProgressWork& work, const WorkJob& job)
        : m_work(work), m_thread(RunWorkThread, std::ref(work), std::cref(job)) {}
    ~CWorkerThread()
    {
        m_work.RequestStop();
        m_work.GetStartEvent()->SetEvent();
        m_thread.join();
    }
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

private:
    CProgressWork& m_work;
    std::thread m_thread;
};

} // namespace

bool CWorkStarter::Run(UINT captionId, CProgressWork& work, const WorkJob& job, QWidget* parent)
{
    const CWorkScope scope;
    std::unique_ptr<CProgressDlg> dialog;
    if (CanShowDialog())
        dialog = std::make_unique<CProgressDlg>(captionId, &work, parent ? parent : QApplication::activeWindow());
    // Declared after the dialog, so that the worker is joined before the
    // dialog goes.
    CWorkerThread worker(work, job);
    return dialog && dialog->DoModal() == IDOK;
}
