#pragma once

// Commands on the current timeline's selection list.

class CSelEntry;

// Drops the entries whose element is not a plain shape (the Reshape tool
// edits only shapes); entries not drawn at the playhead stay. The new head,
// null when the list became empty or there is no timeline.
CSelEntry* PruneSelection();
// Drops the entries that show a text, after committing the text being
// edited on the stage. The new head.
CSelEntry* RemoveTextsFromSelection();
