/*
 * Carries a changed editor switch to the editors that are already open. Each function passes two
 * lambdas, one for a view and one for the Actions pane, to a shared template that walks the
 * application's document templates, documents and views and then turns to the pane. Nothing is
 * written to the profile here, so a call affects open editors and not the stored option.
 */
#include "script/ScriptOptions.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/WinApp.h"
#include "script/ASEdit.h"
#include "script/ASView.h"
#include "script/ActionPanel.h"
#include "script/ScriptDoc.h"

namespace {

// The option goes to the view of every open script document, then to the
// Actions pane, whose answer is the result.
template <class ToView, class ToPanel>
bool ApplyEditorOption(ToView toView, ToPanel toPanel)
{
    if (CWinApp* app = AfxGetApp())
        for (CMultiDocTemplate* docTemplate : app->GetDocTemplates())
            for (CDocument* document : docTemplate->GetDocuments())
                if (auto* script = dynamic_cast<CScriptDoc*>(document))
                    for (CASView* view : script->GetViews())
                        toView(*view);
    // The views have taken the value by now; with no pane the result is still false, and toPanel
    // is not called.
    CActionPanel* panel = GetActionPanel();
    return panel && toPanel(*panel);
}

} // namespace

bool ApplyAutoListMembers(bool value)
{
    return ApplyEditorOption([value](CASView& view) { view.EnableAutoComplete(value); },
                             [value](CActionPanel& panel) { return panel.SetAutoListMembers(value); });
}

bool ApplyShowSelectionMargin(bool value)
{
    return ApplyEditorOption([value](CASView& view) { view.GetEditor()->SetShowSelectionMargin(value); },
                             [value](CActionPanel& panel) { return panel.SetSelectionMargin(value); });
}

bool ApplyShowLineNumber(bool value)
{
    return ApplyEditorOption([value](CASView& view) { view.GetEditor()->SetShowLineNumbers(value); },
                             [value](CActionPanel& panel) { return panel.SetLineNumbers(value); });
}

bool ApplyAutoIndentAction(bool value)
{
    return ApplyEditorOption([value](CASView& view) { view.GetEditor()->SetAutoIndent(value); },
                             [value](CActionPanel& panel) { return panel.SetAutoIndent(value); });
}
