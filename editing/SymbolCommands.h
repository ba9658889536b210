#pragma once

// Symbols made from the selection, empty new symbols and copies of the
// selected instance's symbol. The callers place instances, delete the
// selection and record the undo steps, except for CreateSymbol, a user
// action of its own.

#include "platform/String.h"

#include <memory>

class CElementInst;
class CItemRefList;

// Stores the entry in the library (with a unique name) and refreshes the
// Library pane; its library id, -1 without a movie.
int AddSymbolToMovie(std::unique_ptr<CElementInst> entry);
// A new symbol of the element kind (2, 3, 4 or 8) made of the current
// selection, the elements of the highest layer id first, centred on the
// registration point; centreX and centreY receive the centre of the
// selection's box. The library id, -1 when nothing was made.
int ConvertToSymbol(int elementKind, const CString& name, double* centreX, double* centreY);
int ConvertSelectionToSymbol(int elementKind, const CString& name, const int* layerIds, const int* frameNumbers,
                             const int* elementIds, int count, double* centreX, double* centreY);
// The first selected instance shows a copy of its symbol, stored as a new
// symbol of the kind (3, 4 or 8) with the name.
void DuplicateSelectedSymbol(int elementKind, const CString& name);
// Wraps the selection into a new symbol of the kind (ConvertToSymbol) and
// puts one instance of it where the selection was, as the only selected
// element: on the selection's layer (FindSelectionLayer), whose frame at the
// playhead becomes a keyframe. The selected elements go from the playhead's
// frame of their layers, each made a keyframe, so that the frames before
// still show them; they go only once the instance stands in for them: when
// it cannot be placed (the user is told) they stay, and so does the new
// symbol. The library id, -1 when nothing was made.
int WrapSelectionInSymbol(int elementKind, const CString& name);
// A new empty symbol in the library folder (0: the top level), opened for
// editing as the only level after the scene; one undo step.
void CreateSymbol(int elementKind, const CString& name, int folderId = 0);

// Exactly one element is selected and it is not a plain shape (Locate in
// Library); Replace Symbol needs that and two library symbols or more.
bool IsOneSymbolSelected();
bool CanReplaceSymbol();
// Edit...: one selected element, neither a shape nor a sound nor a bitmap.
bool CanEditSymbol();
// The primary selected instance's library symbol becomes the Library
// pane's selection.
void LocateSelectionInLibrary();
// Appends the primary selected instance, addressed where it was selected
// (its layer and frame); false when none resolves.
bool AddPrimarySelectedInstance(CItemRefList* instances);
