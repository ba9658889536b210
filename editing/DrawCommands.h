#pragma once

// The end of a drawing gesture on the edit road: the element an adder placed
// (ElementAdders.h) becomes the selection, the stage repaints with its
// display rebuilt, the explorer follows, and the "draw" step is recorded
// when the edit scope open around the gesture closes.

class CElementInst;

// element may be null (a gesture that drew nothing): the explorer follows
// and no step is recorded, since nothing changed.
void FinishDrawing(CElementInst* element);
