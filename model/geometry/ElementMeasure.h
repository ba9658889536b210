#pragma once

// The size of an element on its timeline, as the SWF previews need it.

class CElementInst;

// Width and height of the element: a shape's from the four corners of its
// current display; a group's, button's, movie clip's or graphic's from what
// the elements on frame 1 of every layer of its symbol (in the current movie)
// show, each at its position; a text's from its two bounding corners; 0 by 0
// for other kinds, for a symbol whose first frames hold nothing, and for a
// symbol met again inside itself.
void MeasureElement(CElementInst& element, double* width, double* height);
// The same, and where that box lies around the element's position (a
// symbol's registration point): its left and top edges.
void MeasureElementBox(CElementInst& element, double* left, double* top, double* width, double* height);
