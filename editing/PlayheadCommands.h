#pragma once

// The playhead moves of the Control menu, with the timeline scrolled to
// follow, and the movie's playback toggles. The callers record the undo
// step of a move (UNDO_CAPTION_MOVE_PLAYHEAD).

class CMovieModel;

// Each returns the playhead after the move; 0 without a current timeline.
int GoToFirstFrame();
int GoToLastFrame();
int StepForward();
int StepBackward();
// Invert the current movie's flag; null without a movie.
CMovieModel* ToggleLoopPlayback();
CMovieModel* TogglePlayAllScenes();
