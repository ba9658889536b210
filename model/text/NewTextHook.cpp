/*
 * Keeps one handler for the whole process; setting another replaces it, and an empty one makes
 * notifying do nothing.
 */
#include "model/text/NewTextHook.h"

#include <utility>

namespace {

NewTextHandler& Handler()
{
    static NewTextHandler handler;
    return handler;
}

} // namespace

void SetNewTextHandler(NewTextHandler handler)
{
    Handler() = std::move(handler);
}

void NotifyNewTextStored(CTextField& text)
{
    if (Handler())
        Handler()(text);
}
