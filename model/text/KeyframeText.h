#pragma once

// A text element placed on a keyframe edits a text of its own. Elements show
// texts by id, and a keyframe made from another's span (Insert Keyframe,
// Convert to Keyframe, Paste Frames) shows the same text as the keyframe it
// was made from; an edit at one must not reach the other.

class CElementInst;
class CMovieModel;
class CTextField;

// The text that an edit of the placed element writes: the text it shows
// while no element outside its keyframe's span shows it too. Otherwise the
// element and the span's other elements that show the text (its plain
// frames' copies, which follow their keyframe) first get a copy of the text,
// listed in the library right after the text's item, and the copy is
// returned. Null when the element shows no text of the movie.
CTextField* TextToEdit(CMovieModel& movie, CElementInst& element);
