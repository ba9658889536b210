#pragma once

// The layer list's commands: note layers, named layers, layer folders and
// the show and lock columns. The callers record the undo steps.

#include "platform/String.h"

void ToggleCurrentLayerNote();
// A layer with the name (the default name when empty) at the position
// argument of CTimelineModel::InsertLayer; its id, -1 when none was made.
int InsertNamedLayer(const CString& name, int position);
void ExpandLayerFolder();
void CollapseLayerFolder();
void ExpandAllLayerFolders();
void CollapseAllLayerFolders();
// A click at the client point of the layer list on the show (eye) or lock
// column: a row's flag, or on the header every layer's. state receives, for
// the header, 1 when all became shown (or locked), 0 when all became hidden
// (or editable), else -1. False when the point is on neither column.
bool HitTestLayerEyeColumn(int x, int y, int* state);
bool HitTestLayerLockColumn(int x, int y, int* state);
