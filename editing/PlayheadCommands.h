#pragma once

// The playhead moves of the Control menu, with the timeline scrolled to
// follow, and the movie's playback toggles. A move records its undo step
// (UNDO_CAPTION_MOVE_PLAYHEAD) in the caller's edit scope when the playhead
// moved.

class CMovieModel;

// Each returns the playhead after the move; 0 without a current timeline.
int GoToFirstFrame();
int GoToLastFrame();
int StepForward();
int StepBackward();
// One user action: the move with its undo step, none when the playhead
// stayed where it was.
void RunPlayheadCommand(int (*move)());
// Invert the current movie's flag; null without a movie.
CMovieModel* ToggleLoopPlayback();
CMovieModel* TogglePlayAllScenes();
