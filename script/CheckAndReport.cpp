/*
 * Runs one syntax check and passes its messages to the pane, which is emptied first, so a check
 * without messages leaves it blank and does not bring it forward.
 */
#include "script/CompilerInfPanel.h"
#include "script/SyntaxCheck.h"

#include "quintrel/Quintrel.h"
#include "swf/export/ASSourceLocation.h"

bool CheckAndReport(const CSyntaxCheckRequest& request, std::unique_ptr<CASSourceLocation> location)
{
    CCompilerInfPanel* pane = GetCompilerInfPanel();
    if (pane) {
        pane->BindActiveFrame();
        pane->ClearMessages();
    }
    CCompilerMessageList messages;
    const int result = CheckScriptSyntax(request, *location, messages);
    if (pane && !messages.IsEmpty()) {
        pane->ShowPane(true);
        // The pane takes the location over, because its rows keep raw pointers taken from the
        // messages.
        pane->AddMessages(messages, std::move(location));
    }
    // A location no message refers to goes here, with its file.
    return result >= 0;
}
