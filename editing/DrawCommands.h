#pragma once

// The end of a drawing gesture on the edit road: the element an adder placed
// (ElementAdders.h) becomes the selection, the stage repaints with its
// display rebuilt, the explorer follows, and one "draw" undo step is
// recorded, last.

class CElementInst;

// element may be null (a gesture that drew nothing): the step is recorded
// all the same, since the release of every drawing drag records one.
void FinishDrawing(CElementInst* element);
