#include "platform/WorkThread.h"

#include "platform/ProgressWork.h"

#include <exception>

void RunWorkThread(CProgressWork& work, const WorkJob& job)
{
    CEvent* start = work.GetStartEvent();
    start->Wait();
    start->ResetEvent();
    if (work.IsStopped()) {
        work.Fail();
        return;
    }
    try {
        job(work);
    } catch (const CWorkCancel&) {
    } catch (const std::exception& error) {
        work.SetText(CString("The work stopped: ") + error.what());
    } catch (...) {
        work.SetText("The work stopped on an unknown error.");
    }
    if (!work.HasEnded())
        work.Fail();
}
