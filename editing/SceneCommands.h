#pragma once

// Scenes of the current movie: what the movies bar, the Scene pane and the
// Movie Explorer run. Each is one user action with its own undo step, and
// names its scene by timeline id, never by the current scene, so that a
// pane acts on the entry the user chose.

#include "platform/String.h"

class CTimelineModel;

// The scene becomes current, alone on the edit path. The Scene pane's choice
// is a step, recorded even when the scene already was current; the movies
// bar's menu only shows the scene and records none.
bool SwitchToScene(int sceneId, bool recordStep = true);
// A new scene with the default name at a 0-based place in the scene list
// (-1 or past the end: the end), made current; null without a movie.
CTimelineModel* InsertScene(int position = -1);
// The scene is made current and removed, unless it is the only one; the
// scene that takes its place in the list (the new last one when it was
// last) becomes current.
bool RemoveCurrentScene(int sceneId);
// Renames the scene, also while a symbol inside it is edited; false, after
// telling the user, when a scene has exactly that name, its own included.
bool RenameCurrentScene(int sceneId, const CString& name);
// A copy of the scene named "<name> copy" (then " copy 1", " copy 2", ...),
// made current; outName receives the copy's name, empty when none was made.
// The model only: DuplicateSceneById is the user's command.
void DuplicateScene(CString* outName, const CString& sceneName);
// A copy of the scene at the end of the list, made current; its id or 0.
int DuplicateSceneById(int sceneId);
// Moves the scene to a 0-based place in the list; the export plays the
// scenes in this order. False when nothing moved.
bool MoveScene(int sceneId, int position);
// The edit path ends at its level with this name (the scene: symbol editing
// ends), which becomes current.
void GoToEditPathLevelNamed(const CString& name);
// The Movie Explorer's selection: a timeline (recorded as a step when
// another timeline was being edited), a layer, a keyframe or an element on
// it. An element without a frame does nothing.
void GoToExplorerNode(int timelineId, int layerId, int frameNumber, int elementId);
