#pragma once

// The current line and fill: the styles new shapes get, set from the colour
// mixer and applied to the selection.

#include "platform/Types.h"

// Stores the current line (width, colour and alpha only when on) and puts
// it on the selected shapes; with record, a changed selection is an undo
// step. The stage is repainted. Whether a selected element changed.
bool SetCurrentLineStyle(bool on, float width, COLORREF color, int alpha, bool record);
// Stores the current fill: kind 0 none, 1 solid (colour), 2 linear and 3
// radial gradient (the stops, colours with their alpha percent in the top
// byte), 4 bitmap; the alpha for every kind but none. Applied to the
// selection as SetCurrentLineStyle does.
bool SetCurrentFillStyle(int kind, COLORREF color, int alpha, int stopCount, const int ratios[],
                         const COLORREF colors[], int bitmapId, bool record);
// The Ink Bottle: the current line onto the selected shapes at the
// playhead; the selection is dropped and the stage repainted. The caller
// records the step. Whether a selected element changed.
bool ApplyLineStyleToSelection();
// The Paint Bucket: the current fill onto the selection, without a repaint
// or a step (the caller does both). Whether a selected element changed.
// Both tools edit the frame at the playhead: a plain frame becomes a
// keyframe before they write, and only when they change something.
bool ApplyFillStyleToSelection();
