#include "platform/ui/WorkScope.h"

namespace {

int g_runningWorks = 0;

std::function<void()>& WorksEndedHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

CWorkScope::CWorkScope()
{
    ++g_runningWorks;
}

CWorkScope::~CWorkScope()
{
    if (--g_runningWorks == 0 && WorksEndedHandler())
        WorksEndedHandler()();
}

bool IsWorkRunning()
{
    return g_runningWorks > 0;
}

void SetWorksEndedHandler(std::function<void()> handler)
{
    WorksEndedHandler() = std::move(handler);
}
