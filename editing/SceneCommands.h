#pragma once

// Scenes of the current movie. The callers record the undo steps.

#include "platform/String.h"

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
