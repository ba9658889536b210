#pragma once

// Cut, copy, paste and delete of the elements selected on the stage, through
// the workspace's element clipboard, and the clean-up of shapes that no
// keyframe shows any more. They change the model and repaint the stage; the
// Edit commands (ElementEditCommands.h) refresh the panes and record the
// undo step.

// Copies the selected elements, back to front, with everything they show,
// into the workspace's element clipboard. The clipboard is replaced only by
// a complete copy: with an entry that does not resolve it keeps what it
// held. Whether the clipboard was replaced.
bool CopySelectionToClipboard();
// The same, named as the movie frame's Copy calls it.
void CopySelection();

// Pastes the clipboard's elements into the current layer's record at the
// playhead, which becomes a keyframe; unless in place, the group's mean
// position lands on the stage centre. The pasted elements become the
// selection. Without a record at the playhead the user is told and nothing
// changes. How many elements were pasted; 0 when nothing was.
int PasteClipboard(bool inPlace);

// Removes the selected elements from the keyframes that own them (an element
// selected on an in-between frame is removed from its tween's keyframe),
// re-tweens their layers and the layers they guide, clears the selection and
// frees the shapes no keyframe shows. Entries that do not resolve are
// skipped. How many elements were removed.
int DeleteSelection();
// DeleteSelection, then the tween at the playhead is re-interpolated and the
// stage repainted.
int DeleteSelectedElements();
// Copy, then delete; whether anything was removed.
bool CutSelection();

// Deletes every shape of the current movie that no element of a keyframe
// shows (as its first reference). How many were deleted.
int DeleteUnusedShapes();
