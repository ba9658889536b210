#pragma once

// The stage selection put aside while the layer list hides or locks every
// layer, kept per timeline and by element identity (layer, frame, element),
// never by display item: undo rebuilds the movie in the same memory, so an
// item or address saved earlier may name something else by then.

#include "model/movie/TimelineIdentity.h"

#include <vector>

class CLayerSavedSelection
{
public:
    // Appends the current timeline's selection.
    void Save();
    // Appends to the current timeline's selection each saved entry of that
    // timeline whose element still exists on a visible, unlocked layer, and
    // forgets it; the others stay saved. Whether any came back.
    bool Restore();

private:
    struct Entry
    {
        CTimelineIdentity timeline;
        int layerId = 0;
        int frame = 0;
        int elementId = 0;
        bool primary = false;
    };
    std::vector<Entry> m_entries;
};
