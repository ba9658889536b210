#include "script/ActionContext.h"

#include "platform/RegisteredMessages.h"
#include "script/ActionPanel.h"

void NotifyActionContextChanged(bool reload)
{
    // Sent, not posted: the pane has the new script before anything else
    // refreshes. A pane not made yet loads the context when it is made.
    SendMessage(FindActionPanel(), UWM_ACTION_CONTEXT_CHANGED, reload ? 1 : 0, 0);
}
