#include "script/ScriptOptions.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/WinApp.h"
#include "script/ASEdit.h"
#include "script/ASView.h"
#include "script/ActionPanel.h"
#include "script/ScriptDoc.h"

namespace {

// Calls apply for the view of every open script document.
template <class Apply>
void ForEachScriptView(Apply apply)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (CMultiDocTemplate* docTemplate : app->GetDocTemplates())
        for (CDocument* document : docTemplate->GetDocuments())
            if (auto* script = dynamic_cast<CScriptDoc*>(document); script && script->GetView())
                apply(*script->GetView());
}

} // namespace

bool ApplyAutoListMembers(bool value)
{
    ForEachScriptView([value](CASView& view) { view.EnableAutoComplete(value); });
    CActionPanel* panel = GetActionPanel();
    return panel && panel->SetAutoListMembers(value);
}

bool ApplyShowSelectionMargin(bool value)
{
    ForEachScriptView([value](CASView& view) { view.GetEditor()->SetShowSelectionMargin(value); });
    CActionPanel* panel = GetActionPanel();
    return panel && panel->SetSelectionMargin(value);
}

bool ApplyShowLineNumber(bool value)
{
    ForEachScriptView([value](CASView& view) { view.GetEditor()->SetShowLineNumbers(value); });
    CActionPanel* panel = GetActionPanel();
    return panel && panel->SetLineNumbers(value);
}

bool ApplyAutoIndentAction(bool value)
{
    ForEachScriptView([value](CASView& view) { view.GetEditor()->setAutoIndent(value); });
    CActionPanel* panel = GetActionPanel();
    return panel && panel->SetAutoIndent(value);
}
