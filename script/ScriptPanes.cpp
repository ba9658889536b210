/*
 * Leads from a compiler message back to its script line, through a function registered with
 * CASSourceLocation, and brings a window's dock to the front.
 */
#include "script/ScriptPanes.h"

#include "editing/ItemNavigation.h"
#include "platform/ui/Frames.h"
#include "platform/ui/WinApp.h"
#include "script/ASView.h"
#include "script/ActionPanel.h"
#include "swf/export/ASSourceLocation.h"

#include <QDockWidget>

#include <algorithm>

namespace {

void GoToLocation(CASSourceLocation& location, QWidget* frame, int line)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(frame);
    if (!child)
        return;
    // A frame closed meanwhile is no longer the main frame's: nothing more.
    if (CMDIFrameWnd* mainFrame = AfxGetMainWnd()) {
        const std::vector<CMDIChildWnd*> children = mainFrame->GetChildren();
        if (std::find(children.begin(), children.end(), child) == children.end())
            return;
    }
    // The frame comes to the front before its active view or the movie item is asked for, so both
    // steps work on the script's own document.
    child->ActivateFrame();
    if (location.GetOrigin() == CASSourceLocation::InMovie) {
        // The item is reached before the pane is shown and sent to the line, because the line
        // number counts within that item's script.
        GoToItemRef(location.GetTimelineKind(), location.GetTimelineId(), location.GetLayerId(),
                    location.GetFrameNumber(), location.GetElementId());
        ShowActionPanel(!location.IsInitClip());
        ActionPanelGoToLine(line, false);
    } else if (auto* view = dynamic_cast<CASView*>(child->GetActiveView())) {
        view->GoToLine(line, false);
    }
}

} // namespace

void ShowContainingDock(QWidget* window)
{
    // The walk starts at the parent and stops at the nearest dock; a null window does nothing.
    for (QWidget* widget = window ? window->parentWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (auto* dock = qobject_cast<QDockWidget*>(widget)) {
            dock->show();
            dock->raise();
            return;
        }
    }
}

void InstallScriptLocationNavigator()
{
    CASSourceLocation::SetNavigator(GoToLocation);
}
