#pragma once

// The time a background work uses the current movie: from before its thread
// starts until its results are in place, which may be longer than the work
// itself (an import fills a movie that is current only meanwhile). The
// progress dialog's event loop runs meanwhile, and nothing that arrives
// through it may change which movie is current: whoever would (the hand-over
// of a second start) waits until no work runs. User-interface thread only.

#include "platform/Export.h"

#include <functional>

class KESTRAVA_EXPORT CWorkScope
{
public:
    CWorkScope();
    ~CWorkScope();
    CWorkScope(const CWorkScope&) = delete;
    CWorkScope& operator=(const CWorkScope&) = delete;
};

KESTRAVA_EXPORT bool IsWorkRunning();

// Called each time the last running work has ended (empty: none).
KESTRAVA_EXPORT void SetWorksEndedHandler(std::function<void()> handler);
