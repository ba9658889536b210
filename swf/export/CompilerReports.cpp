#include "swf/export/CompilerReports.h"

#include "platform/RegisteredMessages.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& ReportsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::unique_ptr<CCompilerReport>>& PostedReports()
{
    static std::vector<std::unique_ptr<CCompilerReport>> reports;
    return reports;
}

// Set and cleared on the user-interface thread, read under the lock by the
// work thread.
QObject*& Receiver()
{
    static QObject* receiver = nullptr;
    return receiver;
}

} // namespace

void CCompilerReports::Post(std::unique_ptr<CCompilerReport> report)
{
    std::lock_guard<std::mutex> lock(ReportsMutex());
    if (QObject* receiver = Receiver()) {
        CCompilerReport* posted = report.release();
        if (PostMessage(receiver, UWM_COMPILER_INFO_REPORT, 0, reinterpret_cast<LPARAM>(posted)))
            return;
        report.reset(posted);
    }
    PostedReports().push_back(std::move(report));
}

std::vector<std::unique_ptr<CCompilerReport>> CCompilerReports::TakeAll()
{
    std::lock_guard<std::mutex> lock(ReportsMutex());
    return std::exchange(PostedReports(), {});
}

void CCompilerReports::SetReceiver(QObject* receiver)
{
    std::lock_guard<std::mutex> lock(ReportsMutex());
    Receiver() = receiver;
}
