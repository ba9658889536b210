#pragma once

// The one notification of a selection change beyond the views: sent after
// every change of the selection or of the current timeline, it has the
// Actions pane load the script of the new selection.
void NotifyActionContextChanged();
