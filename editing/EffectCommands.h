#pragma once

// The stage's effect commands as they change the movie: the frames an
// effect made by the wizard needs, and the selection's effects removed,
// each one undo step; and their update rules. Running the wizard is the
// stage's (it is a dialog).

class CElementInst;

// Create Effect: one selected text or graphic instance without an effect,
// on a keyframe of its layer at the playhead.
bool CanCreateEffect();
// Remove Effect: some selected element has an effect.
bool CanRemoveEffect();
// The wizard gave the element an effect that runs for this many frames
// (more than 0): the step records it, and the record at the playhead of
// the element's layer (FindSelectionLayer) is lengthened to cover them.
void KeepCreatedEffect(CElementInst& element, int frames);
// Clears the effects of the selected elements; no step when none had one.
void RemoveSelectedEffects();
