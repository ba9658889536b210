#pragma once

// Scenes of the current movie and the movie's properties. The callers
// record the undo steps, except SetMovieProperties, which records its own.

#include "platform/String.h"
#include "platform/Types.h"

class CTimelineModel;

// The scene with exactly this name becomes current, alone on the edit path;
// an unknown name leaves the current timeline.
void SwitchToScene(const CString& name);
// A new scene with the default name, made current; null without a movie.
CTimelineModel* InsertScene();
// Removes the edit path's scene unless it is the movie's only one.
void RemoveCurrentScene();
// Renames the edit path's scene (also while a symbol inside it is edited);
// false, after telling the user, when a scene has exactly that name.
bool RenameCurrentScene(const CString& name);
// A copy of the scene named "<name> copy" (then " copy 1", " copy 2", ...),
// made current; outName receives the copy's name, empty when none was made.
void DuplicateScene(CString* outName, const CString& sceneName);
// Stores the five settings; when any differed the stage and the timeline
// are redrawn and the undo step is recorded. Whether any differed.
bool SetMovieProperties(const CString& name, int width, int height, float frameRate, COLORREF background);
