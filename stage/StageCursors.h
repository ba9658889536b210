#pragma once

// The stage's cursors by their resource ids (tools, handles, path points,
// a tool blocked on a hidden or locked layer) as Qt cursors.

#include <QCursor>

class CLayerModel;

QCursor CursorForId(int id);
// Whether a tool works on the layer: every tool on a visible, editable
// layer (or none); elsewhere only those that change nothing on it.
bool ToolWorksOnLayer(int toolType, const CLayerModel* layer);
// The cursor id of a tools-pane tool and sub kind, in its blocked form where
// it cannot work on the current layer; `current` for a tool without one.
int ToolCursorId(int toolType, int subKind, bool blocked, int current);
