#pragma once

// Arranging the selected elements of the current timeline: align them on an
// edge or centre line, space their centres evenly, give them the size of the
// primary element, and restack them in their keyframes. The operations
// measure the display items the stage built (in the timeline's space, so the
// zoom does not matter) and change the elements in place; they neither
// repaint nor record. RunArrangeCommand is the handler that the menu and the
// Align pane share: the operation, then the repaint, then the undo step when
// the operation changed a frame.

class CDisplayItem;

enum AlignMode
{
    AlignLeft = 1,
    AlignHorizontalCentre = 2,
    AlignRight = 3,
    AlignTop = 4,
    AlignVerticalCentre = 5,
    AlignBottom = 6
};

enum MatchSizeMode
{
    MatchWidth = 7,
    MatchHeight = 8,
    MatchBoth = 9
};

enum DistributeMode
{
    DistributeHorizontally = 10,
    DistributeVertically = 11
};

// The axis-aligned box an arranging command measures an item by: a text by
// its frame corners, anything else by the flattened points of its outlines
// (the stroke does not count). False for an item without any outline point.
bool GetArrangeBounds(const CDisplayItem& item, double* left, double* top, double* right, double* bottom);

void AlignSelection(int mode);
void DistributeSelection(int mode);
void MatchSelectionSize(int mode);
void BringSelectionForward();
void SendSelectionBackward();
void BringSelectionToFront();
void SendSelectionToBack();

// The arranging command of a menu or Align pane command id (Align Left 32817
// to Send Backward 32841): runs it, drops the cached displays, repaints the
// stage with a rebuild and records its undo step (none when it changed
// nothing). False for another id.
bool RunArrangeCommand(unsigned commandId);
