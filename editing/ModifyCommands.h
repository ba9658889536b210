#pragma once

// The stage's Modify commands on the selected elements: Group, UnGroup and
// Break Apart, and the arrow keys' nudge. Each change is one undo step and
// repaints the stage; the callers take their pointers into the selection
// anew when a command changed the movie.

// Group: the selection wrapped into one new group; whether it was made.
// Enabled for two selected elements or more.
bool ModifyGroup();
bool CanGroup();
// UnGroup takes the one selected group apart into the current layer's frame
// at the playhead; Break Apart takes apart every selected group and text.
// Whether anything was taken apart.
bool ModifyUngroup();
bool CanUngroup();
bool ModifyBreakApart();
bool CanBreakApart();
// Moves the selection by (dx, dy) units whatever the zoom; nudges repeated
// in one direction undo as one move. Whether anything was selected to move.
bool NudgeSelectedElements(int dx, int dy);
