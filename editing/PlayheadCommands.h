#pragma once

// The playhead moves of the Control menu, with the timeline scrolled to
// follow, and the movie's playback toggles. A move records its undo step
// (UNDO_CAPTION_MOVE_PLAYHEAD) in the caller's edit scope when the playhead
// moved.

class CMovieModel;
class CTimelineModel;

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
// One frame of playback: the playhead moves on, goes back to the first
// frame or on to the next scene (shown in the panes) as the movie's loop and
// all-scenes flags say; false at the end of a movie that does not loop,
// where nothing moves. Playback records no undo step.
bool AdvancePlayback(CMovieModel& movie, CTimelineModel& timeline);
