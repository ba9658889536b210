#pragma once

// The stage's cursors by their resource ids (tools, handles, path points,
// a tool blocked on a hidden or locked layer) as Qt cursors.

#include <QCursor>

QCursor CursorForId(int id);
