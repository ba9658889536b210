#pragma once

// The layer list's commands on the current timeline: inserting and deleting
// layers and folders, the layer clipboard, note, mask and guide layers,
// renaming, and the clicks of the list (the show and lock columns, a
// folder's triangle, a drop of dragged layers). Each that changes the movie
// records one undo step, none when nothing changed; the update rules say
// when each is offered.

#include "editing/MovieCommandIds.h"
#include "platform/String.h"

#include <vector>

struct CLayerCommandState
{
    bool enabled = false;
    bool checked = false;
};
// Whether the command is offered on the current timeline, and checked.
CLayerCommandState GetLayerCommandState(UINT id);

// Runs a layer command that needs no input (not Rename); false for an id
// that is not one of them.
bool RunLayerCommand(UINT id);

// The layer takes the name (already checked by the rename dialog); one step.
void RenameLayer(int layerId, const CString& name);

// A press on the list's show or lock column at a client point, on a row or
// on the header; one step when it hit. What it did to the whole list (the
// header only): every layer became shown or unlocked, or hidden or locked.
enum class CLayerColumnClick { None, Row, AllShownOrUnlocked, AllHiddenOrLocked };
CLayerColumnClick ClickLayerColumn(int x, int y);

// Opens or closes the current layer, a folder.
void ToggleCurrentFolder();

// Drops the layers (ids in row order) above or below the target; the rows
// of the moved layers stay selected. Whether the timeline changed.
bool DropSelectedLayers(const std::vector<int>& layerIds, int anchorLayerId, int targetId, bool dropAbove);
