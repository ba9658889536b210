#include "swf/export/CompilerReports.h"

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

} // namespace

void CCompilerReports::Post(std::unique_ptr<CCompilerReport> report)
{
    std::lock_guard<std::mutex> lock(ReportsMutex());
    PostedReports().push_back(std::move(report));
}

std::vector<std::unique_ptr<CCompilerReport>> CCompilerReports::TakeAll()
{
    std::lock_guard<std::mutex> lock(ReportsMutex());
    return std::exchange(PostedReports(), {});
}
