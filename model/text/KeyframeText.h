#pragma once

// A text element edits a text of its own: an element copied with its text
// (a keyframe made from another's span, a duplicate, a paste) shows the same
// text until an edit through one of them gives the edited side a copy.

class CElementInst;
class CMovieModel;
class CTextField;

// The text that an edit of the placed element writes: the one it shows, or
// the copy OwnItemToEdit gives it and its own copies when another element
// shows that text too. Null when the element shows no text of the movie.
CTextField* TextToEdit(CMovieModel& movie, CElementInst& element);
