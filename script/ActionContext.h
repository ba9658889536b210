#pragma once

// The one notification of a selection change beyond the views: sent after
// every change of the selection or of the current timeline, it has the
// Actions pane load the script of the new selection. With reload, the
// pane loads even the script of the target it shows: the model changed
// under it (undo and redo rebuild the movie).
void NotifyActionContextChanged(bool reload = false);
