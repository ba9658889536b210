#pragma once

// Commands on the current timeline's selection list: filling it (all, at a
// point, in a rectangle, by ids, by cycling through the element ids),
// trimming it, moving the selected elements, writing a handle drag back into
// them, and showing the selection's layer and frame in the timeline. They
// change the list and the elements; the caller repaints and records the undo
// step. Without a current timeline each returns null, false or 0.

#include <vector>

class CDisplayItem;
class CElementInst;
class CFrameModel;
class CLayerModel;
class CSelEntry;
class CPointD;

// The items of the selectable layers' keyframes at the playhead.
CSelEntry* SelectAllOnStage();
// The item under the client point on the topmost selectable layer that has
// one. Unless add, the selection is cleared first; replace clears it only
// when something is hit. part and subPart (may be null) receive what the hit
// test of the hit item found with the two options (fill, outline). The head;
// null when nothing was hit.
CSelEntry* SelectAtPoint(double x, double y, int* part, int* subPart, bool add, bool testFill, bool testOutline,
                         bool replace);
// The items of the selectable layers whose boxes touch the rectangle; the
// last one found is primary.
CSelEntry* SelectInRectangle(const CPointD& corner1, const CPointD& corner2, bool add);
// One entry per id, each primary, without display items; an empty list
// leaves the selection as it is.
CSelEntry* SelectElements(int layerId, int frame, const int* elementIds, int count);
// One entry per id; only the first is primary.
CSelEntry* SelectElementRefs(int layerId, int frame, const std::vector<int>& elementIds);
// Just this item when a selectable layer shows it; else the selection is
// left empty.
CSelEntry* SelectDisplayItem(int layerId, int frame, int elementId);

// Tab cycling over the items of the selectable layers, by element id.
bool GetFirstDisplayItem(int* layerId, int* frame, int* elementId);
bool GetLastDisplayItem(int* layerId, int* frame, int* elementId);
// The item with the next greater (smaller) element id, wrapping to the
// lowest (highest).
bool GetNextDisplayItem(int* layerId, int* frame, int* elementId);
bool GetPrevDisplayItem(int* layerId, int* frame, int* elementId);
int CountDisplayItems();

// The first item under the point on a visible layer, locked or not.
CDisplayItem* HitTestDisplayItem(double x, double y);
CDisplayItem* FindDisplayItemById(int layerId, int frame, int elementId);

// Drops the entries whose element is not a plain shape (the Reshape tool
// edits only shapes); entries not drawn at the playhead stay. The new head,
// null when the list became empty or there is no timeline.
CSelEntry* PruneSelection();
// Drops the entries that show a text, after committing the text being
// edited on the stage (with its step, the tool left to the caller). The new
// head.
CSelEntry* RemoveTextsFromSelection();

// A copy of the element added to the record, with a shape of its own when it
// shows one, so that editing the copy leaves the original's shape alone.
CElementInst* AddElementCopy(CFrameModel& record, const CElementInst& source);
// Moves the selected elements by (dx, dy) client pixels (divided by the zoom
// each item was drawn with); with Ctrl held, copies move and the originals
// stay. The frames become keyframes so that a tween rebuild keeps the move.
void MoveSelection(double dx, double dy);
void MoveSelection(double dx, double dy, bool copy);
// Moves the entry's transformation point by (dx, dy) element units; its frame
// is kept (KeepChangedFrames).
void MoveSelectionPivot(const CSelEntry* entry, double dx, double dy);
// Writes the drag offsets that the stage left in the entries into the
// elements' transforms; entries whose points moved less than 2 pixels stay.
// Every entry is resolved before anything changes. Whether any changed.
bool CommitSelectionPointEdits(int handleKind);

// The layer that takes what a command makes of the selected artwork (the
// instance that stands in for it, an effect's frames): the current layer
// when it holds part of the selection, else the topmost layer that does;
// null when no entry resolves.
CLayerModel* FindSelectionLayer();

// Makes the primary entry's layer current, moves the playhead to its frame
// and selects that layer's row in the timeline.
void GoToSelection(const CSelEntry* head);
void SelectCurrentFrameCell();
void SelectCurrentLayerRow();
