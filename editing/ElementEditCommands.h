#pragma once

// The stage's Edit commands on the elements of the current timeline: Cut,
// Paste, Paste in Place and Delete, each one undo step; Select All and
// Deselect All, which the panes follow; and the update rules of the stage's
// edit menu.

class CSelEntry;

// Cut: the selection copied to the element clipboard and removed.
void EditCut();
// Paste into the current layer at the playhead, in place or about the stage
// centre. False when the layer is locked: nothing changes and the caller
// tells the user.
bool EditPaste(bool inPlace);
// Delete: the selected elements removed.
void EditDelete();
// Every element of the current frame selected; false without a timeline,
// else primary takes the entry made primary (null for none).
bool EditSelectAll(CSelEntry** primary);
void EditDeselectAll();

// Paste needs an element clipboard; Select All an element on a keyframe at
// the playhead; Deselect All a selection and a keyframe there.
bool CanPasteElements();
bool CanSelectAllElements();
bool CanDeselectAll();
